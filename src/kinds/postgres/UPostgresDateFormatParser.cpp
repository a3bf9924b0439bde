/*
 * Turns date layouts into PostgreSQL format letters and picks which layouts take the rewritten
 * path. Layouts picked by IsRewritten are listed as native. For a native layout,
 * NormalizeNativeValue renders values as ISO text with zone and six fraction digits, and
 * GetSqlDateExpression returns the matching ISO format. Every other layout is translated token by
 * token in ToDBFormat, and its values get AM/PM words and month names translated in FixValue.
 */
#include "kinds/postgres/UPostgresDateFormatParser.h"

#include <utility>

namespace tessaline {

namespace {

// Picks a layout when it has a zone or a UTC mark, more than six fraction digits, "dy" in its
// name, or is ISODate itself.
bool IsRewritten(const TDateLayout &layout) {
    return layout.HasZone || layout.IsUtc || layout.FractionDigits > 6 ||
           layout.Name.contains(QLatin1String("dy")) || layout.Name == QLatin1String("ISODate");
}

// Layout tokens and their to_timestamp letters. The letters themselves are tokens too, so that a
// format already in PostgreSQL's letters comes back unchanged.
const std::pair<QLatin1String, QLatin1String> Tokens[] = {
    {QLatin1String("hh24"), QLatin1String("HH24")},   {QLatin1String("hh12"), QLatin1String("HH12")},
    {QLatin1String("hh"), QLatin1String("HH12")},     {QLatin1String("yyyy"), QLatin1String("YYYY")},
    {QLatin1String("yy"), QLatin1String("YY")},       {QLatin1String("mon"), QLatin1String("MON")},
    {QLatin1String("mm"), QLatin1String("MM")},       {QLatin1String("mi"), QLatin1String("MI")},
    {QLatin1String("dd"), QLatin1String("DD")},       {QLatin1String("dy"), QLatin1String("DY")},
    {QLatin1String("ss"), QLatin1String("SS")},       {QLatin1String("tzh:tzm"), QLatin1String("TZH:TZM")},
    {QLatin1String("tzr"), QLatin1String("TZH:TZM")}, {QLatin1String("am"), QLatin1String("AM")},
    {QLatin1String("gmt"), QLatin1String("\"GMT\"")}, {QLatin1String("utc"), QLatin1String("\"UTC\"")},
    {QLatin1String("t"), QLatin1String("\"T\"")},     {QLatin1String("z"), QLatin1String("\"Z\"")},
};

} // namespace

QStringList TPostgresDateFormatParser::InitNativeFormats() const {
    return TDateFormatDetector::LayoutNames(IsRewritten);
}

QString TPostgresDateFormatParser::NormalizeNativeValue(const QString &value,
                                                        const TDateConversion &conversion) const {
    // Values are rendered with a zone part and exactly six fraction digits; the conversion's
    // IsoDate flag decides whether the full form is written.
    TIsoTextOptions options;
    options.WithZone = true;
    options.ZoneBlank = true;
    options.FractionDigits = 6;
    options.Full = conversion.IsoDate;
    return ToIsoText(value, conversion, options);
}

QString TPostgresDateFormatParser::FixValue(const QString &value, const TDateConversion &conversion) {
    // Native conversions pass unchanged. Others have AM/PM words translated first and month names
    // second.
    if (conversion.Native)
        return value;
    return TranslateMonthNames(TranslateAmPm(value, conversion), conversion);
}

QString TPostgresDateFormatParser::ToDBFormat(const QString &layout) const {
    const QString upper = layout.toUpper();
    // DETECT, EXCEL and ISODATE layouts are returned unchanged, matched case-insensitively.
    if (upper.contains(QLatin1String("DETECT")) || upper.contains(QLatin1String("EXCEL")) ||
        upper == QLatin1String("ISODATE"))
        return layout;
    QString result;
    for (qsizetype i = 0; i < layout.size();) {
        const QChar c = layout.at(i);
        // A double-quoted literal is copied as it stands, quotes included. An unclosed quote
        // copies the rest of the layout.
        if (c == u'"') {
            const qsizetype close = layout.indexOf(u'"', i + 1);
            const qsizetype end = close < 0 ? layout.size() : close + 1;
            result += layout.mid(i, end - i);
            i = end;
            continue;
        }
        // A run of f's becomes FF plus its length, so "ss.fff" gives "SS.FF3". Two f's followed by
        // a digit are taken as written, so "ff6" stays "FF6".
        if (c.toLower() == u'f') {
            qsizetype n = 0;
            while (i + n < layout.size() && layout.at(i + n).toLower() == u'f')
                ++n;
            // "FF6" written already, or a run of f: as many digits as there are f's.
            if (n == 2 && i + 2 < layout.size() && layout.at(i + 2).isDigit()) {
                result += QStringLiteral("FF") + layout.at(i + 2);
                i += 3;
            } else {
                result += QStringLiteral("FF") + QString::number(n);
                i += n;
            }
            continue;
        }
        bool matched = false;
        // Tokens are tried case-insensitively in table order and the first match wins, which is
        // why "hh24" comes before "hh" and "yyyy" before "yy". For example, "yyyy-mm-dd hh24:mi"
        // becomes "YYYY-MM-DD HH24:MI".
        for (const auto &[token, letters] : Tokens) {
            if (QStringView(layout).mid(i).startsWith(token, Qt::CaseInsensitive)) {
                result += letters;
                i += token.size();
                matched = true;
                break;
            }
        }
        // Separators and any other unmatched character are copied one at a time.
        if (!matched) {
            result += c;
            ++i;
        }
    }
    return result;
}

QString TPostgresDateFormatParser::GetSqlDateExpression(const QString &layout, TFieldType fieldType) const {
    const QString upper = layout.toUpper();
    // An empty layout or a DETECT layout is returned as it is.
    if (layout.isEmpty() || upper.contains(QLatin1String("DETECT")))
        return layout;
    // EXCEL DATETIME must be tested before EXCEL DATE, since "EXCEL DATETIME" also contains "EXCEL
    // DATE".
    if (upper.contains(QLatin1String("EXCEL DATETIME")))
        return QStringLiteral("YYYY-MM-DD HH24:MI:SS");
    if (upper.contains(QLatin1String("EXCEL DATE")))
        return QStringLiteral("YYYY-MM-DD");
    if (upper.contains(QLatin1String("EXCEL TIME")))
        return QStringLiteral("HH24:MI:SS");
    const QString name = LayoutOf(layout);
    const TDateLayout *row = TDateFormatDetector::FindLayout(name);
    // A name not found among the detector's layouts, or not native, goes through token
    // translation.
    if (!row || !IsNativeFormat(name))
        return ToDBFormat(name);
    // The rewritten text: date, time, six fraction digits, and an offset that only a column with
    // offset takes in; to_timestamp ignores what its format does not ask for.
    const bool isoDate = name == QLatin1String("ISODate");
    // For example, a native layout with date, time and fraction gives "YYYY-MM-DD HH24:MI:SS.FF6",
    // and "YYYY-MM-DD HH24:MI:SS.FF6 TZH:TZM" for an ftTimeStampOffset column. ISODate always gets
    // the date and the fraction time.
    QStringList parts;
    if (row->HasDate || isoDate)
        parts.append(QStringLiteral("YYYY-MM-DD"));
    if (row->HasTime || isoDate)
        parts.append(row->HasFraction || isoDate ? QStringLiteral("HH24:MI:SS.FF6")
                                                 : QStringLiteral("HH24:MI:SS"));
    if (fieldType == ftTimeStampOffset)
        parts.append(QStringLiteral("TZH:TZM"));
    return parts.join(u' ');
}

} // namespace tessaline
