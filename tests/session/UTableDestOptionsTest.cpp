/*
 * Checks how table destination options read and write their section of a session file, and what a
 * session with a table destination does when it runs. Each case writes a session file into the
 * test folder, either through Section or WriteFile. It then either loads that file into
 * TTableDestOptions or runs it the way the command line does, through the factory's session,
 * executor and log outputer. It finally compares the parsed columns, the stored keys or the error
 * text, or queries the destination database for its tables and rows.
 */
#include "session/UTableDestOptions.h"

#include "DBTestSupport.h"
#include "SessionTestSupport.h"
#include "base/UTextFiles.h"
#include "db/UDBDictionary.h"
#include "engine/USqlWriter.h"
#include "session/UConvertSession.h"
#include "session/UConvertSessionExecutor.h"
#include "session/UOutputer.h"
#include "session/USetOptions.h"

#include <gtest/gtest.h>

#include <QFileInfo>

using namespace tessaline;
using namespace tessaline::test;

namespace {

class TableDestOptions : public SessionTest {
protected:
    // Every call writes the same d.uld, so each call replaces the section written before; the
    // given lines must end in CRLF like the header.
    QString Section(const QByteArray &lines) const {
        return WriteFile(QStringLiteral("d.uld"), "[Load]\r\n" + lines);
    }
    //! Runs the session file as the command line does; its log's text.
    QString RunSession(const QString &file) {
        const QString log = Path(QStringLiteral("run.log"));
        // Removed first so that a log left by an earlier run is never read as this run's log.
        QFile::remove(log);
        // The executor gets raw pointers to the session and the outputer, so both must stay alive
        // until Execute returns; they are locals of this scope for that reason.
        const std::unique_ptr<TConvertSession> session = m_factory.LoadSession(file);
        const auto outputer = m_factory.NewLogOutputer(file, log);
        const auto executor = m_factory.NewExecutor(file);
        executor->SetSession(session.get());
        executor->SetOutputer(outputer.get());
        executor->Execute();
        // When the run wrote no log, the result is an empty text and not an error.
        return QFileInfo::exists(log) ? ReadTextFile(log) : QString();
    }
    QStringList Rows(const QString &sql) const { return QueryRows(m_dest->GetConnection(), sql); }
    QStringList DestColumns(const QString &table) const {
        // The empty schema name asks for the table in the destination's default schema.
        return m_dest->GetDictionary()->GetTableInfo(QString(), table)->FieldNames;
    }
};

// A DestFields entry is name, type, date format and NULL text; entries are split by "|", and the
// parts of an entry by whichever of ";", ",", "#" or "*" the cases use.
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
        // The key is built from the case text unchanged, so the separators reach the parser as
        // written.
        const TMyIniFile file(Section(QByteArray("DestTable=t\r\nDestFields=") + c.Text + "\r\n"));
        options.LoadFromFile(file, QStringLiteral("Load"));
        EXPECT_EQ(options.ColumnNames(), c.Names);
        for (int i = 0; i < options.ColumnCount(); ++i) {
            EXPECT_EQ(options.ColumnDateFormat(i), c.DateFormats.at(i));
            EXPECT_EQ(options.ColumnNullText(i), c.NullTexts.at(i));
            // An empty NULL text is none: the column's empty texts stay empty texts.
            EXPECT_EQ(options.NullTexts().IndexOfName(c.Names.at(i)) >= 0, !c.NullTexts.at(i).isEmpty());
        }
    }
    // The older key names Table and Fields are read as well as DestTable and DestFields.
    TTableDestOptions legacy;
    legacy.LoadFromFile(TMyIniFile(Section("Table=t\r\nFields=X;int;;\r\n")), QStringLiteral("Load"));
    EXPECT_EQ(legacy.ColumnNames(), QStringList{"X"});

    TTableDestOptions broken;
    // The entry "B" has a single part, which cannot be parsed as a column, so the whole load
    // fails.
    const TMyIniFile brokenFile(Section("DestTable=t\r\nDestFields=A;int|B\r\n"));
    // The error names the file, the section and the key with its value, then the place that threw.
    EXPECT_EQ(ErrorOf([&] { broken.LoadFromFile(brokenFile, QStringLiteral("Load")); }),
              brokenFile.FileName() + QStringLiteral(": [Load] DestFields=A;int|B cannot be read\r\n"
                                                     "TTableDestOptions.LoadFromFile, Parse Fields Error."));
}

// LoadType is saved as its number 0 to 3. An empty load type is saved as 1 and reloads as Replace.
// "Struct Only" writes no LoadType at all, so it reloads as Append. UpdateKey is written only for
// Update and Upsert.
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
        // Without this, keys written by the previous case would still be in the file.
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
        // The reloaded options can always convert data, because "Struct Only" comes back as
        // Append.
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
        // The error branch compares the whole text, so it must begin with the file name and ":
        // [Load]".
        const TMyIniFile file(Section(c.Lines));
        TTableDestOptions options;
        const QString error = ErrorOf([&] { options.LoadFromFile(file, QStringLiteral("Load")); });
        // An empty LoadType in the case selects the error branch.
        if (*c.LoadType) {
            EXPECT_EQ(error, QStringLiteral("no exception"));
            EXPECT_EQ(options.LoadType(), QLatin1String(c.LoadType));
        } else {
            EXPECT_EQ(error, file.FileName() + QStringLiteral(": [Load]") + QLatin1String(c.Error));
        }
    }
}

// By default the writer is not an SQL file writer. Once a file is set, PrepareConvert swaps in a
// TSqlWriter for that path. Both writers take the field names of the existing table.
TEST_F(TableDestOptions, SqlFileTakesTheRowsInPlaceOfTheTable) {
    Run(*m_dest, QStringLiteral("create table clients (id integer, name varchar(20))"));
    TTableDestOptions options;
    options.SetTableName(QStringLiteral("clients"));
    options.SetLoadType(TDestTableOptions::Append);
    options.PrepareConvert();
    EXPECT_EQ(dynamic_cast<TSqlWriter *>(options.DataWriter()), nullptr);
    EXPECT_EQ(options.DataWriter()->GetFieldNames(), (QStringList{"id", "name"}));

    options.SetSaveToSqlFile(Path(QStringLiteral("out.sql")));
    // PrepareConvert is called a second time so that the writer follows the new setting.
    options.PrepareConvert();
    auto *sqlWriter = dynamic_cast<TSqlWriter *>(options.DataWriter());
    ASSERT_NE(sqlWriter, nullptr);
    EXPECT_EQ(sqlWriter->FileNameTemplate(), Path(QStringLiteral("out.sql")));
    EXPECT_EQ(sqlWriter->GetFieldNames(), (QStringList{"id", "name"}));

    options.ClearColumns();
    // After ClearColumns, the default columns come from the destination table's own columns.
    options.FillDefaultColumns();
    EXPECT_EQ(options.ColumnNames(), (QStringList{"id", "name"}));
}

// CreateDestTable is written only when it is true, and SameAs takes the flag into account.
TEST_F(TableDestOptions, CreateDestTableIsStoredOnlyWhenSet) {
    for (const bool create : {true, false}) {
        SCOPED_TRACE(create);
        const QString path = Path(QStringLiteral("c.ulq"));
        QFile::remove(path);
        TTableDestOptions options;
        options.SetTableName(QStringLiteral("totals"));
        options.SetLoadType(TDestTableOptions::Append);
        options.SetCreateDestTable(create);
        {
            TMyIniFile file(path);
            options.SaveToFile(file, QStringLiteral("Load"));
        }
        const TMyIniFile file(path);
        EXPECT_EQ(file.ValueExists(QStringLiteral("Load"), QStringLiteral("CreateDestTable")), create);
        TTableDestOptions loaded;
        loaded.LoadFromFile(file, QStringLiteral("Load"));
        EXPECT_EQ(loaded.CreateDestTable(), create);
        EXPECT_TRUE(loaded.SameAs(options));
        loaded.SetCreateDestTable(!create);
        EXPECT_FALSE(loaded.SameAs(options));
    }
}

// A query session makes its table from the result columns, with names made column names of the
// target, and loads into it; the next run finds the table and replaces its rows.
TEST_F(TableDestOptions, QuerySessionCreatesItsTableFromTheResultColumns) {
    // The third row keeps a NULL total and a NULL date, so the check below shows that NULLs
    // survive the load.
    Run(*m_source, QStringLiteral("create table orders (id integer, total numeric(10,2), placed date);"
                                  "insert into orders values (1, 10.5, '2024-02-01'), (2, 3, '2024-03-05'),"
                                  " (3, NULL, NULL)"));
    const QString file =
        WriteFile(QStringLiteral("q.ulq"),
                  "[Load]\r\nConvertType=QueryToTable\r\nSourceType=Query\r\nDestType=Table\r\n"
                  "Sql=select id, total as \"order total\", placed{<br>}from orders;\r\n"
                  "DestTable=order totals\r\nCreateDestTable=1\r\nLoadType=1\r\n");
    // LoadType=1 is Replace, so the second run still leaves three rows instead of six.
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        const QString log = RunSession(file);
        EXPECT_TRUE(log.contains(QStringLiteral("Total Convert Records: 3"))) << log.toStdString();
        // The table "order totals" becomes order_totals, and the column alias "order total"
        // becomes order_total.
        EXPECT_EQ(DestColumns(QStringLiteral("order_totals")), (QStringList{"id", "order_total", "placed"}));
        EXPECT_EQ(Rows(QStringLiteral("select id, order_total, placed from order_totals order by id")),
                  (QStringList{"1|10.5|2024-02-01", "2|3|2024-03-05", "3|NULL|NULL"}));
    }
    // The file still asks for the table by the name it gave.
    const std::unique_ptr<TConvertSession> session = m_factory.LoadSession(file);
    // Only the created table gets the adjusted name; the options loaded from the file keep the
    // name as written.
    EXPECT_EQ(dynamic_cast<TTableDestOptions &>(session->DestSetOptions().DestOptions()).TableName(),
              QStringLiteral("order totals"));
}

// "To Be Created" names the table after the source table; it gets the source's description, its
// indexes after the rows, and a column choice of the session fills the chosen columns only.
TEST_F(TableDestOptions, ToBeCreatedTableIsMadeFromTheSourceTable) {
    Run(*m_source, QStringLiteral("create table customers (id integer primary key, name varchar(40) not null,"
                                  " city varchar(20));"
                                  "create unique index ux_name on customers (name);"
                                  "insert into customers values (1, 'Ann', 'Oslo'), (2, 'Bo', 'Rome')"));
    const QString file =
        WriteFile(QStringLiteral("t.uld"),
                  "[Load]\r\nConvertType=TableToTable\r\nSourceType=Table\r\nDestType=Table\r\n"
                  "SourceTable=customers\r\nColumns=1|2\r\nSelectedColumnNames=id|name\r\n"
                  "DestTable=to be created\r\nLoadType=0\r\n");
    const QString log = RunSession(file);
    EXPECT_TRUE(log.contains(QStringLiteral("Total Convert Records: 2"))) << log.toStdString();
    // All three source columns are created, although only id and name were chosen; city therefore
    // stays NULL in every row.
    EXPECT_EQ(DestColumns(QStringLiteral("customers")), (QStringList{"id", "name", "city"}));
    EXPECT_EQ(Rows(QStringLiteral("select id, name, city from customers order by id")),
              (QStringList{"1|Ann|NULL", "2|Bo|NULL"}));
    // SQLite's automatic indexes are left out, so only the copied unique index is counted; its
    // name carries the table name as a suffix.
    EXPECT_EQ(Rows(QStringLiteral("select name from sqlite_master where type = 'index' and name not like "
                                  "'sqlite_autoindex%'")),
              QStringList{"ux_name_customers"});
}

// The source query fails, the log records SQLite's error, and no destination table is left behind.
TEST_F(TableDestOptions, ATableThatCannotBeMadeFailsTheItem) {
    const QString file =
        WriteFile(QStringLiteral("bad.ulq"),
                  "[Load]\r\nConvertType=QueryToTable\r\nSourceType=Query\r\nDestType=Table\r\n"
                  "Sql=select * from no_such_table\r\nDestTable=To Be Created\r\n");
    const QString log = RunSession(file);
    EXPECT_TRUE(log.contains(QStringLiteral("no such table: no_such_table"))) << log.toStdString();
    // The empty schema name lists the tables of the destination's default schema.
    EXPECT_TRUE(m_dest->GetDictionary()->GetTables(QString()).isEmpty());
}

} // namespace
