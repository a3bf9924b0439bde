#pragma once

#include "base/UException.h"
#include "base/UNameValueList.h"

#include <climits>
#include <optional>
#include <vector>

#include <QHash>
#include <QString>
#include <QStringConverter>
#include <QStringList>

namespace tessaline {

//! The program's ini file: "[section]" lines and "key=value" lines, read and written the way the
//! Windows profile functions do. Section and key names compare without regard to case and the
//! first occurrence wins; values are trimmed and lose one pair of surrounding quotes ("..." or
//! '...') on reading, and are cut to MaxValueLength characters. Writing changes the one line
//! concerned and keeps every other line (comments, blank lines, order); a new key goes after the
//! last key of its section, a new section at the end of the file. A value that reading would
//! change is written inside one more pair of double quotes, so what is written is what is read.
//!
//! The file is parsed once; every write goes to the file at once (unless inside BeginUpdate /
//! EndUpdate), in the encoding it was read with (a byte-order mark is kept), else the system
//! encoding, with CR LF line ends. Changes that another object makes to the file later are not seen.
class TMyIniFile {
public:
    static constexpr int MaxValueLength = 307200;

    //! Reads the file; a missing file is an empty one. Throws Exception when it exists but cannot
    //! be read.
    explicit TMyIniFile(const QString &fileName);

    const QString &FileName() const { return m_fileName; }

    QString ReadString(const QString &section, const QString &key, const QString &defaultValue) const;
    //! Throws Exception for a value with a line break and for a name that no ini line can hold.
    void WriteString(const QString &section, const QString &key, const QString &value);
    //! A value that is not a decimal integer gives the default.
    int ReadInteger(const QString &section, const QString &key, int defaultValue) const;
    void WriteInteger(const QString &section, const QString &key, int value);
    //! "true" in any case or a nonzero integer is true; a missing key or other text gives the default.
    bool ReadBool(const QString &section, const QString &key, bool defaultValue) const;
    //! Writes "1" or "0".
    void WriteBool(const QString &section, const QString &key, bool value);

    //! Checked reading, for files that must say exactly what they mean. A missing or empty value
    //! gives the default; a value that is not a whole number of at least minimum throws ValueError.
    int ReadCheckedInteger(const QString &section, const QString &key, int defaultValue,
                           int minimum = INT_MIN) const;
    //! As ReadCheckedInteger, for "true", "false" (any case) or a whole number (nonzero is true).
    bool ReadCheckedBool(const QString &section, const QString &key, bool defaultValue) const;
    //! How messages name a section of the file: "<file>: [<section>]".
    QString Place(const QString &section) const;
    //! The error of a value that cannot be read: Place + " key=value " + reason ("is not ...").
    Exception ValueError(const QString &section, const QString &key, const QString &reason) const;
    //! Place + " has no key " + key, with the hint appended after "; " when there is one.
    Exception MissingKeyError(const QString &section, const QString &key, const QString &hint = {}) const;

    bool SectionExists(const QString &section) const;
    bool ValueExists(const QString &section, const QString &key) const;
    //! The key names of the section, each once, in file order.
    QStringList ReadSection(const QString &section) const;
    //! The section names, each once, in file order.
    QStringList ReadSections() const;
    //! The keys of the section with their values as ReadString gives them (names without case).
    TNameValueList ReadSectionValues(const QString &section) const;

    //! Removes the section (every section of that name) with all its lines.
    void EraseSection(const QString &section);
    //! Removes every line of that key from the section.
    void DeleteKey(const QString &section, const QString &key);

    //! Writes between BeginUpdate and the matching EndUpdate stay in memory and reach the file
    //! together at the last EndUpdate: one file write for a whole session file instead of one a key.
    void BeginUpdate();
    void EndUpdate();

private:
    struct TLine {
        QString text;
        QString key; // trimmed key name of a "key=value" line, empty for any other line
    };
    struct TSection {
        QString name;
        QString header; // the "[name]" line as the file holds it
        std::vector<TLine> lines;
        QHash<QString, int> firstKeyLine; // folded key name -> index in lines
    };

    static QString Fold(const QString &name);
    static QString ValueOf(const TLine &line);
    static TLine ParseLine(const QString &text);

    void Parse(const QString &text);
    void IndexSection(TSection &section) const;
    void IndexSections();
    const TSection *FindSection(const QString &section) const;
    const TLine *FindLine(const QString &section, const QString &key) const;
    TSection &SectionForWriting(const QString &section);
    void Changed();
    void Save();

    QString m_fileName;
    std::optional<QStringConverter::Encoding> m_byteOrderMark;
    TSection m_preamble; // lines before the first section, kept as they are
    std::vector<TSection> m_sections;
    QHash<QString, int> m_firstSection; // folded section name -> index in m_sections
    int m_updateDepth = 0;
    bool m_unsaved = false;
};

} // namespace tessaline
