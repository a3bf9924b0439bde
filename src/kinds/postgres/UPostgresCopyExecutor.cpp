#include "kinds/postgres/UPostgresCopyExecutor.h"

#include "db/UDBHelper.h"
#include "db/access/UUniConnection.h"
#include "engine/USqlCreator.h"

#include <algorithm>
#include <charconv>
#include <libpq-fe.h>

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QTime>

namespace tessaline {

namespace {

// The strategy's name in value errors, as every "loader" reports them.
const QString SetValuePrefix = QStringLiteral("TLoaderExecutor.SetValue ");
// Bytes gathered before they are handed to libpq.
constexpr std::size_t SendBytes = 64 * 1024;
// COPYs a refused run of rows is tried with around its refused rows before the rest goes by
// statement.
constexpr int CopyRetries = 4;

// The date layouts whose texts the server's input reads as to_date / to_timestamp read them in
// that layout: year first, every part in its digits. Values in any other layout, or that do not
// fit it to the character, go by statement.
} // namespace

struct TPostgresCopyExecutor::TDateShape {
    // '9' is a digit, anything else itself.
    QString Fixed;
    // Digits of the fraction after a '.', 0 without one; the fraction may be left out.
    int Fraction = 0;
    // Where the year and the hour stand in Fixed, -1 where it has none.
    int YearAt = -1;
    int HourAt = -1;

    bool Matches(const QString &value) const {
        const qsizetype n = Fixed.size();
        if (value.size() < n)
            return false;
        for (qsizetype i = 0; i < n; ++i) {
            const QChar want = Fixed.at(i);
            const QChar c = value.at(i);
            if (want == u'9' ? !IsDigit(c) : c != want)
                return false;
        }
        // to_date reads the year 0 as 1 BC and refuses the hour 24, which the input refuses and
        // takes: such values go by statement, where the function reads them.
        if (YearAt >= 0 && Number(value, YearAt, 4) == 0)
            return false;
        if (HourAt >= 0 && (Number(value, HourAt, 2) > 23 || Number(value, HourAt + 3, 2) > 59 ||
                            Number(value, HourAt + 6, 2) > 59))
            return false;
        if (value.size() == n)
            return true;
        if (Fraction == 0 || value.at(n) != u'.')
            return false;
        const qsizetype digits = value.size() - n - 1;
        if (digits < 1 || digits > Fraction)
            return false;
        for (qsizetype i = n + 1; i < value.size(); ++i) {
            if (!IsDigit(value.at(i)))
                return false;
        }
        return true;
    }

private:
    static bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }
    static int Number(const QString &value, qsizetype at, int digits) {
        int number = 0;
        for (int i = 0; i < digits; ++i)
            number = number * 10 + (value.at(at + i).unicode() - u'0');
        return number;
    }
};

namespace {

using TDateShape = TPostgresCopyExecutor::TDateShape;

// The column's value expression as COPY can stand for it: true with no shape for the plain
// parameter (the server reads the bound text as COPY's), true with a shape for a date function of
// a layout the server's input reads alike; false for anything else.
bool CopyShapeOf(const QString &expression, const QString &param, TFieldType type, TDateShape &shape,
                 bool &isDate) {
    isDate = false;
    if (expression == u':' + param)
        return true;
    static const QRegularExpression DateFunction(
        QStringLiteral("^(to_date|to_timestamp)\\(:(\\w+),'(.*)'\\)$"));
    const QRegularExpressionMatch match = DateFunction.match(expression);
    if (!match.hasMatch() || match.captured(2) != param)
        return false;
    QString format = match.captured(3);
    const bool toDate = match.captured(1) == QLatin1String("to_date");
    static const QRegularExpression Fraction(QStringLiteral("\\.FF([1-6])$"));
    const QRegularExpressionMatch fraction = Fraction.match(format);
    if (fraction.hasMatch()) {
        shape.Fraction = fraction.captured(1).toInt();
        format.chop(4);
    }
    const QString date = QStringLiteral("YYYY-MM-DD");
    const QString time = QStringLiteral("HH24:MI:SS");
    const bool hasTime = format != date;
    if (format == date) {
        shape.Fixed = QStringLiteral("9999-99-99");
        shape.YearAt = 0;
    } else if (format == time) {
        shape.Fixed = QStringLiteral("99:99:99");
        shape.HourAt = 0;
    } else if (format == date + u' ' + time) {
        shape.Fixed = QStringLiteral("9999-99-99 99:99:99");
        shape.YearAt = 0;
        shape.HourAt = 11;
    } else if (format == date + QStringLiteral("\"T\"") + time) {
        shape.Fixed = QStringLiteral("9999-99-99T99:99:99");
        shape.YearAt = 0;
        shape.HourAt = 11;
    } else {
        return false;
    }
    if (shape.Fraction > 0 && !hasTime)
        return false;
    // A date column takes a date only and a time column a time only, as their input reads them;
    // a date-time column either.
    const bool timeOnly = format == time;
    if (type == ftDate && (!toDate || hasTime))
        return false;
    if (type == ftTime && !timeOnly)
        return false;
    if ((type == ftDateTime || type == ftTimeStamp) && timeOnly)
        return false;
    if (type != ftDate && type != ftTime && type != ftDateTime && type != ftTimeStamp)
        return false;
    isDate = true;
    return true;
}

bool IsInsertLoad(const TSqlCreator &creator) {
    const QString type = creator.TableStruct()->LoadType.toLower();
    return type != QLatin1String("update") && type != QLatin1String("upsert");
}

} // namespace

// ---- The COPY text of a value: what the parameter strategies bind, as the server reads it back.

class TPostgresCopyExecutor::TFieldSink : public TValueSink {
public:
    std::string *Out = nullptr;
    const TDateShape *Shape = nullptr;
    //! The value is one COPY cannot stand for: the row goes by statement.
    bool ByStatement = false;

    void SetNull(TFieldType) override { Out->append("\\N", 2); }
    void SetAsString(const QString &value) override {
        if (Shape && !Shape->Matches(value)) {
            ByStatement = true;
            return;
        }
        AppendText(value);
    }
    void SetAsWideString(const QString &value) override { AppendText(value); }
    void SetAsMemo(const QString &value, TFieldType) override { AppendText(value); }
    void SetAsBlob(const QByteArray &value, TFieldType) override {
        // bytea's hex input, its backslash doubled for COPY.
        static const char Hex[] = "0123456789abcdef";
        Out->append("\\\\x", 3);
        const std::size_t start = Out->size();
        Out->resize(start + std::size_t(value.size()) * 2);
        char *d = Out->data() + start;
        for (const char byte : value) {
            const auto b = static_cast<unsigned char>(byte);
            *d++ = Hex[b >> 4];
            *d++ = Hex[b & 0xF];
        }
    }
    void SetAsBoolean(bool value) override { Out->push_back(value ? 't' : 'f'); }
    void SetAsInteger(int value) override { AppendNumber(value); }
    void SetAsLargeInt(qint64 value) override { AppendNumber(value); }
    void SetAsFloat(double value) override {
        // Seventeen digits give the server the very double that a bound parameter gives it.
        char buffer[32];
        const auto result =
            std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 17);
        Out->append(buffer, std::size_t(result.ptr - buffer));
    }
    void SetAsDecimal(const QString &value) override { AppendText(value); }
    void SetAsDate(const QDate &value) override { AppendText(value.toString(Qt::ISODate)); }
    void SetAsTime(const QTime &value) override { AppendText(value.toString(Qt::ISODateWithMs)); }
    void SetAsDateTime(const QDateTime &value) override {
        AppendText(value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")));
    }

private:
    template <class T> void AppendNumber(T value) {
        char buffer[24];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        Out->append(buffer, std::size_t(result.ptr - buffer));
    }

    // UTF-8 with COPY's escapes for the backslash and the characters that end a field or a row.
    void AppendText(const QString &value) {
        const auto units = std::size_t(value.size());
        // At most three bytes per UTF-16 unit: an escape is two, a letter of the basic plane three,
        // a surrogate pair four for its two units. A short value is encoded on the stack and appended
        // once, so that the chunk is not first filled with zeros for three times its length.
        if (units <= ShortUnits) {
            char buffer[ShortUnits * 3];
            Out->append(buffer, std::size_t(Encode(value, buffer) - buffer));
            return;
        }
        std::string &out = *Out;
        const std::size_t start = out.size();
        out.resize(start + units * 3);
        char *end = Encode(value, out.data() + start);
        out.resize(std::size_t(end - out.data()));
    }

    static constexpr std::size_t ShortUnits = 256;

    //! Writes the value's COPY text from d on; returns the end.
    static char *Encode(const QString &value, char *d) {
        const auto *p = reinterpret_cast<const char16_t *>(value.constData());
        const char16_t *end = p + value.size();
        while (p < end) {
            const char32_t c = *p++;
            if (c < 0x80) {
                if (c >= 0x20 && c != u'\\') {
                    *d++ = char(c);
                    continue;
                }
                const char escape = c == u'\\'   ? '\\'
                                    : c == u'\t' ? 't'
                                    : c == u'\n' ? 'n'
                                    : c == u'\r' ? 'r'
                                                 : 0;
                if (escape) {
                    *d++ = '\\';
                    *d++ = escape;
                } else {
                    *d++ = char(c);
                }
                continue;
            }
            char32_t code = c;
            if (c >= 0xD800 && c < 0xDC00 && p < end && *p >= 0xDC00 && *p < 0xE000)
                code = 0x10000 + ((c - 0xD800) << 10) + (char32_t(*p++) - 0xDC00);
            else if (c >= 0xD800 && c < 0xE000)
                code = 0xFFFD; // a lone surrogate, as QString::toUtf8 writes it
            if (code < 0x800) {
                *d++ = char(0xC0 | (code >> 6));
            } else if (code < 0x10000) {
                *d++ = char(0xE0 | (code >> 12));
                *d++ = char(0x80 | ((code >> 6) & 0x3F));
            } else {
                *d++ = char(0xF0 | (code >> 18));
                *d++ = char(0x80 | ((code >> 12) & 0x3F));
                *d++ = char(0x80 | ((code >> 6) & 0x3F));
            }
            *d++ = char(0x80 | (code & 0x3F));
        }
        return d;
    }
};

// ---- TPostgresCopyExecutor

TPostgresCopyExecutor::TPostgresCopyExecutor() : m_sink(std::make_unique<TFieldSink>()) {}

TPostgresCopyExecutor::~TPostgresCopyExecutor() {
    Disconnect();
}

bool TPostgresCopyExecutor::Serves(TSqlCreator &creator) {
    if (!IsInsertLoad(creator))
        return false;
    creator.Prepare();
    const QStringList &expressions = creator.ValueExpressions();
    const QStringList &params = creator.ParamNames();
    if (expressions.size() != params.size() || params.isEmpty())
        return false;
    for (int i = 0; i < params.size(); ++i) {
        TDateShape shape;
        bool isDate = false;
        if (!CopyShapeOf(expressions.at(i), params.at(i), creator.GetFieldType(i), shape, isDate))
            return false;
    }
    return true;
}

void TPostgresCopyExecutor::BeforeWork() {
    TUniConnection &connection = Connection();
    TSqlCreator &creator = *m_sqlCreator;
    connection.Connect();
    // COPY runs in a session of its own: whatever this session did to the table (the delete of
    // Replace, its creation) is committed first, or COPY would wait for this session's lock.
    if (connection.InTransaction())
        connection.Commit();
    m_batchSize = ChunkRows;
    m_statements = Create(QStringLiteral("batch_operate"));
    m_statements->SetSqlCreator(m_sqlCreator);
    m_statements->SetFieldNames(m_fieldNames);
    m_statements->SetQuery(m_query);
    m_statements->BeforeWork();

    m_binder.Prepare(creator, connection, false);
    const int columns = m_binder.ColumnCount();
    m_shapes.assign(std::size_t(columns), TDateShape());
    m_dated.assign(std::size_t(columns), false);
    for (int i = 0; i < columns; ++i) {
        bool isDate = false;
        if (!CopyShapeOf(creator.ValueExpressions().at(i), creator.ParamNames().at(i),
                         creator.GetFieldType(i), m_shapes[std::size_t(i)], isDate))
            throw Exception(QStringLiteral("TPostgresCopyExecutor.BeforeWork: COPY cannot load column ") +
                            creator.TableStruct()->FieldNames.at(i));
        m_dated[std::size_t(i)] = isDate;
    }
    m_copySql = QStringLiteral("copy ") + creator.GetQualifiedTableName() + QStringLiteral(" (") +
                creator.DBHelper().QuoteNameList(creator.TableStruct()->FieldNames) +
                QStringLiteral(") from stdin");
    m_fields.assign(std::size_t(columns), std::string());
    m_fieldSet.assign(std::size_t(columns), false);
    m_values.assign(std::size_t(ChunkRows), QStringList(columns));
    m_pending = 0;
    m_route = TRoute::None;
    if (!m_conn)
        Open();
}

void TPostgresCopyExecutor::Open() {
    Disconnect();
    const TUniConnection &connection = Connection();
    const QByteArray host =
        (connection.Server().isEmpty() ? QStringLiteral("localhost") : connection.Server()).toUtf8();
    const QByteArray port = QByteArray::number(connection.Port() > 0 ? connection.Port() : 5432);
    const QByteArray database = connection.Database().toUtf8();
    const QByteArray user = connection.Username().toUtf8();
    QByteArray password = connection.Password().toUtf8();
    const QByteArray sslMode = connection.SpecificOption(QStringLiteral("SSLMode")).trimmed().toUtf8();
    std::vector<const char *> keys = {
        "host", "port", "user", "password", "client_encoding", "application_name", "connect_timeout"};
    std::vector<const char *> values = {host.constData(),
                                        port.constData(),
                                        user.constData(),
                                        password.constData(),
                                        "UTF8",
                                        "tessaline",
                                        "15"};
    if (!database.isEmpty()) {
        keys.push_back("dbname");
        values.push_back(database.constData());
    }
    if (!sslMode.isEmpty()) {
        keys.push_back("sslmode");
        values.push_back(sslMode.constData());
    }
    keys.push_back(nullptr);
    values.push_back(nullptr);
    m_conn = PQconnectdbParams(keys.data(), values.data(), 0);
    password.fill('\0');
    if (PQstatus(m_conn) != CONNECTION_OK) {
        // libpq's message names the server and the cause, never the password.
        const QString message = QString::fromUtf8(PQerrorMessage(m_conn)).trimmed();
        Disconnect();
        throw Exception(QStringLiteral("The COPY connection to the PostgreSQL server could not be opened: ") +
                        message);
    }
}

void TPostgresCopyExecutor::Disconnect() {
    if (m_conn)
        PQfinish(m_conn);
    m_conn = nullptr;
    m_copyOpen = false;
}

bool TPostgresCopyExecutor::ConnectionLost() const {
    if (m_conn && PQstatus(m_conn) == CONNECTION_BAD)
        return true;
    return TDBWriteExecutor::ConnectionLost();
}

void TPostgresCopyExecutor::ThrowLinkError(const QString &what) {
    throw Exception::Wrap(m_copySql, what + QString::fromUtf8(PQerrorMessage(m_conn)).trimmed());
}

void TPostgresCopyExecutor::SetValue(int, int column, const QString &value) {
    const std::size_t col = std::size_t(column);
    if (column == 0) {
        std::fill(m_fieldSet.begin(), m_fieldSet.end(), false);
        m_rowByStatement = false;
    }
    try {
        m_values[std::size_t(m_pending)][column] = value;
        std::string &out = m_fields.at(col);
        out.clear();
        m_sink->Out = &out;
        m_sink->Shape = m_dated[col] ? &m_shapes[col] : nullptr;
        m_sink->ByStatement = false;
        m_binder.Bind(*m_sink, column, value);
        m_rowByStatement = m_rowByStatement || m_sink->ByStatement;
        m_fieldSet[col] = true;
    } catch (const std::exception &e) {
        throw Exception::Wrap(SetValuePrefix + m_sqlCreator->TableStruct()->FieldNames.value(column), e);
    }
}

void TPostgresCopyExecutor::Write(int row) {
    m_lastRowIndex = row;
    const int offset = m_pending;
    QStringList &values = m_values[std::size_t(offset)];
    for (std::size_t c = 0; c < m_fieldSet.size(); ++c) {
        // A column the row did not set is NULL, by statement as in COPY.
        if (!m_fieldSet[c])
            values[qsizetype(c)] = QString();
    }
    ++m_pending;
    try {
        if (m_rowByStatement) {
            if (m_route == TRoute::Copy)
                FinishCopyRun();
            m_route = TRoute::Statements;
            m_statementRows.push_back(offset);
        } else {
            if (m_route == TRoute::Statements)
                FinishStatementRun();
            m_route = TRoute::Copy;
            for (std::size_t c = 0; c < m_fields.size(); ++c) {
                if (c > 0)
                    m_copyText.push_back('\t');
                if (m_fieldSet[c])
                    m_copyText.append(m_fields[c]);
                else
                    m_copyText.append("\\N", 2);
            }
            m_copyText.push_back('\n');
            m_copyEnds.push_back(m_copyText.size());
            m_copyRows.push_back(offset);
            if (!m_copyOpen && m_copyError.isEmpty())
                StartCopy();
            if (m_copyOpen)
                SendCopyData(false);
        }
    } catch (...) {
        std::fill(m_fieldSet.begin(), m_fieldSet.end(), false);
        m_rowByStatement = false;
        throw;
    }
    std::fill(m_fieldSet.begin(), m_fieldSet.end(), false);
    m_rowByStatement = false;
    if (m_pending >= ChunkRows || m_copyText.size() >= ChunkBytes)
        Flush();
}

bool TPostgresCopyExecutor::StartCopy() {
    PGresult *result = PQexec(m_conn, m_copySql.toUtf8().constData());
    const bool started = PQresultStatus(result) == PGRES_COPY_IN;
    if (!started)
        m_copyError = QString::fromUtf8(PQresultErrorMessage(result)).trimmed();
    PQclear(result);
    if (!started && PQstatus(m_conn) == CONNECTION_BAD)
        ThrowLinkError(QString());
    m_copyOpen = started;
    return started;
}

void TPostgresCopyExecutor::SendCopyData(bool all) {
    const std::size_t unsent = m_copyText.size() - m_sentBytes;
    if (unsent == 0 || (!all && unsent < SendBytes))
        return;
    if (PQputCopyData(m_conn, m_copyText.data() + m_sentBytes, int(unsent)) != 1)
        ThrowLinkError(QString());
    m_sentBytes = m_copyText.size();
}

bool TPostgresCopyExecutor::EndCopy(int &refusedLine) {
    m_copyOpen = false;
    refusedLine = 0;
    if (PQputCopyEnd(m_conn, nullptr) != 1)
        ThrowLinkError(QString());
    bool done = true;
    while (PGresult *result = PQgetResult(m_conn)) {
        if (PQresultStatus(result) != PGRES_COMMAND_OK) {
            done = false;
            m_copyError = QString::fromUtf8(PQresultErrorMessage(result)).trimmed();
            // "COPY t, line 17, column v: ...": the row the server stopped at.
            static const QRegularExpression Line(QStringLiteral("^COPY .*, line (\\d+)"));
            const QRegularExpressionMatch match =
                Line.match(QString::fromUtf8(PQresultErrorField(result, PG_DIAG_CONTEXT)));
            if (match.hasMatch())
                refusedLine = match.captured(1).toInt();
        }
        PQclear(result);
    }
    if (!done && PQstatus(m_conn) == CONNECTION_BAD)
        ThrowLinkError(QString());
    return done;
}

bool TPostgresCopyExecutor::CopyRange(int first, int last, int &refusedLine) {
    m_copyError.clear();
    if (!StartCopy())
        return false;
    const std::size_t begin = first == 0 ? 0 : m_copyEnds[std::size_t(first - 1)];
    const std::size_t end = m_copyEnds[std::size_t(last - 1)];
    if (PQputCopyData(m_conn, m_copyText.data() + begin, int(end - begin)) != 1)
        ThrowLinkError(QString());
    Sending(last - first);
    if (!EndCopy(refusedLine))
        return false;
    CountDone(last - first, last - first);
    m_copiedRows += last - first;
    return true;
}

void TPostgresCopyExecutor::FinishCopyRun() {
    const int n = int(m_copyRows.size());
    if (n > 0) {
        int refusedLine = 0;
        bool done = false;
        if (m_copyOpen) {
            SendCopyData(true);
            Sending(n);
            done = EndCopy(refusedLine);
        }
        if (done) {
            CountDone(n, n);
            m_copiedRows += n;
        } else {
            // The server took none of the run: the rows before the one it stopped at go again by
            // COPY, that row by statement, then the rest, until the run is through.
            int first = 0;
            for (int tries = 0; first < n;) {
                if (refusedLine <= 0 || tries >= CopyRetries || first + refusedLine - 1 >= n) {
                    RunStatements(std::vector<int>(m_copyRows.begin() + first, m_copyRows.end()));
                    break;
                }
                ++tries;
                const int refused = first + refusedLine - 1;
                if (refused > first && !CopyRange(first, refused, refusedLine))
                    continue;
                RunStatements({m_copyRows[std::size_t(refused)]});
                first = refused + 1;
                if (first < n && CopyRange(first, n, refusedLine))
                    break;
            }
        }
    }
    m_copyText.clear();
    m_copyEnds.clear();
    m_copyRows.clear();
    m_sentBytes = 0;
    m_copyError.clear();
}

void TPostgresCopyExecutor::FinishStatementRun() {
    if (!m_statementRows.empty())
        RunStatements(m_statementRows);
    m_statementRows.clear();
}

void TPostgresCopyExecutor::RunStatements(const std::vector<int> &offsets) {
    const int batch = std::max(1, m_statements->BatchSize());
    const int columns = int(m_fields.size());
    for (std::size_t start = 0; start < offsets.size(); start += std::size_t(batch)) {
        const std::size_t count = std::min(offsets.size() - start, std::size_t(batch));
        // The rows the statement path holds, by their offsets in the chunk.
        std::vector<int> given;
        int failed = 0;
        Sending(int(count));
        try {
            for (std::size_t k = 0; k < count; ++k) {
                const int offset = offsets[start + k];
                const QStringList &values = m_values[std::size_t(offset)];
                try {
                    for (int c = 0; c < columns; ++c)
                        m_statements->SetValue(int(given.size()), c, values.at(c));
                } catch (const std::exception &e) {
                    m_failed.append({offset, values, ExceptionMessage(e)});
                    ++failed;
                    continue;
                }
                given.push_back(offset);
                m_statements->Write(int(given.size()) - 1);
            }
            m_statements->Flush();
        } catch (const TBatchWriteError &e) {
            for (const TFailedRow &row : e.FailedRows()) {
                const int offset = given.at(std::size_t(row.Offset));
                m_failed.append({offset, row.Values, row.Message});
                ++failed;
            }
        } catch (const std::exception &e) {
            if (ConnectionLost())
                throw;
            // The statement could not run at all: none of its rows is written.
            for (const int offset : given)
                m_failed.append({offset, m_values[std::size_t(offset)], ExceptionMessage(e)});
            failed += int(given.size());
        }
        CountDone(int(count), int(count) - failed);
        m_rowsByStatement += qint64(count);
    }
}

void TPostgresCopyExecutor::CountDone(int rows, int written) {
    RowsDone(rows, written);
    Seal();
}

void TPostgresCopyExecutor::Flush() {
    try {
        FinishCopyRun();
        FinishStatementRun();
    } catch (...) {
        m_copyText.clear();
        m_copyEnds.clear();
        m_copyRows.clear();
        m_statementRows.clear();
        m_sentBytes = 0;
        m_pending = 0;
        m_route = TRoute::None;
        m_failed.clear();
        throw;
    }
    m_pending = 0;
    m_route = TRoute::None;
    if (!m_failed.isEmpty()) {
        QList<TFailedRow> failed = std::move(m_failed);
        m_failed.clear();
        std::sort(failed.begin(), failed.end(),
                  [](const TFailedRow &a, const TFailedRow &b) { return a.Offset < b.Offset; });
        throw TBatchWriteError(std::move(failed));
    }
}

void TPostgresCopyExecutor::AfterWork() {
    Flush();
    m_statements->AfterWork();
    Disconnect();
}

} // namespace tessaline
