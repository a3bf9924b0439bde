/*
 * Tests TConvertSession against the two test databases that SessionTest provides. Each test makes
 * a session through m_factory for one convert type, fills it through the option objects that type
 * exposes, then saves, loads, describes or runs it. Save and load checks compare whole sessions
 * with SameAs or compare file lines and keys, so the writer and the reader must keep key names,
 * order and value forms in step. Tests that copy rows create the customer tables first.
 */
#include "session/UConvertSession.h"

#include "SessionTestSupport.h"
#include "db/access/UUniQuery.h"
#include "engine/UConvertOptions.h"
#include "engine/UDataWriter.h"
#include "engine/UIterativeConverter.h"
#include "session/UItemMapOptions.h"
#include "session/UNItemSetOptions.h"
#include "session/UNToNItemMapOptions.h"
#include "session/UQuerySourceOptions.h"
#include "session/USetOptions.h"
#include "session/UTableDestOptions.h"
#include "session/UTableSourceOptions.h"

#include <gtest/gtest.h>

#include <QFileInfo>

using namespace tessaline;
using namespace tessaline::test;

namespace {

class ConvertSession : public SessionTest {
protected:
    // The factory takes ownership of the type options. The option classes a session exposes depend
    // on this type, which is why the tests reach them through dynamic_cast.
    std::unique_ptr<TConvertSession> NewSession(const QString &convertType) const {
        auto options = std::make_unique<TConvertTypeOptions>();
        options->SetConvertType(convertType);
        return m_factory.NewSession(std::move(options));
    }
    //! The lines of the file as bytes turned to text, without line ends.
    static QStringList Lines(const QString &file) {
        // SkipEmptyParts also drops blank lines, so two files compare equal even if they differ
        // only in empty lines.
        return QString::fromLocal8Bit(ReadBytes(file)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
    // Makes two source rows, one of them with a NULL birth date, and an empty destination table
    // with the same three columns. The source script is sent as one string holding several
    // statements.
    void CreateCustomers() const {
        Run(*m_source, QStringLiteral("create table customers (id integer, name varchar(20), born date);"
                                      "insert into customers values (1, 'Ann', '2001-02-03');"
                                      "insert into customers values (2, 'Bob', NULL);"));
        Run(*m_dest, QStringLiteral("create table clients (id integer, name varchar(20), born date)"));
    }
};

// Fills each of the four types with every setting its option classes accept, saves it and loads it
// back. The loaded session must equal the saved one, start out unchanged, count as changed after
// one edit, and put the file at the head of the recent-files list.
TEST_F(ConvertSession, EveryTypeSavedAndReloadedIsTheSame) {
    CreateCustomers();
    for (const char *type : {"TableToTable", "QueryToTable", "TableSetToTable", "TableSetToTableSet"}) {
        SCOPED_TRACE(type);
        const std::unique_ptr<TConvertSession> session = NewSession(QLatin1String(type));
        TSourceOptions &source = session->SourceSetOptions().SourceOptions();
        source.SetSelectedColumns({0, 2});
        source.SetSelectedColumnNames({QStringLiteral("id"), QStringLiteral("born")});
        // Each cast is null when the type lacks that option class, so only the settings the type
        // has get filled. The query SQL holds a CRLF to check that a multi-line value survives the
        // file, and one item name holds a comma and a space.
        if (auto *table = dynamic_cast<TTableSourceOptions *>(&source))
            table->SetTableName(QStringLiteral("customers"));
        if (auto *query = dynamic_cast<TQuerySourceOptions *>(&source))
            query->SetSql(QStringLiteral("select id,\r\n born from customers;"));
        if (auto *set = dynamic_cast<TNItemSourceSetOptions *>(&session->SourceSetOptions()))
            static_cast<TSchemaChoiceOptions &>(set->ChoiceOptions())
                .ItemsOptions()
                .SetItems({QStringLiteral("customers"), QStringLiteral("my table, 2")});
        if (auto *dest = dynamic_cast<TTableDestOptions *>(&session->DestSetOptions().DestOptions())) {
            dest->SetTableName(QStringLiteral("clients"));
            dest->SetLoadType(TDestTableOptions::Upsert);
            dest->SetUpdateKey(QStringLiteral("id"));
            dest->AddLoadedColumn({QStringLiteral("id"), QString(), QStringLiteral("-")});
            dest->AddLoadedColumn({QStringLiteral("born"), QStringLiteral("yyyy-mm-dd"), QString()});
        }
        if (auto *set = dynamic_cast<TNItemDestSetOptions *>(&session->DestSetOptions()))
            set->ContainOptions().BatchOptions().SetLoadType(TDestTableOptions::Append);
        if (auto *map = dynamic_cast<TNToNItemMapOptions *>(&session->ItemMapOptions())) {
            // The second item maps to TItemMapItem::ToBeCreated rather than to a named table.
            map->Items() = {{true, QStringLiteral("customers"), QStringLiteral("clients")},
                            {true, QStringLiteral("my table, 2"), TItemMapItem::ToBeCreated}};
            static_cast<TTableItemMapDestColumnOptions &>(map->DestColumnOptions())
                .SetFieldsMap(QStringLiteral("customers"),
                              QStringLiteral("-1;id;id;;0|0;name;;;0|-1;born;born;auto detect;0"));
        }
        session->RowsSelectOptions().SetLoadRowsType(QStringLiteral("part"));
        session->RowsSelectOptions().SetLoadRows(7);
        session->MiscOptions().SetErrorsToAllow(3);
        session->MiscOptions().SetLogFile(QStringLiteral("/tmp/run.log"));

        // The extension comes from the factory's file setting for the type, so each type is saved
        // under its own kind of file name.
        const QString file =
            Path(QStringLiteral("s.") + m_factory.GetSessionFileSetting(QLatin1String(type)).DefaultExt);
        session->SaveToFile(file);
        const std::unique_ptr<TConvertSession> loaded = m_factory.LoadSession(file);
        EXPECT_EQ(loaded->ConvertTypeOptions().ConvertType(), QLatin1String(type));
        EXPECT_TRUE(loaded->SameAs(*session));
        EXPECT_FALSE(loaded->IsChanged());
        loaded->MiscOptions().SetErrorsToAllow(4);
        EXPECT_TRUE(loaded->IsChanged());
        // QList::value gives an empty string on an empty list, so the check fails instead of
        // crashing when nothing was recorded.
        EXPECT_EQ(TTaskSession::RecentFiles(session->FileSetting().RegistryListName).value(0), file);
    }
}

// Loads a fixture, checks a few values, then writes the session's parts back into the same file.
// The lines must match the fixture one for one, so every key comes back in the same order and
// form.
TEST_F(ConvertSession, ExampleSectionIsReadAndWrittenKeyForKey) {
    const QString fixture = SourceDir() + QStringLiteral("/tests/session/fixtures/table-session.uld");
    const QString file = Path(QStringLiteral("example.uld"));
    // The fixture is copied first, so SaveParts writes into a scratch file and the fixture stays
    // as it is.
    ASSERT_TRUE(QFile::copy(fixture, file));
    const std::unique_ptr<TConvertSession> session = m_factory.LoadSession(file);
    auto &source = dynamic_cast<TTableSourceOptions &>(session->SourceSetOptions().SourceOptions());
    EXPECT_EQ(source.Schema(), QStringLiteral("dbo"));
    EXPECT_EQ(source.TableName(), QStringLiteral("CUSTOMERS"));
    EXPECT_EQ(source.SelectedColumns(), (QList<int>{0, 1, 2}));
    auto &dest = dynamic_cast<TTableDestOptions &>(session->DestSetOptions().DestOptions());
    EXPECT_EQ(dest.LoadType(), TDestTableOptions::Append);
    EXPECT_EQ(dest.ColumnNames(), (QStringList{"ID", "NAME", "CREATED"}));
    EXPECT_EQ(dest.ColumnDateFormat(2), QStringLiteral("auto detect"));

    session->SaveParts(file);
    EXPECT_EQ(Lines(file), Lines(fixture));
}

// Columns in the file count from one, while SelectedColumns counts from zero: 2|5 loads as {1, 4}
// and is written back as 2|5. A file with no errors key gives ErrorsToAllow 50.
TEST_F(ConvertSession, ColumnsAndMissingErrorBudget) {
    const QString file =
        WriteFile(QStringLiteral("c.uld"), "[Load]\r\nConvertType=TableToTable\r\n"
                                           "SourceType=Table\r\nDestType=Table\r\nColumns=2|5\r\n"
                                           "SourceTable=customers\r\nDestTable=clients\r\n");
    const std::unique_ptr<TConvertSession> session = m_factory.LoadSession(file);
    EXPECT_EQ(session->SourceSetOptions().SourceOptions().SelectedColumns(), (QList<int>{1, 4}));
    EXPECT_EQ(session->MiscOptions().ErrorsToAllow(), 50);
    session->SaveParts(file);
    EXPECT_EQ(TMyIniFile(file).ReadString(QStringLiteral("Load"), QStringLiteral("Columns"), QString()),
              QStringLiteral("2|5"));
}

// The first save makes no .bak file. The second save leaves the earlier bytes in file.bak, and the
// new bytes differ because ErrorsToAllow went from 1 to 2.
TEST_F(ConvertSession, SecondSaveKeepsTheFirstAsBackup) {
    const std::unique_ptr<TConvertSession> session = NewSession(QStringLiteral("TableToTable"));
    const QString file = Path(QStringLiteral("twice.uld"));
    session->MiscOptions().SetErrorsToAllow(1);
    session->SaveToFile(file);
    EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral(".bak")));
    const QByteArray first = ReadBytes(file);
    session->MiscOptions().SetErrorsToAllow(2);
    session->SaveToFile(file);
    EXPECT_EQ(ReadBytes(file + QStringLiteral(".bak")), first);
    EXPECT_NE(ReadBytes(file), first);
}

// A .ulq file that names ConvertType=TableToTable loads as that type with a table source, so the
// ConvertType key decides over the extension. The second file shows .ulq alone giving
// QueryToTable.
TEST_F(ConvertSession, FileTextWinsOverExtension) {
    const QString byText =
        WriteFile(QStringLiteral("t.ulq"), "[Load]\r\nConvertType=TableToTable\r\n"
                                           "SourceType=Table\r\nDestType=Table\r\n"
                                           "SourceTable=customers\r\nDestTable=clients\r\n");
    const std::unique_ptr<TConvertSession> session = m_factory.LoadSession(byText);
    EXPECT_EQ(session->ConvertTypeOptions().ConvertType(), QStringLiteral("TableToTable"));
    EXPECT_NE(dynamic_cast<TTableSourceOptions *>(&session->SourceSetOptions().SourceOptions()), nullptr);

    // A file that names no type takes its extension's.
    const QString byExtension =
        WriteFile(QStringLiteral("e.ulq"), "[Load]\r\nSql=select 1\r\nDestTable=clients\r\n");
    EXPECT_EQ(m_factory.LoadSession(byExtension)->ConvertTypeOptions().ConvertType(),
              QStringLiteral("QueryToTable"));
}

// Tries both values of ShowViews. The saved copy of each loaded file must load back equal to the
// session it came from.
TEST_F(ConvertSession, OlderManyToOneFileLoadsAsItsSavedCopy) {
    // Without "MapColumns" the table source reads none of its keys, the views switch among them.
    for (const char *showViews : {"0", "1"}) {
        const QString file = WriteFile(
            QStringLiteral("old.uls"),
            QByteArray("[Load]\r\nConvertType=TableSetToTable\r\nSourceType=TableSet\r\nDestType=Table\r\n"
                       "ShowViews=") +
                showViews + "\r\nSelectedItems=orders_2022,orders_2023\r\nDestTable=orders_archive\r\n");
        const std::unique_ptr<TConvertSession> session = m_factory.LoadSession(file);
        const QString copy = Path(QStringLiteral("copy.uls"));
        // The copy is removed first, so each round's SaveParts starts from no file and no keys are
        // left over from the round before.
        QFile::remove(copy);
        session->SaveParts(copy);
        EXPECT_TRUE(m_factory.LoadSession(copy)->SameAs(*session)) << showViews;
    }
}

// TableToTableSet has no source set options, so NewSession throws with a message listing the type
// options, where SourceStoreType is empty. A Table destination has no item map column options
// either.
TEST_F(ConvertSession, OneToManyIsRefused) {
    auto options = std::make_unique<TConvertTypeOptions>();
    options->SetConvertType(QStringLiteral("TableToTableSet"));
    EXPECT_EQ(ErrorOf([&] { m_factory.NewSession(std::move(options)); }),
              QStringLiteral("TConvertSessionObjectFactory.NewSourceSetOptions Error ConvertTypeOptions: "
                             "ConvertType: TableToTableSet, SourceType: Table, DestType: TableSet, "
                             "SourceStoreType: "));
    EXPECT_EQ(
        ErrorOf([&] { m_factory.NewItemMapDestColumnOptions(QStringLiteral("Table")); }),
        QStringLiteral("TDBTransferSessionObjectFactory.NewItemMapDestColumnOptions Error DestType: Table"));
}

// Schema and table name are set with spaces around them. The descriptions show them trimmed and
// joined as main.customers, while GetItemSourceName gives only the table name.
TEST_F(ConvertSession, DescriptionTitleAndNames) {
    const std::unique_ptr<TConvertSession> session = NewSession(QStringLiteral("TableToTable"));
    auto &source = dynamic_cast<TTableSourceOptions &>(session->SourceSetOptions().SourceOptions());
    source.SetSchema(QStringLiteral(" main "));
    source.SetTableName(QStringLiteral(" customers "));
    auto &dest = dynamic_cast<TTableDestOptions &>(session->DestSetOptions().DestOptions());
    dest.SetTableName(QStringLiteral("clients"));
    const QString sourceDb = m_source->GetLogon()->GetConnectionName();
    EXPECT_EQ(session->GetItemDescription(),
              QStringLiteral("DB: ") + sourceDb + QStringLiteral(", Table: main.customers"));
    EXPECT_EQ(session->GetDescription(), QStringLiteral("From : DB: ") + sourceDb +
                                             QStringLiteral(", Table: main.customers\r\nTo : DB: ") +
                                             m_dest->GetLogon()->GetConnectionName() +
                                             QStringLiteral(", Table: clients"));
    EXPECT_EQ(session->GetTitle(), session->GetDescription());
    EXPECT_EQ(session->GetItemSourceName(), QStringLiteral("customers"));
    EXPECT_EQ(session->GetItemDestName(), QStringLiteral("clients"));
    // The empty copy keeps the convert type, so DestType is still Table. It keeps none of the
    // options set above, so it is not SameAs the original.
    const std::unique_ptr<TConvertSession> copy = session->CreateEmptyCopy();
    EXPECT_EQ(copy->ConvertTypeOptions().DestType(), QStringLiteral("Table"));
    EXPECT_FALSE(copy->SameAs(*session));
}

TEST_F(ConvertSession, ConfigOnePreparesReaderAndWriterAndLoadsTheRows) {
    CreateCustomers();
    const std::unique_ptr<TConvertSession> session = NewSession(QStringLiteral("TableToTable"));
    auto &source = dynamic_cast<TTableSourceOptions &>(session->SourceSetOptions().SourceOptions());
    source.SetTableName(QStringLiteral("customers"));
    source.SetSelectedColumns({0, 1});
    source.SetSelectedColumnNames({QStringLiteral("id"), QStringLiteral("name")});
    auto &dest = dynamic_cast<TTableDestOptions &>(session->DestSetOptions().DestOptions());
    dest.SetTableName(QStringLiteral("clients"));
    dest.SetLoadType(TDestTableOptions::Append);
    dest.AddLoadedColumn({QStringLiteral("id"), QString(), QString()});
    dest.AddLoadedColumn({QStringLiteral("name"), QString(), QString()});

    ASSERT_EQ(session->ItemCount(), 1);
    // The pointer checks below show that ConfigOne(0) binds the item to the session's own option
    // objects, so the item sees any later change to source or dest.
    session->ConfigOne(0);
    TConvertItem &item = session->ConvertItem();
    EXPECT_EQ(item.SourceOptions(), &source);
    EXPECT_EQ(item.DestOptions(), &dest);
    EXPECT_FALSE(item.MultiItem());
    item.Prepare();
    ASSERT_NE(item.DataReader(), nullptr);
    EXPECT_EQ(item.DataReader()->GetFieldCount(), 2);
    EXPECT_EQ(item.DataWriter()->GetFieldNames(), (QStringList{"id", "name"}));

    TGridDataConverter converter;
    converter.SetItem(&item);
    session->ConfigOne(0);
    EXPECT_TRUE(converter.Execute());
    TUniQuery query(m_dest->GetConnection());
    // Only id and name are loaded, so born stays NULL for both rows, Ann's row included. A count
    // of 2 shows that both rows arrived and that no date was copied.
    query.SetSQL(QStringLiteral("select count(*) from clients where born is null and name in ('Ann','Bob')"));
    query.Open();
    EXPECT_EQ(query.Fields(0).AsString(), QStringLiteral("2"));
}

} // namespace
