#include "session/UTableDestOptions.h"

#include "SessionTestSupport.h"
#include "engine/USqlWriter.h"

#include <gtest/gtest.h>

using namespace tessaline;
using namespace tessaline::test;

namespace {

class TableDestOptions : public SessionTest {
protected:
    QString Section(const QByteArray &lines) const {
        return WriteFile(QStringLiteral("d.uld"), "[Load]\r\n" + lines);
    }
};

TEST_F(TableDestOptions, DestFieldsSeparators) {
    const struct {
        const char *Text;
        QStringList Names;
        QStringList DateFormats;
        QStringList NullTexts;
    } cases[] = {
        {"A;int;yyyy;-|B;text;;", {"A", "B"}, {"yyyy", ""}, {"-", ""}},
        {"A,int,yyyy,-|B,text,,", {"A", "B"}, {"yyyy", ""}, {"-", ""}},
        {"A#int#yyyy#-", {"A"}, {"yyyy"}, {"-"}},
        {"A*int*yyyy*-", {"A"}, {"yyyy"}, {"-"}},
        // Three parts: the third is the NULL text.
        {"A;int;NULL", {"A"}, {""}, {"NULL"}},
        // ";" wins over "," inside a date format.
        {"A;date;dd,mm;", {"A"}, {"dd,mm"}, {""}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Text);
        TTableDestOptions options;
        const TMyIniFile file(Section(QByteArray("DestTable=t\r\nDestFields=") + c.Text + "\r\n"));
        options.LoadFromFile(file, QStringLiteral("Load"));
        EXPECT_EQ(options.ColumnNames(), c.Names);
        for (int i = 0; i < options.ColumnCount(); ++i) {
            EXPECT_EQ(options.ColumnDateFormat(i), c.DateFormats.at(i));
            EXPECT_EQ(options.ColumnNullText(i), c.NullTexts.at(i));
        }
    }
    TTableDestOptions legacy;
    legacy.LoadFromFile(TMyIniFile(Section("Table=t\r\nFields=X;int;;\r\n")), QStringLiteral("Load"));
    EXPECT_EQ(legacy.ColumnNames(), QStringList{"X"});

    TTableDestOptions broken;
    const TMyIniFile brokenFile(Section("DestTable=t\r\nDestFields=A;int|B\r\n"));
    EXPECT_EQ(ErrorOf([&] { broken.LoadFromFile(brokenFile, QStringLiteral("Load")); }),
              brokenFile.FileName() + QStringLiteral(": [Load] DestFields=A;int|B cannot be read\r\n"
                                                     "TTableDestOptions.LoadFromFile, Parse Fields Error."));
}

TEST_F(TableDestOptions, LoadTypesInTheFile) {
    const struct {
        const char *LoadType;
        const char *Stored; // "LoadType" written, empty when none
        bool UpdateKeyStored;
        const char *Reloaded;
    } cases[] = {
        {"Append", "0", false, "Append"}, {"Replace", "1", false, "Replace"},
        {"Update", "2", true, "Update"},  {"Upsert", "3", true, "Upsert"},
        {"", "1", false, "Replace"},      {"Struct Only", "", false, "Append"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.LoadType);
        const QString path = Path(QStringLiteral("lt.uld"));
        QFile::remove(path);
        TTableDestOptions options;
        options.SetTableName(QStringLiteral("t"));
        options.SetLoadType(QLatin1String(c.LoadType));
        options.SetUpdateKey(QStringLiteral("id"));
        {
            TMyIniFile file(path);
            options.SaveToFile(file, QStringLiteral("Load"));
        }
        const TMyIniFile file(path);
        EXPECT_EQ(file.ReadString(QStringLiteral("Load"), QStringLiteral("LoadType"), QString()),
                  QLatin1String(c.Stored));
        EXPECT_EQ(file.ValueExists(QStringLiteral("Load"), QStringLiteral("UpdateKey")), c.UpdateKeyStored);
        TTableDestOptions loaded;
        loaded.LoadFromFile(file, QStringLiteral("Load"));
        EXPECT_EQ(loaded.LoadType(), QLatin1String(c.Reloaded));
        EXPECT_EQ(loaded.CanConvertData(), true);
        EXPECT_EQ(options.CanConvertData(), QLatin1String(c.LoadType) != QLatin1String("Struct Only"));
    }
}

// A file may name the load type in any letter case; a number or a word that names none stops the
// load, and so does a destination without a table.
TEST_F(TableDestOptions, LoadTypesAndTableAsWritten) {
    const struct {
        const char *Lines;
        const char *LoadType; // empty: the error follows
        const char *Error;
    } cases[] = {
        {"DestTable=t\r\nLoadType=upsert\r\n", "Upsert", ""},
        {"DestTable=t\r\nLoadType=STRUCT ONLY\r\n", "Struct Only", ""},
        {"Table=t\r\nLoadType=\r\n", "Append", ""},
        {"DestTable=t\r\nLoadType=7\r\n", "",
         " LoadType=7 is not a load type (Append, Replace, Update, Upsert, Struct Only, or its number)"},
        {"DestTable=t\r\nLoadType=Upsert1\r\n", "",
         " LoadType=Upsert1 is not a load type (Append, Replace, Update, Upsert, Struct Only, or its "
         "number)"},
        {"DestTable= \r\nLoadType=0\r\n", "", " has no key DestTable"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Lines);
        const TMyIniFile file(Section(c.Lines));
        TTableDestOptions options;
        const QString error = ErrorOf([&] { options.LoadFromFile(file, QStringLiteral("Load")); });
        if (*c.LoadType) {
            EXPECT_EQ(error, QStringLiteral("no exception"));
            EXPECT_EQ(options.LoadType(), QLatin1String(c.LoadType));
        } else {
            EXPECT_EQ(error, file.FileName() + QStringLiteral(": [Load]") + QLatin1String(c.Error));
        }
    }
}

TEST_F(TableDestOptions, SqlFileTakesTheRowsInPlaceOfTheTable) {
    Run(*m_dest, QStringLiteral("create table clients (id integer, name varchar(20))"));
    TTableDestOptions options;
    options.SetTableName(QStringLiteral("clients"));
    options.SetLoadType(TDestTableOptions::Append);
    options.PrepareConvert();
    EXPECT_EQ(dynamic_cast<TSqlWriter *>(options.DataWriter()), nullptr);
    EXPECT_EQ(options.DataWriter()->GetFieldNames(), (QStringList{"id", "name"}));

    options.SetSaveToSqlFile(Path(QStringLiteral("out.sql")));
    options.PrepareConvert();
    auto *sqlWriter = dynamic_cast<TSqlWriter *>(options.DataWriter());
    ASSERT_NE(sqlWriter, nullptr);
    EXPECT_EQ(sqlWriter->FileNameTemplate(), Path(QStringLiteral("out.sql")));
    EXPECT_EQ(sqlWriter->GetFieldNames(), (QStringList{"id", "name"}));

    options.ClearColumns();
    options.FillDefaultColumns();
    EXPECT_EQ(options.ColumnNames(), (QStringList{"id", "name"}));
}

} // namespace
