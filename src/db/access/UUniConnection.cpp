/*
 * Holds one ODBC connection and everything that hangs off it: the provider picked by name, the
 * driver options, the transaction state and the data sets that run statements over it. Connect
 * asks the provider to check the settings and build a connect string, opens the handle and reads
 * the driver's capabilities. Disconnect first makes every registered data set release its
 * statement handles, then rolls back an open transaction and frees the handle. Transactions switch
 * autocommit off in StartTransaction and back on when they end. Before a statement runs,
 * BeforeStatement lets other data sets buffer their open results where the provider allows only
 * one active result per connection.
 */
#include "db/access/UUniConnection.h"

#include "base/UConfigIni.h"
#include "base/UException.h"
#include "base/UStrUtils.h"
#include "db/access/UOdbc.h"
#include "db/access/UUniDataSet.h"
#include "db/access/UUniProvider.h"
#include "db/access/UUniQuery.h"

namespace tessaline {

// Keeps the ODBC handle type out of the header.
struct TUniConnection::THandle {
    TOdbcHandle Connection;
};

TUniConnection::TUniConnection() : m_handle(std::make_unique<THandle>()) {}

TUniConnection::~TUniConnection() {
    try {
        Disconnect();
    } catch (...) {
        // A connection that goes away never fails its owner.
    }
    // The loop runs over a copy, so a data set that unregisters itself while told of the end does
    // not disturb it.
    const QList<TUniDataSet *> dataSets = m_dataSets;
    for (TUniDataSet *dataSet : dataSets)
        dataSet->ConnectionDestroyed();
}

void TUniConnection::SetProviderName(const QString &name) {
    if (name == m_providerName)
        return;
    m_providerName = name;
    // Dropped so that Provider() creates the new provider on its next call.
    m_provider.reset();
}

QString TUniConnection::SpecificOption(const QString &name) const {
    // Keys are lower-cased, so names match whatever their case; each entry keeps the name as given
    // with its value, and a missing name gives an empty string.
    return m_options.value(name.toLower()).second;
}

void TUniConnection::SetSpecificOption(const QString &name, const QString &value) {
    m_options.insert(name.toLower(), {name, value});
}

bool TUniConnection::SpecificOptionIsTrue(const QString &name) const {
    return TextToBool(SpecificOption(name).trimmed(), false);
}

const TUniProvider &TUniConnection::Provider() const {
    if (!m_provider)
        m_provider = CreateUniProvider(m_providerName);
    return *m_provider;
}

TSqlLexerRules TUniConnection::LexerRules() const {
    // With no provider name, or one that cannot be created, the default rules are used.
    if (m_providerName.isEmpty())
        return {};
    try {
        return Provider().ScriptRules().Lexer;
    } catch (const Exception &) {
        return {};
    }
}

QString TUniConnection::ResolveDriver() const {
    const TUniProvider &provider = Provider();
    QString configured = m_driverName;
    // A blank driver name falls back to the driver configured for the provider in the Drivers
    // section.
    if (configured.trimmed().isEmpty())
        configured = ReadConfigString(QStringLiteral("Drivers"), provider.GetDriverKey(), QString());
    return ResolveOdbcDriver(provider, configured, InstalledOdbcDrivers());
}

bool TUniConnection::Connected() const {
    return m_handle->Connection.IsValid();
}

bool TUniConnection::DriverSaysDead() const {
    // A driver that cannot tell answers with an error: not dead.
    SQLUINTEGER dead = SQL_CD_FALSE;
    const SQLRETURN rc =
        SQLGetConnectAttrW(m_handle->Connection.Get(), SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr);
    return SQL_SUCCEEDED(rc) && dead == SQL_CD_TRUE;
}

bool TUniConnection::IsLost() {
    // A connection that is not open counts as not lost.
    if (!Connected())
        return false;
    if (DriverSaysDead())
        return true;
    // Some drivers notice a broken link only as they next use it: one light statement, whose own
    // failure (an aborted transaction, a busy connection) says nothing; only the driver's flag counts.
    try {
        TOdbcHandle statement;
        statement.Allocate(SQL_HANDLE_STMT, m_handle->Connection.Get());
        OdbcExecDirect(statement.Get(), Provider().ServerVersionSql(), Provider().WideDriver());
        SQLFreeStmt(statement.Get(), SQL_CLOSE);
    } catch (const std::exception &) {
        // A statement that cannot even be made is answered by the flag below.
    }
    return DriverSaysDead();
}

void *TUniConnection::OdbcHandle() const {
    return m_handle->Connection.Get();
}

void TUniConnection::Connect() {
    if (Connected())
        return;
    const TUniProvider &provider = Provider();
    provider.CheckSettings(*this);
    const QString driver = ResolveDriver();
    const QString connectString = provider.BuildConnectString(*this, driver);

    TOdbcHandle &handle = m_handle->Connection;
    // Settings are checked and the connect string built before any handle exists, so a wrong
    // setting throws with nothing to free.
    handle.Allocate(SQL_HANDLE_DBC, OdbcEnvironment());
    const SQLRETURN rc =
        SQLDriverConnectW(handle.Get(), nullptr, const_cast<SQLWCHAR *>(ToSqlWChar(connectString)), SQL_NTS,
                          nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
    if (!SQL_SUCCEEDED(rc)) {
        const QList<TOdbcDiagnostic> diagnostics = OdbcDiagnostics(SQL_HANDLE_DBC, handle.Get());
        // Freed on failure so that Connected() stays false.
        handle.Free();
        QString message = OdbcMessageText(diagnostics);
        if (message.isEmpty())
            message = QStringLiteral("The driver refused the connection.");
        // The driver manager could not load the driver: say which one.
        if (!diagnostics.isEmpty() && diagnostics.first().State.startsWith(QStringLiteral("IM00")))
            message = QStringLiteral("The ODBC driver \"%1\" for %2 could not be loaded: %3")
                          .arg(driver, provider.GetProviderName(), message);
        throw Exception(message);
    }
    m_connectedDriver = driver;
    m_inTransaction = false;

    // Reset on every connect, so flags from an earlier driver never carry over.
    m_capabilities = TDriverCapabilities();
    SQLUINTEGER getData = 0;
    if (SQL_SUCCEEDED(
            SQLGetInfoW(handle.Get(), SQL_GETDATA_EXTENSIONS, &getData, sizeof(getData), nullptr))) {
        m_capabilities.GetDataBound = getData & SQL_GD_BOUND;
        m_capabilities.GetDataBlock = getData & SQL_GD_BLOCK;
        m_capabilities.GetDataAnyColumn = getData & SQL_GD_ANY_COLUMN;
        m_capabilities.GetDataAnyOrder = getData & SQL_GD_ANY_ORDER;
    }
    SQLWCHAR text[64] = {};
    SQLSMALLINT length = 0;
    if (SQL_SUCCEEDED(SQLGetInfoW(handle.Get(), SQL_SEARCH_PATTERN_ESCAPE, text, sizeof(text), &length)))
        m_capabilities.SearchPatternEscape = FromSqlWChar(text, length / qsizetype(sizeof(SQLWCHAR)));
    if (SQL_SUCCEEDED(SQLGetInfoW(handle.Get(), SQL_CATALOG_NAME, text, sizeof(text), &length)))
        m_capabilities.Catalogs = FromSqlWChar(text, length / qsizetype(sizeof(SQLWCHAR))) == u"Y";
}

void TUniConnection::Disconnect() {
    if (!Connected())
        return;
    // The driver manager frees the statements of a connection that disconnects: the data sets
    // let go of theirs first.
    for (TUniDataSet *dataSet : m_dataSets)
        dataSet->ReleaseHandles();
    SQLHDBC handle = m_handle->Connection.Get();
    // An open transaction is rolled back before the link is dropped.
    if (m_inTransaction)
        SQLEndTran(SQL_HANDLE_DBC, handle, SQL_ROLLBACK);
    m_inTransaction = false;
    SQLDisconnect(handle);
    m_handle->Connection.Free();
}

void TUniConnection::SetAutoCommit(bool on) {
    SQLHDBC handle = m_handle->Connection.Get();
    const SQLULEN value = on ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF;
    // ODBC passes this integer attribute in the pointer argument itself.
    CheckOdbc(SQLSetConnectAttrW(handle, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(value), 0),
              SQL_HANDLE_DBC, handle);
}

void TUniConnection::StartTransaction() {
    // Connects first, so autocommit is switched off on a live handle.
    Connect();
    if (m_inTransaction)
        throw Exception(QStringLiteral("A transaction is already active"));
    SetAutoCommit(false);
    m_inTransaction = true;
}

void TUniConnection::Commit() {
    EndTransaction(true);
}

void TUniConnection::Rollback() {
    EndTransaction(false);
}

void TUniConnection::EndTransaction(bool commit) {
    // Ending with no open transaction, or no connection, does nothing.
    if (!m_inTransaction || !Connected())
        return;
    SQLHDBC handle = m_handle->Connection.Get();
    CheckOdbc(SQLEndTran(SQL_HANDLE_DBC, handle, commit ? SQL_COMMIT : SQL_ROLLBACK), SQL_HANDLE_DBC, handle);
    // If CheckOdbc throws for a failed commit, the transaction stays marked as open.
    m_inTransaction = false;
    SetAutoCommit(true);
}

QString TUniConnection::ServerVersionFull() {
    TUniQuery query(this);
    query.SetParamCheck(false);
    query.SetSQL(Provider().ServerVersionSql());
    query.Open();
    // A query that returns no row gives an empty string.
    return query.Eof() ? QString() : query.Fields(0).AsString();
}

qint64 TUniConnection::ExecSQL(const QString &sql) {
    Connect();
    // Passing no data set lets every open cursor buffer its result first.
    BeforeStatement(nullptr);
    TOdbcHandle statement;
    statement.Allocate(SQL_HANDLE_STMT, m_handle->Connection.Get());
    SQLRETURN rc = OdbcExecDirect(statement.Get(), sql, Provider().WideDriver());
    // No affected rows, for example an UPDATE that matches nothing, counts as 0.
    if (rc == SQL_NO_DATA)
        return 0;
    CheckOdbc(rc, SQL_HANDLE_STMT, statement.Get());
    qint64 rows = 0;
    // Sums the positive counts over every result of a batch: updates of 3 and 2 rows give 5, and a
    // count of -1 (unknown) adds nothing. The loop ends when SQLMoreResults stops succeeding.
    do {
        SQLLEN count = 0;
        if (SQL_SUCCEEDED(SQLRowCount(statement.Get(), &count)) && count > 0)
            rows += count;
        rc = SQLMoreResults(statement.Get());
        CheckOdbc(rc, SQL_HANDLE_STMT, statement.Get());
    } while (SQL_SUCCEEDED(rc));
    return rows;
}

QString TUniConnection::ConnectStringForLog() const {
    QString driver;
    try {
        // Resolving may fail where no driver is installed; the configured name still lets the log
        // show something.
        driver = ResolveDriver();
    } catch (const std::exception &) {
        driver = m_driverName;
    }
    return TUniProvider::MaskConnectString(Provider().BuildConnectString(*this, driver));
}

void TUniConnection::RegisterDataSet(TUniDataSet *dataSet) {
    // Registering a data set twice keeps one entry.
    if (!m_dataSets.contains(dataSet))
        m_dataSets.append(dataSet);
}

void TUniConnection::UnregisterDataSet(TUniDataSet *dataSet) {
    m_dataSets.removeAll(dataSet);
}

void TUniConnection::BeforeStatement(const TUniDataSet *running) {
    if (!Connected() || !Provider().SingleActiveResult(*this))
        return;
    for (TUniDataSet *dataSet : m_dataSets) {
        // The data set that is about to run keeps its cursor; every other open one reads its rows
        // in first.
        if (dataSet != running && dataSet->HasOpenCursor())
            dataSet->BufferResult();
    }
}

} // namespace tessaline
