/*
 * Turns the program's date layouts into Oracle format texts and SQL conversion expressions, and
 * prepares values for them. Values in the native layouts have their seven fraction digits cut to
 * six, and FixValue rewrites a value before parsing, with sysdate becoming the current local time.
 * GetSqlDateExpression builds on ToDBFormat: it returns the bare format, or wraps the ParamName
 * placeholder in TO_DATE, TO_TIMESTAMP or TO_TIMESTAMP_TZ when the column cannot hold what the
 * format reads.
 */
#include "kinds/oracle/UOracleDateFormatParser.h"

#include "base/UStrUtils.h"
#include "engine/UConvertUtils.h"

namespace tessaline {

namespace {

const QString DateFormat = QStringLiteral("YYYY-MM-DD HH24:MI:SS");
const QString TimeStampFormat = QStringLiteral("YYYY-MM-DD HH24:MI:SS.FF6");

// The text, cast through to_char into the format and read back with the function.
QString Recast(const QString &function, const QString &text, const QString &format) {
    return function + QStringLiteral("(to_char(") + text + QStringLiteral(",'") + format +
           QStringLiteral("'),'") + format + QStringLiteral("')");
}

} // namespace

QStringList TOracleDateFormatParser::InitNativeFormats() const {
    return {QStringLiteral("yyyy-mm-dd hh24:mi:ss.fffffff"),
            QStringLiteral("yyyy-mm-dd hh24:mi:ss.fffffff TZR")};
}

QString TOracleDateFormatParser::NormalizeNativeValue(const QString &value,
                                                      const TDateConversion &conversion) const {
    // Seven fraction digits, one more than a TIMESTAMP keeps: the last one goes. A value without
    // them is left to the database.
    const qsizetype dot = value.indexOf(u'.');
    if (dot < 0)
        return value;
    const QString rest = value.mid(dot + 1);
    if (!conversion.Layout.endsWith(QLatin1String("TZR")))
        return value.left(dot) + u'.' + rest.left(6);
    // With TZR the zone follows the fraction after a blank, so it is split off and put back after
    // the cut.
    const qsizetype blank = rest.indexOf(u' ');
    const QString fraction = blank < 0 ? rest : rest.left(blank);
    const QString zone = blank < 0 ? QString() : rest.mid(blank + 1);
    return value.left(dot) + u'.' + fraction.left(6) + u' ' + zone;
}

QString TOracleDateFormatParser::FixValue(const QString &value, const TDateConversion &conversion) {
    QString result = TranslateAmPm(value, conversion);
    result = TranslateMonthNames(result, conversion);
    result = UnwrapIsoDate(result, conversion);
    if (result.compare(QLatin1String("sysdate"), Qt::CaseInsensitive) == 0) {
        // The default writes minutes as NN, so a requested Oracle layout is mapped the same way:
        // HH24:MI:SS.FF6 becomes HH:NN:SS."000000".
        QString pattern = QStringLiteral("YYYY-MM-DD HH:NN:SS");
        const QString &requested = conversion.Requested;
        if (!requested.isEmpty() && !requested.contains(QLatin1String("detect"), Qt::CaseInsensitive)) {
            pattern = requested;
            pattern.replace(QLatin1String("MI"), QLatin1String("NN"));
            pattern.replace(QLatin1String("mi"), QLatin1String("NN"));
            pattern.remove(QLatin1String("24"));
            pattern.replace(QLatin1String("FF6"), QLatin1String("\"000000\""));
        }
        result = FormatDateTimePattern(pattern, QDateTime::currentDateTime());
    }
    return result;
}

QString TOracleDateFormatParser::ToDBFormat(const QString &layout) const {
    QString result = layout;
    result.replace(QLatin1String("TZR"), QLatin1String("TZH:TZM"));
    // Each run of f is a fraction of that many digits: fff is FF3.
    for (qsizetype i = 0; i < result.size(); ++i) {
        if (result.at(i) != u'f')
            continue;
        qsizetype n = 0;
        while (i + n < result.size() && result.at(i + n) == u'f' && n < 12)
            ++n;
        const QString fraction = QStringLiteral("FF") + QString::number(n);
        result.replace(i, n, fraction);
        i += fraction.size() - 1;
    }
    // Lower case keeps the T of TZH and of Time out of the quoting of the literal T.
    result.replace(QLatin1String("TZ"), QLatin1String("tz"));
    result.replace(QLatin1String("Time"), QLatin1String("time"));
    if (!layout.toUpper().contains(QLatin1String("DETECT")))
        result.replace(QLatin1String("T"), QLatin1String("\"T\""));
    // A T the layout had already quoted is now quoted twice; this undoes that.
    result.replace(QLatin1String("\"\"T\"\""), QLatin1String("\"T\""));
    if (result.endsWith(u'Z'))
        result.replace(QLatin1String("Z"), QLatin1String("\"Z\""));
    return result.toUpper();
}

QString TOracleDateFormatParser::GetSqlDateExpression(const QString &layout, TFieldType fieldType) const {
    QString e = layout;
    // Excel layouts skip ToDBFormat and get fixed Oracle formats below; ISODATE stands for one ISO
    // layout with a three-digit fraction and a zone.
    if (!layout.toUpper().contains(QLatin1String("EXCEL"))) {
        if (layout.toUpper().contains(QLatin1String("ISODATE")))
            e = QStringLiteral("yyyy-mm-ddThh24:mi:ss.fffTZR");
        e = ToDBFormat(e);
    }
    e.replace(QLatin1String("Excel DateTime"), DateFormat, Qt::CaseInsensitive);
    e.replace(QLatin1String("Excel Date"), QLatin1String("YYYY-MM-DD"), Qt::CaseInsensitive);
    e.replace(QLatin1String("Excel Time"), QLatin1String("HH24:MI:SS"), Qt::CaseInsensitive);
    // A timestamp column of either kind keeps the fraction; a DATE column has none.
    const bool timeStamp = fieldType == ftTimeStamp || fieldType == ftTimeStampOffset;
    // Without a zone the format is returned bare, unless it reads a fraction a DATE column cannot
    // keep; then the text is read as a timestamp and recast to DateFormat.
    if (!e.contains(QLatin1String("TZH:TZM"))) {
        if (e.contains(QLatin1String("FF")) && !timeStamp)
            return Recast(QStringLiteral("TO_DATE"),
                          QStringLiteral("TO_TIMESTAMP(ParamName,'") + e + QStringLiteral("')"), DateFormat);
        return e;
    }
    // A zoned format stays bare only for a column that keeps the offset; otherwise the value is
    // read with TO_TIMESTAMP_TZ and recast, so the clock time as written is kept and the offset
    // dropped.
    if (fieldType == ftTimeStampOffset)
        return e;
    const QString zoned = QStringLiteral("TO_TIMESTAMP_TZ(ParamName,'") + e + QStringLiteral("')");
    if (fieldType == ftTimeStamp)
        return Recast(QStringLiteral("TO_TIMESTAMP"), zoned, TimeStampFormat);
    return Recast(QStringLiteral("TO_DATE"), zoned, DateFormat);
}

} // namespace tessaline
