#pragma once

#include "base/UNameValueList.h"
#include "base/URttiUtil.h"
#include "db/access/UFieldTypes.h"

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

namespace tessaline {

//! Sample rows: one list of value texts per row, in source column order.
using TSampleRows = QList<QStringList>;

//! What one capture group of a layout's expression holds.
enum class TDatePart {
    Year4,
    Year2,
    Century,
    Month,
    MonthName,
    Day,
    Hour,
    Minute,
    Second,
    Fraction,
    AmPm,
    ZoneHour,
    ZoneMinute,
    Word,
};

//! One layout of the detection table with its expression, compiled once for the process.
struct TDateLayout {
    QString Name;
    QRegularExpression Expression;
    //! The meaning of each capture group, in order.
    std::vector<TDatePart> Groups;
    bool HasDate = false;
    bool HasTime = false;
    bool HasFraction = false;
    int FractionDigits = 0;
    //! A numeric offset (TZR).
    bool HasZone = false;
    //! The value is in UTC: a literal Z or UTC.
    bool IsUtc = false;
    //! A spreadsheet serial: 1 date, 2 time, 3 date and time; 0 for any other layout.
    int ExcelKind = 0;
};

//! The date and time parts of one value, as a layout's capture groups give them.
struct TDateParts {
    int Year = 1900;
    int Month = 1;
    int Day = 1;
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
    //! The fraction digits as written.
    QString Fraction;
    bool HasDate = false;
    bool HasTime = false;
    bool HasZone = false;
    bool IsUtc = false;
    int ZoneMinutes = 0;
};

//! The ordered table of the 88 date and time layouts. Detection tests the expressions in table
//! order and names the first layout that matches. Stateless; the table is shared by the process.
class TDateFormatDetector {
public:
    //! "Cannot Detect"
    static const QString CannotDetect;

    //! The layout of the value, or CannotDetect.
    QString Detect(const QString &value) const;

    //! Every layout in table order.
    static const std::vector<TDateLayout> &Layouts();
    //! The layout of that exact name, or nullptr.
    static const TDateLayout *FindLayout(const QString &name);
    //! The names of the layouts that accept takes, in table order.
    static QStringList LayoutNames(const std::function<bool(const TDateLayout &)> &accept);
    //! The value as the expressions see it: trimmed, upper-cased and without one pair of
    //! surrounding double quotes, then single quotes.
    static QString PrepareValue(const QString &value);
};

//! Translates the AM/PM designators and abbreviated month names of the default QLocale (or a given
//! one) into the English words the databases read. The program's default is the C locale, whose words
//! are the English ones already.
class TDateLocaleTranslator {
public:
    explicit TDateLocaleTranslator(const QLocale &locale = QLocale());

    const QString &LocalAm() const { return m_localAm; }
    const QString &LocalPm() const { return m_localPm; }
    //! The twelve abbreviated month names, January first.
    const QStringList &LocalMonthNames() const { return m_localMonthNames; }
    //! "jan" ... "dec"
    static const QStringList &EnglishMonthNames();

    //! Replaces the first local AM by "AM" and the first local PM by "PM"; true when the value holds
    //! either designator.
    bool TranslateAmPm(QString &value) const;
    //! Replaces the first occurrence of each local month name by the English one; true when the value
    //! holds a local month name.
    bool TranslateMonthNames(QString &value) const;
    //! The value lower-cased with each English month name (its first occurrence) as its number.
    static QString MonthNamesToNumbers(const QString &value);
    //! The number (1 to 12) of a local or English month name, any letter case, also when it is written
    //! in full; 0 for any other text.
    int MonthNumber(const QString &name) const;

private:
    QString m_localAm;
    QString m_localPm;
    QStringList m_localMonthNames;
    // Every local spelling with its month, longest first, so that "11月" is found before "1月".
    std::vector<std::pair<QString, int>> m_localSpellings;
};

//! How the values of one layout are converted, worked out once per layout and load.
struct TDateConversion {
    //! The layout as the caller asked for it (a layout or its database form).
    QString Requested;
    //! The layout the values are read in.
    QString Layout;
    //! The row of the detection table, when the layout is one.
    const TDateLayout *Row = nullptr;
    bool PerRecord = false;
    bool Native = false;
    bool AmPm = false;
    bool MonthName = false;
    bool IsoDate = false;
    bool Zone = false;
    bool Weekday = false;
    bool WeekdayComma = false;
};

//! Date layouts of one database kind: the formats offered for a date column, detection from sample
//! values, the kind's own format text of a layout, the SQL expression around a parameter, and the
//! rewriting of a value text into one the database reads. Owned by a table structure, which creates
//! it for its kind through the class registry (role "DateFormatParser"); used on one thread.
class TDateFormatParser : public TObject {
public:
    TDateFormatParser();
    ~TDateFormatParser() override;

    // The kind's operations, in slot order.

    //! Layouts whose values the kind rewrites itself (NormalizeNativeValue); none in the base.
    virtual QStringList InitNativeFormats() const;
    virtual QString NormalizeNativeValue(const QString &value, const TDateConversion &conversion) const;
    //! The kind's fix-ups of a value (translations, wrappers, zones); none in the base.
    virtual QString FixValue(const QString &value, const TDateConversion &conversion);
    //! The kind's own format text of a layout; the layout itself in the base.
    virtual QString ToDBFormat(const QString &layout) const;
    //! ToDBFormat of the value's layout; GetDefaultDBFormat when it cannot be detected.
    virtual QString DetectDBFormat(const QString &value);
    //! The format (or a whole expression around "ParamName") that turns the text of a parameter
    //! into a value of the field type; the layout itself in the base.
    virtual QString GetSqlDateExpression(const QString &layout, TFieldType fieldType) const;

    //! Clears the caches, then the detector's answer.
    QString DetectFormat(const QString &value);
    //! ToDBFormat of "yyyy-mm-dd hh24:mi:ss".
    QString GetDefaultDBFormat() const;
    //! The layout of the last non-empty value of the column; "CANNOT DETECT" without one.
    QString DetectFormatFromSamples(const TSampleRows &rows, int column);
    //! The database form of the layout of the last non-empty value of the column other than "N/A";
    //! GetDefaultDBFormat when there is none or it cannot be detected.
    QString DetectDBFormatFromSamples(const TSampleRows &rows, int column);
    //! The value as the destination reads it in the layout; "detect per record" detects the layout
    //! of every value. Values that do not fit pass unchanged: the database reports them.
    QString ConvertDateValue(const QString &value, const QString &layout);
    //! Whether a column without a layout (empty or "auto detect") has each value's layout detected:
    //! for a database that cannot read date texts of other layouts itself.
    virtual bool DetectsUnsetLayouts() const { return false; }
    //! An empty layout or "auto detect" (any case): the column has none of its own yet.
    static bool IsUnsetLayout(const QString &layout);
    //! "detect per record" in any case.
    static bool IsPerRecordLayout(const QString &layout);
    //! The layout into which the values of a "detect per record" column are rewritten, for a kind
    //! whose statements read every value of a column in one layout; empty where each value may
    //! keep its own.
    virtual QString PerRecordLayout() const { return {}; }
    //! The layout a column's statement expression reads: PerRecordLayout for "detect per record"
    //! where the kind has one, else the layout itself.
    QString StatementLayout(const QString &layout) const;
    //! The value read in the layout (or its database form), wall-clock parts in a UTC date-time.
    //! Throws Exception when the value does not fit the layout or is no real date.
    QDateTime ParseDateTime(const QString &value, const QString &layout) const;
    //! "Auto Detect" followed by the database forms of every layout.
    const QStringList &GetDisplayFormats() const;
    void ClearCaches();

    const TDateFormatDetector &Detector() const { return m_detector; }
    const TDateLocaleTranslator &Translator() const { return *m_translator; }
    //! database form = layout, for every layout of the table.
    const TNameValueList &DBFormats() const;
    //! The layout of a database form, or the text itself when it is none.
    QString LayoutOf(const QString &format) const;
    bool IsNativeFormat(const QString &layout) const;
    //! The parts of the value in the layout's row; false when it does not match.
    bool ParseParts(const QString &value, const TDateLayout &row, TDateParts &parts) const;

protected:
    // Fix-ups the kinds combine in FixValue; each leaves a value alone that it does not concern.
    QString TranslateAmPm(const QString &value, const TDateConversion &conversion);
    QString TranslateMonthNames(const QString &value, const TDateConversion &conversion);
    QString MonthNamesToNumbers(const QString &value, const TDateConversion &conversion);
    static QString UnwrapIsoDate(const QString &value, const TDateConversion &conversion);
    static QString RemoveTimeZone(const QString &value, const TDateConversion &conversion);
    static QString RemoveWeekday(const QString &value, const TDateConversion &conversion);

    //! How the value is written when the kind rewrites it: year-month-day with "-", a blank before
    //! the time, the fraction, and the offset when kept.
    struct TIsoTextOptions {
        bool WithZone = false;
        //! A value in UTC ends in "Z" rather than "+00:00".
        bool UtcAsZ = false;
        //! Digits of the fraction, cut or padded; -1 keeps them as written.
        int FractionDigits = -1;
        //! A fraction with fewer digits is padded with zeros to this many; longer ones stay whole.
        int MinFractionDigits = 0;
        //! Date and time even when the layout has only one of them (with the defaults).
        bool Full = false;
        //! A blank between the time and the offset.
        bool ZoneBlank = false;
        //! A value that does not fit its layout or names no real date or time is refused (for a
        //! database that would take such text without a word).
        bool Strict = false;
    };
    //! The value rewritten, or unchanged when it does not fit its layout (refused when Strict).
    QString ToIsoText(const QString &value, const TDateConversion &conversion,
                      const TIsoTextOptions &options) const;

private:
    struct TFormats {
        TNameValueList DBFormats{TNameCase::Insensitive};
        QStringList DisplayFormats;
        QSet<QString> NativeFormats;
    };
    const TFormats &Formats() const;
    const TDateConversion &ConversionFor(const QString &requested);
    TDateConversion MakeConversion(const QString &requested, const QString &layout) const;

    TDateFormatDetector m_detector;
    std::unique_ptr<TDateLocaleTranslator> m_translator;
    // Built on first use: the kind's ToDBFormat and InitNativeFormats cannot run in the constructor.
    mutable std::unique_ptr<TFormats> m_formats;
    // Per load: the conversion of every layout asked for, and the last one for the next value.
    std::unordered_map<QString, TDateConversion> m_conversions;
    const TDateConversion *m_lastConversion = nullptr;
};

//! The date-time of a spreadsheet serial: whole days since 1899-12-30, the fraction the time of day.
QDateTime ExcelSerialToDateTime(double serial);

} // namespace tessaline
