/*
 * Implements the client-side DEFINE variables of a script run. CollectDefines scans the script's
 * text for DEFINE commands and keeps their words as "name=value" definitions. ApplyDefines then
 * substitutes each "&&name" and writes the text back, so CollectDefines must run first. SplitWords
 * is the tokenizer both use, WithoutDefineCommands blanks the command lines before sending, and
 * AskValue asks the user for a macro value.
 */
#include "db/UDefinedValuesParser.h"

#include "db/access/UUniScript.h"
#include "log/UInteraction.h"

#include <QHash>
#include <QObject>
#include <QRegularExpression>

namespace tessaline {

namespace {

const QString DefineWord = QStringLiteral("DEFINE");

const QRegularExpression &DefinePattern() {
    // Not anchored and case-sensitive: the match starts at "DEFINE" wherever it stands in the line
    // and runs to the line end, e.g. "x DEFINE a=1" yields "DEFINE a=1".
    static const QRegularExpression pattern(QStringLiteral("DEFINE.*"));
    return pattern;
}

const QRegularExpression &VariablePattern() {
    // Group 1 is the name after "&&": a run of digits, word characters or "|".
    static const QRegularExpression pattern(QStringLiteral("&&([\\d|\\w]+)"));
    return pattern;
}

// Stricter than DefinePattern: the trimmed line must start with "DEFINE" followed by a blank or
// the end, so "DEFINED x" is not a command, and a "\r" left by splitting on "\n" is trimmed away.
bool IsDefineCommand(QStringView line) {
    const QStringView trimmed = line.trimmed();
    return trimmed.startsWith(DefineWord) &&
           (trimmed.size() == DefineWord.size() || trimmed[DefineWord.size()].isSpace());
}

} // namespace

QStringList TDefinedValuesParser::SplitWords(const QString &text) {
    QStringList words;
    const qsizetype size = text.size();
    qsizetype pos = 0;
    while (pos < size) {
        while (pos < size && text[pos].isSpace())
            ++pos;
        if (pos >= size)
            break;
        // A leading pair of double quotes is skipped, e.g. "\"\"abc" gives abc; inside the word,
        // quotes toggle grouping and are dropped, so a "b c" d gives a, b c, d.
        if (pos + 1 < size && text[pos] == u'"' && text[pos + 1] == u'"')
            pos += 2;
        QString word;
        bool quoted = false;
        while (pos < size && (quoted || !text[pos].isSpace())) {
            if (text[pos] == u'"')
                quoted = !quoted;
            else
                word += text[pos];
            ++pos;
        }
        // A word made only of quotes is appended as an empty word.
        words.append(word);
    }
    return words;
}

void TDefinedValuesParser::CollectDefines() {
    m_definitions.clear();
    const QStringList lines = m_script.SQL().split(u'\n');
    for (const QString &line : lines) {
        QRegularExpressionMatchIterator matches = DefinePattern().globalMatch(line);
        while (matches.hasNext()) {
            QString definition = matches.next().captured(0);
            // One blank on each side of "=" is dropped so that "DEFINE x = 5" splits into "DEFINE"
            // and "x=5".
            definition.replace(QStringLiteral(" ="), QStringLiteral("="));
            definition.replace(QStringLiteral("= "), QStringLiteral("="));
            const QStringList words = SplitWords(definition);
            // mid(1) drops the "DEFINE" word; every later word is a definition, so "DEFINE a=1
            // b=2" adds two.
            m_definitions.append(words.mid(1));
        }
    }
}

void TDefinedValuesParser::ApplyDefines() {
    if (m_definitions.isEmpty())
        return;
    QHash<QString, QString> values;
    for (const QString &definition : std::as_const(m_definitions)) {
        const qsizetype equals = definition.indexOf(u'=');
        // A word without "=" defines its name with an empty value; names are lower-cased so
        // lookups ignore case.
        const QString name = (equals < 0 ? definition : definition.left(equals)).toLower();
        // The first definition of a name is kept and later ones are ignored.
        if (!values.contains(name))
            values.insert(name, equals < 0 ? QString() : definition.mid(equals + 1));
    }
    // Each variable is replaced where it stands, so that "&&a" never eats the start of "&&ab".
    const QString &text = m_script.SQL();
    QString result;
    qsizetype copied = 0;
    QRegularExpressionMatchIterator matches = VariablePattern().globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        const auto value = values.constFind(match.captured(1).toLower());
        // Names with no definition stay in the text as they stand.
        if (value == values.constEnd())
            continue;
        result += QStringView(text).mid(copied, match.capturedStart(0) - copied);
        result += *value;
        copied = match.capturedEnd(0);
    }
    // A match always ends past position 0, so copied is 0 only when nothing was replaced, and the
    // script is then left untouched.
    if (copied == 0)
        return;
    result += QStringView(text).mid(copied);
    m_script.SetSQL(result);
}

QString TDefinedValuesParser::AskValue(const QString &name) {
    QString value;
    // Cancel and an empty entry both give an empty text.
    if (!Interaction().InputText(QObject::tr("Set Value"),
                                 QObject::tr("Enter value for ") + u'"' + name + u'"', value))
        return QString();
    return value;
}

QString TDefinedValuesParser::WithoutDefineCommands(const QString &text) {
    QStringList lines = text.split(u'\n');
    bool changed = false;
    for (QString &line : lines) {
        if (IsDefineCommand(line)) {
            line.clear();
            changed = true;
        }
    }
    // The original text is returned when no line was a DEFINE command.
    return changed ? lines.join(u'\n') : text;
}

} // namespace tessaline
