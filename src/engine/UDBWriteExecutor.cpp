/*
 * Writes converted rows into a destination table by one of five strategies, which
 * TDBWriteExecutor::Create picks by write mode name. The column texts are either bound through
 * TValueBinder or turned into SQL literals. An executor needs BeforeWork first, since it prepares
 * the statements, binder and buffers that the later calls fill. After that come SetValue for each
 * column of a row, Write for the row, and Flush and AfterWork. Refused rows are reported as a
 * TBatchWriteError. A lost connection is thrown on without counting its rows as failed. Where the
 * provider does not undo a failed statement itself, TStatementGuard wraps each row in a savepoint.
 */
#include "engine/UDBWriteExecutor.h"

#include "db/UDBHelper.h"
#include "db/UDBKindNames.h"
#include "db/UDBObjectFactory.h"
#include "db/access/UUniConnection.h"
#include "db/access/UUniParam.h"
#include "db/access/UUniProvider.h"
#include "db/access/UUniQuery.h"
#include "engine/UConvertUtils.h"
#include "log/ULog.h"

namespace tessaline {

namespace {

// Readers hand binary values on as one character per byte (Latin-1), so that every byte survives
// as text; a value with a wider character came from text and is stored as its UTF-8 bytes.
QByteArray BinaryValueBytes(const QString &value) {
    // One character above 0xFF turns the whole value to UTF-8. For example "é" (0xE9) stays one
    // Latin-1 byte, but a value holding "€" (U+20AC) becomes its UTF-8 bytes.
    for (const QChar c : value) {
        if (c.unicode() > 0xFF)
            return value.toUtf8();
    }
    return value.toLatin1();
}

// Write mode names are compared exactly, in lower case; Create treats any other name as
// "one_by_one".
const QString OneByOne = QStringLiteral("one_by_one");
const QString Loader = QStringLiteral("loader");
const QString BatchOperate = QStringLiteral("batch_operate");
const QString ValuesArray = QStringLiteral("values_array");
const QString SimpleUpsert = QStringLiteral("simple_upsert");

// The one savepoint name that TStatementGuard sets, rolls back to and releases for every row.
const QString RowSavepoint = QStringLiteral("tessaline_row");

// For example, "31.02.x" and "date and time" give the message: '31.02.x' is not a valid date and
// time.
Exception NotValid(const QString &value, const char *what) {
    return Exception(u'\'' + value + QStringLiteral("' is not a valid ") + QLatin1String(what));
}

// The null words are NULL in literals, too, in every column: as the parameters of the other
// strategies bind them.
QString NullWordAsNull(const QString &value) {
    // The test is exact: "(null)" becomes a null QString, but "NULL" in capitals stays a text.
    return IsNullWord(value) ? QString() : value;
}

// Lower-cased, so that "Upsert" and "UPSERT" compare like "upsert".
QString LoadTypeOf(const TSqlCreator &creator) {
    return creator.TableStruct()->LoadType.toLower();
}

} // namespace

// ---- TValueBinder

void TValueBinder::Prepare(TSqlCreator &creator, const TUniConnection &connection, bool dateTimes) {
    // The creator is kept by pointer: BindTo reads numbers and the date parser through it, so it
    // must outlive every Bind call.
    m_creator = &creator;
    m_dateTimes = dateTimes;
    m_useUnicode = connection.SpecificOptionIsTrue(QStringLiteral("UseUnicode"));
    // Decides whether an empty memo is still bound as a memo or falls back to a plain string.
    m_emptyMemoAsMemo = connection.Provider().EmptyLongTextAsLongText();
    const TSqlTableStruct &s = *creator.TableStruct();
    m_columns.clear();
    m_columns.reserve(std::size_t(s.FieldNames.size()));
    // One TColumn per field name, in field order: the column index that Bind gets is the index
    // into m_columns.
    for (int i = 0; i < s.FieldNames.size(); ++i) {
        TColumn c;
        c.Name = s.FieldNames.at(i);
        c.Type = creator.GetFieldType(i);
        switch (c.Type) {
        case ftSmallint:
        case ftInteger:
        case ftWord:
        case ftAutoInc:
        case ftShortint:
            c.Kind = TKind::Integer;
            break;
        case ftBoolean:
            c.Kind = TKind::Boolean;
            break;
        case ftFloat:
        case ftSingle:
            c.Kind = TKind::Float;
            break;
        // Exact decimals and 64-bit integers keep every digit: a double would round them.
        case ftCurrency:
        case ftBCD:
        case ftFMTBcd:
            c.Kind = TKind::Decimal;
            break;
        case ftLargeint:
            c.Kind = TKind::LargeInt;
            break;
        case ftVarBytes:
            c.Kind = TKind::VarBytes;
            break;
        default:
            // Dates are tested before memos and memos before LOBs, so a type in several groups
            // takes the first group it is found in.
            if (IsDateTimeType(c.Type))
                c.Kind = TKind::Date;
            else if (IsMemoType(c.Type))
                c.Kind = TKind::Memo;
            else if (IsLobType(c.Type))
                c.Kind = TKind::Blob;
            break;
        }
        // A column without an entry keeps a null NullText, so BindTo skips its per-column NULL
        // comparison.
        const int nullIndex = s.NullTexts.IndexOfName(c.Name);
        if (nullIndex >= 0)
            c.NullText = s.NullTexts.Value(nullIndex);
        c.DateFormat = s.DateFormats.Values(c.Name);
        // A date that travels as text (into the database's text-to-date function, where there is
        // one) is a NULL text too: a NULL of the date type does not fit that function.
        const bool dateAsText = c.Kind == TKind::Date && (!dateTimes || !s.DateParser);
        // For example, a date column prepared with dateTimes false gets ftString as the type of
        // its NULLs.
        c.NullType = dateAsText ? ftString : c.Type;
        m_columns.push_back(std::move(c));
    }
}

// Both Bind overloads go through BindTo: the parameter value and the sink take the same calls.
void TValueBinder::Bind(TUniParamValue &p, int column, const QString &value) {
    BindTo(p, column, value);
}

void TValueBinder::Bind(TValueSink &sink, int column, const QString &value) {
    BindTo(sink, column, value);
}

template <class TTarget> void TValueBinder::BindTo(TTarget &p, int column, const QString &value) {
    // A reference, not a copy: the Date case stores the layout it detects, and later rows of the
    // column reuse it. A column past the prepared ones throws from at().
    TColumn &c = m_columns.at(std::size_t(column));
    // A null QString, a null word, or the column's own null text in any case is NULL. For example,
    // with NullText "none", "NONE" binds as NULL of NullType.
    if (value.isNull() || IsNullWord(value) ||
        (!c.NullText.isNull() && value.compare(c.NullText, Qt::CaseInsensitive) == 0)) {
        p.SetNull(c.NullType);
        return;
    }
    switch (c.Kind) {
    case TKind::Memo:
        // An empty memo goes as a plain string unless the provider takes empty long text as long
        // text. An Oracle CLOB with UseUnicode goes as a wide memo.
        if (value.isEmpty() && !m_emptyMemoAsMemo)
            p.SetAsString(value);
        else
            p.SetAsMemo(value, c.Type == ftOraClob && m_useUnicode ? ftWideMemo : c.Type);
        return;
    case TKind::VarBytes:
        p.SetAsString(value);
        return;
    case TKind::Blob:
        p.SetAsBlob(BinaryValueBytes(value), c.Type);
        return;
    case TKind::Boolean: {
        // Empty or "N/A" is NULL, and "true" or "false" is taken in any case. Any other text is
        // true only if it reads as a nonzero number: "2" and "-0.5" are true, while "0", "yes" and
        // "abc" are false.
        if (value.isEmpty() || value.compare(QLatin1String("N/A"), Qt::CaseInsensitive) == 0) {
            p.SetNull(c.Type);
            return;
        }
        bool result = false;
        if (value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
            result = true;
        } else if (value.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0) {
            bool ok = false;
            const double number = TextToDouble(value.trimmed(), ok);
            result = ok && number != 0;
        }
        p.SetAsBoolean(result);
        return;
    }
    case TKind::Integer:
    case TKind::Float:
    case TKind::Decimal:
    case TKind::LargeInt: {
        TColumnNumber number;
        // A text that ReadNumber does not accept is bound as NULL of the column type, and the row
        // is not refused.
        if (!m_creator->ReadNumber(column, value, number)) {
            p.SetNull(c.Type);
            return;
        }
        // Each kind takes its own member of the number: Decimal binds the text so that no digit is
        // rounded, and Float binds the double.
        if (c.Kind == TKind::Integer)
            p.SetAsInteger(int(number.Integer));
        else if (c.Kind == TKind::LargeInt)
            p.SetAsLargeInt(number.Integer);
        else if (c.Kind == TKind::Float)
            p.SetAsFloat(number.Real);
        else
            p.SetAsDecimal(number.Text);
        return;
    }
    case TKind::Date: {
        const QString trimmed = value.trimmed();
        // An empty date text, as IsEmptyDate judges the trimmed value, is NULL of NullType, the
        // same type as the column's other NULLs.
        if (TSqlCreator::IsEmptyDate(trimmed)) {
            p.SetNull(c.NullType);
            return;
        }
        TDateFormatParser *parser = m_creator->TableStruct()->DateParser;
        // Without a parser the trimmed text goes to the database unchanged.
        if (!parser) {
            p.SetAsString(trimmed);
            return;
        }
        if (m_dateTimes) {
            // A column without a layout of its own is read in the layout its first value shows.
            if (TDateFormatParser::IsUnsetLayout(c.DateFormat))
                c.DateFormat = parser->DetectDBFormat(trimmed);
            // An invalid result throws, so a date that does not fit the column's layout fails the
            // row rather than binding NULL.
            const QDateTime dateTime = parser->ParseDateTime(trimmed, c.DateFormat);
            if (!dateTime.isValid())
                throw NotValid(value, "date and time");
            // A date column gets a date and a time column a time, as the other strategies give them.
            if (c.Type == ftDate)
                p.SetAsDate(dateTime.date());
            else if (c.Type == ftTime)
                p.SetAsTime(dateTime.time());
            else
                p.SetAsDateTime(dateTime);
        } else {
            // A database that reads only its own date text gets the column's layout from its first
            // value, once, instead of a detection per value; other layouts are still read as theirs.
            if (parser->DetectsUnsetLayouts() && TDateFormatParser::IsUnsetLayout(c.DateFormat))
                c.DateFormat = parser->DetectDBFormat(trimmed);
            // Without dateTimes, the value is handed on as text in the layout the parser converts
            // it to.
            p.SetAsString(parser->ConvertDateValue(trimmed, c.DateFormat));
        }
        return;
    }
    case TKind::Text:
        break;
    }
    // Text columns, and any kind not handled above, end here.
    if (m_useUnicode)
        p.SetAsWideString(value);
    else
        p.SetAsString(value);
}

// ---- TDBWriteExecutor

TDBWriteExecutor::TDBWriteExecutor() = default;
TDBWriteExecutor::~TDBWriteExecutor() = default;

std::unique_ptr<TDBWriteExecutor> TDBWriteExecutor::Create(const QString &writeMode) {
    if (writeMode == Loader)
        return std::make_unique<TLoaderExecutor>();
    if (writeMode == BatchOperate)
        return std::make_unique<TBatchOperateExecutor>();
    if (writeMode == ValuesArray)
        return std::make_unique<TValuesArrayExecutor>();
    if (writeMode == SimpleUpsert)
        return std::make_unique<TSimpleUpsertExecutor>();
    // Any unknown name, an empty one included, gives the one-by-one executor; IsKnownWriteMode
    // lets callers tell the cases apart.
    return std::make_unique<TOneByOneExecutor>();
}

bool TDBWriteExecutor::IsKnownWriteMode(const QString &writeMode) {
    return writeMode == OneByOne || writeMode == Loader || writeMode == BatchOperate ||
           writeMode == ValuesArray || writeMode == SimpleUpsert;
}

void TDBWriteExecutor::CheckWriteMode(const QString &writeMode, const QString &loadType,
                                      const TUniConnection &connection) {
    // Only "values_array" has conditions: a provider with multi-row VALUES lists, and a load type
    // that only inserts. The load type is compared in any case.
    if (writeMode != ValuesArray)
        return;
    if (!TDBObjectFactory::CreateDBHelper(connection.ProviderName())->HasMultiRowValues()) {
        throw Exception(
            QStringLiteral("The write mode \"values_array\" needs multi-row VALUES lists, which ") +
            connection.Provider().GetProviderName() +
            QStringLiteral(" does not have: choose another [DBWrite] WriteMode in config.ini"));
    }
    const QString type = loadType.toLower();
    if (type == QLatin1String("update") || type == QLatin1String("upsert")) {
        throw Exception(QStringLiteral("The write mode \"values_array\" only inserts rows: load type ") +
                        loadType + QStringLiteral(" needs another [DBWrite] WriteMode in config.ini"));
    }
}

TUniConnection &TDBWriteExecutor::Connection() const {
    // Every executor step that uses the connection needs SetQuery with a connected query first, or
    // this throws.
    if (!m_query || !m_query->Connection())
        throw Exception(QStringLiteral("TDBWriteExecutor: no connection"));
    return *m_query->Connection();
}

QStringList TDBWriteExecutor::DmlStatements(bool plainParams) {
    TSqlCreator &creator = *m_sqlCreator;
    QStringList sqls = {creator.GetDmlSql()};
    const TSqlTableStruct &s = *creator.TableStruct();
    // An upsert replaces the single DML statement with the helper's upsert statements, which may
    // be several, run in order for each row.
    if (LoadTypeOf(creator) == QLatin1String("upsert")) {
        sqls = creator.DBHelper().GetUpsertStatements(s.SchemaName, s.TableName, creator.ValueExpressions(),
                                                      s.FieldNames, s.UpdateKey);
    }
    // With plainParams, each statement is split and rendered again with a ":name" literal for each
    // parameter, in ParamNames order.
    if (plainParams) {
        std::vector<TSqlLiteral> params;
        params.reserve(std::size_t(creator.ParamNames().size()));
        for (const QString &name : creator.ParamNames())
            params.push_back({u':' + name, true, true});
        for (QString &sql : sqls)
            sql = creator.RenderTemplate(creator.SplitTemplate(sql), params);
    }
    return sqls;
}

std::vector<TWriteStatement> TDBWriteExecutor::PrepareStatements(const QStringList &sqls) {
    std::vector<TWriteStatement> statements;
    // The first statement runs on m_query, and the others on queries owned here. Each call
    // discards the queries of the previous call, so statements from an earlier call must not be
    // used after it.
    m_ownQueries.clear();
    for (qsizetype k = 0; k < sqls.size(); ++k) {
        TUniQuery *query = m_query;
        if (k > 0) {
            m_ownQueries.push_back(std::make_unique<TUniQuery>(&Connection()));
            query = m_ownQueries.back().get();
        }
        query->SetParamCheck(true);
        query->SetSQL(sqls.at(k));
        TWriteStatement statement;
        statement.Query = query;
        // Params follow ParamNames order, so a column index selects the parameter. An entry can be
        // null for a name the statement lacks, and the callers skip those entries.
        for (const QString &name : m_sqlCreator->ParamNames())
            statement.Params.push_back(query->Params().FindParam(name));
        statements.push_back(std::move(statement));
    }
    return statements;
}

Exception TDBWriteExecutor::StatementError(const TUniQuery &query, const std::exception &e) {
    return Exception::Wrap(query.SQL(), e);
}

bool TDBWriteExecutor::ConnectionLost() const {
    // Lets each strategy tell a lost connection, which says nothing of the rows, from a row the
    // database refused.
    return m_query && m_query->Connection() && m_query->Connection()->IsLost();
}

// ---- TStatementGuard

void TStatementGuard::Prepare(TUniConnection &connection, bool enabled) {
    m_enabled = enabled;
    // Every Prepare drops the queries of the one before; while disabled, Begin, Release and Undo
    // do nothing.
    m_set.reset();
    m_release.reset();
    m_rollback.reset();
    if (!enabled)
        return;
    const TUniProvider &provider = connection.Provider();
    auto make = [&connection](const QString &sql) {
        auto query = std::make_unique<TUniQuery>(&connection);
        query->SetParamCheck(false);
        query->SetSQL(sql);
        return query;
    };
    m_set = make(provider.SavepointSql(RowSavepoint));
    m_rollback = make(provider.RollbackToSavepointSql(RowSavepoint));
    const QString release = provider.ReleaseSavepointSql(RowSavepoint);
    // An empty release text means the provider has no release statement; Release then does nothing
    // and Undo only rolls back.
    if (!release.isEmpty())
        m_release = make(release);
}

void TStatementGuard::Begin() {
    if (m_enabled)
        m_set->Execute();
}

void TStatementGuard::Release() {
    if (m_enabled && m_release)
        m_release->Execute();
}

void TStatementGuard::Undo() {
    if (!m_enabled)
        return;
    m_rollback->Execute();
    Release();
}

// ---- TOneByOneExecutor

TOneByOneExecutor::TOneByOneExecutor() = default;
TOneByOneExecutor::~TOneByOneExecutor() = default;

void TOneByOneExecutor::SetQuery(TUniQuery *query) {
    TDBWriteExecutor::SetQuery(query);
    // The helper of the provider's kind gives BeforeWork the commit interval and whether
    // transactions are used, so SetQuery must come before BeforeWork.
    m_dbHelper = CreateKindObject<TDBHelper>(Connection().ProviderName(), QStringLiteral("DBHelper"));
}

void TOneByOneExecutor::BeforeWork() {
    TUniConnection &connection = Connection();
    m_failedDates.clear();
    m_providerName = connection.ProviderName().toLower();
    m_batchSize = m_dbHelper->GetCommitInterval();
    m_useUnicode = connection.SpecificOptionIsTrue(QStringLiteral("UseUnicode"));
    m_transactions = m_dbHelper->SupportsTransactions();
    // A transaction left open on the connection is rolled back before the statements are prepared,
    // so its changes do not go into the first commit.
    if (m_transactions && connection.InTransaction())
        connection.Rollback();
    if (m_query->Prepared())
        m_query->Unprepare();
    try {
        m_statements = PrepareStatements(DmlStatements(false));
        // Large objects are bound as streams per row: the statement is not prepared for them.
        m_prepared = !m_sqlCreator->HasLobColumns();
        if (m_prepared) {
            for (TWriteStatement &statement : m_statements)
                statement.Query->Prepare();
        }
        connection.Connect();
        if (m_transactions)
            connection.StartTransaction();
        m_columnTypes.clear();
        for (int i = 0; i < m_sqlCreator->ParamNames().size(); ++i)
            m_columnTypes.push_back(m_sqlCreator->GetFieldType(i));
        m_binder.Prepare(*m_sqlCreator, connection, false);
        // Per-row savepoints are used only inside a transaction, and only where the provider does
        // not undo a failed statement by itself.
        m_guard.Prepare(connection, m_transactions && !connection.Provider().UndoesFailedStatements());
    } catch (const std::exception &e) {
        throw StatementError(*m_query, e);
    }
}

void TOneByOneExecutor::SetValue(int row, int column, const QString &value) {
    try {
        const TWriteStatement &first = m_statements.front();
        // Values are bound on the first statement and copied into the same column's parameter of
        // every other statement. A column the first statement has no parameter for is skipped for
        // all of them.
        TUniParam *p = first.Params.at(std::size_t(column));
        if (!p)
            return;
        // The dates of the first rows are kept for the log of a failing row.
        if (row <= 20 && m_binder.IsDateColumn(column)) {
            m_failedDates += m_binder.ColumnName(column) + QStringLiteral("=>\"") + value.trimmed() +
                             QStringLiteral("\"    ");
        }
        m_binder.Bind(*p, column, value);
        for (std::size_t k = 1; k < m_statements.size(); ++k) {
            if (TUniParam *other = m_statements[k].Params.at(std::size_t(column)))
                static_cast<TUniParamValue &>(*other) = *p;
        }
    } catch (const std::exception &e) {
        throw Exception::Wrap(QStringLiteral("TOneByOneExecutor.SetValue ") +
                                  m_sqlCreator->TableStruct()->FieldNames.value(column),
                              e);
    }
}

void TOneByOneExecutor::Write(int row) {
    m_lastRowIndex = row;
    TUniQuery *running = m_query;
    // Without transactions, each row is sent and sealed by itself.
    if (!m_transactions)
        Sending(1);
    try {
        m_guard.Begin();
        for (TWriteStatement &statement : m_statements) {
            running = statement.Query;
            statement.Query->Execute();
        }
        m_guard.Release();
    } catch (const std::exception &e) {
        // The error names the statement that was running, which matters when an upsert runs
        // several.
        const Exception error = StatementError(*running, e);
        // A lost connection says nothing of the row: it is neither written nor refused.
        if (ConnectionLost()) {
            m_failedDates.clear();
            throw error;
        }
        try {
            // A failing rollback to the savepoint is only logged, so the row's own error is the
            // one thrown.
            m_guard.Undo();
        } catch (const std::exception &undo) {
            TLog::Global().Error(QStringLiteral("TOneByOneExecutor.Write, rollback to savepoint: ") +
                                 ExceptionMessage(undo));
        }
        if (m_lastRowIndex <= 20 && !m_failedDates.isEmpty())
            TLog::Global().Error(QStringLiteral("In TUniDBWriter.Write, All Date: ") + m_failedDates);
        m_failedDates.clear();
        // The row counts as done and not written before its error is thrown.
        RowsDone(1, 0);
        if (!m_transactions)
            Seal();
        throw error;
    }
    m_failedDates.clear();
    RowsDone(1, 1);
    if (!m_transactions) {
        Seal();
    } else if ((row + 1) % m_batchSize == 0) {
        TUniConnection &connection = Connection();
        SendingCommit();
        connection.Commit();
        Seal();
        connection.StartTransaction();
    }
}

void TOneByOneExecutor::Flush() {
    // Each item's rows are committed when it ends, also where the next item goes on with this
    // writer: what an item reports as converted is in the destination.
    TUniConnection &connection = Connection();
    // Nothing to commit without transactions, or when no transaction is open.
    if (!m_transactions || !connection.InTransaction())
        return;
    SendingCommit();
    connection.Commit();
    Seal();
    connection.StartTransaction();
}

void TOneByOneExecutor::AfterWork() {
    if (m_transactions) {
        // The last partial interval is committed here, before the prepared statements are
        // unprepared.
        SendingCommit();
        Connection().Commit();
        Seal();
    }
    if (m_prepared) {
        for (TWriteStatement &statement : m_statements)
            statement.Query->Unprepare();
    }
    m_failedDates.clear();
}

// ---- TArrayWriteExecutor

void TArrayWriteExecutor::PrepareArrays(const QStringList &sqls, bool dateTimes) {
    TUniConnection &connection = Connection();
    // Connects before the statements are prepared. m_batchSize must already be set by the
    // subclass's BeforeWork, since it sizes the parameter arrays and the text buffer.
    connection.Connect();
    m_statements = PrepareStatements(sqls);
    for (TWriteStatement &statement : m_statements)
        statement.Query->Params().SetArraySize(m_batchSize);
    m_binder.Prepare(*m_sqlCreator, connection, dateTimes);
    // Unlike one-by-one, the guard here does not depend on transactions, only on whether the
    // provider undoes failed statements itself.
    m_guard.Prepare(connection, !connection.Provider().UndoesFailedStatements());
    // The raw texts of each pending row are kept so that a refused row can be reported with its
    // values.
    m_values.assign(std::size_t(m_batchSize), QStringList(m_binder.ColumnCount()));
    m_pending = 0;
}

void TArrayWriteExecutor::SetValue(int, int column, const QString &value) {
    const std::size_t col = std::size_t(column);
    try {
        // The row argument is not used: the row's slot is m_pending, the count of rows buffered
        // since the last flush.
        m_values[std::size_t(m_pending)][column] = value;
        TUniParam *p = m_statements.front().Params.at(col);
        if (!p)
            return;
        TUniParamValue &item = p->Item(m_pending);
        m_binder.Bind(item, column, value);
        for (std::size_t k = 1; k < m_statements.size(); ++k) {
            if (TUniParam *other = m_statements[k].Params.at(col))
                other->Item(m_pending) = item;
        }
    } catch (const std::exception &e) {
        throw Exception::Wrap(SetValuePrefix() + m_sqlCreator->TableStruct()->FieldNames.value(column), e);
    }
}

void TArrayWriteExecutor::Write(int row) {
    m_lastRowIndex = row;
    ++m_pending;
    // For example, the loader's batch of 2000 is sent when the 2000th row is written.
    if (m_pending >= m_batchSize)
        Flush();
}

void TArrayWriteExecutor::AfterWork() {
    Flush();
}

void TArrayWriteExecutor::Flush() {
    if (m_pending == 0)
        return;
    QList<TFailedRow> failed;
    Sending(m_pending);
    try {
        // A single statement goes as one array; several statements (an upsert in steps) go row by
        // row.
        if (m_statements.size() == 1)
            RunArrays(failed);
        else
            RunRowByRow(failed);
    } catch (...) {
        // Rows the converter counts as failed are final; after a lost connection they are not.
        if (!ConnectionLost()) {
            RowsDone(m_pending, 0);
            Seal();
        }
        m_pending = 0;
        throw;
    }
    // Each batch runs in a transaction of its own that has ended here.
    RowsDone(m_pending, m_pending - failed.size());
    Seal();
    m_pending = 0;
    if (!failed.isEmpty())
        throw TBatchWriteError(std::move(failed));
}

void TArrayWriteExecutor::RunArrays(QList<TFailedRow> &failed) {
    TUniQuery &query = *m_statements.front().Query;
    TArrayExecuteResult result;
    try {
        result = query.ExecuteArray(m_pending);
    } catch (const std::exception &e) {
        if (ConnectionLost())
            throw StatementError(query, e);
        // The statement itself could not run: no row of the batch is written.
        const QString message = StatementError(query, e).Message();
        for (int k = 0; k < m_pending; ++k)
            failed.append({k, m_values[std::size_t(k)], message});
        return;
    }
    for (const TArrayRowError &error : result.Errors) {
        // Each row error's index selects the row's raw texts from m_values.
        failed.append({error.Row, m_values[std::size_t(error.Row)],
                       query.SQL() + QStringLiteral("\r\n") + error.Message});
    }
}

void TArrayWriteExecutor::RunRowByRow(QList<TFailedRow> &failed) {
    // Statements that run in order for each row (an upsert in two steps) see the rows before them,
    // as they would row by row: they cannot go as whole arrays one after the other.
    TUniConnection &connection = Connection();
    // A transaction is opened only if none is open, and only that one is committed or rolled back
    // here.
    const bool ownTransaction = !connection.InTransaction();
    if (ownTransaction)
        connection.StartTransaction();
    try {
        for (int k = 0; k < m_pending; ++k) {
            TUniQuery *running = m_statements.front().Query;
            try {
                m_guard.Begin();
                for (TWriteStatement &statement : m_statements) {
                    running = statement.Query;
                    if (k > 0) {
                        // For each row after the first, each parameter's value is set from its
                        // item k before the statements run.
                        for (TUniParam *p : statement.Params) {
                            if (p)
                                static_cast<TUniParamValue &>(*p) = p->Item(k);
                        }
                    }
                    statement.Query->Execute();
                }
                m_guard.Release();
            } catch (const std::exception &e) {
                // A lost connection leaves the loop; the outer catch rolls back the transaction
                // opened here.
                if (ConnectionLost())
                    throw StatementError(*running, e);
                // A refused row is recorded and undone to its savepoint, and the loop goes on with
                // the next row.
                failed.append({k, m_values[std::size_t(k)], StatementError(*running, e).Message()});
                m_guard.Undo();
            }
        }
        if (ownTransaction)
            connection.Commit();
    } catch (...) {
        if (ownTransaction && connection.InTransaction())
            connection.Rollback();
        throw;
    }
}

void TLoaderExecutor::BeforeWork() {
    // 2000 rows per array. Dates are parsed into date-time values, and the statements are rendered
    // with plain ":name" parameters.
    m_batchSize = 2000;
    PrepareArrays(DmlStatements(true), true);
}

void TBatchOperateExecutor::BeforeWork() {
    m_batchSize = 1000;
    // The statement of "one_by_one", bound the same way: both strategies give the same rows, refused
    // rows included, for every load type.
    PrepareArrays(DmlStatements(false), false);
}

// ---- TValuesArrayExecutor

void TValuesArrayExecutor::BeforeWork() {
    // Up to 100 rows go into one multi-row INSERT.
    m_batchSize = 100;
    TSqlCreator &creator = *m_sqlCreator;
    CheckWriteMode(ValuesArray, creator.TableStruct()->LoadType, Connection());
    m_template = creator.GetDmlSql();
    m_head = QStringLiteral("insert into ") + creator.GetQualifiedTableName() + QStringLiteral(" (") +
             creator.DBHelper().QuoteNameList(creator.TableStruct()->FieldNames) +
             QStringLiteral(") \r\n  values");
    // The DML must begin with exactly this head; the rest of it is the one-row VALUES part, which
    // is repeated for each row.
    if (!m_template.startsWith(m_head))
        throw Exception(QStringLiteral("TValuesArrayExecutor.BeforeWork: no VALUES list in ") + m_template);
    m_rowTemplate = creator.SplitTemplate(m_template.mid(m_head.size()));
    m_literals.assign(std::size_t(creator.ParamNames().size()), TSqlLiteral());
    m_current = QStringList(creator.ParamNames().size());
    m_rows.clear();
    m_values.clear();
    Connection().Connect();
    // The statement holds literals only, so no parameter check is done on its text.
    m_query->SetParamCheck(false);
}

void TValuesArrayExecutor::SetValue(int, int column, const QString &value) {
    try {
        // The raw text is kept for the report of a refused row, beside the literal that goes into
        // the SQL.
        m_current[column] = value;
        m_literals.at(std::size_t(column)) = m_sqlCreator->GetLiteral(column, NullWordAsNull(value));
    } catch (const std::exception &e) {
        throw Exception::Wrap(QStringLiteral("TValuesArrayExecutor.SetValue ") +
                                  m_sqlCreator->TableStruct()->FieldNames.value(column),
                              e);
    }
}

void TValuesArrayExecutor::Write(int row) {
    m_lastRowIndex = row;
    // Each rendered row is trimmed; the Set flags of the literals are cleared once the row is
    // stored.
    m_rows.append(m_sqlCreator->RenderTemplate(m_rowTemplate, m_literals).trimmed());
    m_values.push_back(m_current);
    for (TSqlLiteral &literal : m_literals)
        literal.Set = false;
    if (int(m_rows.size()) >= m_batchSize)
        Flush();
}

void TValuesArrayExecutor::AfterWork() {
    Flush();
}

void TValuesArrayExecutor::Flush() {
    if (m_rows.isEmpty())
        return;
    // The buffers are moved out first, so a thrown error leaves the executor with an empty batch.
    const QStringList rows = std::move(m_rows);
    const std::vector<QStringList> values = std::move(m_values);
    m_rows.clear();
    m_values.clear();
    try {
        m_query->SetSQL(m_head + QStringLiteral("\r\n") + rows.join(QStringLiteral(",\r\n")));
        Sending(rows.size());
        m_query->Execute();
        // The whole batch is counted as written only when the multi-row statement succeeds.
        RowsDone(rows.size(), rows.size());
        Seal();
        return;
    } catch (const std::exception &e) {
        if (ConnectionLost())
            throw Exception::Wrap(m_template, e);
        // Retried row by row below: only the rows at fault fail.
    }
    m_failedRowsText.clear();
    QList<TFailedRow> failed;
    for (qsizetype k = 0; k < rows.size(); ++k) {
        const QString &piece = rows.at(k);
        try {
            m_query->SetSQL(m_head + QStringLiteral("\r\n") + piece);
            Sending(1);
            m_query->Execute();
            RowsDone(1, 1);
        } catch (const std::exception &e) {
            if (ConnectionLost())
                throw Exception::Wrap(m_template, e);
            // The row text, without its first and last character, is added to the text of the
            // failed rows.
            m_failedRowsText += QStringLiteral("\r\n") + piece.mid(1, piece.size() - 2);
            // The row's index in the batch and its raw values go into the batch error.
            failed.append({int(k), values.at(std::size_t(k)), Exception::Wrap(m_template, e).Message()});
            RowsDone(1, 0);
        }
        // Each row commits by itself.
        Seal();
    }
    if (!failed.isEmpty())
        throw TBatchWriteError(std::move(failed));
}

// ---- TSimpleUpsertExecutor

void TSimpleUpsertExecutor::BeforeWork() {
    TSqlCreator &creator = *m_sqlCreator;
    creator.Prepare();
    const QString loadType = LoadTypeOf(creator);
    // An "update" load type runs only the update, and an "upsert" runs the update and then the
    // insert. Any other load type runs only the insert.
    const bool update = loadType == QLatin1String("update") || loadType == QLatin1String("upsert");
    m_updateSql = update ? creator.GetUpdateSql() : QString();
    m_insertSql = loadType == QLatin1String("update") ? QString() : creator.GetInsertSql();
    m_update = creator.SplitTemplate(m_updateSql);
    m_insert = creator.SplitTemplate(m_insertSql);
    m_literals.assign(std::size_t(creator.ParamNames().size()), TSqlLiteral());
    m_values = QStringList(creator.ParamNames().size());
    Connection().Connect();
    // The rendered statements hold literals, not parameters, so no parameter check is done.
    m_query->SetParamCheck(false);
}

void TSimpleUpsertExecutor::SetValue(int, int column, const QString &value) {
    try {
        m_values[column] = value;
        m_literals.at(std::size_t(column)) = m_sqlCreator->GetLiteral(column, NullWordAsNull(value));
    } catch (const std::exception &e) {
        throw Exception::Wrap(QStringLiteral("TSimpleUpsertExecutor.SetValue ") +
                                  m_sqlCreator->TableStruct()->FieldNames.value(column),
                              e);
    }
}

void TSimpleUpsertExecutor::Write(int row) {
    m_lastRowIndex = row;
    Sending(1);
    try {
        bool done = false;
        if (!m_updateSql.isEmpty()) {
            m_query->SetSQL(m_sqlCreator->RenderTemplate(m_update, m_literals));
            m_query->Execute();
            // An update that changes at least one row ends the row; with none changed, the insert
            // follows when there is one.
            done = m_query->RowsAffected() > 0;
        }
        if (!done && !m_insertSql.isEmpty()) {
            m_query->SetSQL(m_sqlCreator->RenderTemplate(m_insert, m_literals));
            m_query->Execute();
        }
    } catch (const std::exception &e) {
        // The Set flags are cleared before the error leaves, as they are after a written row, so
        // the next row starts from none set.
        for (TSqlLiteral &literal : m_literals)
            literal.Set = false;
        if (ConnectionLost())
            throw StatementError(*m_query, e);
        RowsDone(1, 0);
        Seal();
        // The row is the only one pending: it is reported as a batch of one.
        throw TBatchWriteError({{0, m_values, StatementError(*m_query, e).Message()}});
    }
    // Every row is sent, counted and sealed by itself.
    RowsDone(1, 1);
    Seal();
    for (TSqlLiteral &literal : m_literals)
        literal.Set = false;
}

} // namespace tessaline
