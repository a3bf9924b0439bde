/*
 * Keeps name=value entries in order, with a hash from each lookup key to the first entry of that
 * name. LookupKey case-folds names when the list is case-insensitive. Add and AddLine append and
 * index only new names; Remove rebuilds the whole index because erasing shifts positions.
 */
#include "base/UNameValueList.h"

#include "base/UStrUtils.h"

namespace tessaline {

QString TNameValueList::Name(int index) const {
    const TEntry &entry = m_entries.at(index);
    // An entry without "=" keeps its whole line in name, so the flag decides what Name shows.
    return entry.hasName ? entry.name : QString();
}

QString TNameValueList::Value(int index) const {
    return m_entries.at(index).value;
}

QString TNameValueList::Line(int index) const {
    const TEntry &entry = m_entries.at(index);
    // An entry without a name gives back its stored text, so Text keeps such lines where they
    // stood.
    return entry.hasName ? entry.name + QLatin1Char('=') + entry.value : entry.name;
}

QString TNameValueList::Values(const QString &name) const {
    const int index = IndexOfName(name);
    return index < 0 ? QString() : m_entries[index].value;
}

int TNameValueList::IndexOfName(const QString &name) const {
    // -1 is the value given when the key is missing.
    return m_firstIndex.value(LookupKey(name), -1);
}

QStringList TNameValueList::Names() const {
    QStringList names;
    for (const TEntry &entry : m_entries) {
        if (entry.hasName)
            names.append(entry.name);
    }
    return names;
}

void TNameValueList::Add(const QString &name, const QString &value) {
    m_entries.push_back(TEntry{name, value, true});
    // IndexEntry keeps an earlier entry of the same name, so a duplicate added later is stored but
    // not found.
    IndexEntry(Count() - 1);
}

void TNameValueList::AddLine(const QString &line) {
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (equals < 0) {
        // Kept as text, so the list still shows it where it stood.
        m_entries.push_back(TEntry{line, QString(), false});
        return;
    }
    // Splits at the first "=": "a=b=c" gives name "a" and value "b=c"; "=x" gives an empty name,
    // which is still a name.
    Add(line.left(equals), line.mid(equals + 1));
}

void TNameValueList::SetValue(const QString &name, const QString &value) {
    const int index = IndexOfName(name);
    // A missing name is appended, so the index also learns it.
    if (index < 0)
        Add(name, value);
    else
        m_entries[index].value = value;
}

void TNameValueList::Remove(const QString &name) {
    const QString key = LookupKey(name);
    if (!m_firstIndex.contains(key))
        return;
    std::erase_if(m_entries,
                  [&](const TEntry &entry) { return entry.hasName && LookupKey(entry.name) == key; });
    // Later entries moved down, so every index is rebuilt from the start.
    m_firstIndex.clear();
    for (int i = 0; i < Count(); ++i)
        IndexEntry(i);
}

void TNameValueList::Clear() {
    m_entries.clear();
    m_firstIndex.clear();
}

QString TNameValueList::Text() const {
    QString text;
    for (int i = 0; i < Count(); ++i)
        text += Line(i) + QStringLiteral("\r\n");
    return text;
}

void TNameValueList::SetText(const QString &text) {
    Clear();
    for (const QString &line : SplitLines(text))
        AddLine(line);
}

QString TNameValueList::LookupKey(const QString &name) const {
    // Case folding makes "Path" and "PATH" one key in an insensitive list.
    return m_nameCase == TNameCase::Insensitive ? name.toCaseFolded() : name;
}

void TNameValueList::IndexEntry(int index) {
    const TEntry &entry = m_entries[index];
    if (!entry.hasName)
        return;
    const QString key = LookupKey(entry.name);
    // Keeps the earliest index of each name.
    if (!m_firstIndex.contains(key))
        m_firstIndex.insert(key, index);
}

} // namespace tessaline
