#pragma once

#include <memory>

#include <QString>
#include <QStringList>

namespace tessaline {

class TDataReader;
class TTxtWriter;

//! Writes the rejected rows of one conversion item to a CSV file (UTF-8 with a byte-order mark,
//! every value quoted). The file is made on the first rejected row and removed at Finish when no
//! row was rejected. Its own failures are logged at debug level and swallowed: a broken bad-rows
//! file never stops a conversion. Used on the thread of the row loop.
class TBadFileCreator {
public:
    TBadFileCreator();
    TBadFileCreator(const TBadFileCreator &) = delete;
    TBadFileCreator &operator=(const TBadFileCreator &) = delete;
    ~TBadFileCreator();

    //! Takes the file name and the column names of the reader (not owned), which must be open.
    void Init(TDataReader *reader);
    void StartCreate();
    //! One line of the reader's current values.
    void WriteCurrentRow();
    //! One line of the given values, in the reader's column order; a longer list is cut to the
    //! reader's columns, a shorter one is filled with empty values.
    void WriteRow(const QStringList &values);
    //! The text and a line end, as they are.
    void AppendText(const QString &text);
    //! Closes the file; removes it when no row was rejected.
    void Finish();

    //! Where the rows go; after the first rejected row, where they went.
    const QString &FileName() const { return m_fileName; }
    bool HasRows() const { return m_hasRows; }
    //! Rows rejected since StartCreate, also those the file could not take.
    int RejectedRows() const { return m_rejectedRows; }

private:
    //! False when the file could not be made (already logged).
    bool EnsureOpen();
    void OpenWriter();

    QString m_fileName;
    std::unique_ptr<TTxtWriter> m_writer;
    TDataReader *m_reader = nullptr;
    int m_fieldCount = 0;
    bool m_isOpen = false;
    bool m_hasRows = false;
    int m_rejectedRows = 0;
};

} // namespace tessaline
