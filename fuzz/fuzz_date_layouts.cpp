// Date texts: layout detection, reading in a layout and the rewriting each kind does before a value
// reaches its database. Every layout that detection names reads the value it was detected from, and
// a date read from a value reads the same again from its own ISO text.
#include "FuzzSupport.h"
#include "base/UException.h"
#include "engine/UDateFormatParser.h"
#include "kinds/mssql/UMsSqlDateFormatParser.h"
#include "kinds/oracle/UOracleDateFormatParser.h"
#include "kinds/postgres/UPostgresDateFormatParser.h"
#include "kinds/sqlite/USqliteDateFormatParser.h"

#include <algorithm>
#include <fuzzer/FuzzedDataProvider.h>
#include <memory>
#include <vector>

using namespace tessaline;

namespace {

std::vector<std::unique_ptr<TDateFormatParser>> &Parsers() {
    static std::vector<std::unique_ptr<TDateFormatParser>> parsers = [] {
        std::vector<std::unique_ptr<TDateFormatParser>> made;
        made.push_back(std::make_unique<TDateFormatParser>());
        made.push_back(std::make_unique<TMsSqlDateFormatParser>());
        made.push_back(std::make_unique<TOracleDateFormatParser>());
        made.push_back(std::make_unique<TPostgresDateFormatParser>());
        made.push_back(std::make_unique<TSqliteDateFormatParser>());
        return made;
    }();
    return parsers;
}

// The layouts a column may name beside the table's own.
const QStringList SpecialLayouts = {QStringLiteral("auto detect"), QStringLiteral("detect per record"),
                                    QString()};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzedDataProvider input(data, size);
    TDateFormatParser &parser = *Parsers()[input.ConsumeIntegralInRange<size_t>(0, Parsers().size() - 1)];
    const std::vector<TDateLayout> &layouts = TDateFormatDetector::Layouts();
    const size_t choice = input.ConsumeIntegralInRange<size_t>(0, layouts.size() + SpecialLayouts.size() - 1);
    const std::string rest = input.ConsumeRemainingBytesAsString();
    const QString value = QString::fromStdString(rest);

    const QString detected = parser.DetectFormat(value);
    QDateTime read;
    if (detected != TDateFormatDetector::CannotDetect) {
        const TDateLayout *row = TDateFormatDetector::FindLayout(detected);
        if (!row)
            fuzz::Fail("detection names a layout the table does not hold", value, detected);
        // Detection goes by the shape alone: a word where a month name stands ("31 xyz 2020") need
        // not be one, nor the text inside ISODate("...") a date.
        const bool words = std::any_of(row->Groups.begin(), row->Groups.end(), [](TDatePart part) {
            return part == TDatePart::MonthName || part == TDatePart::Word;
        });
        TDateParts parts;
        if (!words && row->Name != QLatin1String("ISODate") && !parser.ParseParts(value, *row, parts))
            fuzz::Fail("the detected layout does not read its value", value, detected);
        try {
            read = parser.ParseDateTime(value, detected);
        } catch (const Exception &) {
            // A value of the right shape that names no real date ("2020-02-31").
        }
    }
    if (read.isValid() && read.date().year() >= 1000 && read.date().year() <= 9999) {
        // What was read, written in the plainest layout, reads back as the same instant.
        const QString iso = read.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        const QString isoLayout = parser.DetectFormat(iso);
        QDateTime again;
        try {
            again = parser.ParseDateTime(iso, isoLayout);
        } catch (const Exception &e) {
            fuzz::Fail("a date's own text does not read", iso, e.Message());
        }
        const QDateTime whole = read.addMSecs(-read.time().msec());
        if (again != whole)
            fuzz::Fail("a date's own text reads as another date", whole.toString(Qt::ISODateWithMs),
                       again.toString(Qt::ISODateWithMs));
    }

    // The column's layout, as a session names it: one of the table, its database form, or a special one.
    QString layout;
    if (choice < layouts.size())
        layout = choice % 2 ? parser.ToDBFormat(layouts[choice].Name) : layouts[choice].Name;
    else
        layout = SpecialLayouts.at(qsizetype(choice - layouts.size()));
    try {
        parser.ParseDateTime(value, layout);
    } catch (const Exception &) {
    }
    try {
        parser.ConvertDateValue(value, layout);
        parser.ConvertDateValue(value, detected);
    } catch (const Exception &) {
        // A kind that refuses a value that names no real date.
    }
    parser.DetectDBFormat(value);
    return 0;
}
