// The option model's bases: keys through a session file, comparison, convert type categories, the
// source's sampling and column selection, and the destination's columns.

#include "engine/UConvertOptions.h"

#include "RowLoopTestSupport.h"
#include "TestSupport.h"
#include "base/UConfigIni.h"
#include "base/UMyIniFile.h"
#include "engine/UTableStruct.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace tessaline;
using namespace tessaline::test;

namespace {

// Every save and load in these tests uses this one section.
const QString Section = QStringLiteral("Load");

// Each call makes a new temp folder, so every file starts fresh. With no content, the file is
// created empty.
QString NewIniFile(const QByteArray &content = {}) {
    const QString fileName = NewTempFolder(QStringLiteral("options")) + QStringLiteral("/s.uld");
    QFile file(fileName);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
    return fileName;
}

//! Saves the options, loads them into a fresh object of their class and tells whether both compare equal.
template <class T> std::unique_ptr<T> RoundTrip(const T &options, const QString &fileName) {
    {
        TMyIniFile file(fileName);
        options.SaveToFile(file, Section);
    }
    auto loaded = std::make_unique<T>();
    loaded->LoadFromFile(TMyIniFile(fileName), Section);
    return loaded;
}

std::unique_ptr<TMemorySourceOptions> MemorySource(int rows) {
    return std::make_unique<TMemorySourceOptions>(
        std::make_unique<TMemoryReader>(NumberedNames(), NumberedRows(rows)));
}

//! A memory source that can be made empty for loading.
class TLoadableSource : public TMemorySourceOptions {
public:
    TLoadableSource()
        : TMemorySourceOptions(std::make_unique<TMemoryReader>(NumberedNames(), NumberedRows(1))) {}
};

} // namespace

TEST(UConvertOptions, EveryKeyRoundTripsAndSameAsSeesEachChange) {
    const QString fileName = NewIniFile();

    TConvertTypeOptions type;
    type.SetConvertType(QStringLiteral("TableSetToTable"));
    type.SetSourceStoreType(QStringLiteral("Store"));
    EXPECT_TRUE(RoundTrip(type, fileName)->SameAs(type));
    // otherType lacks the "Store" source store type, so it must not compare equal.
    TConvertTypeOptions otherType;
    otherType.SetConvertType(QStringLiteral("TableSetToTable"));
    EXPECT_FALSE(otherType.SameAs(type));

    TConvertRowsSelectOptions rows;
    rows.SetLoadRowsType(QStringLiteral("part"));
    rows.SetLoadRows(20);
    rows.SetSkipRows(10);
    EXPECT_TRUE(RoundTrip(rows, fileName)->SameAs(rows));
    // Each change goes to its own loaded copy. "Part" against "part" shows that LoadRowsType
    // compares with case; the other two changes move LoadRows from 20 to 21 and SkipRows from 10
    // to 11.
    for (auto change : {+[](TConvertRowsSelectOptions &o) { o.SetLoadRowsType(QStringLiteral("Part")); },
                        +[](TConvertRowsSelectOptions &o) { o.SetLoadRows(21); },
                        +[](TConvertRowsSelectOptions &o) { o.SetSkipRows(11); }}) {
        auto changed = RoundTrip(rows, fileName);
        change(*changed);
        EXPECT_FALSE(changed->SameAs(rows));
    }

    TConvertMiscOptions misc;
    misc.SetErrorsToAllow(0);
    misc.SetLogFile(QStringLiteral("/tmp/run.log"));
    EXPECT_TRUE(RoundTrip(misc, fileName)->SameAs(misc));
    auto changedMisc = RoundTrip(misc, fileName);
    // Log file names also compare with case.
    changedMisc->SetLogFile(QStringLiteral("/tmp/RUN.log"));
    EXPECT_FALSE(changedMisc->SameAs(misc));
    changedMisc = RoundTrip(misc, fileName);
    changedMisc->SetValidate(true);
    EXPECT_FALSE(changedMisc->SameAs(misc));
    misc.SetValidate(true);
    EXPECT_TRUE(RoundTrip(misc, fileName)->Validate());
    // Options of different classes never compare equal, even when both are plain defaults
    // elsewhere.
    EXPECT_FALSE(misc.SameAs(rows)) << "options of another class";

    // Every class above saved into the same file and section, so this is the full key list in
    // write order. SourceType is written as "TableSet", taken from the ConvertType
    // "TableSetToTable".
    const TMyIniFile file(fileName);
    EXPECT_EQ(file.ReadSection(Section),
              QStringList({"ConvertType", "SourceType", "DestType", "SourceStoreType", "LoadRowsType",
                           "LoadRows", "SkipRows", "ErrorsToAllow", "Validate", "LogFile"}));
    EXPECT_EQ(file.ReadString(Section, QStringLiteral("SourceType"), {}), QStringLiteral("TableSet"));
    EXPECT_EQ(file.ReadString(Section, QStringLiteral("ErrorsToAllow"), {}), QStringLiteral("0"));
}

TEST(UConvertOptions, MissingKeysLoadTheirDefaults) {
    // The file has only ConvertType. Loading resets values set beforehand: ErrorsToAllow returns
    // to 50, LoadRows to 0 and LoadRowsType to empty.
    const QString fileName = NewIniFile("[Load]\r\nConvertType=TableToTable\r\n");
    TConvertMiscOptions misc;
    misc.SetErrorsToAllow(3);
    misc.LoadFromFile(TMyIniFile(fileName), Section);
    EXPECT_EQ(misc.ErrorsToAllow(), 50);
    TConvertRowsSelectOptions rows;
    rows.SetLoadRows(5);
    rows.LoadFromFile(TMyIniFile(fileName), Section);
    EXPECT_EQ(rows.LoadRows(), 0);
    EXPECT_EQ(rows.LoadRowsType(), QString());
}

// A session file that does not say whether its items are counted takes config.ini's setting; one that
// says keeps its own.
TEST(UConvertOptions, ValidateFromTheFileElseFromConfigIni) {
    // Traced in order: no key and no config gives false; no key with config 1 gives true; a key of
    // 0 beats config 1; a key of 1 gives true without config. An empty key behaves like a missing
    // one, and config.ini's section and key are matched in any case with the value "true".
    const struct {
        const char *key; // nullptr: no key
        const char *config;
        bool expected;
    } cases[] = {
        {nullptr, nullptr, false},
        {nullptr, "[Convert]\r\nValidate=1\r\n", true},
        {"0", "[Convert]\r\nValidate=1\r\n", false},
        {"1", nullptr, true},
        {"", "[convert]\r\nvalidate=true\r\n", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.key ? c.key : "no key") + ", " + (c.config ? c.config : "no config"));
        // Removed before each case, and again after the loop, so no case sees the config.ini of
        // the one before.
        QFile::remove(GetConfigIniFileName());
        if (c.config) {
            QFile config(GetConfigIniFileName());
            ASSERT_TRUE(config.open(QIODevice::WriteOnly));
            config.write(c.config);
        }
        const QByteArray key = c.key ? QByteArray("Validate=") + c.key + "\r\n" : QByteArray();
        TConvertMiscOptions misc;
        // Starts at the opposite of the expected value, so a load that changed nothing would fail
        // the check.
        misc.SetValidate(!c.expected);
        misc.LoadFromFile(TMyIniFile(NewIniFile("[Load]\r\n" + key)), Section);
        EXPECT_EQ(misc.Validate(), c.expected);
    }
    QFile::remove(GetConfigIniFileName());
}

TEST(UConvertOptions, SourceColumnsArePositionsFromOneInTheFile) {
    // Columns hold positions from 1, so 2|5 loads as 1 and 4, and saves back as 2|5. The name X is
    // kept even though the source has no such column.
    const QString fileName =
        NewIniFile("[Load]\r\nColumns=2|5\r\nSelectedColumnNames=NAME|X\r\nMapColumns=1\r\n");
    TLoadableSource source;
    source.LoadFromFile(TMyIniFile(fileName), Section);
    EXPECT_EQ(source.SelectedColumns(), QList<int>({1, 4}));
    EXPECT_EQ(source.SelectedColumnNames(), QStringList({"NAME", "X"}));
    EXPECT_TRUE(source.MapColumns());

    const QString saved = NewIniFile();
    auto loaded = RoundTrip(source, saved);
    EXPECT_TRUE(loaded->SameAs(source));
    EXPECT_EQ(TMyIniFile(saved).ReadString(Section, QStringLiteral("Columns"), {}), QStringLiteral("2|5"));
    // MapColumns takes part in the comparison, so this one change breaks equality.
    loaded->SetMapColumns(false);
    EXPECT_FALSE(loaded->SameAs(source));
}

TEST(UConvertOptions, ConvertTypesSplitAtToAndFallIntoCategories) {
    struct TCase {
        QString convertType, sourceType, destType;
        TConvertCategory category;
    };
    // The type splits at "To" into source and destination. The category depends on which sides are
    // TableSet: one TableSet source gives ManyToOne, and one TableSet destination gives OneToMany.
    const TCase cases[] = {
        {"TableToTable", "Table", "Table", TConvertCategory::OneToOne},
        {"QueryToTable", "Query", "Table", TConvertCategory::OneToOne},
        {"TableSetToTable", "TableSet", "Table", TConvertCategory::ManyToOne},
        {"TableSetToTableSet", "TableSet", "TableSet", TConvertCategory::ManyToMany},
        {"TableToTableSet", "Table", "TableSet", TConvertCategory::OneToMany},
    };
    for (const TCase &c : cases) {
        TConvertTypeOptions type;
        type.SetConvertType(c.convertType);
        EXPECT_EQ(type.SourceType(), c.sourceType);
        EXPECT_EQ(type.DestType(), c.destType);
        EXPECT_EQ(type.Category(), c.category) << c.convertType.toStdString();
    }
    EXPECT_EQ(TConvertTypeOptions::ItemType(QStringLiteral("TableSet")), QStringLiteral("Table"));
    EXPECT_EQ(TConvertTypeOptions::PluralWord(QStringLiteral("TableSet")), QStringLiteral("tables"));
    TConvertTypeOptions type;
    type.SetConvertType(QStringLiteral("QueryToTable"));
    // The description lists four keys, and the empty store type shows as nothing after its colon.
    EXPECT_EQ(
        type.GetDescription(),
        QStringLiteral("ConvertType: QueryToTable, SourceType: Query, DestType: Table, SourceStoreType: "));
}

TEST(UConvertOptions, ASessionFileOfUnknownTypeIsReadFromItsFirstKnownSection) {
    struct TCase {
        QByteArray content;
        QString section; // empty: no result
        QString convertType;
    };
    // "[UNLOAD]" is matched in any case and reported as "Unload". In the second case, the
    // [Convert] section, which has no ConvertType, is passed over for [Load]. A [Load] without
    // DestType, or only an unknown section, gives nullptr.
    const TCase cases[] = {
        {"[UNLOAD]\r\nConvertType=QueryToTable\r\nSourceType=Query\r\nDestType=Table\r\n", "Unload",
         "QueryToTable"},
        {"[Convert]\r\nSourceType=Table\r\nDestType=Table\r\n[Load]\r\nConvertType=TableSetToTable\r\n"
         "SourceType=TableSet\r\nDestType=Table\r\n",
         "Load", "TableSetToTable"},
        {"[Load]\r\nConvertType=TableToTable\r\nSourceType=Table\r\n", {}, {}},
        {"[Other]\r\nSourceType=Table\r\nDestType=Table\r\n", {}, {}},
    };
    for (const TCase &c : cases) {
        QString section;
        const auto type = TConvertTypeOptions::FromSessionFile(NewIniFile(c.content), &section);
        EXPECT_EQ(type != nullptr, !c.section.isEmpty()) << c.content.constData();
        if (type) {
            EXPECT_EQ(section, c.section);
            EXPECT_EQ(type->ConvertType(), c.convertType);
        }
    }
}

TEST(UConvertOptions, PrepareSamplesTheSourceAndSettlesTheSelection) {
    struct TCase {
        QList<int> positions;
        QStringList names;
        QList<int> expectedPositions;
        QStringList expectedNames;
        QStringList readerColumns; // empty: the source's own reader
    };
    // With no selection, or with one holding the out-of-range position 7, the result is all four
    // columns. A full selection in order keeps the source's own reader. Names override positions:
    // "amount" and "id" match AMOUNT and ID in any case, giving positions 3 and 0, while the table
    // struct keeps the given spelling.
    const TCase cases[] = {
        {{}, {}, {0, 1, 2, 3}, NumberedNames(), {}},
        {{1, 7}, {"NAME", "X"}, {0, 1, 2, 3}, NumberedNames(), {}}, // beyond the last column: dropped
        {{0, 1, 2, 3}, NumberedNames(), {0, 1, 2, 3}, NumberedNames(), {}},
        {{0, 2}, {"amount", "id"}, {3, 0}, {"amount", "id"}, {"AMOUNT", "ID"}}, // names win, in any case
    };
    for (const TCase &c : cases) {
        // 12 rows, so a sample of 10 shows that sampling stops at ten rows.
        auto source = MemorySource(12);
        source->SetSelectedColumns(c.positions);
        source->SetSelectedColumnNames(c.names);
        source->PrepareConvert();
        EXPECT_EQ(source->ColumnNames(), NumberedNames());
        EXPECT_EQ(source->SampleRows(), NumberedRows(10));
        EXPECT_EQ(source->TableStruct().FieldNames(), c.expectedNames);
        TDataReader *reader = source->DataReader();
        EXPECT_EQ(source->SelectedColumns(), c.expectedPositions);
        if (c.readerColumns.isEmpty()) {
            EXPECT_EQ(reader, &source->Reader());
            EXPECT_EQ(source->ReadOrderSampleRows(), NumberedRows(10));
            continue;
        }
        ASSERT_NE(reader, &source->Reader());
        QStringList columns, values;
        for (int i = 0; i < reader->GetFieldCount(); ++i) {
            columns.append(reader->GetFieldName(i));
            values.append(reader->GetValue(i));
        }
        EXPECT_EQ(columns, c.readerColumns);
        // Row 1 read through the new reader gives AMOUNT 10 and ID 1, in selection order.
        EXPECT_EQ(values, QStringList({"10", "1"})) << "the reader is open at its first row";
        // A destination column's samples stand where the reader gives its values.
        const TSampleRows ordered = source->ReadOrderSampleRows();
        ASSERT_EQ(ordered.size(), 10);
        EXPECT_EQ(ordered.first(), values);
    }
    // Before PrepareConvert the source has no column names, so even a real column is not found.
    EXPECT_EQ(MemorySource(1)->IndexOfColumn(QStringLiteral("city")), -1) << "no names before sampling";
}

TEST(UConvertOptions, DestinationColumnsKeepDateFormatsOnlyWhereTheyAreTaken) {
    // The matcher treats every name starting with 'D' as a date column.
    class TDatesIn : public TDateFormatMatcher {
    public:
        bool IsEnabled() const override { return true; }
        bool IsDateColumn(const QString &name) const override { return name.startsWith(u'D'); }
    };
    class TDest : public TMemoryDestOptions {
    public:
        TDest() : TMemoryDestOptions(nullptr) { SetDateFormatMatcher(std::make_unique<TDatesIn>()); }
    };
    TDest dest;
    // AddColumn keeps a date format only for matched columns, so NAME loses its format and DAY
    // keeps it. AddLoadedColumn keeps LOADED's format even though the name does not start with
    // 'D'. Null text is kept either way.
    dest.AddColumn({QStringLiteral("DAY"), QStringLiteral("YYYY-MM-DD"), QString()});
    dest.AddColumn({QStringLiteral("NAME"), QStringLiteral("YYYY-MM-DD"), QStringLiteral("N/A")});
    dest.AddLoadedColumn({QStringLiteral("LOADED"), QStringLiteral("DD.MM.YYYY"), QString()});
    EXPECT_EQ(dest.ColumnCount(), 3);
    EXPECT_EQ(dest.ColumnName(1), QStringLiteral("NAME"));
    EXPECT_EQ(dest.ColumnDateFormat(0), QStringLiteral("YYYY-MM-DD"));
    EXPECT_EQ(dest.ColumnDateFormat(1), QString());
    EXPECT_EQ(dest.ColumnDateFormat(2), QStringLiteral("DD.MM.YYYY"));
    EXPECT_EQ(dest.ColumnNullText(1), QStringLiteral("N/A"));

    TDest same;
    same.AddColumn({QStringLiteral("DAY"), QStringLiteral("YYYY-MM-DD"), QString()});
    // NAME is added without a format, yet the two compare equal, because dest already dropped that
    // format.
    same.AddColumn({QStringLiteral("NAME"), QString(), QStringLiteral("N/A")});
    same.AddLoadedColumn({QStringLiteral("LOADED"), QStringLiteral("DD.MM.YYYY"), QString()});
    EXPECT_TRUE(same.SameAs(dest));
    // Clearing leaves no columns, and equality with dest is lost.
    same.ClearColumns();
    EXPECT_EQ(same.ColumnCount(), 0);
    EXPECT_FALSE(same.SameAs(dest));
    EXPECT_TRUE(dest.CanConvertData());
}
