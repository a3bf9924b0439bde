/*
 * Translates a column default from one kind's catalog text to another kind's clause in two steps.
 * Read matches the unwrapped text against the source kind's default-source rows in order, giving a
 * meaning and a value. Write then takes the first destination row with the same meaning whose type
 * and value patterns match, and fills in its expression. SetKinds must come first; a side without
 * tables gives no result. nullopt means no translation, while an empty string means no clause is
 * needed.
 */
#include "schema/UDefaultValueMap.h"

namespace tessaline {

namespace {

bool Matches(const QRegularExpression &pattern, const QString &text) {
    // An empty pattern matches any text.
    return pattern.pattern().isEmpty() || pattern.match(text).hasMatch();
}

// The parenthesis that closes the one at position open; -1 when it is not closed. Parentheses
// inside quotes do not count.
qsizetype ClosingParenthesis(const QString &text, qsizetype open) {
    int depth = 0;
    QChar quote;
    // In "('a)b')" with open 0, the ')' inside the quotes is skipped and the result is 6.
    for (qsizetype i = open; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')' && --depth == 0) {
            return i;
        }
    }
    return -1;
}

} // namespace

void TDefaultValueMap::SetKinds(const QString &sourceKind, const QString &destKind) {
    m_sourceTables = FindKindTypeTables(sourceKind);
    m_destTables = FindKindTypeTables(destKind);
}

QString TDefaultValueMap::Unwrap(const QString &text) {
    QString result = text.trimmed();
    // "((0))" becomes "(0)" and then "0", while "(1)+(2)" stays as it is because its first
    // parenthesis closes at 2.
    while (result.startsWith(u'(') && ClosingParenthesis(result, 0) == result.size() - 1)
        result = result.mid(1, result.size() - 2).trimmed();
    return result;
}

std::optional<TDefaultReading> TDefaultValueMap::Read(const QString &catalogText,
                                                      const QString &sourceType) const {
    if (m_sourceTables == nullptr)
        return std::nullopt;
    const QString text = Unwrap(catalogText);
    // The first matching row wins, so row order in the table decides between overlapping patterns.
    for (const TKindTypeTables::TDefaultSource &row : m_sourceTables->defaultSources) {
        if (!Matches(row.type, sourceType))
            continue;
        const QRegularExpressionMatch match = row.expression.match(text);
        if (!match.hasMatch())
            continue;
        // Capture group 1 holds the value.
        QString value = match.captured(1);
        if (row.meaning == TDefaultMeaning::Text)
            value.replace(QString(2, row.quote), QString(row.quote));
        return TDefaultReading{row.meaning, value};
    }
    return std::nullopt;
}

std::optional<QString> TDefaultValueMap::Write(const TDefaultReading &reading,
                                               const QString &destType) const {
    // No value at all needs no clause on any kind.
    if (reading.meaning == TDefaultMeaning::Null || reading.meaning == TDefaultMeaning::Counter)
        return QString();
    if (m_destTables == nullptr)
        return std::nullopt;
    const QString type = destType.trimmed().toLower();
    for (const TKindTypeTables::TDefaultDest &row : m_destTables->defaultDests) {
        if (row.meaning != reading.meaning || !Matches(row.type, type) || !Matches(row.value, reading.value))
            continue;
        // A row with a null expression marks a default the destination cannot write, and it stops
        // the search.
        if (row.expression.isNull())
            return std::nullopt;
        QString value = reading.value;
        // A text stays a literal whatever it holds: its quotes are doubled, as every kind reads them.
        if (reading.meaning == TDefaultMeaning::Text)
            value.replace(QStringLiteral("'"), QStringLiteral("''"));
        QString expression = row.expression;
        // Every "%1" in the expression takes the value.
        return expression.replace(QStringLiteral("%1"), value);
    }
    return std::nullopt;
}

std::optional<QString> TDefaultValueMap::Translate(const QString &catalogText, const QString &sourceType,
                                                   const QString &destType) const {
    // The source type is trimmed and lower-cased for the patterns, as Write does with the
    // destination type.
    const std::optional<TDefaultReading> reading = Read(catalogText, sourceType.trimmed().toLower());
    if (!reading)
        return std::nullopt;
    return Write(*reading, destType);
}

} // namespace tessaline
