#include "db/access/UParamSql.h"

namespace tessaline {

namespace {

bool IsWordChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#';
}

bool IsNameStart(QChar c) {
    return c.isLetter() || c == u'_';
}

class TParamScanner {
public:
    TParamScanner(const QString &sql, TScriptDialect dialect, bool replace)
        : m_sql(sql), m_size(sql.size()), m_dialect(dialect), m_replace(replace) {}

    TParamSql Run();

private:
    QChar At(qsizetype pos) const { return pos < m_size ? m_sql[pos] : QChar(); }
    bool WordCharBefore(qsizetype pos) const { return pos > 0 && IsWordChar(m_sql[pos - 1]); }
    // Each returns the position after the construct that starts at pos.
    qsizetype SkipQuoted(qsizetype pos, QChar close, bool backslashEscapes) const;
    qsizetype SkipBlockComment(qsizetype pos) const;
    qsizetype SkipDollarQuote(qsizetype pos) const;
    qsizetype SkipOracleQuote(qsizetype pos) const;
    void NoteWord(qsizetype start, qsizetype end);
    void NoteStatementText();

    const QString &m_sql;
    qsizetype m_size;
    TScriptDialect m_dialect;
    bool m_replace;
    TParamSql m_result;
    bool m_statementHasText = false;
};

qsizetype TParamScanner::SkipQuoted(qsizetype pos, QChar close, bool backslashEscapes) const {
    for (++pos; pos < m_size; ++pos) {
        const QChar c = m_sql[pos];
        if (backslashEscapes && c == u'\\') {
            ++pos;
            continue;
        }
        if (c == close) {
            // A doubled closing character stands for itself.
            if (At(pos + 1) == close) {
                ++pos;
                continue;
            }
            return pos + 1;
        }
    }
    return m_size;
}

qsizetype TParamScanner::SkipBlockComment(qsizetype pos) const {
    const qsizetype end = m_sql.indexOf(QStringLiteral("*/"), pos + 2);
    return end < 0 ? m_size : end + 2;
}

qsizetype TParamScanner::SkipDollarQuote(qsizetype pos) const {
    // $tag$ ... $tag$, the tag empty or a name.
    qsizetype end = pos + 1;
    while (end < m_size && (m_sql[end].isLetterOrNumber() || m_sql[end] == u'_'))
        ++end;
    if (At(end) != u'$' || (end > pos + 1 && m_sql[pos + 1].isDigit()))
        return pos;
    const QString tag = m_sql.mid(pos, end - pos + 1);
    const qsizetype close = m_sql.indexOf(tag, end + 1);
    return close < 0 ? m_size : close + tag.size();
}

qsizetype TParamScanner::SkipOracleQuote(qsizetype pos) const {
    // q'<delimiter> ... <closing delimiter>'
    const QChar open = At(pos + 2);
    if (open.isNull() || open.isSpace())
        return pos;
    QChar close = open;
    if (open == u'[')
        close = u']';
    else if (open == u'{')
        close = u'}';
    else if (open == u'(')
        close = u')';
    else if (open == u'<')
        close = u'>';
    for (qsizetype i = pos + 3; i + 1 < m_size; ++i) {
        if (m_sql[i] == close && m_sql[i + 1] == u'\'')
            return i + 2;
    }
    return m_size;
}

void TParamScanner::NoteWord(qsizetype start, qsizetype end) {
    if (m_result.FirstWord.isEmpty())
        m_result.FirstWord = m_sql.mid(start, end - start).toLower();
}

void TParamScanner::NoteStatementText() {
    if (!m_statementHasText) {
        m_statementHasText = true;
        ++m_result.StatementCount;
    }
}

TParamSql TParamScanner::Run() {
    QString &out = m_result.Sql;
    if (m_replace)
        out.reserve(m_size);
    qsizetype copied = 0;
    qsizetype pos = 0;
    while (pos < m_size) {
        const QChar c = m_sql[pos];
        qsizetype next = pos + 1;
        if (c == u'-' && At(pos + 1) == u'-') {
            next = m_sql.indexOf(u'\n', pos);
            next = next < 0 ? m_size : next;
        } else if (c == u'/' && At(pos + 1) == u'*') {
            next = SkipBlockComment(pos);
        } else if (c == u'\'') {
            NoteStatementText();
            next = SkipQuoted(pos, u'\'', false);
        } else if (c == u'"') {
            NoteStatementText();
            next = SkipQuoted(pos, u'"', false);
        } else if (c == u'[' && m_dialect == TScriptDialect::SqlServer) {
            NoteStatementText();
            next = SkipQuoted(pos, u']', false);
        } else if (c == u'$' && !WordCharBefore(pos)) {
            NoteStatementText();
            next = std::max(SkipDollarQuote(pos), pos + 1);
        } else if ((c == u'e' || c == u'E') && At(pos + 1) == u'\'' && !WordCharBefore(pos) &&
                   m_dialect == TScriptDialect::PostgreSQL) {
            NoteStatementText();
            next = SkipQuoted(pos + 1, u'\'', true);
        } else if ((c == u'q' || c == u'Q') && At(pos + 1) == u'\'' && !WordCharBefore(pos) &&
                   m_dialect == TScriptDialect::Oracle) {
            NoteStatementText();
            next = std::max(SkipOracleQuote(pos), pos + 1);
        } else if (c == u';') {
            m_statementHasText = false;
        } else if (c == u':') {
            NoteStatementText();
            if (At(pos + 1) == u':') {
                next = pos + 2;
            } else if (IsNameStart(At(pos + 1))) {
                qsizetype end = pos + 2;
                while (end < m_size && IsWordChar(m_sql[end]))
                    ++end;
                if (m_replace) {
                    const QString name = m_sql.mid(pos + 1, end - pos - 1);
                    int index = -1;
                    for (int i = 0; i < m_result.Names.size(); ++i) {
                        if (m_result.Names[i].compare(name, Qt::CaseInsensitive) == 0) {
                            index = i;
                            break;
                        }
                    }
                    if (index < 0) {
                        index = int(m_result.Names.size());
                        m_result.Names.append(name);
                    }
                    m_result.Positions.push_back(index);
                    out.append(QStringView(m_sql).mid(copied, pos - copied));
                    out.append(u'?');
                    copied = end;
                }
                next = end;
            }
        } else if (IsWordChar(c)) {
            NoteStatementText();
            while (next < m_size && IsWordChar(m_sql[next]))
                ++next;
            NoteWord(pos, next);
        } else if (!c.isSpace()) {
            NoteStatementText();
        }
        pos = next;
    }
    if (m_replace)
        out.append(QStringView(m_sql).mid(copied));
    else
        out = m_sql;
    return m_result;
}

} // namespace

TParamSql ParseParamSql(const QString &sql, TScriptDialect dialect, bool replace) {
    return TParamScanner(sql, dialect, replace).Run();
}

bool SplitInsertValues(const QString &sql, QString &head, QString &row) {
    const qsizetype size = sql.size();
    qsizetype valuesEnd = -1;
    qsizetype rowStart = -1;
    qsizetype rowEnd = -1;
    qsizetype firstMark = -1;
    qsizetype lastMark = -1;
    int depth = 0;
    QString firstWord;
    for (qsizetype pos = 0; pos < size; ++pos) {
        const QChar c = sql[pos];
        if (c == u'\'' || c == u'"') {
            // A doubled quote inside stands for itself: it reads as the end and a new start.
            // A backslash may escape the quote (E'...' strings): such texts are not split.
            const qsizetype close = sql.indexOf(c, pos + 1);
            if (close < 0 || QStringView(sql).mid(pos, close - pos).contains(u'\\'))
                return false;
            pos = close;
            continue;
        }
        const QChar next = pos + 1 < size ? sql[pos + 1] : QChar();
        if (c == u'\\' || c == u'$' || c == u'[' || c == u'`' || (c == u'-' && next == u'-') ||
            (c == u'/' && next == u'*'))
            return false;
        if (c == u'?') {
            if (firstMark < 0)
                firstMark = pos;
            lastMark = pos;
        } else if (c == u'(') {
            if (depth == 0 && rowStart < 0 && valuesEnd >= 0)
                rowStart = pos;
            ++depth;
        } else if (c == u')') {
            if (--depth < 0)
                return false;
            if (depth == 0 && rowStart >= 0 && rowEnd < 0)
                rowEnd = pos + 1;
        } else if (c.isLetter() && (pos == 0 || !IsWordChar(sql[pos - 1]))) {
            qsizetype end = pos;
            while (end < size && IsWordChar(sql[end]))
                ++end;
            const QStringView word = QStringView(sql).mid(pos, end - pos);
            if (firstWord.isNull())
                firstWord = word.toString().toLower();
            // A subquery of one row would see the rows before it when run row by row, not when the
            // rows go in one statement.
            if (word.compare(QLatin1String("select"), Qt::CaseInsensitive) == 0)
                return false;
            if (depth == 0 && word.compare(QLatin1String("values"), Qt::CaseInsensitive) == 0) {
                // Only the last VALUES at the outer level counts; anything after its row spoils it.
                valuesEnd = end;
                rowStart = -1;
                rowEnd = -1;
            } else if (depth == 0 && rowEnd >= 0) {
                return false;
            }
            pos = end - 1;
        } else if (depth == 0 && rowEnd >= 0 && !c.isSpace() && c != u';') {
            return false;
        }
    }
    if (firstWord != QLatin1String("insert") || depth != 0 || rowEnd < 0 || firstMark < rowStart ||
        lastMark > rowEnd)
        return false;
    // Blanks only between VALUES and its row.
    if (!QStringView(sql).mid(valuesEnd, rowStart - valuesEnd).trimmed().isEmpty())
        return false;
    head = sql.left(valuesEnd) + u' ';
    row = sql.mid(rowStart, rowEnd - rowStart);
    return true;
}

} // namespace tessaline
