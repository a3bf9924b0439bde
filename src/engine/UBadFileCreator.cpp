/*
 * Collects rejected rows into a CSV file through a TTxtWriter that Init sets up from the reader's
 * bad-file name and columns. The calls go Init, StartCreate, then rows or text, then Finish. The
 * file opens lazily in EnsureOpen on the first row or text. If the reader's folder fails, the file
 * goes to the documents folder instead. Finish closes the file and deletes it when nothing was
 * written. Each failure is logged at debug level and swallowed.
 */
#include "engine/UBadFileCreator.h"

#include "base/UException.h"
#include "base/UFolders.h"
#include "engine/UDataReader.h"
#include "engine/UTxtWriter.h"
#include "log/ULog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tessaline {

namespace {

void LogSwallowed(const char *what, const std::exception &e) {
    TLog::Global().Debug(QLatin1String(what) + ExceptionMessage(e));
}

} // namespace

TBadFileCreator::TBadFileCreator() = default;

TBadFileCreator::~TBadFileCreator() = default;

void TBadFileCreator::Init(TDataReader *reader) {
    m_reader = reader;
    m_fileName = reader->GetBadFileName();
    m_fieldCount = reader->GetFieldCount();
    QStringList names;
    names.reserve(m_fieldCount);
    for (int i = 0; i < m_fieldCount; ++i)
        names.append(reader->GetFieldName(i));
    m_writer = std::make_unique<TTxtWriter>();
    m_writer->SetEncoding(QStringLiteral("UTF-8 + BOM"));
    m_writer->SetDelimiter(QStringLiteral(","));
    m_writer->SetQuote(u'"');
    // The bad file writes a header only when the source has one.
    m_writer->SetWriteHeader(reader->HasHeaderRow());
    m_writer->SetFieldNames(names);
    m_isOpen = false;
    m_hasRows = false;
}

void TBadFileCreator::StartCreate() {
    m_hasRows = false;
    // Only the counters are reset here; an open file stays open.
    m_rejectedRows = 0;
}

void TBadFileCreator::OpenWriter() {
    m_writer->SetFileName(m_fileName);
    // The writer may change the name it was given. Reading it back keeps FileName and Finish's
    // delete pointed at the real file.
    m_fileName = m_writer->FileName();
    m_writer->BeforeWork();
}

bool TBadFileCreator::EnsureOpen() {
    if (m_isOpen)
        return true;
    if (!m_writer)
        return false;
    // m_hasRows stays false until a write into this file succeeds.
    m_hasRows = false;
    try {
        try {
            OpenWriter();
        } catch (const std::exception &) {
            // The reader's folder may be read-only or gone: the user's documents folder always takes it.
            const QString folder = GetProductDocumentsFolder();
            ForceFolders(folder);
            // Only the file name is kept. For example, "D:/in/orders.csv" becomes "orders.csv"
            // inside the documents folder.
            m_fileName = QDir(folder).filePath(QFileInfo(m_fileName).fileName());
            OpenWriter();
        }
        m_isOpen = true;
    } catch (const std::exception &e) {
        LogSwallowed("Create bad file error: ", e);
    }
    return m_isOpen;
}

void TBadFileCreator::WriteCurrentRow() {
    QStringList values;
    values.reserve(m_fieldCount);
    try {
        for (int i = 0; i < m_fieldCount; ++i)
            values.append(m_reader->GetValue(i));
    } catch (const std::exception &e) {
        // A row whose values cannot be read still counts as rejected, but nothing is written for
        // it.
        ++m_rejectedRows;
        LogSwallowed("Write bad file error: ", e);
        return;
    }
    WriteRow(values);
}

void TBadFileCreator::WriteRow(const QStringList &values) {
    // The count comes before the open, so rows the file cannot take are still counted.
    ++m_rejectedRows;
    if (!EnsureOpen())
        return;
    try {
        m_writer->BeginRecord();
        for (int i = 0; i < m_fieldCount; ++i)
            m_writer->SetValue(i, i < values.size() ? values.at(i) : QString());
        m_writer->Write();
        m_hasRows = true;
    } catch (const std::exception &e) {
        LogSwallowed("Write bad file error: ", e);
    }
}

void TBadFileCreator::AppendText(const QString &text) {
    // Through the open file, so that the text keeps its place among the rejected rows and an
    // older file of the same name is moved aside rather than appended to.
    ++m_rejectedRows;
    if (!EnsureOpen())
        return;
    try {
        m_writer->WriteText(text + QStringLiteral("\r\n"));
        m_hasRows = true;
    } catch (const std::exception &e) {
        LogSwallowed("Write bad file error: ", e);
    }
}

void TBadFileCreator::Finish() {
    if (m_isOpen) {
        m_isOpen = false;
        try {
            m_writer->AfterWork();
        } catch (const std::exception &e) {
            LogSwallowed("Close bad file error: ", e);
        }
    }
    // The file is deleted whenever no write succeeded, including after a failed open.
    if (!m_hasRows && !m_fileName.isEmpty())
        QFile::remove(m_fileName);
}

} // namespace tessaline
