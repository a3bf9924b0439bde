/*
 * Reads rows from a database table or query through the access layer and hands them out as text,
 * one column value at a time. SetConnection gives the connection to the query and the script and
 * picks the dialect helper. Open runs the whole statement, or OpenFirst runs a sample. AfterOpen
 * then decides once per result how each column's text is made, and the row total is counted either
 * by the query itself or by a wrapping count statement. Next and GotoIndex only move forward;
 * GetValue and FilteredValue read the current row, the latter writing BLOB columns to files. Close
 * drops the columns and field names so the next open rebuilds them.
 */
#include "engine/UUniDBReader.h"

#include "base/UAppGlobals.h"
#include "base/UException.h"
#include "base/UFolders.h"
#include "db/UDBHelper.h"
#include "db/UDBObjectFactory.h"
#include "db/access/UUniConnection.h"
#include "db/access/UUniField.h"
#include "db/access/UUniQuery.h"
#include "db/access/UUniScript.h"
#include "engine/UConvertUtils.h"
#include "engine/ULobConvertOptions.h"
#include "log/ULog.h"

#include <QDir>
#include <QFile>

namespace tessaline {

namespace {

// Rows fetched per round trip when there is no old query to copy from, and the value SetFetchRows
// falls back to for out-of-range input.
constexpr int DefaultFetchRows = 50;

const QString EmptyText = QStringLiteral("");

//! Two upper-case hexadecimal digits per byte.
QString HexText(const QByteArray &bytes) {
    // Example: the bytes 0x0A 0xFF give "0AFF".
    return QString::fromLatin1(bytes.toHex().toUpper());
}

//! A column name as part of a file name: separators would lead the file out of its folder.
QString FileNamePart(const QString &name) {
    // Example: a column named "a/b:c" gives "a_b_c"; every other character, dots included, is
    // kept.
    QString part = name;
    for (QChar &c : part)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':'))
            c = QLatin1Char('_');
    return part;
}

} // namespace

void TDBReader::SetQuery(const QString &sql) {
    m_sourceKind = QStringLiteral("Query");
    m_sql = sql.trimmed();
    // Only one ";" is removed: "select 1;;" keeps "select 1;", since chop runs once after the
    // trim.
    if (m_sql.endsWith(QLatin1Char(';')))
        m_sql.chop(1);
}

QString TDBReader::GetDesc() const {
    // Any kind other than "Table", an empty one included, is described as a query.
    if (m_sourceKind != QLatin1String("Table")) {
        // A query over 256 characters shows its first 40 and last 20 characters around a marker,
        // so the description stays short.
        if (m_sql.size() > 256)
            return QStringLiteral("From Query: ") + m_sql.left(40) + QStringLiteral("   ......   ") +
                   m_sql.right(20);
        return QStringLiteral("From Query: ") + m_sql;
    }
    if (!m_schemaName.isEmpty())
        return QStringLiteral("From Table: ") + m_schemaName + QLatin1Char('.') + m_tableName;
    return QStringLiteral("From Table: ") + m_tableName;
}

QString TDBReader::GetBadFileName() const {
    const QString folder = GetProductDocumentsFolder();
    // The folder is created first so the caller can write into it. Example: table "A/B" gives
    // "a_b_bad.csv" there.
    ForceFolders(folder);
    // A table's name may hold "/" or "..": it names a file in the folder, never a path out of it.
    return folder + QDir::separator() + FileNamePart(m_tableName.toLower()) + QStringLiteral("_bad.csv");
}

// m_connection is still null here, so the first query has no connection until SetConnection. It
// starts forward-only, asks the server for the record count and uses the default fetch size.
TUniDBReader::TUniDBReader() : m_query(NewQuery(nullptr)), m_script(std::make_unique<TUniScript>()) {
    m_query->SetUnidirectional(true);
    m_query->SetQueryRecCount(true);
    m_script->SetDataSet(m_query.get());
    // Script errors go to both the debug log and the command-line log together with the failing
    // statement; the handler leaves the error action unchanged.
    m_script->SetOnError([](TUniScript &, const Exception &error, const QString &statement, TErrorAction &) {
        TLog::Global().Debug(QStringLiteral("Script Error: ") + error.Message() + QStringLiteral("\r\n") +
                             statement);
        TLog::CmdLine().Error(QStringLiteral("Run sql error: ") + error.Message() + QStringLiteral("\r\n") +
                              statement);
    });
}

TUniDBReader::~TUniDBReader() {
    // The script refers to the query: it goes first.
    m_script.reset();
}

std::unique_ptr<TUniQuery> TUniDBReader::NewQuery(const TUniQuery *old) const {
    // The new query takes the reader's current connection, keeps fixed-width character text
    // untrimmed and has FetchAll switched off.
    auto query = std::make_unique<TUniQuery>(m_connection);
    query->SetTrimFixedChar(false);
    query->SetSpecificOption(QStringLiteral("FetchAll"), QStringLiteral("False"));
    // The new query reads with the read buffer the old one was given.
    query->SetFetchRows(old ? old->FetchRows() : DefaultFetchRows);
    if (old)
        query->SetQueryRecCount(old->QueryRecCount());
    return query;
}

void TUniDBReader::SetConnection(TUniConnection *connection) {
    m_connection = connection;
    // The columns point at fields of the current query, so they are dropped together with the old
    // connection.
    m_columns.clear();
    m_query->SetConnection(connection);
    m_script->SetConnection(connection);
    m_query->SetSpecificOption(QStringLiteral("FetchAll"), QStringLiteral("False"));
    m_query->SetQueryRecCount(true);
    // Without a connection there is no helper: OpenFirst then runs the statement unlimited, and
    // CountRows always falls back to the count statement.
    m_dbHelper = connection ? TDBObjectFactory::CreateDBHelper(connection->ProviderName()) : nullptr;
}

void TUniDBReader::Open() {
    TLogger &log = TLog::Global();
    log.Debug(QStringLiteral("TUniDBReader.Open"));
    log.Debug(m_sql);
    m_columns.clear();
    m_query->Close();
    // Each Open works on a new query that keeps the old one's fetch size and count setting. The
    // script is pointed at it before the assignment below destroys the old query, so the script
    // never refers to a freed one.
    std::unique_ptr<TUniQuery> query = NewQuery(m_query.get());
    m_script->SetDataSet(query.get());
    m_query = std::move(query);
    // Matching is done on the lower-cased text, so "DECLARE" and "Pivot" count too, with the space
    // placed as written in the tests.
    const QString lower = m_sql.toLower();
    // A batch with variables needs a cursor that can go back; the count query cannot wrap a pivot.
    m_query->SetUnidirectional(!lower.contains(QLatin1String("declare ")));
    m_query->SetQueryRecCount(!lower.contains(QLatin1String(" pivot")) &&
                              !lower.contains(QLatin1String(" unpivot")));
    m_script->SetSQL(m_sql);
    m_script->Execute();
    // Columns and the count are built only after the script, because the fields exist only once
    // the query is active.
    AfterOpen();
    CalcRecordCount();
    // After an open the reader stands on row 1.
    SetIndex(1);
}

void TUniDBReader::OpenFirst(int count) {
    if (m_sourceKind == QLatin1String("Query")) {
        Open();
        return;
    }
    // The limited statement serves this sample only: a later Open reads the whole table.
    const QString sql = m_dbHelper ? m_dbHelper->LimitRows(m_sql, count) : m_sql;
    TLogger &log = TLog::Global();
    log.Debug(QStringLiteral("TUniDBReader.OpenFirst"));
    log.Debug(sql);
    m_columns.clear();
    m_query->Close();
    // The sample is read forward-only, whatever the last Open chose.
    m_query->SetUnidirectional(true);
    m_query->SetSQL(sql);
    try {
        try {
            m_query->Execute();
        } catch (const Exception &e) {
            // Only an error whose trimmed message is exactly "Invalid expression" leads to a
            // second Execute; any other error, or a second failure, reaches the outer handler.
            if (e.Message().trimmed() != QLatin1String("Invalid expression"))
                throw;
            m_query->Execute();
        }
    } catch (const Exception &e) {
        // A sample that cannot be read leaves the layouts to their defaults; Open reports the error.
        log.Debug(QStringLiteral("TUniDBReader.OpenFirst error: ") + e.Message());
    }
    // After a failed sample the query is inactive, so AfterOpen leaves no columns.
    AfterOpen();
    // Counting the limited statement gives a total of at most count rows. Unlike Open, this path
    // does not reset the index.
    CountRows(sql);
}

void TUniDBReader::AfterOpen() {
    // Field names are taken from the first result only and kept until Close, so a later Open keeps
    // the names the sample read.
    if (m_fieldNames.isEmpty())
        m_fieldNames = m_query->FieldNames();
    m_columns.clear();
    if (!m_query->Active())
        return;
    // BLOB files are written only when the options are blob unload options with ToSeparateFile
    // set; otherwise FilteredValue returns text.
    m_blobUnload = dynamic_cast<const TBlobUnloadOptions *>(m_lobOptions);
    if (m_blobUnload && !m_blobUnload->ToSeparateFile)
        m_blobUnload = nullptr;
    const bool standardDates = AppGlobals().UseStandardDateTimeText;
    m_columns.resize(m_query->FieldCount());
    for (int i = 0; i < m_query->FieldCount(); ++i) {
        TColumn &column = m_columns[i];
        column.Field = &m_query->Fields(i);
        const TFieldType type = column.Field->DataType();
        // The tests run in this order, so a byte column is Hex even if a later test would also
        // fit; a type matching none of them stays Text.
        if (type == ftBytes || type == ftVarBytes)
            column.Kind = TValueKind::Hex;
        else if (standardDates && IsDateTimeType(type))
            column.Kind = TValueKind::Date;
        else if (IsLobType(type))
            column.Kind = TValueKind::Blob;
    }
}

void TUniDBReader::CalcRecordCount() {
    CountRows(m_sql);
}

void TUniDBReader::CountRows(const QString &source) {
    // The server's own RecordCount is used when the helper allows it for this statement; if
    // reading it throws, the count statement runs instead.
    if (m_dbHelper && m_dbHelper->CanUseRecordCount(m_connection, source)) {
        try {
            m_recordCount = int(m_query->RecordCount());
            return;
        } catch (const Exception &) {
            // The count query below gives the answer or the reason.
        }
    }
    // Example: the source "select * from t" gives "select count(1) from (select * from t) a".
    const QString sql = QStringLiteral("select count(1) from (") + source + QStringLiteral(") a");
    try {
        // A separate query on the same connection, so the open result of m_query is left where it
        // is.
        TUniQuery query(m_connection);
        query.SetParamCheck(false);
        query.SetSQL(sql);
        query.Open();
        m_recordCount = query.Fields(0).AsInteger();
    } catch (const Exception &e) {
        TLog::Global().Debug(QStringLiteral("count query error: ") + sql + QStringLiteral("\r\n") +
                             e.Message());
        // -1 tells callers that the total is unknown.
        m_recordCount = -1;
    }
}

void TUniDBReader::GotoIndex(int index) {
    TLog::Global().Debug(QStringLiteral("TUniDBReader.GotoIndex, param index: %1, self index: %2, RecNo: %3")
                             .arg(index)
                             .arg(GetIndex())
                             .arg(m_query ? m_query->RecNo() : 0));
    // A request for row 1 from another row only checks that the query exists, is open and is not
    // at its end. The reader never moves backwards, so the loop below does nothing then.
    if (index == 1 && GetIndex() != 1) {
        if (!m_query)
            throw Exception(QStringLiteral("Query is nil"));
        if (!m_query->Active())
            throw Exception(QStringLiteral("Query is not active"));
        if (m_query->Eof())
            throw Exception(QStringLiteral("Query is end"));
    }
    // Example: on row 3, GotoIndex(5) calls Next twice; a smaller index leaves the reader where it
    // is.
    while (GetIndex() < index)
        Next();
}

bool TUniDBReader::HasNext() const {
    return !m_query->Eof();
}

void TUniDBReader::Next() {
    // The index goes up together with the query's row, so GetIndex names the row being read, which
    // SaveBlob uses for its file names.
    SetIndex(GetIndex() + 1);
    m_query->Next();
}

QString TUniDBReader::GetFieldName(int column) const {
    return m_query->Fields(column).FieldName();
}

QString TUniDBReader::ValueText(const TColumn &column) const {
    const TUniField &field = *column.Field;
    if (field.IsNull())
        return QString();
    switch (column.Kind) {
    case TValueKind::Hex:
        return HexText(field.AsBytes());
    case TValueKind::Date:
        return DateFieldToText(field);
    case TValueKind::Text:
    case TValueKind::Blob:
        break;
    }
    const QString text = field.AsString();
    // A non-NULL value whose text is null comes back as EmptyText, which keeps it apart from the
    // null QString returned for NULL above.
    return text.isNull() ? EmptyText : text;
}

QString TUniDBReader::GetValue(int column) {
    // at() throws for a column outside those AfterOpen built, which is every column when the last
    // open left the query inactive.
    return ValueText(m_columns.at(column));
}

QString TUniDBReader::FilteredValue(int column) {
    const TColumn &c = m_columns.at(column);
    // Blob columns go to files only while blob unloading is on; otherwise they are read as text
    // like any other column.
    if (c.Kind == TValueKind::Blob && m_blobUnload)
        return SaveBlob(c);
    return ValueText(c);
}

QString TUniDBReader::SaveBlob(const TColumn &column) const {
    const TUniField &field = *column.Field;
    // No file stands for NULL: the value stays NULL.
    if (field.IsNull())
        return QString();
    // Example: file base B and column "x/y" give "B.x_y.blob", one file per row index and column;
    // Truncate below replaces an existing file.
    const QString fileName = m_blobUnload->GetBlobFileBase(GetIndex()) + QLatin1Char('.') +
                             FileNamePart(field.FieldName()) + QStringLiteral(".blob");
    m_blobUnload->EnsureBlobFolder(GetIndex());
    QFile file(fileName);
    const QByteArray bytes = field.AsBytes();
    // Failing to open the file, or writing fewer bytes than the value holds, throws with the file
    // name and the device's error text.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw Exception(QStringLiteral("Cannot write the BLOB file ") + fileName + QStringLiteral(": ") +
                        file.errorString());
    return fileName;
}

void TUniDBReader::SetFetchRows(int rows) {
    // Example: 0 or 70000 gives the default 50; values from 1 through 65535 pass unchanged.
    m_query->SetFetchRows(rows >= 1 && rows <= 65535 ? rows : DefaultFetchRows);
}

int TUniDBReader::GetFetchRows() const {
    return m_query->FetchRows();
}

bool TUniDBReader::ConnectionLost() const {
    // With no connection there is nothing to lose, so the result is false.
    return m_connection && m_connection->IsLost();
}

void TUniDBReader::Close() {
    // Clearing the names lets the next AfterOpen read them again; the total goes back to 0, not
    // -1.
    m_fieldNames.clear();
    m_columns.clear();
    m_query->Close();
    m_recordCount = 0;
}

} // namespace tessaline
