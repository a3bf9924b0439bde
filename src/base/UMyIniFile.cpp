/*
 * Keeps an ini file as its own lines. The constructor parses the text into a preamble and
 * sections, each line carrying its trimmed key, and builds hash indexes from folded names to the
 * first section and to the first line of each key. Reads go through FindSection and FindLine.
 * Writes edit or insert one line, keep those indexes true and call Changed, which saves at once
 * or, inside BeginUpdate/EndUpdate, marks the object unsaved until the last EndUpdate. Save writes
 * every line back with CR LF, in the encoding found when reading.
 */
#include "base/UMyIniFile.h"

#include "base/UException.h"
#include "base/UStrUtils.h"
#include "base/UTextEncoding.h"
#include "base/UTextFiles.h"

#include <QFileInfo>
#include <QStringEncoder>

namespace tessaline {

namespace {

// Ends every line that Save writes, the last one included.
const QString CrLf = QStringLiteral("\r\n");

bool IsQuote(QChar c) {
    return c == u'"' || c == u'\'';
}

bool HasLineBreak(const QString &text) {
    return text.contains(u'\r') || text.contains(u'\n');
}

// Reading trims a value and drops one pair of matching quotes; such a value gets one more pair.
QString EncodeValue(const QString &value) {
    // Example: " a" trims to "a", and "'x'" would lose its quotes, so both come back wrapped as
    // "\" a\"" and "\"'x'\"". Mismatched quotes such as "'x\"" are written as they are.
    const bool trimmable = TrimBlanks(value).size() != value.size();
    const bool quoted = value.size() >= 2 && IsQuote(value.front()) && value.back() == value.front();
    if (trimmable || quoted)
        return QLatin1Char('"') + value + QLatin1Char('"');
    return value;
}

// The message uses section and key as the caller passed them, before trimming, e.g.
// "TMyIniFile.WriteString: [Main] a=b: invalid key name".
Exception WriteError(const QString &section, const QString &key, const QString &reason) {
    return Exception(QStringLiteral("TMyIniFile.WriteString: [%1] %2: %3").arg(section, key, reason));
}

} // namespace

TMyIniFile::TMyIniFile(const QString &fileName) : m_fileName(fileName) {
    // A missing file leaves m_byteOrderMark empty, so the first save uses the system encoding.
    if (!QFileInfo::exists(fileName))
        return;
    const QByteArray bytes = ReadFileBytes(fileName);
    // Set only when the bytes' start shows their encoding; Save then writes that encoding again
    // with a byte-order mark.
    m_byteOrderMark = QStringConverter::encodingForData(bytes);
    Parse(DecodeWithByteOrderMark(bytes));
}

QString TMyIniFile::ReadString(const QString &section, const QString &key,
                               const QString &defaultValue) const {
    // The default is used only when the section or key is missing; a key with an empty value gives
    // an empty string.
    const TLine *line = FindLine(section, key);
    return line ? ValueOf(*line) : defaultValue;
}

void TMyIniFile::WriteString(const QString &section, const QString &key, const QString &value) {
    // Names are trimmed before they are checked and stored, so " Port " is written as "Port".
    const QString sectionName = TrimBlanks(section);
    const QString keyName = TrimBlanks(key);
    // Any of these would make the file say something else than was written: a line break in a
    // value would even start a key or a section of its own.
    if (HasLineBreak(sectionName) || sectionName.contains(u']'))
        throw WriteError(section, key, QStringLiteral("a section name cannot hold \"]\" or a line break"));
    // An empty key or one holding "=" would be split differently when read back, a leading "["
    // would make the line a section header, and a leading ";" would make it a comment.
    if (keyName.isEmpty() || HasLineBreak(keyName) || keyName.contains(u'=') || keyName.front() == u'[' ||
        keyName.front() == u';')
        throw WriteError(section, key, QStringLiteral("invalid key name"));
    if (HasLineBreak(value))
        throw WriteError(section, key, QStringLiteral("a value cannot hold a line break"));

    TSection &target = SectionForWriting(sectionName);
    // Only the first line of the key is rewritten; later duplicates stay in the file and remain
    // hidden behind it.
    const auto found = target.firstKeyLine.constFind(Fold(keyName));
    if (found != target.firstKeyLine.constEnd()) {
        TLine &line = target.lines[*found];
        // Keeps the key's spelling as the file had it, but rebuilds the whole line, so spaces
        // around "=" are not kept.
        const QString text = line.key + QLatin1Char('=') + EncodeValue(value);
        // An unchanged line skips Changed, so rewriting the same value costs no file write.
        if (line.text == text)
            return;
        line.text = text;
    } else {
        // Steps back over trailing lines without a key (blank lines, comments): for lines [a=1,
        // "", ";x"], after ends at 0 and the new key goes in at 1, before the blank line.
        qsizetype after = static_cast<qsizetype>(target.lines.size()) - 1;
        while (after >= 0 && target.lines[after].key.isEmpty())
            --after;
        // No key line follows the new one, so the indexes of the others stay right.
        const int at = static_cast<int>(after + 1);
        target.lines.insert(target.lines.begin() + at,
                            TLine{keyName + QLatin1Char('=') + EncodeValue(value), keyName});
        target.firstKeyLine.insert(Fold(keyName), at);
    }
    // Saves at once unless a BeginUpdate is open.
    Changed();
}

int TMyIniFile::ReadInteger(const QString &section, const QString &key, int defaultValue) const {
    const TLine *line = FindLine(section, key);
    if (!line)
        return defaultValue;
    bool ok = false;
    // A value that does not convert gives the default, as does one out of int range.
    const int value = ValueOf(*line).toInt(&ok);
    return ok ? value : defaultValue;
}

void TMyIniFile::WriteInteger(const QString &section, const QString &key, int value) {
    // Goes through WriteString, so the same name checks apply.
    WriteString(section, key, QString::number(value));
}

bool TMyIniFile::ReadBool(const QString &section, const QString &key, bool defaultValue) const {
    const TLine *line = FindLine(section, key);
    return line ? TextToBool(ValueOf(*line), defaultValue) : defaultValue;
}

void TMyIniFile::WriteBool(const QString &section, const QString &key, bool value) {
    WriteString(section, key, BoolToIniText(value));
}

int TMyIniFile::ReadCheckedInteger(const QString &section, const QString &key, int defaultValue,
                                   int minimum) const {
    // The empty default makes a missing key and an empty value the same case: both give
    // defaultValue.
    const QString text = ReadString(section, key, QString());
    if (text.isEmpty())
        return defaultValue;
    bool ok = false;
    const int value = text.toInt(&ok);
    // Also taken for numbers outside int range, such as "99999999999", which toInt rejects.
    if (!ok)
        throw ValueError(section, key, QStringLiteral("is not a whole number"));
    if (value < minimum)
        throw ValueError(section, key, QStringLiteral("is below %1").arg(minimum));
    return value;
}

bool TMyIniFile::ReadCheckedBool(const QString &section, const QString &key, bool defaultValue) const {
    const QString text = ReadString(section, key, QString());
    if (text.isEmpty())
        return defaultValue;
    // An empty optional means the text is no form of boolean, which is an error here rather than a
    // default.
    const std::optional<bool> value = BoolOfText(text);
    if (!value)
        throw ValueError(section, key, QStringLiteral("is not 1, 0, true or false"));
    return *value;
}

QString TMyIniFile::Place(const QString &section) const {
    return m_fileName + QStringLiteral(": [") + section + QLatin1Char(']');
}

Exception TMyIniFile::ValueError(const QString &section, const QString &key, const QString &reason) const {
    // Reads the value again so that the message shows it, e.g. "app.ini: [Main] Port=abc is not a
    // whole number".
    return Exception(Place(section) + QLatin1Char(' ') + key + QLatin1Char('=') +
                     ReadString(section, key, QString()) + QLatin1Char(' ') + reason);
}

Exception TMyIniFile::MissingKeyError(const QString &section, const QString &key, const QString &hint) const {
    // Example: "app.ini: [Main] has no key Port; add it".
    QString message = Place(section) + QStringLiteral(" has no key ") + key;
    if (!hint.isEmpty())
        message += QStringLiteral("; ") + hint;
    return Exception(message);
}

bool TMyIniFile::SectionExists(const QString &section) const {
    return FindSection(section) != nullptr;
}

bool TMyIniFile::ValueExists(const QString &section, const QString &key) const {
    return FindLine(section, key) != nullptr;
}

QStringList TMyIniFile::ReadSection(const QString &section) const {
    QStringList keys;
    if (const TSection *found = FindSection(section)) {
        for (int i = 0; i < static_cast<int>(found->lines.size()); ++i) {
            const TLine &line = found->lines[i];
            // A key is listed only at the line its index points to, so duplicates show once,
            // spelled as their first occurrence.
            if (!line.key.isEmpty() && found->firstKeyLine.value(Fold(line.key)) == i)
                keys.append(line.key);
        }
    }
    return keys;
}

QStringList TMyIniFile::ReadSections() const {
    QStringList names;
    for (int i = 0; i < static_cast<int>(m_sections.size()); ++i) {
        // Same first-occurrence rule as ReadSection, here for section names repeated in the file.
        if (m_firstSection.value(Fold(m_sections[i].name)) == i)
            names.append(m_sections[i].name);
    }
    return names;
}

TNameValueList TMyIniFile::ReadSectionValues(const QString &section) const {
    TNameValueList values(TNameCase::Insensitive);
    if (const TSection *found = FindSection(section)) {
        // Each value comes from the key's first line, the one ReadString would read.
        for (const QString &key : ReadSection(section))
            values.Add(key, ValueOf(found->lines[found->firstKeyLine.value(Fold(key))]));
    }
    return values;
}

void TMyIniFile::EraseSection(const QString &section) {
    const QString folded = Fold(section);
    // Nothing to do when no section has that name, so no save happens.
    if (!m_firstSection.contains(folded))
        return;
    // Removes every section of that name, wherever it stands; the section indexes are then rebuilt
    // because positions shifted.
    std::erase_if(m_sections, [&](const TSection &s) { return Fold(s.name) == folded; });
    IndexSections();
    Changed();
}

void TMyIniFile::DeleteKey(const QString &section, const QString &key) {
    const auto found = m_firstSection.constFind(Fold(section));
    if (found == m_firstSection.constEnd())
        return;
    // Only the first section of that name is changed; later sections with the same name keep their
    // lines.
    TSection &target = m_sections[*found];
    const QString folded = Fold(key);
    if (!target.firstKeyLine.contains(folded))
        return;
    // Erasing shifts the indexes of later lines, so the key index of the section is rebuilt after
    // it.
    std::erase_if(target.lines,
                  [&](const TLine &line) { return !line.key.isEmpty() && Fold(line.key) == folded; });
    IndexSection(target);
    Changed();
}

void TMyIniFile::BeginUpdate() {
    ++m_updateDepth;
}

void TMyIniFile::EndUpdate() {
    // An EndUpdate without a matching BeginUpdate is ignored, so the depth never goes below zero.
    if (m_updateDepth == 0)
        return;
    // Only the outermost EndUpdate saves, and only when some write happened inside.
    if (--m_updateDepth == 0 && m_unsaved)
        Save();
}

QString TMyIniFile::Fold(const QString &name) {
    // Trims before folding, so " Port " and "PORT" find the same entry.
    return TrimBlanks(name).toCaseFolded();
}

QString TMyIniFile::ValueOf(const TLine &line) {
    // Everything after the first "=" is the value; called only for key lines, which always hold
    // one.
    QString value = TrimBlanks(line.text.mid(line.text.indexOf(u'=') + 1));
    // Only a matching pair is dropped: "'a'" gives a, while "\"a'" stays as it is.
    if (value.size() >= 2 && IsQuote(value.front()) && value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    // Cut after unquoting, so the limit counts the value's own characters.
    if (value.size() > MaxValueLength)
        value.truncate(MaxValueLength);
    return value;
}

// A line such as "=x" gives an empty key and counts as a line without a key.
TMyIniFile::TLine TMyIniFile::ParseLine(const QString &text) {
    const qsizetype equals = text.indexOf(u'=');
    if (equals < 0)
        return TLine{text, QString()};
    const QString key = TrimBlanks(text.left(equals));
    // A line starting with ";" is a comment, whatever it holds.
    if (key.startsWith(u';'))
        return TLine{text, QString()};
    return TLine{text, key};
}

void TMyIniFile::Parse(const QString &text) {
    // Lines before the first header go to the preamble, which is never indexed, so its keys cannot
    // be read and are only written back.
    TSection *current = &m_preamble;
    for (const QString &lineText : SplitLines(text)) {
        const QString trimmed = TrimBlanks(lineText);
        if (trimmed.startsWith(u'[')) {
            const qsizetype close = trimmed.indexOf(u']');
            // The name runs from after "[" to the first "]", or to the end when there is none: "[
            // Main ] ;c" gives "Main". The raw line is kept as the header for Save.
            const QString name = TrimBlanks(trimmed.mid(1, close < 0 ? -1 : close - 1));
            m_sections.push_back(TSection{name, lineText, {}, {}});
            // current is taken anew after each push_back, since pushing can move the vector's
            // elements.
            current = &m_sections.back();
        } else {
            current->lines.push_back(ParseLine(lineText));
        }
    }
    for (TSection &section : m_sections)
        IndexSection(section);
    IndexSections();
}

void TMyIniFile::IndexSection(TSection &section) const {
    section.firstKeyLine.clear();
    for (int i = 0; i < static_cast<int>(section.lines.size()); ++i) {
        const QString &key = section.lines[i].key;
        // Only the first line of each folded key is indexed, so duplicates later in the section
        // are never read.
        if (!key.isEmpty() && !section.firstKeyLine.contains(Fold(key)))
            section.firstKeyLine.insert(Fold(key), i);
    }
}

void TMyIniFile::IndexSections() {
    m_firstSection.clear();
    for (int i = 0; i < static_cast<int>(m_sections.size()); ++i) {
        const QString folded = Fold(m_sections[i].name);
        // First occurrence wins; later sections of the same name stay in the file but are not
        // found.
        if (!m_firstSection.contains(folded))
            m_firstSection.insert(folded, i);
    }
}

const TMyIniFile::TSection *TMyIniFile::FindSection(const QString &section) const {
    const auto found = m_firstSection.constFind(Fold(section));
    // Works for any name, since the lookup folds it.
    return found == m_firstSection.constEnd() ? nullptr : &m_sections[*found];
}

const TMyIniFile::TLine *TMyIniFile::FindLine(const QString &section, const QString &key) const {
    const TSection *found = FindSection(section);
    if (!found)
        return nullptr;
    const auto line = found->firstKeyLine.constFind(Fold(key));
    return line == found->firstKeyLine.constEnd() ? nullptr : &found->lines[*line];
}

TMyIniFile::TSection &TMyIniFile::SectionForWriting(const QString &section) {
    const auto found = m_firstSection.constFind(Fold(section));
    if (found != m_firstSection.constEnd())
        return m_sections[*found];
    // A blank line sets the new section off from the text before it.
    TSection &last = m_sections.empty() ? m_preamble : m_sections.back();
    const bool fileEmpty = m_sections.empty() && m_preamble.lines.empty();
    if (!fileEmpty && (last.lines.empty() || !TrimBlanks(last.lines.back().text).isEmpty()))
        last.lines.push_back(TLine{});
    // The header is built from the trimmed name that WriteString passes.
    m_sections.push_back(TSection{section, QLatin1Char('[') + section + QLatin1Char(']'), {}, {}});
    // The new section is last, so no other index shifts.
    m_firstSection.insert(Fold(section), static_cast<int>(m_sections.size()) - 1);
    return m_sections.back();
}

void TMyIniFile::Changed() {
    // The flag lets EndUpdate know whether a save is due.
    m_unsaved = true;
    if (m_updateDepth == 0)
        Save();
}

void TMyIniFile::Save() {
    QString text;
    // Preamble lines first, then each section's header and lines, all in stored order.
    for (const TLine &line : m_preamble.lines)
        text += line.text + CrLf;
    for (const TSection &section : m_sections) {
        text += section.header + CrLf;
        for (const TLine &line : section.lines)
            text += line.text + CrLf;
    }
    QByteArray bytes;
    if (m_byteOrderMark) {
        // Writes in the encoding read from the file, with its byte-order mark again.
        QStringEncoder encoder(*m_byteOrderMark, QStringConverter::Flag::WriteBom);
        bytes = encoder.encode(text);
    } else {
        bytes = EncodeSystemText(text);
    }
    WriteFileBytes(m_fileName, bytes);
    // Cleared only after the write returns; if WriteFileBytes throws, the changes count as unsaved
    // still.
    m_unsaved = false;
}

} // namespace tessaline
