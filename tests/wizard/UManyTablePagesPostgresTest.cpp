/*
 * Drives the table-set-to-table-set wizard against two PostgreSQL schemas. It checks that the
 * chosen source and destination schemas decide which tables are listed and how the map page pairs
 * them. The helpers read grids as text, so whole lists can be compared at once.
 */
#include "TwoSchemaPostgresTest.h"
#include "db/UDBObjectFactory.h"
#include "fixtures/UPostgresTestServer.h"
#include "session/SessionTestSupport.h"
#include "wizard/UConvertWizard.h"
#include "wizard/UNToNItemMapController.h"
#include "wizard/UWizardDlg.h"
#include "wizard/UWizardObjectFactory.h"

#include <gtest/gtest.h>
#include <memory>

#include <QComboBox>
#include <QCoreApplication>
#include <QTableWidget>

namespace tessaline::test {
namespace {

//! Both sides on the throw-away PostgreSQL server: two schemas of this test, the first with one
//! table, the second with that table's name and another.
class ManyTablePagesPostgresTest : public TwoSchemaPostgresTest {
protected:
    // %1 and %2 are the two schemas, m_schema and m_other in the test. The first holds items with
    // a primary key; the second holds a keyless items plus extra.
    ManyTablePagesPostgresTest()
        : TwoSchemaPostgresTest("wzn_", "create table %1.items (id integer primary key, title varchar(40)); "
                                        "create table %2.items (id integer, title varchar(40)); "
                                        "create table %2.extra (x integer)") {}
    //! A grid's column, "-" in front of an unchecked row.
    static QStringList Rows(QWidget *page, const char *grid, int column) {
        auto *table = page->findChild<QTableWidget *>(QLatin1String(grid));
        QStringList rows;
        for (int row = 0; row < table->rowCount(); ++row) {
            const QTableWidgetItem *check = table->item(row, 0);
            // Column 0 is the check column itself, so it never gets a mark; for any other column,
            // an unchecked "items" row reads "-items".
            const bool on = column == 0 || check->checkState() == Qt::Checked;
            rows << (on ? QString() : QStringLiteral("-")) + table->item(row, column)->text();
        }
        return rows;
    }
    // Each row becomes its source table, '>', and the destination drop-down's choice, for example
    // "extra>To Be Created".
    static QStringList Pairs(QWidget *page) {
        auto *table = page->findChild<QTableWidget *>(QStringLiteral("grdTables"));
        QStringList pairs;
        for (int row = 0; row < table->rowCount(); ++row)
            pairs << table->item(row, TItemMapView::SourceItemColumn)->text() + QLatin1Char('>') +
                         qobject_cast<QComboBox *>(table->cellWidget(row, TItemMapView::DestItemColumn))
                             ->currentText();
        return pairs;
    }
};

TEST_F(ManyTablePagesPostgresTest, SchemasChooseTheTablesAndTheirPairs) {
    m_wizard = NewWizardOf(m_factory, QStringLiteral("TableSetToTableSet"));
    m_wizard->Start();
    TWizardDlg *source = m_wizard->Pages().first();
    Box(source, "cbbSourceSchema")->setCurrentText(m_schema);
    EXPECT_EQ(Rows(source, "grdTableList", 1), QStringList{QStringLiteral("items")});
    // This uncheck belongs to m_schema's list; the next schema's tables still come out all chosen.
    source->findChild<QTableWidget *>(QStringLiteral("grdTableList"))
        ->item(0, 0)
        ->setCheckState(Qt::Unchecked);
    // Another schema offers all its tables, every one chosen.
    Box(source, "cbbSourceSchema")->setCurrentText(m_other);
    EXPECT_EQ(Rows(source, "grdTableList", 1),
              (QStringList{QStringLiteral("extra"), QStringLiteral("items")}));

    TWizardDlg *dest = Next(source);
    ASSERT_EQ(dest, m_wizard->DestPage()) << m_interaction.Messages.join(QLatin1Char('\n')).toStdString();
    Box(dest, "cbbDestSchema")->setCurrentText(m_other);
    // Column 0 is read here, so the list holds plain names with no check marks.
    EXPECT_EQ(Rows(dest, "grdTableList", 0), (QStringList{QStringLiteral("extra"), QStringLiteral("items")}));
    TWizardDlg *map = Next(dest);
    ASSERT_EQ(map, m_wizard->Pages().at(2));
    EXPECT_EQ(Pairs(map), (QStringList{QStringLiteral("extra>extra"), QStringLiteral("items>items")}));

    // Back on the destination: a schema without "extra" has it created.
    Box(dest, "cbbDestSchema")->setCurrentText(m_schema);
    // The map follows the new destination schema at once, without walking the pages again.
    EXPECT_EQ(Pairs(map),
              (QStringList{QStringLiteral("extra>To Be Created"), QStringLiteral("items>items")}));
    EXPECT_TRUE(m_interaction.Messages.isEmpty())
        << m_interaction.Messages.join(QLatin1Char('\n')).toStdString();
}

} // namespace
} // namespace tessaline::test
