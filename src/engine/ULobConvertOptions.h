#pragma once

#include <QString>

namespace tessaline {

//! Which kinds of large objects a conversion exports. Keys "ExportBlob" and "ExportClob".
class TLobConvertOptions {
public:
    virtual ~TLobConvertOptions() = default;
    bool ExportBlob = false;
    bool ExportClob = false;

    bool operator==(const TLobConvertOptions &other) const {
        return ExportBlob == other.ExportBlob && ExportClob == other.ExportClob;
    }
};

//! How BLOB values go to files of their own: FolderRoot/<row / FolderFileCount>/<row>.<column>.blob,
//! the numbers padded to 8 digits. Keys "ToSeparateFile", "FolderRoot" and "FolderFileCount".
class TBlobUnloadOptions : public TLobConvertOptions {
public:
    bool ToSeparateFile = false;
    QString FolderRoot;
    //! Files per folder; at least 1.
    int FolderFileCount = 1000;

    bool operator==(const TBlobUnloadOptions &other) const {
        return TLobConvertOptions::operator==(other) && ToSeparateFile == other.ToSeparateFile &&
               FolderRoot == other.FolderRoot && FolderFileCount == other.FolderFileCount;
    }
    void Assign(const TBlobUnloadOptions &other) { *this = other; }

    //! The file path of a row's BLOBs without the column part.
    QString GetBlobFileBase(int rowIndex) const;
    //! Creates FolderRoot and the row's folder below it when missing.
    void EnsureBlobFolder(int rowIndex) const;

private:
    QString GetBlobFolder(int rowIndex) const;
};

} // namespace tessaline
