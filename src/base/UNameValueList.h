#pragma once

#include <vector>

#include <QHash>
#include <QString>
#include <QStringList>

namespace tessaline {

//! Whether the names of a TNameValueList compare with or without regard to case.
enum class TNameCase { Sensitive, Insensitive };

//! An ordered list of name=value entries, such as the process arguments or the keys of an ini
//! section. A name is everything before the first "="; an entry without "=" keeps its place in
//! the list and its text form but defines no name. Where a name occurs more than once, the first
//! occurrence wins.
class TNameValueList {
public:
    explicit TNameValueList(TNameCase nameCase = TNameCase::Sensitive) : m_nameCase(nameCase) {}

    TNameCase NameCase() const { return m_nameCase; }
    int Count() const { return static_cast<int>(m_entries.size()); }
    bool IsEmpty() const { return m_entries.empty(); }

    //! Name and value of entry i; both empty for an entry without "=".
    QString Name(int index) const;
    QString Value(int index) const;
    //! The entry as its text form shows it: "name=value", or the bare text of an entry without "=".
    QString Line(int index) const;

    //! The value of the first entry of that name; empty when there is none.
    QString Values(const QString &name) const;
    //! Index of the first entry of that name, -1 when there is none.
    int IndexOfName(const QString &name) const;
    bool Contains(const QString &name) const { return IndexOfName(name) >= 0; }
    //! The names of the entries that have one, in order.
    QStringList Names() const;

    void Add(const QString &name, const QString &value);
    //! Adds one line of text: split at its first "=", or kept as an entry without a name.
    void AddLine(const QString &line);
    //! Replaces the value of the first entry of that name, or adds the entry at the end.
    void SetValue(const QString &name, const QString &value);
    //! Removes every entry of that name.
    void Remove(const QString &name);
    void Clear();

    //! One entry a line, each followed by CR LF.
    QString Text() const;
    //! Replaces the entries by the lines of the text (CR LF, LF or CR end a line).
    void SetText(const QString &text);

private:
    struct TEntry {
        QString name;
        QString value;
        bool hasName = false;
    };

    QString LookupKey(const QString &name) const;
    void IndexEntry(int index);

    TNameCase m_nameCase;
    std::vector<TEntry> m_entries;
    // First index of every name, so that lookups in long lists stay cheap.
    QHash<QString, int> m_firstIndex;
};

} // namespace tessaline
