/*
 * Gives the shared date parser SQL Server's native layouts and rewrites value texts into forms the
 * server reads. FixValue passes a native value through unchanged; any other value goes through a
 * fixed chain of the base class's rewrites, each taking the previous step's output.
 * NormalizeNativeValue rebuilds a native value as ISO text. ToDBFormat turns a parser layout into
 * the server's own letters.
 */
#include "kinds/mssql/UMsSqlDateFormatParser.h"

namespace tessaline {

// The layouts this kind lists as native, written in the parser's layout letters: hh24 for the
// 24-hour hour, mon for a month name, dy for a weekday, TZR for a zone.
QStringList TMsSqlDateFormatParser::InitNativeFormats() const {
    return {
        QStringLiteral("dd/mm/yyyy"),
        QStringLiteral("dd.mm.yyyy"),
        QStringLiteral("dd-mm-yyyy"),
        QStringLiteral("dd.mm.yyyy."),
        QStringLiteral("yy.mm.dd"),
        QStringLiteral("yy/mm/dd"),
        QStringLiteral("dd/mm/yy"),
        QStringLiteral("dd.mm.yy"),
        QStringLiteral("dd-mm-yy"),
        QStringLiteral("mm/dd/yy"),
        QStringLiteral("mm-dd-yy"),
        QStringLiteral("mm.dd.yyyy hh24.mi.ss"),
        QStringLiteral("dd.mm.yyyy hh24:mi:ss"),
        QStringLiteral("yyyy_mm_dd_hh24:mi:ss"),
        QStringLiteral("yyyy_mm_dd hh24:mi:ss"),
        QStringLiteral("yyyy_mm_dd hh24_mi_ss"),
        QStringLiteral("yyyy mm dd hh24:mi:ss"),
        QStringLiteral("dd.mm.yyyy. hh24:mi:ss"),
        QStringLiteral("dd/mm/yyyy hh24.mi"),
        QStringLiteral("dd-mm-yy hh24:mi"),
        QStringLiteral("yyyymmddhh24miss"),
        QStringLiteral("yyyymm"),
        QStringLiteral("yyyy-mm"),
        QStringLiteral("yyyy:mm:dd"),
        QStringLiteral("yyyy:mm:dd hh24:mi:ss"),
        QStringLiteral("yyyy:mm:dd hh24:mi:ssTZR"),
        QStringLiteral("yyyy-mm-dd-hh24.mi.ss.ffffff"),
        QStringLiteral("yyyy/mm/dd AM hh:mi:ss"),
        QStringLiteral("dd/mm/yyyy hh:mi:ss AM"),
        QStringLiteral("mm/dd/yy hh:mi AM"),
        QStringLiteral("mm/dd/yy hh:mi:ss AM"),
        QStringLiteral("mm/dd/yy hh24:mi:ss"),
        QStringLiteral("dd mon yy"),
        QStringLiteral("dd-mon-yy"),
        QStringLiteral("dd mon yyyy"),
        QStringLiteral("dd mon yyyy hh24:mi:ss:fff"),
        QStringLiteral("dy, dd mon yyyy"),
        QStringLiteral("dy, dd mon yyyy hh24:mi:ss TZR"),
        QStringLiteral("dy mon dd yyyy hh24:mi:ss GMTTZR"),
        QStringLiteral("dy mon dd hh24:mi:ss TZR yyyy"),
        QStringLiteral("dd/mon/yyyy:hh24:mi:ss TZR"),
        QStringLiteral("yyyy-mm-dd hh24:mi:ss UTC"),
    };
}

QString TMsSqlDateFormatParser::NormalizeNativeValue(const QString &value,
                                                     const TDateConversion &conversion) const {
    // The rebuilt text has the month as a number, the hour on the 24-hour clock and no weekday, zone
    // or GMT/UTC word.
    return ToIsoText(value, conversion, TIsoTextOptions());
}

QString TMsSqlDateFormatParser::FixValue(const QString &value, const TDateConversion &conversion) {
    // A native value is returned as it is; only the other layouts need the rewrites below.
    if (conversion.Native)
        return value;
    // The steps run in this order, each on the previous result: month names become numbers, AM/PM
    // is translated, an ISO date is unwrapped, then the zone and the weekday are cut.
    QString result = MonthNamesToNumbers(value, conversion);
    result = TranslateAmPm(result, conversion);
    result = UnwrapIsoDate(result, conversion);
    result = RemoveTimeZone(result, conversion);
    return RemoveWeekday(result, conversion);
}

// Only two rewrites happen: hh24 becomes hh, and every f becomes n, so
// "yyyy-mm-dd-hh24.mi.ss.ffffff" gives "yyyy-mm-dd-hh.mi.ss.nnnnnn".
QString TMsSqlDateFormatParser::ToDBFormat(const QString &layout) const {
    QString result = layout;
    result.replace(QLatin1String("hh24"), QLatin1String("hh"));
    result.replace(u'f', u'n');
    return result;
}

} // namespace tessaline
