/*
 * Scans SQL with TSqlLexer, so text in strings, quoted names and comments is never taken for
 * parameters or keywords. TParamScanner walks the tokens once: it counts the statements between
 * semicolons that hold any text, keeps the first word in lower case, and at each colon takes a
 * ":name", giving each name matched without regard to case one index, listing the index of every
 * "?" in order and, with replace, copying the SQL with each ":name" turned into "?".
 * SplitInsertValues accepts only an INSERT whose parameters all sit in one parenthesised row after
 * its last outer VALUES, and splits it there.
 */
#include "db/access/UParamSql.h"

namespace tessaline {

namespace {

// Digits cannot start a name, so ":1" stays as it is.
bool IsNameStart(QChar c) {
    return c.isLetter() || c == u'_';
}

class TParamScanner {
public:
    TParamScanner(const QString &sql, const TSqlLexerRules &rules, bool replace)
        : m_sql(sql), m_lexer(sql, rules), m_replace(replace) {}

    TParamSql Run();

private:
    // Takes ":name" (or "::") at the colon at pos.
    void TakeColon(qsizetype pos);
    // A statement is counted at its first token of text, so empty statements between semicolons
    // are not counted.
    void NoteStatementText();

    const QString &m_sql;
    TSqlLexer m_lexer;
    bool m_replace;
    TParamSql m_result;
    // The offset in m_sql up to which text has been copied into the result's Sql.
    qsizetype m_copied = 0;
    bool m_statementHasText = false;
};

void TParamScanner::NoteStatementText() {
    if (!m_statementHasText) {
        m_statementHasText = true;
        ++m_result.StatementCount;
    }
}

// "::" is skipped as a whole so its second colon never starts a name. For "a = :Id or b = :id" the
// result is Names ["Id"], Positions [0, 0] and Sql "a = ? or b = ?". The lexer is moved past the
// name, so the name never becomes a Word token or FirstWord.
void TParamScanner::TakeColon(qsizetype pos) {
    const qsizetype size = m_sql.size();
    const QChar next = pos + 1 < size ? m_sql[pos + 1] : QChar();
    if (next == u':') {
        m_lexer.MoveTo(pos + 2);
        return;
    }
    if (!IsNameStart(next))
        return;
    qsizetype end = pos + 2;
    while (end < size && TSqlLexer::IsWordChar(m_sql[end]))
        ++end;
    m_lexer.MoveTo(end);
    if (!m_replace)
        return;
    const QStringView name = QStringView(m_sql).mid(pos + 1, end - pos - 1);
    int index = -1;
    for (int i = 0; i < m_result.Names.size(); ++i) {
        if (name.compare(m_result.Names[i], Qt::CaseInsensitive) == 0) {
            index = i;
            break;
        }
    }
    if (index < 0) {
        index = int(m_result.Names.size());
        m_result.Names.append(name.toString());
    }
    m_result.Positions.push_back(index);
    m_result.Sql.append(QStringView(m_sql).mid(m_copied, pos - m_copied));
    m_result.Sql.append(u'?');
    m_copied = end;
}

TParamSql TParamScanner::Run() {
    if (m_replace)
        m_result.Sql.reserve(m_sql.size());
    for (TSqlToken token = m_lexer.Next(); token.Kind != TSqlTokenKind::End; token = m_lexer.Next()) {
        switch (token.Kind) {
        case TSqlTokenKind::End:
        case TSqlTokenKind::Blank:
        case TSqlTokenKind::LineComment:
        case TSqlTokenKind::BlockComment:
            break;
        case TSqlTokenKind::Word:
            NoteStatementText();
            if (m_result.FirstWord.isEmpty())
                m_result.FirstWord = QStringView(m_sql).mid(token.Start, token.Size()).toString().toLower();
            break;
        case TSqlTokenKind::String:
        case TSqlTokenKind::QuotedName:
            NoteStatementText();
            break;
        case TSqlTokenKind::Symbol:
            if (m_sql[token.Start] == u';') {
                m_statementHasText = false;
            } else {
                NoteStatementText();
                if (m_sql[token.Start] == u':')
                    TakeColon(token.Start);
            }
            break;
        }
    }
    // Without replace the SQL is returned as given, and Names and Positions stay empty.
    if (m_replace)
        m_result.Sql.append(QStringView(m_sql).mid(m_copied));
    else
        m_result.Sql = m_sql;
    return m_result;
}

} // namespace

TParamSql ParseParamSql(const QString &sql, const TSqlLexerRules &rules, bool replace) {
    return TParamScanner(sql, rules, replace).Run();
}

// For "insert into t (a, b) values (?, ?);" head becomes "insert into t (a, b) values " and row
// "(?, ?)". Any comment, a backslash, "$", "[", "`", a SELECT or text after the row makes it fail.
bool SplitInsertValues(const QString &sql, const TSqlLexerRules &rules, QString &head, QString &row) {
    qsizetype valuesEnd = -1;
    qsizetype rowStart = -1;
    qsizetype rowEnd = -1;
    qsizetype firstMark = -1;
    qsizetype lastMark = -1;
    int depth = 0;
    QString firstWord;
    TSqlLexer lexer(sql, rules);
    for (TSqlToken token = lexer.Next(); token.Kind != TSqlTokenKind::End; token = lexer.Next()) {
        const QChar c = sql[token.Start];
        const QStringView text = QStringView(sql).mid(token.Start, token.Size());
        switch (token.Kind) {
        case TSqlTokenKind::End:
        case TSqlTokenKind::Blank:
            continue;
        case TSqlTokenKind::LineComment:
        case TSqlTokenKind::BlockComment:
            return false;
        case TSqlTokenKind::String:
        case TSqlTokenKind::QuotedName:
            // '...', E'...' and "..." only, where a backslash escapes nothing.
            if (!token.Closed || (c != u'\'' && c != u'"' && c != u'E' && c != u'e') || text.contains(u'\\'))
                return false;
            break;
        case TSqlTokenKind::Word:
            // Numbers and names that do not start with a letter are no keywords; "$1" is a parameter.
            if (c == u'$')
                return false;
            if (!c.isLetter())
                break;
            if (firstWord.isNull())
                firstWord = text.toString().toLower();
            // A subquery of one row would see the rows before it when run row by row, not when the
            // rows go in one statement.
            if (text.compare(QLatin1String("select"), Qt::CaseInsensitive) == 0)
                return false;
            if (depth == 0 && text.compare(QLatin1String("values"), Qt::CaseInsensitive) == 0) {
                // Only the last VALUES at the outer level counts; anything after its row spoils it.
                valuesEnd = token.End;
                rowStart = -1;
                rowEnd = -1;
                continue;
            }
            break;
        case TSqlTokenKind::Symbol:
            if (c == u'\\' || c == u'$' || c == u'[' || c == u'`')
                return false;
            if (c == u'?') {
                if (firstMark < 0)
                    firstMark = token.Start;
                lastMark = token.Start;
            } else if (c == u'(') {
                // Only the first parenthesis at the outer level after VALUES opens the row.
                if (depth == 0 && rowStart < 0 && valuesEnd >= 0)
                    rowStart = token.Start;
                ++depth;
                continue;
            } else if (c == u')') {
                // A closing parenthesis without its opening one fails the split.
                if (--depth < 0)
                    return false;
                if (depth == 0 && rowStart >= 0 && rowEnd < 0) {
                    rowEnd = token.End;
                    continue;
                }
            } else if (c == u';') {
                continue;
            }
            break;
        }
        // Once the row is closed, any token at the outer level but blanks, a semicolon or another
        // VALUES fails the split.
        if (depth == 0 && rowEnd >= 0)
            return false;
    }
    // With no "?" at all firstMark stays -1, below rowStart, so the split fails too; every mark
    // must lie inside the row.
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
