#pragma once

#include "TestSupport.h"
#include "engine/UDateFormatParser.h"

#include <memory>
#include <vector>

#include <QLocale>
#include <QString>

namespace tessaline::test {

//! Makes the locale the process default while it lives; the parsers read it when they are made.
class TDefaultLocale {
public:
    explicit TDefaultLocale(const QLocale &locale) : m_saved(QLocale()) { QLocale::setDefault(locale); }
    ~TDefaultLocale() { QLocale::setDefault(m_saved); }
    TDefaultLocale(const TDefaultLocale &) = delete;
    TDefaultLocale &operator=(const TDefaultLocale &) = delete;

private:
    QLocale m_saved;
};

//! The date format parser of a kind ("Oracle", "MsSql", "Sqlite", "Postgres") from the class registry.
std::unique_ptr<TDateFormatParser> KindDateParser(const QString &kind);

//! A value of each layout of the detection table with the layout it is detected as; every layout
//! occurs at least once.
struct TLayoutCase {
    const char *value;
    const char *layout;
};
const std::vector<TLayoutCase> &LayoutCases();

//! A value and a layout, and the text the kind's parser makes of it.
struct TConversionCase {
    const char *value;
    const char *layout;
    const char *expected;
};
//! ConvertDateValue of every case, each failure naming its case.
void ExpectConversions(TDateFormatParser &parser, const std::vector<TConversionCase> &cases);

//! A layout (or database form) and field type, and the text the parser makes of it.
struct TExpressionCase {
    const char *layout;
    TFieldType fieldType;
    const char *expected;
};
void ExpectSqlDateExpressions(const TDateFormatParser &parser, const std::vector<TExpressionCase> &cases);

//! What a database that reads the case's value should hold: "yyyy-MM-dd HH:mm:ss.zzz" of the value read
//! in its layout, moved to UTC by its offset when toUtc; only the time ("HH:mm:ss.zzz") for a
//! layout without a date.
QString ExpectedDateText(const TDateFormatParser &parser, const TLayoutCase &c, bool toUtc);
//! The time part of a "yyyy-MM-dd HH:mm:ss.zzz" text when expected is a time alone.
QString ComparableDateText(const QString &text, const QString &expected);

//! Every layout's database form maps back to the layout, and no two layouts share one.
void ExpectDBFormatsMapBack(const TDateFormatParser &parser);

} // namespace tessaline::test
