/*
 * Runs one table load on the writer's query. TDBWriter rebuilds the SQL creator's copy of the
 * table structure from the structure it is given. TUniDBWriter::BeforeWork checks the load, picks
 * a strategy and creates its executor. It also empties the table for Replace. SetValue and Write
 * then pass each row to that executor. AfterWork finishes the executor and adds its row counts to
 * totals that outlive it. SetValue and Write throw until BeforeWork has installed an executor.
 */
#include "engine/UDBWriter.h"

#include "db/UDBHelper.h"
#include "db/access/UUniConnection.h"
#include "db/access/UUniProvider.h"
#include "db/access/UUniQuery.h"
#include "engine/UDBWriteExecutor.h"
#include "engine/UDBWriteSettings.h"
#include "engine/UTableStruct.h"
#include "log/ULog.h"

namespace tessaline {

// Tries TRUNCATE first and logs its failure only at debug level, then falls back to DELETE. Only a
// failing DELETE reaches the caller, wrapped with its SQL text. Parameter checking is turned off
// before either statement runs.
void EmptyTable(TUniQuery &query, const QString &qualifiedName) {
    query.SetParamCheck(false);
    try {
        query.SetSQL(TSqlCreator::TruncateSql(qualifiedName));
        query.Execute();
        return;
    } catch (const std::exception &e) {
        TLog::Global().Debug(QStringLiteral("EmptyTable, truncate: ") + ExceptionMessage(e));
    }
    try {
        query.SetSQL(TSqlCreator::DeleteSql(qualifiedName));
        query.Execute();
    } catch (const std::exception &e) {
        throw Exception::Wrap(query.SQL(), e);
    }
}

// ---- TDBWriter

TDBWriter::TDBWriter() = default;
TDBWriter::~TDBWriter() = default;

QStringList TDBWriter::GetFieldNames() const {
    return m_tableStruct ? m_tableStruct->FieldNames() : QStringList();
}

bool TDBWriter::NeedReadSourceSample() const {
    return m_tableStruct && m_tableStruct->NeedReadSourceSample();
}

void TDBWriter::ReadSourceSample(const TSampleRows &rows) {
    if (m_tableStruct)
        m_tableStruct->ReadSourceSample(rows);
}

void TDBWriter::SetTableStruct(TDBTableStruct *tableStruct) {
    m_tableStruct = tableStruct;
    RefreshSqlTableStruct();
}

// Copies the current structure into m_sqlTableStruct on every call, so BeforeWork sees changes
// made after SetTableStruct.
void TDBWriter::RefreshSqlTableStruct() {
    if (!m_tableStruct)
        throw Exception(QStringLiteral("TDBWriter: no table structure set"));
    FillSqlTableStruct(m_sqlTableStruct, *m_tableStruct);
    m_sqlCreator.SetTableStruct(&m_sqlTableStruct);
}

// ---- TUniDBWriter

TUniDBWriter::TUniDBWriter() : m_query(std::make_unique<TUniQuery>()) {}

TUniDBWriter::~TUniDBWriter() {
    // The strategy's own queries use the connection of the writer's query: they go first.
    m_executor.reset();
}

void TUniDBWriter::SetConnection(TUniConnection *connection) {
    m_query->SetConnection(connection);
}

TUniConnection *TUniDBWriter::Connection() const {
    return m_query->Connection();
}

QString TUniDBWriter::GetLoadType() const {
    return m_tableStruct ? m_tableStruct->LoadType() : QString();
}

// Example: with no command-line value and no config value, the helper's DefaultWriteMode is used,
// and the origin names the connection's provider. The chosen line goes to both the global and the
// command-line log.
void TUniDBWriter::ChooseWriteMode() {
    m_writeMode = TDBWriteSettings::WriteMode();
    QString origin = TDBWriteSettings::WriteModeOrigin();
    if (m_writeMode.isEmpty()) {
        m_writeMode = m_sqlCreator.DBHelper().DefaultWriteMode();
        origin = QStringLiteral("the default for ") + Connection()->Provider().GetProviderName() +
                 QStringLiteral(" targets");
    }
    const QString line =
        QStringLiteral("Write mode \"") + m_writeMode + QStringLiteral("\" (") + origin + QStringLiteral(")");
    TLog::Global().Info(line);
    TLog::CmdLine().Info(line);
}

// m_skip is set before the throw, so RunningExecutor reports the table as skipped and AfterWork
// leaves out AfterLoad.
void TUniDBWriter::RefuseTable(const QString &message) {
    m_skip = true;
    throw Exception(message);
}

void TUniDBWriter::ExecuteStatement(const QString &sql) {
    m_query->SetParamCheck(false);
    m_query->SetSQL(sql);
    m_query->Execute();
}

// Order matters: the key check and strategy checks come before any statement. The executor's Open
// comes before Replace's emptying, and the executor's BeforeWork comes after it. A failure at any
// step therefore leaves m_executor null, since it was reset above.
void TUniDBWriter::BeforeWork() {
    m_rowIndex = 0;
    m_skip = false;
    m_executor.reset();
    if (!Connection())
        throw Exception(QStringLiteral("TUniDBWriter.BeforeWork: no connection"));
    RefreshSqlTableStruct();
    m_fieldNames = GetFieldNames();
    if (m_fieldNames.isEmpty())
        throw Exception(QStringLiteral("FieldNames is not init."));
    // Checked before the first statement, so that a load that cannot run leaves the table as it is.
    CheckUpdateKey();
    ChooseWriteMode();
    // An unknown name is replaced by one_by_one before CheckWriteMode, so the check judges the
    // strategy that actually runs.
    if (!TDBWriteExecutor::IsKnownWriteMode(m_writeMode)) {
        TLog::Global().Error(QStringLiteral("TUniDBWriter.BeforeWork, unknown WriteMode \"") + m_writeMode +
                             QStringLiteral("\": one_by_one is used"));
        m_writeMode = TDBWriteSettings::DefaultWriteMode;
    }
    TDBWriteExecutor::CheckWriteMode(m_writeMode, GetLoadType(), *Connection());
    ValidateTable();
    // ValidateTable may have marked the table skipped: no executor is made, and SetValue or Write
    // then throw.
    if (m_skip)
        return;
    // Held in a local until its BeforeWork succeeds. If ReplaceStep, BeforeLoad or BeforeWork
    // throws, the writer keeps no executor, and its counts are never added.
    std::unique_ptr<TDBWriteExecutor> executor = CreateExecutor(m_writeMode);
    executor->SetSqlCreator(&m_sqlCreator);
    executor->SetFieldNames(&m_fieldNames);
    executor->SetQuery(m_query.get());
    // What the strategy needs beside the writer's connection is there before Replace empties the
    // table: a load that cannot start leaves the rows where they are.
    executor->Open();
    ReplaceStep();
    BeforeLoad();
    executor->BeforeWork();
    m_executor = std::move(executor);
}

std::unique_ptr<TDBWriteExecutor> TUniDBWriter::CreateExecutor(const QString &writeMode) {
    return TDBWriteExecutor::Create(writeMode);
}

// Applies only to update and upsert loads, compared in lower case. The key is trimmed and matched
// case-insensitively against the field names, so " Id " is accepted for a column named "ID".
void TUniDBWriter::CheckUpdateKey() {
    const QString loadType = GetLoadType().toLower();
    if (loadType != QLatin1String("update") && loadType != QLatin1String("upsert"))
        return;
    // Without its key an UPDATE has no where part and would change every row of the table.
    const QString key = m_tableStruct->UpdateKey().trimmed();
    const QString table = m_sqlCreator.GetQualifiedTableName();
    if (key.isEmpty()) {
        throw Exception(QStringLiteral("Load type ") + GetLoadType() +
                        QStringLiteral(" needs an update key, and none is set for table ") + table +
                        QStringLiteral(": nothing was written"));
    }
    qsizetype index = 0;
    while (index < m_fieldNames.size() && m_fieldNames.at(index).compare(key, Qt::CaseInsensitive) != 0)
        ++index;
    if (index == m_fieldNames.size()) {
        throw Exception(QStringLiteral("The update key \"") + key +
                        QStringLiteral("\" is not a column of table ") + table +
                        QStringLiteral(": nothing was written"));
    }
}

// Uses the writer's own query, after the executor's Open and before BeforeLoad.
void TUniDBWriter::ReplaceStep() {
    if (GetLoadType().toLower() == QLatin1String("replace"))
        EmptyTable(*m_query, m_sqlCreator.GetQualifiedTableName());
}

// Without an executor the message tells a skipped table apart from a missing BeforeWork.
TDBWriteExecutor &TUniDBWriter::RunningExecutor() const {
    if (!m_executor) {
        throw Exception(m_skip ? QStringLiteral("TUniDBWriter: the table is skipped")
                               : QStringLiteral("TUniDBWriter: BeforeWork has not run"));
    }
    return *m_executor;
}

void TUniDBWriter::SetValue(int index, const QString &value) {
    RunningExecutor().SetValue(m_rowIndex, index, value);
}

void TUniDBWriter::Write() {
    TDBWriteExecutor &executor = RunningExecutor();
    // The next row gets the next index whether this one is written or refused.
    const int row = m_rowIndex++;
    executor.Write(row);
}

// True for every strategy other than one_by_one. After BeforeWork, m_writeMode is never empty.
bool TUniDBWriter::IsBatchMode() const {
    return m_writeMode != TDBWriteSettings::DefaultWriteMode && !m_writeMode.isEmpty();
}

QString TUniDBWriter::GetFailedRowsText() const {
    return m_executor ? m_executor->FailedRowsText() : QString();
}

QString TUniDBWriter::GetDesc() const {
    if (!m_tableStruct)
        return QStringLiteral("To Table: ");
    return QStringLiteral("To Table: ") + m_sqlCreator.GetQualifiedTableName();
}

int TUniDBWriter::PendingRowCount() const {
    return m_executor ? m_executor->PendingRowCount() : 0;
}

void TUniDBWriter::Flush() {
    if (m_executor)
        m_executor->Flush();
}

bool TUniDBWriter::ConnectionLost() const {
    // An executor may hold a connection of its own besides the writer's.
    if (m_executor)
        return m_executor->ConnectionLost();
    return Connection() && Connection()->IsLost();
}

// Totals of finished executors plus the running one's, so the count does not drop when EndExecutor
// releases an executor.
qint64 TUniDBWriter::SealedRows() const {
    return m_sealedBefore + (m_executor ? m_executor->SealedRows() : 0);
}

qint64 TUniDBWriter::CommittedRows() const {
    return m_committedBefore + (m_executor ? m_executor->CommittedRows() : 0);
}

qint64 TUniDBWriter::InFlightRows() const {
    return m_executor ? m_executor->InFlightRows() : 0;
}

// Returns -1 for update and upsert loads without querying. Otherwise a separate query on the same
// connection counts the rows, leaving m_query's SQL untouched.
qint64 TUniDBWriter::CountRows() {
    const QString loadType = GetLoadType().toLower();
    if (loadType == QLatin1String("update") || loadType == QLatin1String("upsert"))
        return -1;
    if (!Connection())
        throw Exception(QStringLiteral("TUniDBWriter.CountRows: no connection"));
    TUniQuery query(Connection());
    query.SetParamCheck(false);
    query.SetSQL(QStringLiteral("select count(*) from ") + m_sqlCreator.GetQualifiedTableName());
    query.Open();
    return query.Fields(0).AsLargeInt();
}

// With no executor, AfterLoad runs unless the table was skipped. With one, its counts are folded
// in and AfterLoad runs even when the executor's AfterWork throws; that exception is then
// rethrown.
void TUniDBWriter::AfterWork() {
    if (!m_executor) {
        if (!m_skip)
            AfterLoad();
        return;
    }
    try {
        m_executor->AfterWork();
    } catch (...) {
        EndExecutor();
        AfterLoad();
        throw;
    }
    EndExecutor();
    AfterLoad();
}

// The counts must be read before the reset. Adding them to the before totals keeps SealedRows and
// CommittedRows unchanged across the release.
void TUniDBWriter::EndExecutor() {
    m_sealedBefore += m_executor->SealedRows();
    m_committedBefore += m_executor->CommittedRows();
    m_executor.reset();
}

} // namespace tessaline
