#pragma once

#include "db/access/UFieldTypes.h"
#include "engine/UDataWriter.h"

#include <memory>

#include <QFile>
#include <QHash>
#include <QString>
#include <QStringConverter>
#include <QStringList>

namespace tessaline {

struct TSqlTableStruct;

//! A row sink that writes a file: its name with date placeholders, its encoding and the columns it
//! writes. Rows arrive value by value (BeginRecord, SetValue per column, Write); used on one thread.
class TFileWriter : public TDataWriter {
public:
    ~TFileWriter() override;

    QStringList GetFieldNames() const override { return m_fieldNames; }
    //! "To File: " + the file name.
    QString GetDesc() const override;
    //! Table name, column names (unless set already) and field types of the source.
    void InitBySourceTableStruct(const TTableStruct &source) override;
    void BeforeWork() override = 0;
    void BeginRecord() override = 0;
    void SetValue(int index, const QString &value) override = 0;
    void Write() override = 0;

    //! "UTF-8 + BOM", "Unicode", "Unicode Big Endian", "ANSI" or another text containing "UTF-8".
    void SetEncoding(const QString &encoding) { m_encoding = encoding; }
    const QString &Encoding() const { return m_encoding; }
    //! The template as given; FileName has its date placeholders replaced by the current time.
    void SetFileName(const QString &fileNameTemplate);
    const QString &FileNameTemplate() const { return m_fileNameTemplate; }
    const QString &FileName() const { return m_fileName; }
    void SetFieldNames(const QStringList &names) { m_fieldNames = names; }
    const QString &TableName() const { return m_tableName; }
    const QStringList &SourceFieldNames() const { return m_sourceFieldNames; }
    //! ftUnknown for a name without a type; names compare in any letter case.
    TFieldType SourceFieldType(const QString &name) const;

protected:
    //! InitBySourceTableStruct from the statement builder's view of the source.
    virtual void InitBySqlTableStruct(const TSqlTableStruct &source);

    QString m_tableName;
    QHash<QString, TFieldType> m_fieldTypes; // names in lower case
    QString m_encoding = QStringLiteral("UTF-8");
    QString m_fileNameTemplate;
    QString m_fileName;
    QStringList m_fieldNames;
    QStringList m_sourceFieldNames;
};

//! A file writer over one file stream: an existing file is kept as ".bak", the byte-order mark and
//! the texts follow the encoding.
class TFlatFileWriter : public TFileWriter {
public:
    ~TFlatFileWriter() override;

    //! Creates the folder and the file anew and writes the byte-order mark.
    void OpenFile();
    //! The text in the file's encoding, without a line end.
    void WriteText(const QString &text);
    //! Closes the stream.
    void AfterWork() override;

private:
    std::unique_ptr<QFile> m_file;
    std::unique_ptr<QStringEncoder> m_encoder;
};

} // namespace tessaline
