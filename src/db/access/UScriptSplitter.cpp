#include "db/access/UScriptSplitter.h"

#include "base/UException.h"

#include <algorithm>
#include <climits>

namespace tessaline {

namespace {

bool IsWordChar(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80)
        return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') ||
               u == u'_' || u == u'$' || u == u'#';
    return c.isLetterOrNumber();
}

// Blanks that do not end a line.
bool IsBlank(QChar c) {
    return c != u'\n' && c.isSpace();
}

bool SameWord(QStringView word, const char *keyword) {
    return word.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0;
}

} // namespace

QList<TScriptStatement> TScriptSplitter::Split(const QString &script, TScriptDialect dialect) {
    TScriptSplitter splitter(script, dialect);
    splitter.Run();
    return std::move(splitter.m_statements);
}

TScriptSplitter::TScriptSplitter(const QString &script, TScriptDialect dialect)
    : m_script(script), m_data(script.constData()), m_size(script.size()), m_dialect(dialect) {}

void TScriptSplitter::Run() {
    const bool sqlServer = m_dialect == TScriptDialect::SqlServer;
    const bool oracle = m_dialect == TScriptDialect::Oracle;
    const bool postgres = m_dialect == TScriptDialect::PostgreSQL;
    const bool sqlite = m_dialect == TScriptDialect::SQLite;
    while (m_pos < m_size) {
        if (AtLineStart() && ((sqlServer && TakeGoLine()) || (oracle && TakeSlashLine())))
            continue;
        const QChar c = m_data[m_pos];
        const QChar next = m_pos + 1 < m_size ? m_data[m_pos + 1] : QChar();
        const qsizetype start = m_pos;
        switch (c.unicode()) {
        case u'-':
            if (next == u'-') {
                SkipLineComment();
                continue;
            }
            break;
        case u'/':
            if (next == u'*') {
                SkipBlockComment();
                continue;
            }
            break;
        case u'\'':
            SkipQuoted(u'\'', false);
            MarkToken(start);
            continue;
        case u'"':
            SkipQuoted(u'"', false);
            MarkToken(start);
            continue;
        case u'[':
            if (sqlServer || sqlite) {
                SkipQuoted(u']', false);
                MarkToken(start);
                continue;
            }
            break;
        case u'`':
            if (sqlite) {
                SkipQuoted(u'`', false);
                MarkToken(start);
                continue;
            }
            break;
        case u'$':
            if (postgres && TrySkipDollarQuote()) {
                MarkToken(start);
                continue;
            }
            break;
        case u';':
            TakeSemicolon();
            continue;
        case u'(':
            ++m_parenDepth;
            break;
        case u')':
            if (m_parenDepth > 0)
                --m_parenDepth;
            break;
        default:
            break;
        }
        if (IsWordChar(c)) {
            TakeWord();
            continue;
        }
        ++m_pos;
        if (!c.isSpace())
            MarkToken(start);
    }
    EndStatement();
}

qsizetype TScriptSplitter::LineEnd(qsizetype from) const {
    const qsizetype end = QStringView(m_script).indexOf(u'\n', from);
    return end < 0 ? m_size : end;
}

qsizetype TScriptSplitter::SkipBlanks(qsizetype from) const {
    while (from < m_size && IsBlank(m_data[from]))
        ++from;
    return from;
}

bool TScriptSplitter::TakeGoLine() {
    // GO [count] [-- comment], alone on its line; "GOTO" or "GO;" are not separators. The line end
    // is looked for only once the line starts with GO, so other lines are read once.
    qsizetype p = SkipBlanks(m_pos);
    if (m_size - p < 2 || (m_data[p] != u'G' && m_data[p] != u'g') ||
        (m_data[p + 1] != u'O' && m_data[p + 1] != u'o'))
        return false;
    const qsizetype afterGo = p + 2;
    const qsizetype digits = SkipBlanks(afterGo);
    p = digits;
    if (digits > afterGo) {
        while (p < m_size && m_data[p].isDigit())
            ++p;
    }
    const qsizetype digitsEnd = p;
    p = SkipBlanks(p);
    const bool comment = p + 1 < m_size && m_data[p] == u'-' && m_data[p + 1] == u'-';
    if (p < m_size && m_data[p] != u'\n' && !comment)
        return false;
    const qsizetype lineEnd = LineEnd(p);
    int count = 1;
    if (digitsEnd > digits) {
        bool ok = false;
        const qlonglong value = QStringView(m_data + digits, digitsEnd - digits).toLongLong(&ok);
        if (!ok || value < 1 || value > INT_MAX)
            throw Exception(
                QStringLiteral("TScriptSplitter.Split: invalid count in the GO line at line %1: %2")
                    .arg(LineAt(m_pos))
                    .arg(QStringView(m_data + m_pos, lineEnd - m_pos).trimmed()));
        count = int(value);
    }
    EndStatement(count);
    m_pos = lineEnd;
    return true;
}

bool TScriptSplitter::TakeSlashLine() {
    const qsizetype slash = SkipBlanks(m_pos);
    if (slash == m_size || m_data[slash] != u'/')
        return false;
    const qsizetype lineEnd = SkipBlanks(slash + 1);
    if (lineEnd < m_size && m_data[lineEnd] != u'\n')
        return false;
    EndStatement();
    m_pos = lineEnd;
    return true;
}

void TScriptSplitter::SkipLineComment() {
    m_pos = LineEnd(m_pos);
}

void TScriptSplitter::SkipBlockComment() {
    // PostgreSQL and SQL Server nest block comments; Oracle and SQLite end them at the first "*/".
    const bool nested = m_dialect == TScriptDialect::PostgreSQL || m_dialect == TScriptDialect::SqlServer;
    int depth = 1;
    m_pos += 2;
    while (m_pos + 1 < m_size) {
        const QChar c = m_data[m_pos];
        const QChar next = m_data[m_pos + 1];
        if (c == u'*' && next == u'/') {
            m_pos += 2;
            if (--depth == 0)
                return;
        } else if (nested && c == u'/' && next == u'*') {
            m_pos += 2;
            ++depth;
        } else {
            ++m_pos;
        }
    }
    m_pos = m_size;
}

void TScriptSplitter::SkipQuoted(QChar close, bool backslashEscapes) {
    // A doubled closing character stands for itself; an unclosed literal runs to the end of the script,
    // where the server reports it.
    ++m_pos;
    while (m_pos < m_size) {
        const QChar c = m_data[m_pos];
        if (backslashEscapes && c == u'\\') {
            m_pos += 2;
        } else if (c == close) {
            if (m_pos + 1 < m_size && m_data[m_pos + 1] == close) {
                m_pos += 2;
            } else {
                ++m_pos;
                return;
            }
        } else {
            ++m_pos;
        }
    }
    m_pos = m_size;
}

bool TScriptSplitter::TrySkipDollarQuote() {
    // $$ or $tag$ where the tag is a name that does not start with a digit ($1 is a parameter).
    qsizetype p = m_pos + 1;
    if (p < m_size && m_data[p] != u'$') {
        const QChar first = m_data[p];
        if (!(first.isLetter() || first == u'_'))
            return false;
        while (p < m_size && (m_data[p].isLetterOrNumber() || m_data[p] == u'_'))
            ++p;
    }
    if (p >= m_size || m_data[p] != u'$')
        return false;
    const QStringView tag(m_data + m_pos, p + 1 - m_pos);
    const qsizetype close = QStringView(m_script).indexOf(tag, p + 1);
    m_pos = close < 0 ? m_size : close + tag.size();
    return true;
}

bool TScriptSplitter::TrySkipOracleQuote(QStringView word) {
    // q'<d>...<d>' (also nq'...'), with the bracket pairs [] {} () <> closing by their partner.
    const bool prefix =
        (word.size() == 1 && (word[0] == u'q' || word[0] == u'Q')) ||
        (word.size() == 2 && (word[0] == u'n' || word[0] == u'N') && (word[1] == u'q' || word[1] == u'Q'));
    if (!prefix || m_pos + 1 >= m_size || m_data[m_pos + 1].isSpace())
        return false;
    QChar close = m_data[m_pos + 1];
    switch (close.unicode()) {
    case u'[':
        close = u']';
        break;
    case u'{':
        close = u'}';
        break;
    case u'(':
        close = u')';
        break;
    case u'<':
        close = u'>';
        break;
    default:
        break;
    }
    const QChar end[2] = {close, u'\''};
    const qsizetype found = QStringView(m_script).indexOf(QStringView(end, 2), m_pos + 2);
    m_pos = found < 0 ? m_size : found + 2;
    return true;
}

void TScriptSplitter::TakeWord() {
    const qsizetype start = m_pos;
    while (m_pos < m_size && IsWordChar(m_data[m_pos]))
        ++m_pos;
    const QStringView word(m_data + start, m_pos - start);
    if (m_pos < m_size && m_data[m_pos] == u'\'') {
        if (m_dialect == TScriptDialect::PostgreSQL && word.size() == 1 &&
            (word[0] == u'e' || word[0] == u'E')) {
            SkipQuoted(u'\'', true);
            MarkToken(start);
            return;
        }
        if (m_dialect == TScriptDialect::Oracle && TrySkipOracleQuote(word)) {
            MarkToken(start);
            return;
        }
    }
    const TTriggerState before = m_triggerState;
    MarkToken(start);
    if (m_wordCount < MaxLeadingWords) {
        m_words[m_wordCount++] = word;
        m_compound = IsCompoundStart();
    }
    if (!m_compound)
        return;
    if (m_dialect == TScriptDialect::SQLite) {
        if (before == TTriggerState::AfterSemicolon && SameWord(word, "END"))
            m_triggerState = TTriggerState::AfterEnd;
    } else if (m_dialect == TScriptDialect::PostgreSQL && m_parenDepth == 0) {
        // A routine body BEGIN ATOMIC ... END holds statements; CASE ... END inside it nests.
        if (SameWord(word, "BEGIN"))
            ++m_beginDepth;
        else if (SameWord(word, "CASE") && m_beginDepth > 0)
            ++m_beginDepth;
        else if (SameWord(word, "END") && m_beginDepth > 0)
            --m_beginDepth;
    }
}

void TScriptSplitter::TakeSemicolon() {
    const qsizetype start = m_pos;
    bool ends = true;
    switch (m_dialect) {
    case TScriptDialect::SqlServer:
        ends = false;
        break;
    case TScriptDialect::Oracle:
        ends = !m_compound;
        break;
    case TScriptDialect::PostgreSQL:
        ends = m_parenDepth == 0 && m_beginDepth == 0;
        break;
    case TScriptDialect::SQLite:
        ends = !m_compound || m_triggerState == TTriggerState::AfterEnd;
        break;
    }
    ++m_pos;
    if (ends) {
        EndStatement();
        return;
    }
    MarkToken(start);
    m_triggerState = TTriggerState::AfterSemicolon;
}

void TScriptSplitter::MarkToken(qsizetype start) {
    if (m_start < 0)
        m_start = start;
    m_end = m_pos;
    m_triggerState = TTriggerState::Body;
}

void TScriptSplitter::EndStatement(int repeatCount) {
    if (m_start >= 0) {
        TScriptStatement statement;
        statement.Text = m_script.mid(m_start, m_end - m_start);
        statement.Offset = m_start;
        statement.Line = LineAt(m_start);
        statement.RepeatCount = repeatCount;
        m_statements.append(std::move(statement));
    }
    m_start = -1;
    m_end = -1;
    m_wordCount = 0;
    m_compound = false;
    m_parenDepth = 0;
    m_beginDepth = 0;
    m_triggerState = TTriggerState::Body;
}

int TScriptSplitter::LineAt(qsizetype pos) {
    m_countedLine += int(std::count(m_data + m_countedTo, m_data + pos, QChar(u'\n')));
    m_countedTo = pos;
    return m_countedLine;
}

bool TScriptSplitter::WordIs(int index, const char *keyword) const {
    return index < m_wordCount && SameWord(m_words[index], keyword);
}

bool TScriptSplitter::IsCompoundStart() const {
    // Statements whose inner ";" belong to them: PL/SQL units up to their "/" line, SQLite trigger
    // bodies up to "END;", PostgreSQL routines with a BEGIN ATOMIC body.
    int i = 1;
    switch (m_dialect) {
    case TScriptDialect::SqlServer:
        return false;
    case TScriptDialect::Oracle:
        if (WordIs(0, "DECLARE") || WordIs(0, "BEGIN"))
            return true;
        if (!WordIs(0, "CREATE"))
            return false;
        if (WordIs(1, "OR") && WordIs(2, "REPLACE"))
            i = 3;
        if (WordIs(i, "EDITIONABLE") || WordIs(i, "NONEDITIONABLE"))
            ++i;
        return WordIs(i, "FUNCTION") || WordIs(i, "PROCEDURE") || WordIs(i, "PACKAGE") ||
               WordIs(i, "TRIGGER") || WordIs(i, "TYPE");
    case TScriptDialect::PostgreSQL:
        if (!WordIs(0, "CREATE"))
            return false;
        if (WordIs(1, "OR") && WordIs(2, "REPLACE"))
            i = 3;
        return WordIs(i, "FUNCTION") || WordIs(i, "PROCEDURE");
    case TScriptDialect::SQLite:
        if (!WordIs(0, "CREATE"))
            return false;
        if (WordIs(1, "TEMP") || WordIs(1, "TEMPORARY"))
            i = 2;
        return WordIs(i, "TRIGGER");
    }
    return false;
}

} // namespace tessaline
