/*
 * Runs SQL text with ":name" parameters through ODBC: the text is parsed per connection into
 * driver SQL and parameter positions, values are bound from a TParamBuffer, and the statement is
 * prepared or executed directly before ProcessResults picks the result to open. ExecuteArray runs
 * the parameter arrays' rows inside a transaction: row by row, as chunks of multi-row INSERTs kept
 * prepared across calls, or as one ODBC array execution read through per-row statuses. TImpl holds
 * the handle, its bound buffer, the parse and the chunk statements, which are dropped together
 * whenever handle, connection or text changes. Close comes before freeing the handle, since an
 * open result reads through it.
 */
#include "db/access/UUniQuery.h"

#include "base/UException.h"
#include "db/access/UOdbc.h"
#include "db/access/UOdbcParams.h"
#include "db/access/UOdbcResult.h"
#include "db/access/UParamSql.h"
#include "db/access/UUniConnection.h"
#include "db/access/UUniProvider.h"

#include <algorithm>

namespace tessaline {

namespace {

// Written by no driver as a row status: tells rows the driver left alone.
constexpr SQLUSMALLINT StatusNotWritten = 0xFFFF;

// Savepoint name for the array paths; one name serves each chunk in turn, since a savepoint of
// that name is set anew before every chunk or array execution.
const QString ArraySavepoint = QStringLiteral("tessaline_array");

// Trims and drops any run of trailing semicolons so the text can sit inside the count query's
// parentheses; "select 1 ; ;" becomes "select 1".
QString WithoutTrailingSemicolons(QString sql) {
    sql = sql.trimmed();
    while (sql.endsWith(u';'))
        sql = sql.chopped(1).trimmed();
    return sql;
}

} // namespace

// One statement that inserts several rows of the parameter arrays at once.
struct TMultiRowStatement {
    // Prepared with the INSERT's head and Rows copies of its row part; it is the chunk's own
    // handle, apart from the query's statement.
    TOdbcHandle Statement;
    // Rows of VALUES in the prepared text; a chunk of another size gets a new statement.
    int Rows = 0;
    // First array row bound to the statement, -1 when none; it is set to -1 before binding, so a
    // BindRows that throws leaves the slot marked unbound.
    int BoundFirst = -1;
    // The buffer's Generation() at binding; a different value forces BindRows again even when
    // BoundFirst matches.
    quint64 BoundGeneration = 0;
};

// Parameters of one statement at most. psqlODBC loses the connection on a statement of 9000
// parameters; 2250 went well.
constexpr int MaxMultiRowParams = 2000;

// State behind the header: the main statement handle and everything bound to it or derived from
// the parsed text.
struct TUniQuery::TImpl {
    TOdbcHandle Statement;
    // Bindings of the parameter values on Statement; reset whenever the handle is freed, allocated
    // or prepared again, so the next run binds anew.
    TParamBuffer Buffer;
    TParamSql Parsed;
    // True only once the text was parsed with a connection's lexer rules.
    bool ParsedValid = false;
    // One status per array row for the array path, filled with StatusNotWritten before execution
    // so rows the driver skipped stand out.
    std::vector<SQLUSMALLINT> Statuses;
    SQLULEN Processed = 0;
    // The driver's row count for the open result when the provider counts result rows, else -1;
    // RecordCount turns to it after the count query's answer.
    qint64 DriverCount = -1;
    // Whether the statement is an INSERT that can go as multi-row statements: -1 not known yet.
    int MultiRowState = -1;
    // Text before the row part of a splittable INSERT; a chunk of 3 rows is this followed by
    // MultiRowRow three times, joined by commas.
    QString MultiRowHead;
    QString MultiRowRow;
    // One per chunk of an array: each stays prepared and bound to its rows from one array to the next.
    std::vector<std::unique_ptr<TMultiRowStatement>> MultiRow;

    SQLHSTMT Handle() const { return Statement.Get(); }
};

TUniQuery::TUniQuery(TUniConnection *connection)
    : TUniDataSet(connection), m_impl(std::make_unique<TImpl>()) {}

TUniQuery::~TUniQuery() {
    // The result refers to the statement: it goes first.
    TUniDataSet::Close();
    m_impl.reset();
}

// A new connection has other lexer rules and handles, so the statement and its bindings are freed
// and the text is parsed again; the same connection is a no-op and keeps a prepared statement.
void TUniQuery::SetConnection(TUniConnection *connection) {
    if (connection == Connection())
        return;
    Unprepare();
    TUniDataSet::SetConnection(connection);
    ResetMultiRow();
    m_impl->Statement.Free();
    m_impl->Buffer.Reset();
    m_impl->ParsedValid = false;
}

// Parsing at once lets Params take the new names even without a connection; without one, the parse
// is redone on first use.
void TUniQuery::SetSQL(const QString &sql) {
    Close();
    Unprepare();
    m_sql = sql;
    m_impl->ParsedValid = false;
    ResetMultiRow();
    ParseIfNeeded();
}

// The flag decides which parameters the text has, so changing it parses again; setting the same
// value keeps the prepared statement.
void TUniQuery::SetParamCheck(bool check) {
    if (check == m_paramCheck)
        return;
    Unprepare();
    m_paramCheck = check;
    m_impl->ParsedValid = false;
    ResetMultiRow();
    ParseIfNeeded();
}

void TUniQuery::SetFetchRows(int rows) {
    if (rows < 1 || rows > 65535)
        throw Exception(QStringLiteral("TUniQuery.SetFetchRows: %1 is not between 1 and 65535").arg(rows));
    m_fetchRows = rows;
}

void TUniQuery::ParseIfNeeded() {
    if (m_impl->ParsedValid)
        return;
    // Without a connection the text is read by the standard's rules, and again by the server's once
    // there is one.
    const TSqlLexerRules rules = Connection() ? Connection()->LexerRules() : TSqlLexerRules();
    m_impl->Parsed = ParseParamSql(m_sql, rules, m_paramCheck);
    m_params.SetNames(m_impl->Parsed.Names);
    // Stays false without a connection, so the next call parses again under the server's rules.
    m_impl->ParsedValid = Connection() != nullptr;
}

// Makes sure of a connected connection, an allocated statement and a valid parse, in that order,
// since the parse needs the connection's rules.
void TUniQuery::EnsureStatement() {
    TUniConnection *connection = Connection();
    if (!connection)
        throw Exception(QStringLiteral("TUniQuery: no connection"));
    // A disconnected connection's handles are dead: every handle and binding is dropped, and the
    // statement counts as unprepared, before connecting again.
    if (!connection->Connected()) {
        ResetMultiRow();
        m_impl->Statement.Free();
        m_impl->Buffer.Reset();
        m_prepared = false;
        connection->Connect();
    }
    if (!m_impl->Statement.IsValid()) {
        m_impl->Statement.Allocate(SQL_HANDLE_STMT, static_cast<SQLHDBC>(connection->OdbcHandle()));
        // A new handle has no bindings, so the buffer forgets its own.
        m_impl->Buffer.Reset();
    }
    ParseIfNeeded();
}

void TUniQuery::Prepare() {
    if (m_prepared)
        return;
    Close();
    EnsureStatement();
    Connection()->BeforeStatement(this);
    const SQLHSTMT statement = m_impl->Handle();
    // Closes any cursor left on the handle; the buffer reset makes the next run bind the
    // parameters again on the prepared statement.
    SQLFreeStmt(statement, SQL_CLOSE);
    m_impl->Buffer.Reset();
    CheckOdbc(OdbcPrepare(statement, m_impl->Parsed.Sql, Connection()->Provider().WideDriver()),
              SQL_HANDLE_STMT, statement);
    m_prepared = true;
}

void TUniQuery::Unprepare() {
    if (!m_prepared)
        return;
    Close();
    // A new handle is the one sure way to drop a prepared plan with every driver.
    ResetMultiRow();
    m_impl->Statement.Free();
    m_impl->Buffer.Reset();
    m_prepared = false;
}

void TUniQuery::Close() {
    TUniDataSet::Close();
    // Tolerates a null m_impl; the row-count answers of the last opening are forgotten below.
    if (m_impl && m_impl->Statement.IsValid())
        SQLFreeStmt(m_impl->Handle(), SQL_CLOSE);
    m_recordCount = -1;
    m_recordCountError.clear();
    if (m_impl)
        m_impl->DriverCount = -1;
}

// Frees the statement and chunk handles but keeps text, parse and parameters; the next run
// allocates a new handle and executes directly until Prepare is called again.
void TUniQuery::ReleaseHandles() {
    Close();
    ResetMultiRow();
    m_impl->Statement.Free();
    m_impl->Buffer.Reset();
    m_prepared = false;
}

void TUniQuery::BindParams(int rows) {
    // Nothing is bound when the statement has neither parameters nor placeholders; rows is how
    // many array rows the buffer binds.
    if (m_params.Count() == 0 && m_impl->Parsed.Positions.empty())
        return;
    m_impl->Buffer.Bind(m_impl->Handle(), m_params, m_impl->Parsed.Positions, rows, Connection()->Provider());
}

void TUniQuery::Execute() {
    RunStatement(false);
}

void TUniQuery::Open() {
    RunStatement(true);
    // An UPDATE, for example, opens nothing and so throws here after it has run.
    if (!Active())
        throw Exception(QStringLiteral("The statement returns no rows"));
}

void TUniQuery::RunStatement(bool openResult) {
    Close();
    EnsureStatement();
    TUniConnection *connection = Connection();
    connection->BeforeStatement(this);
    m_rowsAffected = 0;
    const TParamSql &parsed = m_impl->Parsed;
    // The count query runs first, as a separate query on the same connection, while this statement
    // holds no cursor; its failure is only stored for RecordCount.
    if (m_queryRecCount && (openResult || parsed.FirstWord == u"select" || parsed.FirstWord == u"with"))
        CountRecords(m_sql);

    const SQLHSTMT statement = m_impl->Handle();
    BindParams(1);
    // Row 0 of the buffer is selected only when the text has placeholders.
    if (!parsed.Positions.empty())
        m_impl->Buffer.SelectRow(statement, 0);
    SQLRETURN rc = m_prepared ? SQLExecute(statement)
                              : OdbcExecDirect(statement, parsed.Sql, connection->Provider().WideDriver());
    // SendLongData takes the execution's return code for row 0 and returns the code to process.
    rc = m_impl->Buffer.SendLongData(statement, rc, m_params, 0);
    ProcessResults(rc);
}

void TUniQuery::ProcessResults(long code) {
    const SQLHSTMT statement = m_impl->Handle();
    SQLRETURN rc = SQLRETURN(code);
    // An UPDATE or DELETE that touches no row answers SQL_NO_DATA: success, 0 rows.
    if (rc == SQL_NO_DATA)
        return;
    CheckOdbc(rc, SQL_HANDLE_STMT, statement);
    // With one statement the first result that returns rows is the last; with several, each is
    // read ahead until the statement's results end.
    const bool several = m_impl->Parsed.StatementCount > 1;
    std::unique_ptr<TResultSet> kept;
    qint64 keptCount = -1;
    for (;;) {
        SQLSMALLINT columns = 0;
        CheckOdbc(SQLNumResultCols(statement, &columns), SQL_HANDLE_STMT, statement);
        if (columns > 0) {
            SQLLEN count = -1;
            // The count stays -1 unless the provider counts result rows and SQLRowCount succeeds.
            if (!Connection()->Provider().CountsResultRows() ||
                !SQL_SUCCEEDED(SQLRowCount(statement, &count)))
                count = -1;
            std::unique_ptr<TResultSet> result =
                TResultSet::OpenCursor(statement, *Connection(), m_fetchRows);
            // With one statement the rowset is opened at once and keeps its cursor on the
            // statement.
            if (!several) {
                m_impl->DriverCount = count;
                SetResult(std::move(result));
                return;
            }
            // Read ahead so SQLMoreResults can move past it; a later rowset replaces it, so the
            // last wins. For "update t; select * from t" the update's count goes to RowsAffected
            // and the select becomes the result.
            result->ReadAhead(false);
            kept = std::move(result);
            keptCount = count;
        } else {
            SQLLEN count = 0;
            // A count of -1 (unknown) or 0 adds nothing.
            if (SQL_SUCCEEDED(SQLRowCount(statement, &count)) && count > 0)
                m_rowsAffected += count;
        }
        rc = SQLMoreResults(statement);
        if (rc == SQL_NO_DATA)
            break;
        CheckOdbc(rc, SQL_HANDLE_STMT, statement);
    }
    // The statement's results have ended; only the read-ahead result is kept.
    SQLFreeStmt(statement, SQL_CLOSE);
    if (kept) {
        m_impl->DriverCount = keptCount;
        SetResult(std::move(kept));
    }
}

// Wraps the text as a derived table, e.g. "select * from t;" as "select count(*) from (select *
// from t) a", and runs it with the same parameter values on a separate query. A failure is stored,
// not thrown, so the statement still runs and RecordCount throws it later.
void TUniQuery::CountRecords(const QString &sql) {
    m_recordCount = -1;
    m_recordCountError.clear();
    try {
        TUniQuery counter(Connection());
        counter.SetSQL(QStringLiteral("select count(*) from (") + WithoutTrailingSemicolons(sql) +
                       QStringLiteral(") a"));
        counter.Params().AssignValues(m_params);
        counter.SetFetchRows(1);
        counter.Open();
        m_recordCount = counter.Fields(0).AsLargeInt();
    } catch (const std::exception &e) {
        m_recordCountError = ExceptionMessage(e);
    }
}

qint64 TUniQuery::RecordCount() {
    if (!Active())
        return 0;
    // Sources in order: a stored count error, the count query's answer, the driver's count, the
    // rows read once the result is exhausted, and last a count query run now.
    if (!m_recordCountError.isEmpty())
        throw Exception(m_recordCountError);
    if (m_recordCount >= 0)
        return m_recordCount;
    if (m_impl->DriverCount >= 0)
        return m_impl->DriverCount;
    if (ResultExhausted())
        return RowsRead();
    CountRecords(m_sql);
    if (!m_recordCountError.isEmpty())
        throw Exception(m_recordCountError);
    return m_recordCount;
}

TArrayExecuteResult TUniQuery::ExecuteArray(int rows) {
    TArrayExecuteResult result;
    if (rows <= 0)
        return result;
    if (rows > m_params.ArraySize())
        throw Exception(QStringLiteral("TUniQuery.ExecuteArray: %1 rows, but the parameter arrays hold %2")
                            .arg(rows)
                            .arg(m_params.ArraySize()));
    Close();
    EnsureStatement();
    Prepare();
    TUniConnection *connection = Connection();
    const TUniProvider &provider = connection->Provider();
    const SQLHSTMT statement = m_impl->Handle();
    BindParams(rows);
    // Without a caller's transaction the array gets its own, committed only when no exception
    // escapes.
    const bool ownTransaction = !connection->InTransaction();
    if (ownTransaction)
        connection->StartTransaction();
    try {
        const int chunk = MultiRowChunk(rows);
        // One row, or long parameter data sent per row, goes row by row; a splittable INSERT goes
        // in chunks; anything else goes as one array execution.
        if (rows == 1 || m_impl->Buffer.HasLongData()) {
            result = ExecuteRowByRow(0, rows);
        } else if (chunk > 1) {
            result = ExecuteMultiRow(rows, chunk);
        } else {
            // Providers that do not undo a failed statement get a savepoint, so a failed whole
            // array can be rolled back before the rerun row by row.
            const bool savepoint = !provider.UndoesFailedStatements();
            if (savepoint)
                connection->ExecSQL(provider.SavepointSql(ArraySavepoint));
            m_impl->Statuses.assign(std::size_t(rows), StatusNotWritten);
            m_impl->Processed = 0;
            m_impl->Buffer.SelectAll(statement, m_impl->Statuses.data(), &m_impl->Processed);
            const SQLRETURN rc = SQLExecute(statement);
            // Diagnostics are read only when the execution did not plainly succeed.
            const QList<TOdbcDiagnostic> diagnostics = rc == SQL_SUCCESS || rc == SQL_NO_DATA
                                                           ? QList<TOdbcDiagnostic>()
                                                           : OdbcDiagnostics(SQL_HANDLE_STMT, statement);
            const auto &statuses = m_impl->Statuses;
            // SQL_PARAM_DIAG_UNAVAILABLE counts as a failed row as well.
            const auto errors = std::count_if(statuses.begin(), statuses.end(), [](SQLUSMALLINT s) {
                return s == SQL_PARAM_ERROR || s == SQL_PARAM_DIAG_UNAVAILABLE;
            });
            // A row left at StatusNotWritten or marked unused means the statuses do not cover
            // every row.
            const bool allWritten = std::none_of(statuses.begin(), statuses.end(), [](SQLUSMALLINT s) {
                return s == StatusNotWritten || s == SQL_PARAM_UNUSED;
            });
            if (rc == SQL_SUCCESS || rc == SQL_NO_DATA || (rc == SQL_SUCCESS_WITH_INFO && errors == 0)) {
                // Every row went in; the driver counts per row or in total.
                SQLLEN count = 0;
                if (SQL_SUCCEEDED(SQLRowCount(statement, &count)) && count > 0)
                    result.RowsAffected = count;
                // Further results of a driver that counts per row add to the total.
                while (SQL_SUCCEEDED(SQLMoreResults(statement))) {
                    if (SQL_SUCCEEDED(SQLRowCount(statement, &count)) && count > 0)
                        result.RowsAffected += count;
                }
                SQLFreeStmt(statement, SQL_CLOSE);
            } else if (rc != SQL_INVALID_HANDLE && allWritten && errors > 0 && errors < rows) {
                // The statuses tell which rows failed; the others are written.
                SQLFreeStmt(statement, SQL_CLOSE);
                // Example: 5 rows with statuses ok, error, ok, ok, error give RowsAffected 3 and
                // errors for rows 1 and 4; here RowsAffected counts rows, not the driver's count.
                QString general;
                QHash<int, QStringList> messages;
                for (const TOdbcDiagnostic &d : diagnostics) {
                    // Diagnostic rows are 1-based; those outside 1..rows feed only the first
                    // general message, used for failed rows without their own.
                    if (d.Row > 0 && d.Row <= rows)
                        messages[int(d.Row - 1)].append(OdbcMessageText({d}));
                    else if (general.isEmpty())
                        general = OdbcMessageText({d});
                }
                for (int row = 0; row < rows; ++row) {
                    const SQLUSMALLINT s = statuses[std::size_t(row)];
                    if (s == SQL_PARAM_ERROR || s == SQL_PARAM_DIAG_UNAVAILABLE) {
                        const QStringList &texts = messages.value(row);
                        result.Errors.append(
                            {row, texts.isEmpty() ? general : texts.join(QStringLiteral("\r\n"))});
                    } else {
                        ++result.RowsAffected;
                    }
                }
            } else {
                // The driver gave up on the whole array, or did not say which rows failed: undo
                // it and run the rows one by one, so that exactly the bad rows fail (every row, with
                // the statement's own message, when the statement itself is wrong).
                SQLFreeStmt(statement, SQL_CLOSE);
                if (savepoint)
                    connection->ExecSQL(provider.RollbackToSavepointSql(ArraySavepoint));
                result = ExecuteRowByRow(0, rows);
            }
            // The savepoint is released only where the provider has SQL for it.
            const QString release = provider.ReleaseSavepointSql(ArraySavepoint);
            if (savepoint && !release.isEmpty())
                connection->ExecSQL(release);
        }
        if (ownTransaction)
            connection->Commit();
    } catch (...) {
        // The own transaction is rolled back if still open, and the exception passes on.
        if (ownTransaction && connection->InTransaction())
            connection->Rollback();
        throw;
    }
    return result;
}

TArrayExecuteResult TUniQuery::ExecuteRowByRow(int first, int count) {
    TArrayExecuteResult result;
    const SQLHSTMT statement = m_impl->Handle();
    // Each row is selected, executed and its long data sent; a failing row is recorded and the
    // loop goes on.
    for (int row = first; row < first + count; ++row) {
        m_impl->Buffer.SelectRow(statement, row);
        SQLRETURN rc = SQLExecute(statement);
        try {
            rc = m_impl->Buffer.SendLongData(statement, rc, m_params, row);
            CheckOdbc(rc, SQL_HANDLE_STMT, statement);
        } catch (const std::exception &e) {
            SQLFreeStmt(statement, SQL_CLOSE);
            // Without its connection no later row can go in either, and none of them is at fault.
            if (Connection()->IsLost())
                throw;
            result.Errors.append({row, ExceptionMessage(e)});
            continue;
        }
        SQLLEN count = 0;
        // SQL_NO_DATA means no row was touched, so its count is not read.
        if (rc != SQL_NO_DATA && SQL_SUCCEEDED(SQLRowCount(statement, &count)) && count > 0)
            result.RowsAffected += count;
        SQLFreeStmt(statement, SQL_CLOSE);
    }
    return result;
}

void TUniQuery::ResetMultiRow() {
    if (!m_impl)
        return;
    // Chunk statements and the INSERT split both come from the text and connection, so they are
    // forgotten together; MultiRowState -1 makes MultiRowChunk split again.
    m_impl->MultiRow.clear();
    m_impl->MultiRowState = -1;
}

int TUniQuery::MultiRowChunk(int rows) {
    const int providerRows = Connection()->Provider().MultiRowInsertRows();
    const std::size_t perRow = m_impl->Parsed.Positions.size();
    // 0 unless the provider allows multi-row INSERTs and there are two or more rows, at least one
    // placeholder and a single statement.
    if (providerRows <= 1 || rows <= 1 || perRow == 0 || m_impl->Parsed.StatementCount > 1)
        return 0;
    // The split is tried once per parse and remembered in MultiRowState.
    if (m_impl->MultiRowState < 0) {
        m_impl->MultiRowState = SplitInsertValues(m_impl->Parsed.Sql, Connection()->LexerRules(),
                                                  m_impl->MultiRowHead, m_impl->MultiRowRow)
                                    ? 1
                                    : 0;
    }
    if (m_impl->MultiRowState == 0)
        return 0;
    // Limited by the provider, the rows and MaxMultiRowParams: 500 rows of 3 placeholders with a
    // provider limit of 1000 give min(1000, 500, 666) = 500; 2500 placeholders per row give 1,
    // which sends ExecuteArray down the array path.
    return std::min({providerRows, rows, std::max(1, MaxMultiRowParams / int(perRow))});
}

TArrayExecuteResult TUniQuery::ExecuteMultiRow(int rows, int chunk) {
    // Every chunk is one statement: the server parses, plans and runs it once for all its rows. A
    // chunk that fails runs again row by row, so that exactly the bad rows fail with their own
    // messages and the others are written.
    TArrayExecuteResult result;
    TUniConnection *connection = Connection();
    const TUniProvider &provider = connection->Provider();
    const bool savepoint = !provider.UndoesFailedStatements();
    const QString release = provider.ReleaseSavepointSql(ArraySavepoint);
    auto &statements = m_impl->MultiRow;
    for (int first = 0; first < rows; first += chunk) {
        // The last chunk may be short: 1050 rows in chunks of 500 run as 500, 500 and 50.
        const int count = std::min(chunk, rows - first);
        if (count == 1) {
            const TArrayExecuteResult one = ExecuteRowByRow(first, 1);
            result.RowsAffected += one.RowsAffected;
            result.Errors += one.Errors;
            continue;
        }
        // The slot is the chunk's index; its statement is reused while its row count matches, so a
        // 50-row tail stays prepared for the next array of 1050 rows.
        const std::size_t slot = std::size_t(first / chunk);
        if (statements.size() <= slot)
            statements.resize(slot + 1);
        bool ran = false;
        bool guarded = false;
        SQLHSTMT handle = SQL_NULL_HSTMT;
        try {
            if (!statements[slot] || statements[slot]->Rows != count) {
                auto made = std::make_unique<TMultiRowStatement>();
                made->Statement.Allocate(SQL_HANDLE_STMT, static_cast<SQLHDBC>(connection->OdbcHandle()));
                QString sql = m_impl->MultiRowHead;
                sql.reserve(sql.size() + count * (m_impl->MultiRowRow.size() + 1));
                for (int r = 0; r < count; ++r) {
                    if (r > 0)
                        sql += u',';
                    sql += m_impl->MultiRowRow;
                }
                CheckOdbc(OdbcPrepare(made->Statement.Get(), sql, provider.WideDriver()), SQL_HANDLE_STMT,
                          made->Statement.Get());
                made->Rows = count;
                statements[slot] = std::move(made);
            }
            TMultiRowStatement &multi = *statements[slot];
            handle = static_cast<SQLHSTMT>(multi.Statement.Get());
            // Bound again only when the chunk's rows or the buffer's generation changed.
            if (multi.BoundFirst != first || multi.BoundGeneration != m_impl->Buffer.Generation()) {
                multi.BoundFirst = -1;
                m_impl->Buffer.BindRows(handle, first, count);
                multi.BoundFirst = first;
                multi.BoundGeneration = m_impl->Buffer.Generation();
            }
            // guarded marks a savepoint that is set and not yet rolled back to or released.
            if (savepoint) {
                connection->ExecSQL(provider.SavepointSql(ArraySavepoint));
                guarded = true;
            }
            const SQLRETURN rc = SQLExecute(handle);
            // A failed SQLExecute throws nothing: ran stays false, and the chunk reruns row by row
            // after rolling back to the savepoint where one was set.
            if (SQL_SUCCEEDED(rc) || rc == SQL_NO_DATA) {
                SQLLEN affected = 0;
                if (rc != SQL_NO_DATA && SQL_SUCCEEDED(SQLRowCount(handle, &affected)) && affected > 0)
                    result.RowsAffected += affected;
                ran = true;
            }
            SQLFreeStmt(handle, SQL_CLOSE);
            if (!ran && savepoint)
                connection->ExecSQL(provider.RollbackToSavepointSql(ArraySavepoint));
            if (savepoint && !release.isEmpty())
                connection->ExecSQL(release);
            guarded = false;
        } catch (const Exception &) {
            // The transaction's state is not known once its savepoint failed.
            if (guarded)
                throw;
            // A statement that cannot be made is left for the rows to report one by one.
            if (handle != SQL_NULL_HSTMT)
                SQLFreeStmt(handle, SQL_CLOSE);
            // The slot is emptied so the next array prepares and binds it anew.
            statements[slot].reset();
        }
        // A chunk that did not run, or could not be made, reruns row by row.
        if (!ran) {
            const TArrayExecuteResult each = ExecuteRowByRow(first, count);
            result.RowsAffected += each.RowsAffected;
            result.Errors += each.Errors;
        }
    }
    return result;
}

// Both queries must share a connection. This query unprepares, then swaps handles with the other,
// so the other's statement comes here and this query's handle goes there; both buffers reset,
// since their bindings were made on the old handles. The other counts as unprepared, and the
// counts move before the result itself.
void TUniQuery::TakeResult(TUniQuery &other) {
    if (other.Connection() != Connection())
        throw Exception(QStringLiteral("TUniQuery.TakeResult: the queries use different connections"));
    Close();
    Unprepare();
    // The result reads through the other query's statement, which comes along with it.
    m_impl->Statement.Swap(other.m_impl->Statement);
    m_impl->Buffer.Reset();
    other.m_impl->Buffer.Reset();
    other.m_prepared = false;
    m_impl->DriverCount = other.m_impl->DriverCount;
    m_recordCount = other.m_recordCount;
    m_recordCountError = other.m_recordCountError;
    m_rowsAffected = other.m_rowsAffected;
    TakeResultFrom(other);
}

} // namespace tessaline
