/*
 * Drives the table-to-table wizard's source and destination pages against a PostgreSQL database
 * that holds two test schemas. It checks that the schema drop-downs narrow the table lists, and
 * that the preview grid and the session options follow each choice. It also checks that a saved
 * session naming a missing schema is reported on opening and refused on Next. Each test calls Open
 * first, which builds and starts the wizard over the fixture's session factory; the pages read the
 * schemas through the live connection.
 */
#include "TwoSchemaPostgresTest.h"
#include "db/UDBDictionary.h"
#include "db/access/UUniConnection.h"
#include "fixtures/UPostgresTestServer.h"
#include "log/UInteraction.h"
#include "session/SessionTestSupport.h"
#include "session/UConvertSession.h"
#include "session/USetOptions.h"
#include "session/UTableDestOptions.h"
#include "session/UTableSourceOptions.h"
#include "wizard/UConvertWizard.h"
#include "wizard/UWizardDlg.h"
#include "wizard/UWizardObjectFactory.h"

#include <gtest/gtest.h>
#include <memory>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace tessaline::test {
namespace {

//! Both sides on the throw-away PostgreSQL server, whose databases keep their tables in schemas: two
//! schemas of this test, one with a table and a view, the other with a table of the same name.
class SchemaPagesPostgresTest : public TwoSchemaPostgresTest {
protected:
    // As the expected table lists show, %1 stands for m_schema and %2 for m_other. The first
    // schema gets items with two rows plus the view titles; the second gets an empty items with
    // only id and title, plus extra.
    SchemaPagesPostgresTest()
        : TwoSchemaPostgresTest("wz_",
                                "create table %1.items (id integer primary key, code varchar(8) unique, "
                                "title varchar(40)); "
                                "insert into %1.items values (1, 'A1', 'First'), (2, 'B2', 'Second'); "
                                "create view %1.titles as select title from %1.items; "
                                "create table %2.items (id integer, title varchar(40)); "
                                "create table %2.extra (x integer)") {}
    // Replaces any wizard already held in m_wizard with a new one and starts it, so its first page
    // is ready when the test reads it.
    TConvertWizard &Open() {
        m_wizard = NewWizardOf(m_factory, QStringLiteral("TableToTable"));
        m_wizard->Start();
        return *m_wizard;
    }
    static QStringList Items(TWizardDlg *page, const char *name) { return ComboItems(Box(page, name)); }
};

TEST_F(SchemaPagesPostgresTest, SourceSchemaChoosesTheTablesAndViewsListed) {
    Open();
    TWizardDlg *page = m_wizard->Pages().first();
    // The schema drop-down is shown on this page because the database keeps its tables in schemas.
    ASSERT_TRUE(Box(page, "cbbSourceSchema")->isVisibleTo(page));
    EXPECT_TRUE(Items(page, "cbbSourceSchema").contains(m_schema));
    Box(page, "cbbSourceSchema")->setCurrentText(m_schema);
    EXPECT_EQ(Items(page, "cbbSourceTable"), QStringList{QStringLiteral("items")});
    // Before the box is ticked only the table is listed; ticking it adds the view titles after
    // items.
    page->findChild<QCheckBox *>(QStringLiteral("chkShowViews"))->setChecked(true);
    EXPECT_EQ(Items(page, "cbbSourceTable"),
              (QStringList{QStringLiteral("items"), QStringLiteral("titles")}));

    Box(page, "cbbSourceTable")->setCurrentText(QStringLiteral("items"));
    // The preview grid holds the two rows the fixture inserted.
    EXPECT_EQ(page->findChild<QTableWidget *>(QStringLiteral("grdData"))->rowCount(), 2);
    // The static_cast holds because the wizard was built for TableToTable, whose source options
    // are table options.
    const auto &source =
        static_cast<TTableSourceOptions &>(m_wizard->Session().SourceSetOptions().SourceOptions());
    EXPECT_EQ(source.Schema(), m_schema);
    EXPECT_EQ(source.TableName(), QStringLiteral("items"));

    // The table of the same name in the other schema is read afresh: it has no rows.
    Box(page, "cbbSourceSchema")->setCurrentText(m_other);
    // The chosen table name survives the switch because m_other also has an items table. The grid
    // is then reread from that table: no rows, and its two columns id and title.
    EXPECT_EQ(Box(page, "cbbSourceTable")->currentText(), QStringLiteral("items"));
    EXPECT_EQ(page->findChild<QTableWidget *>(QStringLiteral("grdData"))->rowCount(), 0);
    EXPECT_EQ(page->findChild<QTableWidget *>(QStringLiteral("grdData"))->columnCount(), 2);
    Box(page, "cbbSourceSchema")->setCurrentText(m_schema);
    EXPECT_EQ(page->findChild<QTableWidget *>(QStringLiteral("grdData"))->rowCount(), 2);

    // The destination proposes the table of the same name; another schema keeps it when it has one.
    TWizardDlg *dest = Next(page);
    // On failure the recorded messages are printed, showing why Next stayed on the source page.
    ASSERT_EQ(dest, m_wizard->DestPage()) << m_interaction.Messages.join(QLatin1Char('\n')).toStdString();
    Box(dest, "cbbDestSchema")->setCurrentText(m_schema);
    Box(dest, "cbbDestTable")->setCurrentText(QStringLiteral("items"));
    Box(dest, "cbbLoadType")->setCurrentText(QStringLiteral("Update"));
    // The unique columns as the dictionary gives them, then the rest in table order.
    const QStringList unique = m_dest->GetDictionary()->GetUniqueColumns(m_schema, QStringLiteral("items"));
    EXPECT_EQ(unique.size(), 2);
    // id, the primary key, and code, declared unique, are the two unique columns; title follows as
    // the only other column.
    EXPECT_EQ(Items(dest, "cbbUpdateKey"), unique + QStringList{QStringLiteral("title")});
    Box(dest, "cbbDestSchema")->setCurrentText(m_other);
    EXPECT_EQ(Items(dest, "cbbDestTable"), (QStringList{QStringLiteral("extra"), QStringLiteral("items")}));
    EXPECT_EQ(Box(dest, "cbbDestTable")->currentText(), QStringLiteral("items"));
    const auto &options =
        static_cast<TTableDestOptions &>(m_wizard->Session().DestSetOptions().DestOptions());
    // The destination options take the schema chosen last, not the one the source uses.
    EXPECT_EQ(options.Schema(), m_other);
}

TEST_F(SchemaPagesPostgresTest, LoadedSessionWhoseSchemaIsGoneSaysSoAndIsRefused) {
    Open();
    auto &source = static_cast<TTableSourceOptions &>(m_wizard->Session().SourceSetOptions().SourceOptions());
    // The session is pointed at a schema that does not exist and saved, so reopening it has to
    // check the schema.
    source.SetSchema(QStringLiteral("gone_schema"));
    source.SetTableName(QStringLiteral("items"));
    static_cast<TTableDestOptions &>(m_wizard->Session().DestSetOptions().DestOptions())
        .SetTableName(QStringLiteral("items"));
    const QString file = Path(QStringLiteral("gone.uld"));
    m_wizard->Session().SaveToFile(file);

    m_wizard = NewWizardOf(m_factory, QStringLiteral("TableToTable"));
    // Opening the file reports the missing schema as its first message, before any page is shown.
    m_wizard->OpenSessionFile(file);
    ASSERT_FALSE(m_interaction.Messages.isEmpty());
    EXPECT_EQ(m_interaction.Messages.first(),
              QStringLiteral("Source DB Schema: \"gone_schema\" not exists."));

    m_interaction.Messages.clear();
    TWizardDlg *page = m_wizard->Pages().first();
    // The page is shown so that Next can move the focus to the schema box.
    page->show();
    // Next refuses to leave the page, asks for a schema, and puts the focus on the schema
    // drop-down.
    EXPECT_EQ(Next(page), page);
    EXPECT_EQ(m_interaction.Messages, QStringList{QStringLiteral("choice or input schema name")});
    EXPECT_EQ(page->focusWidget(), Box(page, "cbbSourceSchema"));
}

} // namespace
} // namespace tessaline::test
