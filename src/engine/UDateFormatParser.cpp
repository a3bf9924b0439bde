/*
 * Detects the layout of date texts against an ordered table of layouts, reads a value into its
 * date parts in a given layout, and rewrites values for a destination. Each table row is compiled
 * once into an anchored regular expression plus the date part held by each capture group.
 * Detection returns the name of the first row whose expression matches the trimmed, upper-cased
 * value. The locale translator maps local month names and AM/PM texts onto English ones. The
 * parser caches one conversion record per requested layout text, with the most recent one held for
 * repeated calls on the same column.
 */
#include "engine/UDateFormatParser.h"

#include "base/UException.h"
#include "base/UStrUtils.h"
#include "engine/UConvertUtils.h"

#include <algorithm>
#include <cmath>

namespace tessaline {

namespace {

// How a row's expression is made: by the rule from the layout's tokens, by the rule with the
// two-digit month and day of the compact layouts, or given in full.
enum class TRowRule { Standard, Compact, Own };

// One entry of the detection table. Standard and Compact rows leave expression and groups null,
// because their expression is built from the layout text itself.
struct TLayoutRow {
    TRowRule rule;
    const char16_t *layout;
    // Own rows only: the expression, and the tokens whose groups it has (none for the serials and
    // the ISODate wrapper, which are read otherwise).
    const char16_t *expression;
    const char16_t *groups;
};

// The detection table. Order matters: the first match wins, so 01/02/2020 is month first (row 3)
// while 13/02/2020 only fits day first (row 5).
constexpr TLayoutRow LayoutTable[] = {
    {TRowRule::Standard, u"dd/mon/yyyy:hh24:mi:ss TZR", nullptr, nullptr},
    {TRowRule::Standard, u"mon dd yyyy hh:miAM", nullptr, nullptr},
    {TRowRule::Standard, u"mm/dd/yyyy", nullptr, nullptr},
    {TRowRule::Standard, u"yyyy.mm.dd", nullptr, nullptr},
    {TRowRule::Standard, u"dd/mm/yyyy", nullptr, nullptr},
    {TRowRule::Standard, u"dd.mm.yyyy", nullptr, nullptr},
    {TRowRule::Standard, u"dd-mm-yyyy", nullptr, nullptr},
    {TRowRule::Standard, u"dd mon yyyy", nullptr, nullptr},
    {TRowRule::Standard, u"mon dd, yyyy", nullptr, nullptr},
    {TRowRule::Standard, u"hh24:mi:ss", nullptr, nullptr},
    {TRowRule::Standard, u"mon dd yyyy hh:mi:ss:fffAM", nullptr, nullptr},
    {TRowRule::Standard, u"mm-dd-yyyy", nullptr, nullptr},
    {TRowRule::Standard, u"yyyy/mm/dd", nullptr, nullptr},
    // The year must start with 19 or 20, so that other eight-digit numbers stay undetected.
    {TRowRule::Own, u"yyyymmdd", u"^(19|20)(\\d{2})(1[0-2]|0[0-9])([1|2][0-9]|3[0-1]|0[0-9])$", u"ccyymmdd"},
    {TRowRule::Compact, u"yyyymmddhh24miss", nullptr, nullptr},
    {TRowRule::Standard, u"dd mon yyyy hh24:mi:ss:fff", nullptr, nullptr},
    {TRowRule::Standard, u"hh24:mi:ss:fff", nullptr, nullptr},
    {TRowRule::Standard, u"hh24:mi:ss AM", nullptr, nullptr},
    {TRowRule::Standard, u"yyyy-mm-dd hh24:mi:ss", nullptr, nullptr},
    {TRowRule::Standard, u"yyyy-mm-dd hh24:mi", nullptr, nullptr},
    {TRowRule::Compact, u"yyyymmdd hh24:mi:ss", nullptr, nullptr},
    {TRowRule::Standard, u"yyyy-mm-dd hh24:mi:ss.f", nullptr, nullptr},
    {TRowRule::Standard, u"yyyy-mm-dd hh24:mi:ss.ff", nullptr, nullptr},
    {TRowRule::Standard, u"yyyy-mm-dd hh24:mi:ss.fff", nullptr, nullptr},
    {TRowRule::Standard, u"yyyy-mm-ddThh24:mi:ss.fff", nullptr, nullptr},
    // Any character may stand between year, month and day.
    {TRowRule::Own, u"yyyy.mm.dd hh24:mi:ss.fff",
     u"^(\\d{4}).(1[0-2]|0?[0-9]).([1|2][0-9]|3[0-1]|0?[0-9])\\s+(2[0-4]|1[0-9]|0?[0-9]):([0-5]?[0-9]):"
     u"(0?[0-9]|[1-5][0-9])\\.(\\d{3})$",
     u"yyyy.mm.dd hh24:mi:ss.fff"},
    {TRowRule::Standard, u"yyyy mm dd hh24:mi:ss", nullptr, nullptr},
    {TRowRule::Standard, u"mm/dd/yy", nullptr, nullptr},
    {TRowRule::Standard, u"yy.mm.dd", nullptr, nullptr},
    {TRowRule::Standard, u"dd/mm/yy", nullptr, nullptr},
    {TRowRule::Standard, u"dd.mm.yy", nullptr, nullptr},
    {TRowRule::Standard, u"dd-mm-yy", nullptr, nullptr},
    {TRowRule::Standard, u"dd mon yy", nullptr, nullptr},
    {TRowRule::Standard, u"mon dd, yy", nullptr, nullptr},
    {TRowRule::Standard, u"mm-dd-yy", nullptr, nullptr},
    {TRowRule::Standard, u"yy/mm/dd", nullptr, nullptr},
    {TRowRule::Compact, u"yymmdd", nullptr, nullptr},
    {TRowRule::Compact, u"yyyymm", nullptr, nullptr},
    {TRowRule::Compact, u"yyyy-mm", nullptr, nullptr},
    {TRowRule::Standard, u"mm/dd/yy hh:mi:ss AM", nullptr, nullptr},
    {TRowRule::Standard, u"yyyy-mm-dd", nullptr, nullptr},
    {TRowRule::Standard, u"dd/mm/yyyy hh24:mi:ss", nullptr, nullptr},
    {TRowRule::Standard, u"mm.dd.yyyy hh24.mi.ss", nullptr, nullptr},
    {TRowRule::Standard, u"yyyy/mm/dd hh24:mi", nullptr, nullptr},
    {TRowRule::Standard, u"dd/mm/yyyy hh24:mi", nullptr, nullptr},
    {TRowRule::Standard, u"dd-mon-yy", nullptr, nullptr},
    {TRowRule::Standard, u"yyyy/mm/dd AM hh:mi:ss", nullptr, nullptr},
    {TRowRule::Standard, u"yyyy-mm-dd AM hh:mi:ss", nullptr, nullptr},
    {TRowRule::Standard, u"yyyy-mm-dd-hh24.mi.ss.ffffff", nullptr, nullptr},
    {TRowRule::Standard, u"yyyy-mm-dd hh24:mi:ss.ffffff", nullptr, nullptr},
    {TRowRule::Standard, u"yyyy-mm-dd hh24:mi:ss.fffffff", nullptr, nullptr},
    {TRowRule::Standard, u"yyyy-mm-dd hh24:mi:ss.fffffffff", nullptr, nullptr},
    {TRowRule::Standard, u"yyyy-mm-dd hh24:mi:ss.fffffff TZR", nullptr, nullptr},
    {TRowRule::Standard, u"yyyy-mm-dd hh24:mi:ss.ffffffTZR", nullptr, nullptr},
    {TRowRule::Standard, u"dy, dd mon yyyy", nullptr, nullptr},
    {TRowRule::Standard, u"dy, dd mon yyyy hh24:mi:ss TZR", nullptr, nullptr},
    {TRowRule::Standard, u"dy mon dd yyyy hh24:mi:ss GMTTZR", nullptr, nullptr},
    {TRowRule::Standard, u"dy mon dd hh24:mi:ss TZR yyyy", nullptr, nullptr},
    {TRowRule::Own, u"ISODate", u"^ISODATE", nullptr},
    {TRowRule::Standard, u"yyyy-mm-dd hh24:mi:ssTZR", nullptr, nullptr},
    {TRowRule::Standard, u"yyyy-mm-dd hh24:mi:ssZ", nullptr, nullptr},
    {TRowRule::Standard, u"yyyy-mm-ddThh24:mi:ssZ", nullptr, nullptr},
    {TRowRule::Standard, u"yyyy-mm-ddThh24:mi:ss.fffZ", nullptr, nullptr},
    {TRowRule::Standard, u"yyyy-mm-ddThh24:mi:ss.ffffffZ", nullptr, nullptr},
    {TRowRule::Standard, u"yyyy-mm-ddThh24:mi:ss.ffffff", nullptr, nullptr},
    {TRowRule::Standard, u"yyyy-mm-ddThh24:mi:ss", nullptr, nullptr},
    {TRowRule::Standard, u"yyyy-mm-ddThh24:mi:ssTZR", nullptr, nullptr},
    {TRowRule::Standard, u"yyyy-mm-ddThh24:mi:ss.fffTZR", nullptr, nullptr},
    {TRowRule::Standard, u"dd.mm.yyyy.", nullptr, nullptr},
    {TRowRule::Standard, u"dd.mm.yyyy. hh24:mi:ss", nullptr, nullptr},
    {TRowRule::Standard, u"dd.mm.yyyy hh24:mi:ss", nullptr, nullptr},
    {TRowRule::Standard, u"yyyy/mm/dd hh24:mi:ss", nullptr, nullptr},
    {TRowRule::Standard, u"mm/dd/yy hh24:mi:ss", nullptr, nullptr},
    {TRowRule::Standard, u"dd-mm-yy hh24:mi", nullptr, nullptr},
    {TRowRule::Standard, u"mm/dd/yyyy hh:mi:ss AM", nullptr, nullptr},
    {TRowRule::Standard, u"dd/mm/yyyy hh:mi:ss AM", nullptr, nullptr},
    {TRowRule::Standard, u"mm/dd/yy hh:mi AM", nullptr, nullptr},
    {TRowRule::Standard, u"dd/mm/yyyy hh24.mi", nullptr, nullptr},
    {TRowRule::Standard, u"yyyy_mm_dd_hh24:mi:ss", nullptr, nullptr},
    {TRowRule::Standard, u"yyyy_mm_dd hh24:mi:ss", nullptr, nullptr},
    {TRowRule::Standard, u"yyyy_mm_dd hh24_mi_ss", nullptr, nullptr},
    {TRowRule::Standard, u"yyyy:mm:dd", nullptr, nullptr},
    {TRowRule::Standard, u"yyyy:mm:dd hh24:mi:ss", nullptr, nullptr},
    {TRowRule::Standard, u"yyyy:mm:dd hh24:mi:ssTZR", nullptr, nullptr},
    {TRowRule::Standard, u"yyyy-mm-dd hh24:mi:ss UTC", nullptr, nullptr},
    // Spreadsheet serials: days since 1899-12-30 and the fraction of a day.
    {TRowRule::Own, u"Excel Time", u"^0\\.(\\d*)$", nullptr},
    {TRowRule::Own, u"Excel Date", u"^(\\d{1,5})$", nullptr},
    {TRowRule::Own, u"Excel DateTime", u"^(\\d{1,5})\\.(\\d*)$", nullptr},
};

// The fragment of a token, with the part its capture group holds.
struct TFragment {
    QString text;
    std::vector<TDatePart> groups;
    // Lets RuleExpression step past the token: 4 for yyyy, 1 for a separator, n for a run of n
    // f's.
    int length = 0; // characters of the layout it stands for
};

// mid keeps the test from reading past the end of the layout when i is near it.
bool StartsWithAt(QStringView layout, qsizetype i, QStringView token) {
    return layout.mid(i).startsWith(token);
}

// The fragment of the token at position i of a layout. Separators stand for themselves, a blank for
// any run of white space.
TFragment NextFragment(QStringView layout, qsizetype i, bool compact) {
    // Where compactFragment is set, it replaces fragment in compact layouts. It requires the
    // leading zero, so that digits with no separators between them split in only one way.
    struct TToken {
        const char16_t *token;
        const char16_t *fragment;
        const char16_t *compactFragment;
        std::vector<TDatePart> groups;
    };
    // The first token that starts at i wins, so yyyy must come before yy and hh24 before hh. The
    // dy fragment has no parentheses, so it adds no capture group, matching its empty parts list.
    // TZR has two groups, the second optional.
    static const std::vector<TToken> Tokens = {
        {u"yyyy", u"(\\d{4})", nullptr, {TDatePart::Year4}},
        {u"yy", u"(\\d{2})", nullptr, {TDatePart::Year2}},
        {u"cc", u"(19|20)", nullptr, {TDatePart::Century}},
        {u"mon", u"([^\\d\\s\\-\\\\]*)", nullptr, {TDatePart::MonthName}},
        {u"mm", u"(1[0-2]|0?[0-9])", u"(1[0-2]|0[0-9])", {TDatePart::Month}},
        {u"mi", u"([0-5]?[0-9])", nullptr, {TDatePart::Minute}},
        {u"dd", u"([1|2][0-9]|3[0-1]|0?[0-9])", u"([1|2][0-9]|3[0-1]|0[0-9])", {TDatePart::Day}},
        {u"dy", u"\\w{3}", nullptr, {}},
        {u"hh24", u"(2[0-4]|1[0-9]|0?[0-9])", nullptr, {TDatePart::Hour}},
        {u"hh", u"(2[0-4]|1[0-9]|0?[0-9])", nullptr, {TDatePart::Hour}},
        {u"ss", u"(0?[0-9]|[1-5][0-9])", nullptr, {TDatePart::Second}},
        {u"AM", u"([^\\d\\s]*)", nullptr, {TDatePart::AmPm}},
        {u"TZR",
         u"[+|-]?(2[0-4]|1[0-9]|0?[0-9]):?([0-5]?[0-9])?",
         nullptr,
         {TDatePart::ZoneHour, TDatePart::ZoneMinute}},
        {u"GMT", u"(GMT)", nullptr, {TDatePart::Word}},
        {u"UTC", u"(UTC)", nullptr, {TDatePart::Word}},
        {u" ", u"\\s+", nullptr, {}},
        {u".", u"\\.", nullptr, {}},
    };
    for (const TToken &t : Tokens) {
        const QStringView token(t.token);
        if (!StartsWithAt(layout, i, token))
            continue;
        // Only mm and dd have a compact form. Every other token uses its normal fragment even in
        // compact rows.
        const char16_t *fragment = compact && t.compactFragment ? t.compactFragment : t.fragment;
        return {QString::fromUtf16(fragment), t.groups, static_cast<int>(token.size())};
    }
    // A run of f's is one fraction group of that many digits. For example, fff gives (\d{3}) and a
    // single f gives (\d).
    if (layout.at(i) == u'f') {
        int n = 0;
        while (i + n < layout.size() && layout.at(i + n) == u'f')
            ++n;
        const QString text = n == 1 ? QStringLiteral("(\\d)") : QStringLiteral("(\\d{%1})").arg(n);
        return {text, {TDatePart::Fraction}, n};
    }
    // T and Z stand for themselves only because no token starts with them at this point. The blank
    // and the dot are tokens above, which is why a blank matches any white space and the dot is
    // escaped.
    static const QString Separators = QStringLiteral("/-:,_TZ");
    if (Separators.contains(layout.at(i)))
        return {QString(layout.at(i)), {}, 1};
    // Any other character stops compilation. Because rows are compiled on the first call to
    // Layouts, a bad row fails there.
    throw Exception(QStringLiteral("TDateFormatDetector: unknown token in layout ") + layout.toString());
}

// The expression of a layout by the rule, and the parts of its groups.
QString RuleExpression(QStringView layout, bool compact, std::vector<TDatePart> &groups) {
    // Anchored at both ends so that a layout matches only a whole value. Groups are appended in
    // layout order, which is the order of the capture groups. For example, mm/dd/yyyy gives Month,
    // Day and Year4 for groups 1 to 3.
    QString expression = QStringLiteral("^");
    for (qsizetype i = 0; i < layout.size();) {
        const TFragment fragment = NextFragment(layout, i, compact);
        expression += fragment.text;
        groups.insert(groups.end(), fragment.groups.begin(), fragment.groups.end());
        i += fragment.length;
    }
    return expression + u'$';
}

TDateLayout CompileRow(const TLayoutRow &row) {
    TDateLayout layout;
    layout.Name = QString::fromUtf16(row.layout);
    QString expression;
    // An Own row keeps its given expression. Its groups text is run through the rule only to list
    // the parts of its groups, and the built expression is discarded. For yyyymmdd, ccyymmdd gives
    // Century, Year2, Month and Day, matching the four groups of the own expression.
    if (row.rule == TRowRule::Own) {
        expression = QString::fromUtf16(row.expression);
        if (row.groups)
            RuleExpression(QStringView(row.groups), false, layout.Groups);
    } else {
        expression = RuleExpression(QStringView(row.layout), row.rule == TRowRule::Compact, layout.Groups);
    }
    layout.Expression.setPattern(expression);
    // Compiles the pattern now, so every row is ready before the first Detect.
    layout.Expression.optimize();
    if (!layout.Expression.isValid())
        throw Exception(QStringLiteral("TDateFormatDetector: invalid expression of ") + layout.Name);
    // Excel rows get kind 3 for DateTime, 1 for Date and 2 for Time. They and ISODate have no
    // groups list, so they skip the group check. Every other row must list exactly one part per
    // capture group, or ParseParts would read the wrong groups.
    if (layout.Name.startsWith(QLatin1String("Excel ")))
        layout.ExcelKind = layout.Name.endsWith(QLatin1String("DateTime")) ? 3
                           : layout.Name.endsWith(QLatin1String("Date"))   ? 1
                                                                           : 2;
    else if (row.rule != TRowRule::Own || row.groups)
        if (layout.Expression.captureCount() != static_cast<int>(layout.Groups.size()))
            throw Exception(QStringLiteral("TDateFormatDetector: groups do not fit the layout ") +
                            layout.Name);
    // Derives from the group parts whether the layout carries a date, a time, a fraction and a
    // zone. ParseParts copies these flags into every value it reads, and ToIsoText writes the
    // corresponding fields from them.
    for (const TDatePart part : layout.Groups) {
        switch (part) {
        case TDatePart::Year4:
        case TDatePart::Year2:
        case TDatePart::Century:
        case TDatePart::Month:
        case TDatePart::MonthName:
        case TDatePart::Day:
            layout.HasDate = true;
            break;
        case TDatePart::Hour:
        case TDatePart::Minute:
        case TDatePart::Second:
            layout.HasTime = true;
            break;
        case TDatePart::Fraction:
            layout.HasFraction = true;
            break;
        case TDatePart::ZoneHour:
            layout.HasZone = true;
            break;
        default:
            break;
        }
    }
    // Counts every f in the name. For example, yyyy-mm-dd hh24:mi:ss.fff gives 3.
    layout.FractionDigits = static_cast<int>(layout.Name.count(u'f'));
    // The layout ...ssZ is UTC, but ...ssTZR is not, because it ends in R.
    layout.IsUtc = layout.Name.endsWith(u'Z') || layout.Name.endsWith(QLatin1String("UTC"));
    return layout;
}

// An optional group that did not take part, such as the zone minute of +05, captures empty text,
// and toInt turns that into 0.
int GroupNumber(const QRegularExpressionMatch &match, int group) {
    return match.captured(group).trimmed().toInt();
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TDateFormatDetector

const QString TDateFormatDetector::CannotDetect = QStringLiteral("Cannot Detect");

// Initialized once, in table order, even when the first calls happen concurrently. Detect depends
// on that order.
const std::vector<TDateLayout> &TDateFormatDetector::Layouts() {
    static const std::vector<TDateLayout> Compiled = [] {
        std::vector<TDateLayout> layouts;
        layouts.reserve(std::size(LayoutTable));
        for (const TLayoutRow &row : LayoutTable)
            layouts.push_back(CompileRow(row));
        return layouts;
    }();
    return Compiled;
}

// The pointers point into the vector of Layouts, which never changes after it is built, so they
// stay valid. A duplicated name would map to the later row, because insert replaces.
const TDateLayout *TDateFormatDetector::FindLayout(const QString &name) {
    static const QHash<QString, const TDateLayout *> ByName = [] {
        QHash<QString, const TDateLayout *> byName;
        for (const TDateLayout &layout : Layouts())
            byName.insert(layout.Name, &layout);
        return byName;
    }();
    return ByName.value(name, nullptr);
}

QStringList TDateFormatDetector::LayoutNames(const std::function<bool(const TDateLayout &)> &accept) {
    QStringList names;
    for (const TDateLayout &layout : Layouts()) {
        if (accept(layout))
            names.append(layout.Name);
    }
    return names;
}

// Upper-casing lets month names, AM/PM, T, Z and ISODATE match the upper-case parts of the
// expressions. The ISODate handling in ParseParts also expects the upper-case wrapper.
QString TDateFormatDetector::PrepareValue(const QString &value) {
    return DequoteWhole(DequoteWhole(value.trimmed().toUpper(), u'"'), u'\'');
}

// The order of LayoutTable decides ambiguous values. Example: 01/02/2020 matches mm/dd/yyyy before
// dd/mm/yyyy is tried.
QString TDateFormatDetector::Detect(const QString &value) const {
    const QString prepared = PrepareValue(value);
    for (const TDateLayout &layout : Layouts()) {
        if (layout.Expression.match(prepared).hasMatch())
            return layout.Name;
    }
    return CannotDetect;
}

// ---------------------------------------------------------------------------------------------
// TDateLocaleTranslator

TDateLocaleTranslator::TDateLocaleTranslator(const QLocale &locale)
    : m_localAm(locale.amText()), m_localPm(locale.pmText()) {
    // For each month, collects the short standalone name and the short date-form name, each with
    // and without a trailing dot. It skips empty spellings and spellings already present ignoring
    // case.
    for (int month = 1; month <= 12; ++month) {
        const QString standalone = locale.standaloneMonthName(month, QLocale::ShortFormat);
        m_localMonthNames.append(standalone);
        // Abbreviations are written with and without their dot, in the standalone and in the date
        // form ("Okt", "Okt.", "Juni", "Jun").
        for (const QString &name : {standalone, locale.monthName(month, QLocale::ShortFormat)}) {
            for (const QString &spelling : {name, DropTrailingChar(name, u'.')}) {
                const bool known =
                    std::any_of(m_localSpellings.begin(), m_localSpellings.end(),
                                [&](auto &s) { return s.first.compare(spelling, Qt::CaseInsensitive) == 0; });
                if (!spelling.isEmpty() && !known)
                    m_localSpellings.emplace_back(spelling, month);
            }
        }
    }
    // Puts the longest spellings first, so that Juni is tried before Jun, which would otherwise
    // match inside it and leave the i behind. The sort is stable, so spellings of equal length
    // keep month order.
    std::stable_sort(m_localSpellings.begin(), m_localSpellings.end(),
                     [](const auto &a, const auto &b) { return a.first.size() > b.first.size(); });
}

// The names are lower case, which is why MonthNamesToNumbers lower-cases its input before
// searching.
const QStringList &TDateLocaleTranslator::EnglishMonthNames() {
    static const QStringList Names = {
        QStringLiteral("jan"), QStringLiteral("feb"), QStringLiteral("mar"), QStringLiteral("apr"),
        QStringLiteral("may"), QStringLiteral("jun"), QStringLiteral("jul"), QStringLiteral("aug"),
        QStringLiteral("sep"), QStringLiteral("oct"), QStringLiteral("nov"), QStringLiteral("dec"),
    };
    return Names;
}

// Replaces the first case-insensitive occurrence of the local AM and PM texts with AM and PM. An
// empty local text is skipped, because indexOf of an empty string would match at position 0.
bool TDateLocaleTranslator::TranslateAmPm(QString &value) const {
    bool found = false;
    for (const auto &[local, english] :
         {std::pair{m_localAm, QStringLiteral("AM")}, std::pair{m_localPm, QStringLiteral("PM")}}) {
        const qsizetype at = local.isEmpty() ? -1 : value.indexOf(local, 0, Qt::CaseInsensitive);
        if (at < 0)
            continue;
        value.replace(at, local.size(), english);
        found = true;
    }
    return found;
}

// translated is indexed by month from 1 to 12, with 0 unused. Each month is replaced at most once,
// so a shorter spelling of the same month is not searched again after a longer one matched.
bool TDateLocaleTranslator::TranslateMonthNames(QString &value) const {
    bool translated[13] = {};
    bool found = false;
    for (const auto &[spelling, month] : m_localSpellings) {
        if (translated[month])
            continue;
        const qsizetype at = value.indexOf(spelling, 0, Qt::CaseInsensitive);
        if (at < 0)
            continue;
        value.replace(at, spelling.size(), EnglishMonthNames().at(month - 1));
        translated[month] = true;
        found = true;
    }
    return found;
}

// The first occurrence of each English name becomes its number. For example, JAN 05 2020 becomes 1
// 05 2020.
QString TDateLocaleTranslator::MonthNamesToNumbers(const QString &value) {
    QString result = value.toLower();
    const QStringList &names = EnglishMonthNames();
    for (int i = 0; i < names.size(); ++i) {
        const qsizetype at = result.indexOf(names.at(i));
        if (at >= 0)
            result.replace(at, names.at(i).size(), QString::number(i + 1));
    }
    return result;
}

// Tries an exact local spelling first, then an English prefix (January gives 1), then a local
// prefix. It returns 0 for empty or unknown text, and ParseParts treats 0 as no match.
int TDateLocaleTranslator::MonthNumber(const QString &name) const {
    const QString text = name.trimmed();
    if (text.isEmpty())
        return 0;
    for (const auto &[spelling, month] : m_localSpellings) {
        if (text.compare(spelling, Qt::CaseInsensitive) == 0)
            return month;
    }
    const QStringList &english = EnglishMonthNames();
    for (int i = 0; i < english.size(); ++i) {
        if (text.startsWith(english.at(i), Qt::CaseInsensitive))
            return i + 1;
    }
    for (const auto &[spelling, month] : m_localSpellings) {
        if (text.startsWith(spelling, Qt::CaseInsensitive))
            return month;
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------
// TDateFormatParser

QDateTime ExcelSerialToDateTime(double serial) {
    // Serial 1.5 is 129600000 milliseconds after day zero, which is 1899-12-31 12:00 UTC. llround
    // rounds to the nearest millisecond.
    static const QDateTime DayZero(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
    return DayZero.addMSecs(std::llround(serial * 86400000.0));
}

// The translator is owned by the parser and lives as long as it.
TDateFormatParser::TDateFormatParser() : m_translator(std::make_unique<TDateLocaleTranslator>()) {}

TDateFormatParser::~TDateFormatParser() = default;

// The base parser knows no native formats, so in this class Native is always false and
// NormalizeNativeValue is never reached from ConvertDateValue.
QStringList TDateFormatParser::InitNativeFormats() const {
    return {};
}

QString TDateFormatParser::NormalizeNativeValue(const QString &value, const TDateConversion &) const {
    return value;
}

QString TDateFormatParser::FixValue(const QString &value, const TDateConversion &) {
    return value;
}

// The base parser uses detector layout names unchanged as database format names. Formats,
// DetectDBFormat and GetDefaultDBFormat all go through this function.
QString TDateFormatParser::ToDBFormat(const QString &layout) const {
    return layout;
}

// An undetected value gives the default database format instead of the CannotDetect text.
QString TDateFormatParser::DetectDBFormat(const QString &value) {
    const QString layout = DetectFormat(value);
    if (layout.compare(TDateFormatDetector::CannotDetect, Qt::CaseInsensitive) == 0)
        return GetDefaultDBFormat();
    return ToDBFormat(layout);
}

QString TDateFormatParser::GetSqlDateExpression(const QString &layout, TFieldType) const {
    return layout;
}

// Every detection drops all cached conversions, including m_lastConversion. ConvertDateValue calls
// m_detector.Detect directly instead, because clearing there would leave its conversion pointer
// dangling.
QString TDateFormatParser::DetectFormat(const QString &value) {
    ClearCaches();
    return m_detector.Detect(value);
}

QString TDateFormatParser::GetDefaultDBFormat() const {
    return ToDBFormat(QStringLiteral("yyyy-mm-dd hh24:mi:ss"));
}

// The last non-empty sample decides, not the most frequent layout. With no rows, or with a column
// beyond the first row, the result is CANNOT DETECT, which equals CannotDetect when compared
// ignoring case.
QString TDateFormatParser::DetectFormatFromSamples(const TSampleRows &rows, int column) {
    QString result = QStringLiteral("CANNOT DETECT");
    if (rows.isEmpty() || column < 0 || column >= rows.first().size())
        return result;
    for (const QStringList &row : rows) {
        if (column < row.size() && !row.at(column).isEmpty())
            result = DetectFormat(row.at(column));
    }
    return result;
}

// Also skips N/A values, and falls back to the default format when nothing is detected.
QString TDateFormatParser::DetectDBFormatFromSamples(const TSampleRows &rows, int column) {
    const QString defaultFormat = GetDefaultDBFormat();
    if (rows.isEmpty() || column < 0 || column >= rows.first().size())
        return defaultFormat;
    QString result = defaultFormat;
    for (const QStringList &row : rows) {
        if (column >= row.size())
            continue;
        const QString &value = row.at(column);
        if (!value.isEmpty() && value.toUpper() != QLatin1String("N/A"))
            result = DetectFormat(value);
    }
    if (result.compare(TDateFormatDetector::CannotDetect, Qt::CaseInsensitive) == 0)
        return defaultFormat;
    // A detected layout name becomes its database format, unless it already equals the default
    // format text.
    return result == defaultFormat ? result : ToDBFormat(result);
}

QString TDateFormatParser::ConvertDateValue(const QString &value, const QString &layout) {
    // Both null and empty values come back unchanged, so NULL stays NULL.
    if (value.isEmpty())
        return value;
    // For a per-record column, each value is detected again. Its record is cached under a newline
    // followed by the detected name, so it stays apart from records keyed by requested text. For
    // example, the value 2020-01-02 uses the key \nyyyy-mm-dd.
    const TDateConversion *conversion = &ConversionFor(layout);
    const bool perRecord = conversion->PerRecord;
    if (perRecord) {
        const QString detected = m_detector.Detect(value);
        const QString key = u'\n' + detected;
        auto found = m_conversions.find(key);
        if (found == m_conversions.end())
            found = m_conversions.emplace(key, MakeConversion(layout, detected)).first;
        conversion = &found->second;
    }
    // Applies only when the kind's PerRecordLayout is not empty. A value detected as no layout has
    // no Row and takes the path below unchanged.
    if (perRecord && conversion->Row && !PerRecordLayout().isEmpty()) {
        // One statement reads every value of the column: each is rewritten into the one layout it
        // expects, and a value that names no real date is refused here rather than misread there.
        // A value of no layout ("sysdate") goes on as it is, for the kind's fix-ups or the server.
        TIsoTextOptions options;
        options.Full = true;
        options.FractionDigits = 6;
        options.Strict = true;
        return ToIsoText(value, *conversion, options);
    }
    QString result = value;
    if (conversion->Native) {
        result = NormalizeNativeValue(result, *conversion);
    } else if (conversion->Row && conversion->Row->ExcelKind != 0) {
        // Text that is not a number is read as serial 0. A serial below 1 gives only the time,
        // text with a dot gives date and time, and anything else gives only the date. For example,
        // 0.5 gives 12:00:00 and 45000.25 gives a date at 06:00.
        bool ok = false;
        double serial = result.trimmed().toDouble(&ok);
        if (!ok)
            serial = 0;
        const QDateTime dateTime = ExcelSerialToDateTime(serial);
        if (serial < 1)
            result = TimeToText(dateTime);
        else if (result.contains(u'.'))
            result = DateTimeToText(dateTime);
        else
            result = DateToText(dateTime);
    }
    // FixValue runs last on every path except the per-record ISO rewrite.
    return FixValue(result, *conversion);
}

bool TDateFormatParser::ParseParts(const QString &value, const TDateLayout &row, TDateParts &parts) const {
    const QString prepared = TDateFormatDetector::PrepareValue(value);
    // Resets every part first, so a failed read never leaves the previous value's parts behind.
    parts = TDateParts();
    if (row.ExcelKind != 0) {
        bool ok = false;
        const double serial = prepared.toDouble(&ok);
        if (!ok)
            return false;
        const QDateTime dateTime = ExcelSerialToDateTime(serial);
        parts.Year = dateTime.date().year();
        parts.Month = dateTime.date().month();
        parts.Day = dateTime.date().day();
        parts.Hour = dateTime.time().hour();
        parts.Minute = dateTime.time().minute();
        parts.Second = dateTime.time().second();
        // Below serial 1 the value is a time of day only. Excel Date (kind 1) has no time part.
        parts.HasDate = serial >= 1;
        parts.HasTime = row.ExcelKind != 1;
        return true;
    }
    // The wrapper is in upper case because PrepareValue upper-cased the value. The inner row must
    // not be ISODate itself, which stops the recursion on a nested wrapper.
    if (row.Name == QLatin1String("ISODate")) {
        // The wrapped text is read in its own layout; a document database keeps these in UTC.
        const QString inner = TextBetween(prepared, QStringLiteral("ISODATE(\""), QStringLiteral("\")"));
        const TDateLayout *innerRow = TDateFormatDetector::FindLayout(m_detector.Detect(inner));
        if (!innerRow || innerRow == &row || !ParseParts(inner, *innerRow, parts))
            return false;
        // A wrapped value without a zone is taken as UTC.
        parts.IsUtc = parts.IsUtc || !parts.HasZone;
        return true;
    }
    const QRegularExpressionMatch match = row.Expression.match(prepared);
    if (!match.hasMatch())
        return false;
    // -1 means the layout has no two-digit year or century group.
    int century = -1;
    int yearInCentury = -1;
    bool hour = false;
    bool minute = false;
    int zoneSign = 1;
    int zoneHour = 0;
    int zoneMinute = 0;
    QString amPm;
    for (int i = 0; i < static_cast<int>(row.Groups.size()); ++i) {
        const int group = i + 1;
        switch (row.Groups[i]) {
        case TDatePart::Year4:
            parts.Year = GroupNumber(match, group);
            break;
        case TDatePart::Year2:
            yearInCentury = GroupNumber(match, group);
            break;
        case TDatePart::Century:
            century = GroupNumber(match, group);
            break;
        case TDatePart::Month:
            parts.Month = GroupNumber(match, group);
            break;
        case TDatePart::MonthName:
            // Local or English month names are turned into a number. An unknown name makes the
            // whole value fail to match.
            parts.Month = m_translator->MonthNumber(match.captured(group));
            if (parts.Month == 0)
                return false;
            break;
        case TDatePart::Day:
            parts.Day = GroupNumber(match, group);
            break;
        // Only the first Hour and Minute group of a layout are read. Any later ones are ignored.
        case TDatePart::Hour:
            if (!hour)
                parts.Hour = GroupNumber(match, group);
            hour = true;
            break;
        case TDatePart::Minute:
            if (!minute)
                parts.Minute = GroupNumber(match, group);
            minute = true;
            break;
        case TDatePart::Second:
            parts.Second = GroupNumber(match, group);
            break;
        case TDatePart::Fraction:
            parts.Fraction = match.captured(group);
            break;
        case TDatePart::AmPm:
            amPm = match.captured(group).trimmed();
            break;
        // The sign lies outside every group of the TZR fragment, so it is read from the character
        // just before the zone hour. For example, -08:00 gives ZoneMinutes -480, and +05:30 gives
        // 330.
        case TDatePart::ZoneHour: {
            const qsizetype start = match.capturedStart(group);
            zoneSign = start > 0 && prepared.at(start - 1) == u'-' ? -1 : 1;
            zoneHour = GroupNumber(match, group);
            break;
        }
        case TDatePart::ZoneMinute:
            zoneMinute = GroupNumber(match, group);
            break;
        case TDatePart::Word:
            break;
        }
    }
    // Two-digit years are of this century.
    if (yearInCentury >= 0)
        parts.Year = (century >= 0 ? century : 20) * 100 + yearInCentury;
    // PM adds 12 to hours 1 to 11, and AM turns hour 12 into 0. For example, 12:30 AM becomes
    // 00:30 and 01:15 PM becomes 13:15. The local PM text counts as PM too.
    if (!amPm.isEmpty()) {
        const bool pm = amPm.compare(QLatin1String("PM"), Qt::CaseInsensitive) == 0 ||
                        amPm.compare(m_translator->LocalPm(), Qt::CaseInsensitive) == 0;
        if (pm && parts.Hour >= 1 && parts.Hour <= 11)
            parts.Hour += 12;
        else if (!pm && parts.Hour == 12)
            parts.Hour = 0;
    }
    // The flags come from the layout, not from the value. A two-digit year with no century group
    // is placed in the 2000s.
    parts.HasDate = row.HasDate;
    parts.HasTime = row.HasTime;
    parts.HasZone = row.HasZone;
    parts.IsUtc = row.IsUtc;
    parts.ZoneMinutes = zoneSign * (zoneHour * 60 + zoneMinute);
    return true;
}

namespace {

// Layout names equal but for the number of "f"s in their fraction.
bool SameLayoutButFractionDigits(QStringView a, QStringView b) {
    // Each run of f's in both names is skipped as a unit, whatever its length. So ss.ff equals
    // ss.fff, but ss.fff does not equal ss, because one side is left over.
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i] == u'f' && b[j] == u'f') {
            while (i < a.size() && a[i] == u'f')
                ++i;
            while (j < b.size() && b[j] == u'f')
                ++j;
            continue;
        }
        if (a[i++] != b[j++])
            return false;
    }
    return i == a.size() && j == b.size();
}

} // namespace

// A blank layout, or auto detect in any case, counts as unset.
bool TDateFormatParser::IsUnsetLayout(const QString &layout) {
    return layout.trimmed().isEmpty() ||
           layout.compare(QLatin1String("auto detect"), Qt::CaseInsensitive) == 0;
}

bool TDateFormatParser::IsPerRecordLayout(const QString &layout) {
    return layout.compare(QLatin1String("detect per record"), Qt::CaseInsensitive) == 0;
}

QString TDateFormatParser::StatementLayout(const QString &layout) const {
    // Detect per record becomes the kind's PerRecordLayout when that is not empty. Any other
    // layout passes through unchanged.
    const QString perRecord = IsPerRecordLayout(layout) ? PerRecordLayout() : QString();
    return perRecord.isEmpty() ? layout : perRecord;
}

QDateTime TDateFormatParser::ParseDateTime(const QString &value, const QString &layout) const {
    // A database format name is mapped back to its detector layout. With detect per record, the
    // layout is detected from the value instead.
    QString name = LayoutOf(layout);
    if (IsPerRecordLayout(layout))
        name = m_detector.Detect(value);
    const TDateLayout *row = TDateFormatDetector::FindLayout(name);
    TDateParts parts;
    bool parsed = row && ParseParts(value, *row, parts);
    // Only layouts with a fraction get this second attempt. Any other failure goes straight to the
    // exception.
    if (!parsed && row && row->HasFraction) {
        // Readers drop the trailing zeros of a fraction ("10:55:22.65" beside "10:55:22.123"): a
        // value of the same layout with another number of fraction digits is read as such.
        const TDateLayout *own = TDateFormatDetector::FindLayout(m_detector.Detect(value));
        parsed = own && SameLayoutButFractionDigits(own->Name, row->Name) && ParseParts(value, *own, parts);
    }
    if (parsed) {
        const QDate date(parts.Year, parts.Month, parts.Day);
        // The fraction is padded or cut to milliseconds. For example, 65 gives 650 and 123456
        // gives 123.
        const int milliseconds = (parts.Fraction + QStringLiteral("000")).left(3).toInt();
        const QTime time(parts.Hour, parts.Minute, parts.Second, milliseconds);
        // An impossible date such as February 30 throws. The zone offset is never applied, so the
        // result carries the value's own clock fields marked as UTC.
        if (date.isValid() && time.isValid())
            return QDateTime(date, time, Qt::UTC);
    }
    throw Exception(QStringLiteral("'%1' is not a valid date in the layout %2").arg(value, layout));
}

const QStringList &TDateFormatParser::GetDisplayFormats() const {
    return Formats().DisplayFormats;
}

void TDateFormatParser::ClearCaches() {
    // m_lastConversion points at an element of m_conversions, so it must be reset together with
    // the map.
    m_conversions.clear();
    m_lastConversion = nullptr;
}

const TNameValueList &TDateFormatParser::DBFormats() const {
    return Formats().DBFormats;
}

// A database format name gives its detector layout. Any other text, including a layout name, is
// returned unchanged.
QString TDateFormatParser::LayoutOf(const QString &format) const {
    const int index = Formats().DBFormats.IndexOfName(format);
    return index < 0 ? format : Formats().DBFormats.Value(index);
}

bool TDateFormatParser::IsNativeFormat(const QString &layout) const {
    return Formats().NativeFormats.contains(layout);
}

// Built once, on the first call. DisplayFormats starts with Auto Detect and then lists each
// distinct database format in table order. When two layouts give the same format, the first layout
// is kept.
const TDateFormatParser::TFormats &TDateFormatParser::Formats() const {
    if (!m_formats) {
        auto formats = std::make_unique<TFormats>();
        formats->DisplayFormats.append(QStringLiteral("Auto Detect"));
        for (const TDateLayout &layout : TDateFormatDetector::Layouts()) {
            const QString format = ToDBFormat(layout.Name);
            if (formats->DBFormats.Contains(format))
                continue;
            formats->DBFormats.Add(format, layout.Name);
            formats->DisplayFormats.append(format);
        }
        const QStringList natives = InitNativeFormats();
        formats->NativeFormats = QSet<QString>(natives.begin(), natives.end());
        m_formats = std::move(formats);
    }
    return *m_formats;
}

// Consecutive calls with the same text are served from m_lastConversion without a map lookup.
const TDateConversion &TDateFormatParser::ConversionFor(const QString &requested) {
    // A writer converts the values of one column after another with the same layout text.
    if (m_lastConversion && m_lastConversion->Requested == requested)
        return *m_lastConversion;
    auto found = m_conversions.find(requested);
    if (found == m_conversions.end()) {
        // A per-record record gets an empty layout and so has no Row. ConvertDateValue then
        // detects each value and builds the record of its own layout.
        const bool perRecord =
            IsPerRecordLayout(requested) || (IsUnsetLayout(requested) && DetectsUnsetLayouts());
        found =
            m_conversions
                .emplace(requested, MakeConversion(requested, perRecord ? QString() : LayoutOf(requested)))
                .first;
        found->second.PerRecord = perRecord;
    }
    m_lastConversion = &found->second;
    return found->second;
}

// The flags are substring tests on the layout text: AM and dy are case-sensitive, MON and ISODate
// ignore case. For example, dy, dd mon yyyy hh24:mi:ss TZR sets MonthName, Zone, Weekday and
// WeekdayComma.
TDateConversion TDateFormatParser::MakeConversion(const QString &requested, const QString &layout) const {
    TDateConversion c;
    c.Requested = requested;
    c.Layout = layout;
    c.Row = TDateFormatDetector::FindLayout(layout);
    c.Native = IsNativeFormat(layout);
    c.AmPm = layout.contains(QLatin1String("AM"));
    c.MonthName = layout.toUpper().contains(QLatin1String("MON"));
    c.IsoDate = layout.contains(QLatin1String("ISODate"), Qt::CaseInsensitive);
    c.Zone = c.IsoDate || layout.contains(QLatin1String("TZR"));
    c.Weekday = layout.contains(QLatin1String("dy"));
    c.WeekdayComma = layout.contains(QLatin1String("dy,"));
    return c;
}

// Works on a copy, and only when the layout has AM. The translator replaces just the first local
// AM and PM text.
QString TDateFormatParser::TranslateAmPm(const QString &value, const TDateConversion &conversion) {
    if (!conversion.AmPm)
        return value;
    QString result = value;
    m_translator->TranslateAmPm(result);
    return result;
}

QString TDateFormatParser::TranslateMonthNames(const QString &value, const TDateConversion &conversion) {
    if (!conversion.MonthName)
        return value;
    QString result = value;
    m_translator->TranslateMonthNames(result);
    return result;
}

QString TDateFormatParser::MonthNamesToNumbers(const QString &value, const TDateConversion &conversion) {
    if (!conversion.MonthName)
        return value;
    // Local names are turned into English first, so both local and English month names end up as
    // numbers.
    return TDateLocaleTranslator::MonthNamesToNumbers(TranslateMonthNames(value, conversion));
}

QString TDateFormatParser::UnwrapIsoDate(const QString &value, const TDateConversion &conversion) {
    if (!conversion.IsoDate)
        return value;
    const qsizetype open = value.indexOf(QLatin1String("ISODate(\""), 0, Qt::CaseInsensitive);
    // 9 is the length of ISODate(". The text up to the next ") is returned, or the whole value
    // when either marker is missing. For example, ISODate("2020-01-02") gives 2020-01-02.
    const qsizetype close = open < 0 ? -1 : value.indexOf(QLatin1String("\")"), open + 9);
    return close < 0 ? value : value.mid(open + 9, close - open - 9);
}

// Applies only to layouts with TZR or ISODate. The offset pattern is the TZR fragment anchored at
// the end of the value, and GMT or UTC is chopped from the end after it.
QString TDateFormatParser::RemoveTimeZone(const QString &value, const TDateConversion &conversion) {
    if (!conversion.Zone)
        return value;
    static const QRegularExpression Zone(QStringLiteral("[+|-]?(2[0-4]|1[0-9]|0?[0-9]):?([0-5]?[0-9])?$"));
    QString result = value;
    const QRegularExpressionMatch match = Zone.match(result);
    if (match.hasMatch())
        result.remove(match.capturedStart(), match.capturedLength());
    for (const QLatin1String word : {QLatin1String("GMT"), QLatin1String("UTC")}) {
        if (result.endsWith(word))
            result.chop(word.size());
    }
    return result;
}

QString TDateFormatParser::RemoveWeekday(const QString &value, const TDateConversion &conversion) {
    if (!conversion.Weekday)
        return value;
    // Drops everything up to the first comma for dy, layouts, or up to the first blank otherwise.
    // For example, Thu, 02 Jan 2020 becomes 02 Jan 2020.
    const qsizetype at = value.indexOf(conversion.WeekdayComma ? u',' : u' ');
    return at < 0 ? value : value.mid(at + 1).trimmed();
}

QString TDateFormatParser::ToIsoText(const QString &value, const TDateConversion &conversion,
                                     const TIsoTextOptions &options) const {
    // Strict mode throws when the value names no date (with Full), or when its date or time is
    // impossible. Without Strict, a value that could not be parsed is returned as it is. Example
    // with Full and six fraction digits: 02/01/2020 in mm/dd/yyyy gives 2020-02-01
    // 00:00:00.000000.
    TDateParts parts;
    bool parsed = conversion.Row && ParseParts(value, *conversion.Row, parts);
    if (options.Strict) {
        // A value of another layout than the column's is taken as the value's own layout reads it.
        if (!parsed) {
            const TDateLayout *own = TDateFormatDetector::FindLayout(m_detector.Detect(value));
            parsed = own && ParseParts(value, *own, parts);
        }
        const bool realDate =
            !parsed || !parts.HasDate || QDate(parts.Year, parts.Month, parts.Day).isValid();
        const bool realTime =
            !parsed || !parts.HasTime || QTime(parts.Hour, parts.Minute, parts.Second).isValid();
        // A layout of neither date nor time (a lone number read as one) names no date either, and
        // a full date-time cannot be made of a time alone.
        const bool anything = parsed && (options.Full ? parts.HasDate : parts.HasDate || parts.HasTime);
        if (!anything || !realDate || !realTime)
            throw Exception(
                QStringLiteral("'%1' is not a valid date in the layout %2")
                    .arg(value, conversion.Requested.isEmpty() ? conversion.Layout : conversion.Requested));
    }
    if (!parsed)
        return value;
    const auto two = [](int n) { return QString::number(n).rightJustified(2, u'0'); };
    QString result;
    if (parts.HasDate || options.Full)
        result = QString::number(parts.Year).rightJustified(4, u'0') + u'-' + two(parts.Month) + u'-' +
                 two(parts.Day);
    if (parts.HasTime || options.Full) {
        if (!result.isEmpty())
            result += u' ';
        result += two(parts.Hour) + u':' + two(parts.Minute) + u':' + two(parts.Second);
        QString fraction = parts.Fraction;
        // A negative FractionDigits keeps the fraction as it was read. With Full, a missing
        // fraction becomes FractionDigits zeros.
        if (options.FractionDigits >= 0 && (!fraction.isEmpty() || options.Full))
            fraction = (fraction + QString(options.FractionDigits, u'0')).left(options.FractionDigits);
        if (!fraction.isEmpty() && fraction.size() < options.MinFractionDigits)
            fraction += QString(options.MinFractionDigits - fraction.size(), u'0');
        if (!fraction.isEmpty())
            result += u'.' + fraction;
    }
    // UTC is written as Z when UtcAsZ is set, otherwise as a signed hh:mm offset. For example,
    // -330 gives -05:30, and a UTC value without an offset gives +00:00.
    if (options.WithZone && (parts.HasZone || parts.IsUtc)) {
        if (options.ZoneBlank)
            result += u' ';
        if (parts.IsUtc && options.UtcAsZ) {
            result += u'Z';
        } else {
            const int offset = std::abs(parts.ZoneMinutes);
            result += (parts.ZoneMinutes < 0 ? u'-' : u'+') + two(offset / 60) + u':' + two(offset % 60);
        }
    }
    return result;
}

} // namespace tessaline
