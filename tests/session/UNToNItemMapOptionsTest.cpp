/*
 * Tests the N-to-N item map options, which pair each selected source table with its own
 * destination table. The fixture creates source and destination tables, and Load writes a
 * table-set session file with a TableMaps line, plus any extra lines, and loads it through the
 * factory. The tests configure items one at a time to check column pairing, table and index
 * creation, and stored fields maps in both separator forms. They also check round trips of names
 * full of separators, and the grouping of key-joined items into parts that a second session can
 * run.
 */
#include "session/UNToNItemMapOptions.h"

#include "SessionTestSupport.h"
#include "base/UStrUtils.h"
#include "db/access/UUniQuery.h"
#include "engine/UConvertOptions.h"
#include "engine/UTableStruct.h"
#include "session/UConvertSession.h"
#include "session/UNItemSetOptions.h"
#include "session/UTableDestOptions.h"

#include <gtest/gtest.h>

using namespace tessaline;
using namespace tessaline::test;

namespace {

class NToNItemMapOptions : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        // The source has an index on orders so the created copy can be checked for it. The
        // destination's clients columns differ from the source's only in case, except that each
        // side has one column the other lacks.
        Run(*m_source, QStringLiteral("create table customers (id integer, name varchar(20), note text);"
                                      "create table orders (id integer, code varchar(10));"
                                      "create index ix_code on orders (code);"
                                      "insert into orders values (1, 'a')"));
        Run(*m_dest, QStringLiteral("create table clients (ID integer, NAME varchar(20), extra text)"));
    }
    // Every file selects customers and orders with LoadType=0. tableMaps goes raw after
    // "TableMaps=", and more is appended after it as further lines that the caller ends with CRLF.
    std::unique_ptr<TConvertSession> Load(const QByteArray &tableMaps, const QByteArray &more = {}) const {
        const QString file = WriteFile(QStringLiteral("n.ula"),
                                       "[Load]\r\nConvertType=TableSetToTableSet\r\nSourceType=TableSet\r\n"
                                       "DestType=TableSet\r\nSelectedItems=customers,orders\r\nLoadType=0\r\n"
                                       "TableMaps=" +
                                           tableMaps + "\r\n" + more);
        return m_factory.LoadSession(file);
    }
    // Counts the table's indexes in the destination's catalog through a query on the destination
    // connection.
    int IndexCount(const QString &table) const {
        TUniQuery query(m_dest->GetConnection());
        query.SetSQL(QStringLiteral("select count(*) from sqlite_master where type='index' and tbl_name='%1'")
                         .arg(table));
        query.Open();
        return query.Fields(0).AsString().toInt();
    }
};

TEST_F(NToNItemMapOptions, TableMapsKeepOnlySelectedEntriesInEitherForm) {
    // The two forms separate fields with ";" or "#". The entry flagged 0 is dropped, so "gone"
    // never becomes an item, and the destination text "To Be Created" is kept as written.
    for (const QByteArray &maps : {QByteArray("-1;customers;clients|0;gone;x|-1;orders;To Be Created"),
                                   QByteArray("-1#customers#clients|0#gone#x|-1#orders#To Be Created")}) {
        SCOPED_TRACE(maps.constData());
        const std::unique_ptr<TConvertSession> session = Load(maps);
        auto &map = dynamic_cast<TNToNItemMapOptions &>(session->ItemMapOptions());
        EXPECT_EQ(map.Items(),
                  (QList<TItemMapItem>{{true, "customers", "clients"}, {true, "orders", "To Be Created"}}));
        EXPECT_EQ(session->ItemCount(), 2);
        // Place 1 maps to 1, while place 2 is past the two items and throws with the place in its
        // message.
        EXPECT_EQ(map.GetOriginIndex(1), 1);
        EXPECT_EQ(ErrorOf([&] { map.GetOriginIndex(2); }),
                  QStringLiteral("TNToNItemMapOptions.GetOriginIndex(2)"));
        auto &dest = dynamic_cast<TNItemDestSetOptions &>(session->DestSetOptions());
        // LoadType=0 in the file reads back as the name Replace.
        EXPECT_EQ(dest.ContainOptions().BatchOptions().LoadType(), QStringLiteral("Replace"));
    }
}

TEST_F(NToNItemMapOptions, ItemsPairColumnsCreateTablesAndIndexesOnce) {
    const std::unique_ptr<TConvertSession> session = Load("-1;customers;clients|-1;orders;to be created");
    auto &map = dynamic_cast<TNToNItemMapOptions &>(session->ItemMapOptions());
    auto &columns = dynamic_cast<TTableItemMapDestColumnOptions &>(map.DestColumnOptions());
    TSourceOptions &source = session->SourceSetOptions().SourceOptions();
    auto &dest = dynamic_cast<TTableDestOptions &>(session->DestSetOptions().DestOptions());

    // An existing table without a stored fields map takes the columns of the same name.
    session->ConfigOne(0);
    EXPECT_FALSE(columns.Created());
    EXPECT_EQ(dest.TableName(), QStringLiteral("clients"));
    // Only id and name find a partner by name regardless of case. note and extra have none, so the
    // source columns are 0 and 1 and the destination keeps its own casing.
    EXPECT_EQ(source.SelectedColumns(), (QList<int>{0, 1}));
    EXPECT_EQ(source.SelectedColumnNames(), (QStringList{"id", "name"}));
    EXPECT_EQ(dest.ColumnNames(), (QStringList{"ID", "NAME"}));
    // Finishing an item whose table already existed must have nothing failing to run.
    EXPECT_NO_THROW(session->AfterConvertOne(0));

    // "to be created" in any case makes a table named after the source; its index waits for the rows.
    session->ConfigOne(1);
    EXPECT_TRUE(columns.Created());
    EXPECT_EQ(dest.TableName(), QStringLiteral("orders"));
    EXPECT_EQ(dest.ColumnNames(), (QStringList{"id", "code"}));
    // The created table's map is stored under the source name, one "selected;source;dest;date
    // format;flag" entry per column, joined by "|".
    EXPECT_EQ(columns.FieldsMaps().Values(QStringLiteral("orders")),
              QStringLiteral("-1;id;id;;0|-1;code;code;;0"));
    // The index is created only in AfterConvertOne, after the rows are loaded, so it is absent
    // until then.
    EXPECT_EQ(IndexCount(QStringLiteral("orders")), 0);
    session->AfterConvertOne(1);
    EXPECT_EQ(IndexCount(QStringLiteral("orders")), 1);

    // A later item of an existing table does not run the previous table's statements again.
    session->ConfigOne(0);
    EXPECT_NO_THROW(session->AfterConvertOne(0));
    // The count stays at 1, so the index statement of orders is not run again when clients is
    // finished.
    EXPECT_EQ(IndexCount(QStringLiteral("orders")), 1);
}

TEST_F(NToNItemMapOptions, StoredFieldsMapChoosesColumns) {
    // The stored map is quoted in the file. Its entries leave id unselected, map name to NAME and
    // map note to extra.
    const std::unique_ptr<TConvertSession> session = Load(
        "-1;customers;clients", "FieldsMaps=\"customers=0;id;;;0|-1;name;NAME;;0|-1;note;extra;;0\"\r\n");
    session->ConfigOne(0);
    TSourceOptions &source = session->SourceSetOptions().SourceOptions();
    auto &dest = dynamic_cast<TTableDestOptions &>(session->DestSetOptions().DestOptions());
    // Only the selected entries count, so the source columns are 1 and 2.
    EXPECT_EQ(source.SelectedColumns(), (QList<int>{1, 2}));
    EXPECT_EQ(source.SelectedColumnNames(), (QStringList{"name", "note"}));
    EXPECT_EQ(dest.ColumnNames(), (QStringList{"NAME", "extra"}));

    // Saved and read back, the maps are the same.
    session->SaveToFile(Path(QStringLiteral("again.ula")));
    const std::unique_ptr<TConvertSession> again = m_factory.LoadSession(Path(QStringLiteral("again.ula")));
    // SameAs compares the reloaded session with the one that saved it.
    EXPECT_TRUE(again->SameAs(*session));
}

TEST_F(NToNItemMapOptions, OlderFieldsMapsChangeTheirSeparatorsButNoTableName) {
    // Nothing but "#" in the text: an older file, or one whose only map is empty.
    const std::unique_ptr<TConvertSession> session =
        Load("-1;customers;clients", "FieldsMaps=Order#s=,customers=-1#id#ID##0\r\n");
    auto &map = dynamic_cast<TNToNItemMapOptions &>(session->ItemMapOptions());
    const auto &columns = dynamic_cast<const TTableItemMapDestColumnOptions &>(map.DestColumnOptions());
    EXPECT_EQ(columns.FieldsMaps().Names(), (QStringList{"Order#s", "customers"}));
    EXPECT_EQ(columns.FieldsMaps().Values(QStringLiteral("customers")), QStringLiteral("-1;id;ID;;0"));

    // Each map by itself: one with ";" keeps its "#", one without reads "#" as ";".
    const std::unique_ptr<TConvertSession> mixed =
        Load("-1;customers;clients", "FieldsMaps=a=-1;No#;No#;;0,b=-1#id#ID##0\r\n");
    const auto &mixedColumns = dynamic_cast<const TTableItemMapDestColumnOptions &>(
        dynamic_cast<TNToNItemMapOptions &>(mixed->ItemMapOptions()).DestColumnOptions());
    EXPECT_EQ(mixedColumns.FieldsMaps().Values(QStringLiteral("a")), QStringLiteral("-1;No#;No#;;0"));
    EXPECT_EQ(mixedColumns.FieldsMaps().Values(QStringLiteral("b")), QStringLiteral("-1;id;ID;;0"));

    // A saved file with the one empty map reads back as it was written.
    const std::unique_ptr<TConvertSession> onlyEmpty =
        Load("-1;customers;clients", "FieldsMaps=Order#s=\r\n");
    onlyEmpty->SaveToFile(Path(QStringLiteral("again.ula")));
    const std::unique_ptr<TConvertSession> again = m_factory.LoadSession(Path(QStringLiteral("again.ula")));
    EXPECT_TRUE(again->SameAs(*onlyEmpty));
}

// Names that hold the separators of the map texts, quotes or blanks at their ends are saved so that
// they read back as they were, in the table maps, the fields maps and the list of source tables.
TEST_F(NToNItemMapOptions, NamesWithTheMapsSeparatorsReadBackAsSaved) {
    // The names hold every map separator, quotes, blanks at the ends, SQL-like text and non-Latin
    // letters.
    const QStringList names{"a;b",      "a|b",   "a#b",  "a,b",  "a=b",  "say \"hi\"", "\"quoted\"",
                            " padded ", "x;--",  "it's", "[br]", "`bq`", "/*c*/",      "\u0422\u0430\u0431",
                            "\u8868",   "select"};
    const std::unique_ptr<TConvertSession> session = Load("-1;customers;clients");
    auto &map = dynamic_cast<TNToNItemMapOptions &>(session->ItemMapOptions());
    auto &columns = static_cast<TTableItemMapDestColumnOptions &>(map.DestColumnOptions());
    // The items are replaced wholesale, and each destination adds "=" to its name, the character
    // that separates name and value in the fields-maps list.
    map.Items().clear();
    for (const QString &name : names) {
        map.Items().append({true, name, name + QStringLiteral("=") + name});
        // Each fields map has a selected entry whose date format holds ";" and "|", and an
        // unselected entry whose destination is the name itself.
        columns.SetFieldsMap(name, TFieldsMapStringTranslator::Format(
                                       {{true, name, name + u'2', QStringLiteral("yyyy;mm|dd"), false},
                                        {false, QStringLiteral("id"), name, QString(), false}}));
    }
    // The source set's choice list gets the same names, so the list of source tables is saved with
    // them too.
    static_cast<TSchemaChoiceOptions &>(
        dynamic_cast<TNItemSourceSetOptions &>(session->SourceSetOptions()).ChoiceOptions())
        .ItemsOptions()
        .SetItems(names);
    session->SaveToFile(Path(QStringLiteral("hostile.ula")));
    const std::unique_ptr<TConvertSession> again = m_factory.LoadSession(Path(QStringLiteral("hostile.ula")));
    auto &againMap = dynamic_cast<TNToNItemMapOptions &>(again->ItemMapOptions());
    EXPECT_EQ(againMap.Items(), map.Items());
    const auto &againColumns =
        dynamic_cast<const TTableItemMapDestColumnOptions &>(againMap.DestColumnOptions());
    // The fields maps come back in the order they were set.
    EXPECT_EQ(againColumns.FieldsMaps().Names(), names);
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        const QList<TFieldMapEntry> entries =
            TFieldsMapStringTranslator::Parse(againColumns.FieldsMaps().Values(name));
        ASSERT_EQ(entries.size(), 2);
        EXPECT_EQ(entries[0].SourceName, name);
        EXPECT_EQ(entries[0].DestName, name + u'2');
        EXPECT_EQ(entries[0].DateFormat, QStringLiteral("yyyy;mm|dd"));
        EXPECT_EQ(entries[1].DestName, name);
    }
    // Saved once more, the file reads back the same again.
    again->SaveToFile(Path(QStringLiteral("again.ula")));
    // A second save from the reloaded session must read back equal again, so repeated round trips
    // do not drift.
    EXPECT_TRUE(m_factory.LoadSession(Path(QStringLiteral("again.ula")))->SameAs(*again));
}

TEST_F(NToNItemMapOptions, ChosenTablesWithoutMapsGoToTablesNamedAfterThem) {
    // With no TableMaps line, each chosen table goes to a destination table of its own name;
    // LoadType is given here by name.
    const QString file =
        WriteFile(QStringLiteral("chosen.ula"),
                  "[Load]\r\nConvertType=TableSetToTableSet\r\nSourceType=TableSet\r\n"
                  "DestType=TableSet\r\nSelectedItems=customers,orders\r\nLoadType=Append\r\n");
    const std::unique_ptr<TConvertSession> session = m_factory.LoadSession(file);
    auto &dest = dynamic_cast<TTableDestOptions &>(session->DestSetOptions().DestOptions());
    ASSERT_EQ(session->ItemCount(), 2);
    session->ConfigOne(1);
    EXPECT_EQ(dest.TableName(), QStringLiteral("orders"));
    // orders does not exist in the destination, yet its structure lists the source columns id and
    // code.
    EXPECT_EQ(dest.DBTableStruct().AllFieldNames(), (QStringList{"id", "code"}));
}

TEST_F(NToNItemMapOptions, DestinationNameSlashesBecomeUnderscores) {
    Run(*m_dest, QStringLiteral("create table a_b (n integer)"));
    const std::unique_ptr<TConvertSession> session = Load("-1;customers;clients");
    auto &dest = dynamic_cast<TNItemDestSetOptions &>(session->DestSetOptions());
    // "a/b" selects the existing a_b table, whose only column is n.
    dest.SelectItem(QStringLiteral("a/b"));
    EXPECT_EQ(dest.TableDest().TableName(), QStringLiteral("a_b"));
    EXPECT_EQ(dest.TableDest().DBTableStruct().AllFieldNames(), QStringList{"n"});
}

TEST(CommaText, QuotesWhatNeedsIt) {
    // Names with a blank, a comma or a quote, and the empty name, are quoted with inner quotes
    // doubled, while plain names stay bare.
    const QStringList names = {"plain", "with blank", "a,b", "say \"hi\"", ""};
    const QString text = JoinCommaText(names);
    EXPECT_EQ(text, QStringLiteral("plain,\"with blank\",\"a,b\",\"say \"\"hi\"\"\",\"\""));
    EXPECT_EQ(SplitCommaText(text), names);
    // Blanks around unquoted items are trimmed when splitting.
    EXPECT_EQ(SplitCommaText(QStringLiteral(" a , b")), (QStringList{"a", "b"}));
    // A space beyond the blank at either end is kept too.
    const QStringList spaced = {"no\u00A0break\u00A0", "\u2003em"};
    // The non-breaking and em spaces must survive the join and split round trip.
    EXPECT_EQ(SplitCommaText(JoinCommaText(spaced)), spaced);
}

} // namespace

// Items that a foreign key joins, or that load one table, stay in one group; a group handed to
// another process as a part runs there as the same items, in the same order, with Replace's
// emptying done.
TEST_F(NToNItemMapOptions, GroupsKeepJoinedItemsTogetherAndPartsRunTheSameItems) {
    Run(*m_source, QStringLiteral("create table extra (id integer, name varchar(20));"
                                  "create table dad (id integer primary key);"
                                  "create table kid (id integer primary key, dad_id integer)"));
    Run(*m_dest,
        QStringLiteral("create table parent (id integer primary key);"
                       "create table child (id integer primary key, dad_id integer references parent (id))"));
    // customers and extra both load clients, so they form one group. kid loads child, whose
    // destination key references parent, which dad loads.
    const QByteArray maps =
        "-1;customers;clients|-1;extra;clients|-1;kid;child|-1;dad;parent|-1;orders;To Be Created";
    const std::unique_ptr<TConvertSession> session = Load(maps);
    auto &map = dynamic_cast<TNToNItemMapOptions &>(session->ItemMapOptions());
    // BeforeConvertAll reorders the items so that dad, which loads the referenced parent table,
    // runs before kid, although the map lists kid first.
    session->BeforeConvertAll();
    QStringList order;
    for (int place = 0; place < session->ItemCount(); ++place)
        order.append(map.ItemNames(place).Source);
    ASSERT_EQ(order, (QStringList{"customers", "extra", "dad", "kid", "orders"}));
    // The groups list item places: {0, 1} share clients, {2, 3} are joined by the key, and {4}
    // stands alone.
    EXPECT_EQ(map.IndependentGroups(), (QList<QList<int>>{{0, 1}, {2, 3}, {4}}));
    // Replace emptied the tables there: a part says so for each of its items.
    const QString part = map.RunPart({2, 3});
    // The part lists "origin index:flag" in run order, where 1 means Replace emptied the table.
    // dad was at map index 3 and kid at 2, giving "3:1,2:1".
    EXPECT_EQ(part, QStringLiteral("3:1,2:1"));
    session->AfterConvertAll();

    const std::unique_ptr<TConvertSession> other = Load(maps);
    auto &otherMap = dynamic_cast<TNToNItemMapOptions &>(other->ItemMapOptions());
    // PrepareRunPart narrows a fresh session to the two items of the part, in its order, and
    // returns their count.
    EXPECT_EQ(otherMap.PrepareRunPart(part), 2);
    EXPECT_EQ(otherMap.ItemNames(0).Source, QStringLiteral("dad"));
    EXPECT_EQ(otherMap.ItemNames(1).Source, QStringLiteral("kid"));
    // An empty part, an unknown index, a repeated index, a non-number and a flag of 2 all throw
    // the same message ending with the part text.
    for (const QString &bad : {QString(), QStringLiteral("9:0"), QStringLiteral("1:0,1:0"),
                               QStringLiteral("x"), QStringLiteral("1:2")})
        EXPECT_EQ(ErrorOf([&] { otherMap.PrepareRunPart(bad); }),
                  QStringLiteral("No items of this session: ") + bad)
            << bad.toStdString();
}
