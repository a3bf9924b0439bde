/*
 * Drives the one-table convert wizard through its real pages against two SQLite databases, and
 * checks what each page shows, what it refuses and what it writes into the session options.
 * OneTablePagesTest builds both databases in SetUp and opens a wizard of a given convert type. It
 * reaches page widgets by object name, presses Next through VisibleAfterNext, and reads what the
 * wizard told the user from a recording interaction. Tests that set WizardHooks() capture table
 * creation, SQL window and data viewer calls, and whether a hook is set decides which destination
 * buttons are shown. FieldMapViewTest runs TTableFieldMapView alone on a bare widget to pin its
 * automatic mapping rules and its select buttons.
 */
#include "WizardTestSupport.h"
#include "db/UDBDictionary.h"
#include "log/UInteraction.h"
#include "session/SessionTestSupport.h"
#include "session/UConvertSession.h"
#include "session/UQuerySourceOptions.h"
#include "session/USetOptions.h"
#include "session/UTableDestOptions.h"
#include "session/UTableSourceOptions.h"
#include "wizard/UConvertSessionViewConfiguration.h"
#include "wizard/UConvertWizard.h"
#include "wizard/USummaryDlg.h"
#include "wizard/UTableFieldMapController.h"
#include "wizard/UWizardDlg.h"
#include "wizard/UWizardHooks.h"
#include "wizard/UWizardObjectFactory.h"

#include <gtest/gtest.h>
#include <memory>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <Qsci/qsciscintilla.h>

namespace tessaline::test {
namespace {

//! A source database with a table of twelve orders and a view of it, and a destination database
//! with a table of another shape; both SQLite files made for each test.
class OneTablePagesTest : public SessionTest {
protected:
    // Each test gets fresh database files, so the rows and tables built here are the whole
    // starting state; tests that add tables do so on top of it.
    void SetUp() override {
        SessionTest::SetUp();
        // The quoted "CUST:NAME" column holds a character the destination names cannot, which the
        // by-name mapping must read as "_" to find cust_name.
        Run(*m_source,
            QStringLiteral("create table ORDERS (ID integer primary key, \"CUST:NAME\" varchar(40), "
                           "ORDERED varchar(10), AMOUNT numeric(10,2))"));
        // Twelve rows, two more than the sample grid shows. For i = 1 the row is ID 1, 'Customer
        // 1', '2024-03-11', 1.5, so ORDERED holds dates from 2024-03-11 to 2024-03-22 and AMOUNT
        // runs 1.5 to 12.5.
        for (int i = 1; i <= 12; ++i)
            Run(*m_source, QStringLiteral("insert into ORDERS values (%1, 'Customer %1', '2024-03-%2', %1.5)")
                               .arg(i)
                               .arg(i + 10));
        // With AMOUNT > 5 the view keeps IDs 5 to 12. It only has to exist, so the view checkbox
        // has something to add to the table list.
        Run(*m_source, QStringLiteral("create view BIG_ORDERS as select * from ORDERS where AMOUNT > 5"));
        // The destination ORDERS has five fields against the source's four, so the map cannot fall
        // back to matching by position and ID is left unmapped. CODE is the one unique column,
        // which the update key list puts first.
        Run(*m_dest, QStringLiteral("create table ORDERS (ORDER_ID integer, cust_name varchar(40), "
                                    "ORDERED date, AMOUNT numeric(10,2), CODE varchar(8) unique)"));
        // ARCHIVE has two fields, matching the two-column PAIRS table for the by-position case.
        Run(*m_dest, QStringLiteral("create table ARCHIVE (A integer, B integer)"));
    }
    // Hooks are cleared first so no capture lambda from this test, which refers to its locals,
    // reaches the next test. The wizard is destroyed before the base fixture tears down the
    // factories it was built from.
    void TearDown() override {
        WizardHooks() = TWizardHooks();
        m_wizard.reset();
        SessionTest::TearDown();
    }

    // Start is what shows the first page; wizards made by NewWizardOf alone, as in the
    // session-file tests, skip it.
    TConvertWizard &Open(const QString &convertType) {
        m_wizard = NewWizardOf(m_factory, convertType);
        m_wizard->Start();
        return *m_wizard;
    }
    // The first page in Pages() is the source page for every convert type used here.
    TWizardDlg *SourcePage() const { return m_wizard->Pages().first(); }
    TWizardDlg *DestPage() const { return m_wizard->DestPage(); }
    TWizardDlg *Summary() const { return m_wizard->SummaryPage(); }
    // The cast relies on the TableToTable and TableSetToTable types using table source options;
    // QueryToTable tests cast to TQuerySourceOptions themselves.
    TTableSourceOptions &TableSource() const {
        return static_cast<TTableSourceOptions &>(m_wizard->Session().SourceSetOptions().SourceOptions());
    }
    TTableDestOptions &TableDest() const {
        return static_cast<TTableDestOptions &>(m_wizard->Session().DestSetOptions().DestOptions());
    }

    // A missing control records a non-fatal failure naming it, and the null pointer is still
    // returned to the caller.
    template <class T> static T *Control(TWizardDlg *page, const char *name) {
        auto *control = page->findChild<T *>(QLatin1String(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    // A real mouse click, so the button's clicked signal runs exactly as it would for a user.
    static void Click(TWizardDlg *page, const char *name) {
        QTest::mouseClick(Control<QAbstractButton>(page, name), Qt::LeftButton);
    }
    // Setting the text emits the combo's change signals only when the text differs from the
    // current one.
    static void Choose(TWizardDlg *page, const char *combo, const QString &text) {
        Control<QComboBox>(page, combo)->setCurrentText(text);
    }
    static QStringList Items(TWizardDlg *page, const char *combo) {
        return ComboItems(Control<QComboBox>(page, combo));
    }
    //! The visible page after Next on page.
    TWizardDlg *Next(TWizardDlg *page) { return VisibleAfterNext(page, m_wizard->Pages()); }
    //! The column map's rows as "source>field|format", "-" in front of an excluded row.
    static QStringList MapRows(TWizardDlg *page) {
        // Each row is read from its cell widgets: the field and format combos and the check state
        // of the include item.
        auto *grid = Control<QTableWidget>(page, "grdFields");
        QStringList rows;
        for (int row = 0; row < grid->rowCount(); ++row) {
            const auto *field =
                qobject_cast<QComboBox *>(grid->cellWidget(row, TTableFieldMapView::DestFieldColumn));
            const auto *format =
                qobject_cast<QComboBox *>(grid->cellWidget(row, TTableFieldMapView::FormatColumn));
            const bool included =
                grid->item(row, TTableFieldMapView::IncludeColumn)->checkState() == Qt::Checked;
            // For example, the unchecked and unmapped first row of ORDERS reads "-ID>|", and the
            // mapped date row reads "ORDERED>ORDERED|YYYY-MM-DD".
            rows << (included ? QString() : QStringLiteral("-")) +
                        grid->item(row, TTableFieldMapView::SourceColumn)->text() + QLatin1Char('>') +
                        field->currentText() + QLatin1Char('|') + format->currentText();
        }
        return rows;
    }
    // Returns null when the cell holds no combo box, since qobject_cast yields null on a mismatch.
    static QComboBox *MapBox(TWizardDlg *page, int row, int column) {
        return qobject_cast<QComboBox *>(Control<QTableWidget>(page, "grdFields")->cellWidget(row, column));
    }
    //! The source page filled with ORDERS and moved through to the destination page.
    TWizardDlg *ToDestPage() {
        // Choosing ORDERS is what makes Next pass the source page; an empty table choice keeps the
        // wizard there.
        Open(QStringLiteral("TableToTable"));
        Choose(SourcePage(), "cbbSourceTable", QStringLiteral("ORDERS"));
        TWizardDlg *dest = Next(SourcePage());
        EXPECT_EQ(dest, DestPage());
        return dest;
    }

    TRecordingInteraction m_interaction;
    std::unique_ptr<TConvertWizard> m_wizard;
};

// The source table list starts with tables only. The sample grid stops at ten rows even though
// ORDERS has twelve.
TEST_F(OneTablePagesTest, SourceTableListsTablesAndViewsAndShowsAtMostTenSampleRows) {
    Open(QStringLiteral("TableToTable"));
    TWizardDlg *page = SourcePage();
    EXPECT_EQ(Items(page, "cbbSourceTable"), QStringList{QStringLiteral("ORDERS")});
    Control<QCheckBox>(page, "chkShowViews")->setChecked(true);
    EXPECT_EQ(Items(page, "cbbSourceTable"),
              (QStringList{QStringLiteral("ORDERS"), QStringLiteral("BIG_ORDERS")}));
    // SQLite keeps no schemas: the schema controls give way.
    EXPECT_FALSE(Control<QComboBox>(page, "cbbSourceSchema")->isVisibleTo(page));

    Choose(page, "cbbSourceTable", QStringLiteral("ORDERS"));
    auto *grid = Control<QTableWidget>(page, "grdData");
    ASSERT_EQ(grid->columnCount(), 4);
    EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), QStringLiteral("CUST:NAME"));
    // Ten sample rows out of twelve. The vertical header counts from 1, so row index 9 is labelled
    // "10".
    EXPECT_EQ(grid->rowCount(), 10);
    EXPECT_EQ(grid->verticalHeaderItem(9)->text(), QStringLiteral("10"));
    EXPECT_EQ(grid->item(9, 1)->text(), QStringLiteral("Customer 10"));
    EXPECT_EQ(TableSource().TableName(), QStringLiteral("ORDERS"));
    // The checkbox state is written into the session's schema options, not only shown on the page.
    EXPECT_TRUE(TableSource().SchemaOptions().ShowViews());
    EXPECT_EQ(TableSource().ColumnNames().size(), 4);
    // The messages are printed on failure, so an unexpected dialog text shows in the test output.
    EXPECT_TRUE(m_interaction.Messages.isEmpty())
        << m_interaction.Messages.join(QLatin1Char('\n')).toStdString();

    EXPECT_EQ(Next(page), DestPage());
}

// With no table chosen, Next must leave the wizard on the source page, give one message and move
// focus to the table combo.
TEST_F(OneTablePagesTest, SourceTableWithoutTableStaysOnThePage) {
    Open(QStringLiteral("TableToTable"));
    EXPECT_EQ(Next(SourcePage()), SourcePage());
    EXPECT_EQ(m_interaction.Messages, QStringList{QStringLiteral("choice or input table name")});
    EXPECT_EQ(SourcePage()->focusWidget(), Control<QComboBox>(SourcePage(), "cbbSourceTable"));
}

// A saved session naming a table that no longer exists loads with a message. The source combo is
// left empty, so the wizard cannot go on until a table is chosen.
TEST_F(OneTablePagesTest, LoadedSessionWhoseTableIsGoneSaysSoAndIsRefused) {
    Open(QStringLiteral("TableToTable"));
    TableSource().SetTableName(QStringLiteral("LOST"));
    TableDest().SetTableName(QStringLiteral("ORDERS"));
    const QString file = Path(QStringLiteral("lost.uld"));
    m_wizard->Session().SaveToFile(file);

    // The new wizard is never started; OpenSessionFile alone fills its pages from the file.
    m_wizard = NewWizardOf(m_factory, QStringLiteral("TableToTable"));
    m_wizard->OpenSessionFile(file);
    EXPECT_EQ(m_interaction.Messages, QStringList{QStringLiteral("Source DB Table: \"LOST\" not exists.")});
    EXPECT_EQ(Control<QComboBox>(SourcePage(), "cbbSourceTable")->currentText(), QString());
    // The stored map stays as it was; the destination page shows the stored table.
    EXPECT_EQ(Control<QComboBox>(DestPage(), "cbbDestTable")->currentText(), QStringLiteral("ORDERS"));

    m_interaction.Messages.clear();
    // This wizard was opened from a file without Start, so the source page is shown by hand before
    // Next is pressed on it.
    SourcePage()->show();
    EXPECT_EQ(Next(SourcePage()), SourcePage());
    EXPECT_EQ(m_interaction.Messages, QStringList{QStringLiteral("choice or input table name")});
}

// On the query page, the SQL reaches the session options only through the Get Fields button.
// Typing in the editor updates neither the options nor the grid.
TEST_F(OneTablePagesTest, QueryPageReadsTheQueryColumnsOnShowDataOnly) {
    Open(QStringLiteral("QueryToTable"));
    TWizardDlg *page = SourcePage();
    auto &query = static_cast<TQuerySourceOptions &>(m_wizard->Session().SourceSetOptions().SourceOptions());

    // Both Next and Get Fields refuse an empty query with the same message; Next also moves focus
    // to the editor.
    EXPECT_EQ(Next(page), page);
    EXPECT_EQ(m_interaction.Messages, QStringList{QStringLiteral("Please input query.")});
    EXPECT_EQ(page->focusWidget(), Control<QsciScintilla>(page, "edtSql"));
    m_interaction.Messages.clear();
    Click(page, "btnGetFields");
    EXPECT_EQ(m_interaction.Messages, QStringList{QStringLiteral("Please input query.")});

    m_interaction.Messages.clear();
    Control<QsciScintilla>(page, "edtSql")
        ->setText(QStringLiteral("select ID, AMOUNT * 2 as DOUBLED from ORDERS"));
    // The second operand of << is the failure text, naming why Sql() must still be empty after
    // setText.
    EXPECT_EQ(query.Sql(), QString()) << "editing alone tells nobody";
    Click(page, "btnGetFields");
    auto *grid = Control<QTableWidget>(page, "grdData");
    ASSERT_EQ(grid->columnCount(), 2);
    EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), QStringLiteral("DOUBLED"));
    // The query returns twelve rows, and the sample grid shows ten of them as on the table page.
    EXPECT_EQ(grid->rowCount(), 10);
    EXPECT_EQ(query.Sql(), QStringLiteral("select ID, AMOUNT * 2 as DOUBLED from ORDERS"));
    EXPECT_TRUE(m_interaction.Messages.isEmpty());

    // A query the database refuses says why and leaves the grid empty.
    Control<QsciScintilla>(page, "edtSql")->setText(QStringLiteral("select NOPE from ORDERS"));
    // The database's error text is passed on, so the message contains the unknown column name, and
    // the grid is cleared to no columns.
    Click(page, "btnGetFields");
    ASSERT_EQ(m_interaction.Messages.size(), 1);
    EXPECT_TRUE(m_interaction.Messages.first().contains(QStringLiteral("NOPE")))
        << m_interaction.Messages.first().toStdString();
    EXPECT_EQ(grid->columnCount(), 0);

    // The editor has the pop-up menu of every SQL editor of the program.
    for (const char *name : {"mniCut", "mniCopy", "mniPaste", "mniSelectAll"})
        EXPECT_NE(Control<QsciScintilla>(page, "edtSql")->findChild<QAction *>(QLatin1String(name)), nullptr)
            << name;
}

// A query has no table name to propose, so the destination combo starts empty and Next asks for a
// table. Aliasing ID as ORDER_ID then lets the by-name map fill both rows.
TEST_F(OneTablePagesTest, QueryToTableRunsThroughToTheSummaryWithTheQueryColumnsMapped) {
    Open(QStringLiteral("QueryToTable"));
    TWizardDlg *page = SourcePage();
    Control<QsciScintilla>(page, "edtSql")
        ->setText(QStringLiteral("select ID as ORDER_ID, AMOUNT from ORDERS"));
    Click(page, "btnGetFields");
    TWizardDlg *dest = Next(page);
    ASSERT_EQ(dest, DestPage());
    // A query names no table: the destination waits for one.
    EXPECT_EQ(Control<QComboBox>(dest, "cbbDestTable")->currentText(), QString());
    EXPECT_EQ(Next(dest), dest);
    EXPECT_EQ(m_interaction.Messages.last(), QStringLiteral("select table name"));
    Choose(dest, "cbbDestTable", QStringLiteral("ORDERS"));
    EXPECT_EQ(MapRows(dest),
              (QStringList{QStringLiteral("ORDER_ID>ORDER_ID|"), QStringLiteral("AMOUNT>AMOUNT|")}));
    // Reaching the summary writes the mapped destination fields into the table destination options
    // in row order.
    EXPECT_EQ(Next(dest), Summary());
    EXPECT_EQ(TableDest().ColumnNames(), (QStringList{QStringLiteral("ORDER_ID"), QStringLiteral("AMOUNT")}));
}

// The destination page offers the source table's name when the destination holds a table of that
// name, and starts with the Append load type, which needs no update key.
TEST_F(OneTablePagesTest, DestinationProposesTheSourceTableAndMapsColumnsByName) {
    TWizardDlg *dest = ToDestPage();
    EXPECT_EQ(Items(dest, "cbbDestTable"),
              (QStringList{QStringLiteral("ARCHIVE"), QStringLiteral("ORDERS")}));
    EXPECT_EQ(Control<QComboBox>(dest, "cbbDestTable")->currentText(), QStringLiteral("ORDERS"));
    EXPECT_EQ(Control<QComboBox>(dest, "cbbLoadType")->currentText(), QStringLiteral("Append"));
    EXPECT_FALSE(Control<QComboBox>(dest, "cbbUpdateKey")->isVisibleTo(dest));
    // By name without regard to case, ":" read as "_", and no field of the name leaves the row open
    // (the destination has more fields than the source has columns).
    const QStringList rows = MapRows(dest);
    // One row per source column. The ORDERED row also holds a detected date layout, which is why
    // only its start is compared.
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows.at(0), QStringLiteral("ID>|"));
    EXPECT_EQ(rows.at(1), QStringLiteral("CUST:NAME>cust_name|"));
    EXPECT_TRUE(rows.at(2).startsWith(QStringLiteral("ORDERED>ORDERED|"))) << rows.at(2).toStdString();
    EXPECT_EQ(rows.at(3), QStringLiteral("AMOUNT>AMOUNT|"));

    // Same number of columns on both sides: the field at the same position.
    Choose(dest, "cbbDestTable", QStringLiteral("ARCHIVE"));
    // PAIRS is created after the source list was filled, so the list is refilled by hand for the
    // new table to be choosable.
    Run(*m_source, QStringLiteral("create table PAIRS (X integer, Y integer)"));
    Control<QComboBox>(SourcePage(), "cbbSourceTable")->clear();
    Control<QComboBox>(SourcePage(), "cbbSourceTable")
        ->addItems({QStringLiteral("ORDERS"), QStringLiteral("PAIRS")});
    Choose(SourcePage(), "cbbSourceTable", QStringLiteral("PAIRS"));
    // Going to ORDERS and back to ARCHIVE makes the page rebuild the map from PAIRS's columns.
    // With two columns against two fields, X and Y map by position to A and B.
    Choose(dest, "cbbDestTable", QStringLiteral("ORDERS"));
    Choose(dest, "cbbDestTable", QStringLiteral("ARCHIVE"));
    EXPECT_EQ(MapRows(dest), (QStringList{QStringLiteral("X>A|"), QStringLiteral("Y>B|")}));
}

// The cases run in order on one page and their edits add up. Case two leaves row 0 on AMOUNT, and
// case three then unchecks every row.
TEST_F(OneTablePagesTest, ColumnMapRefusesWhatCannotLoad) {
    TWizardDlg *dest = ToDestPage();
    auto *grid = Control<QTableWidget>(dest, "grdFields");
    // SelectedRow is the zero-based grid row the page must select after refusing; -1 skips that
    // check.
    struct TCase {
        const char *Name;
        std::function<void()> Edit;
        QString Message;
        int SelectedRow;
    };
    // Messages count fields from 1, so row index 0 is "field #1". Putting row 0 on AMOUNT clashes
    // with row 3, and the message names the later row first.
    const TCase cases[] = {
        {"the unmapped ID row", [] {}, QStringLiteral("please config field #1"), 0},
        {"two rows on one field",
         [&] {
             MapBox(dest, 0, TTableFieldMapView::DestFieldColumn)->setCurrentText(QStringLiteral("AMOUNT"));
         },
         QStringLiteral("field #4 should not same as field #1 please change it."), 3},
        {"no row included", [&] { Click(dest, "btnSelectNone"); },
         QStringLiteral("please select table fields."), -1},
    };
    for (const TCase &c : cases) {
        // SCOPED_TRACE adds the case name to any failure inside this iteration.
        SCOPED_TRACE(c.Name);
        m_interaction.Messages.clear();
        c.Edit();
        EXPECT_EQ(Next(dest), dest);
        EXPECT_EQ(m_interaction.Messages, QStringList{c.Message});
        // On each refusal focus goes to the grid itself, not to the combo of the faulty row.
        EXPECT_EQ(dest->focusWidget(), grid);
        if (c.SelectedRow >= 0)
            EXPECT_EQ(grid->currentRow(), c.SelectedRow);
    }
    // Select All brings every row back; the unmapped ID row left out, the rest loads.
    Click(dest, "btnSelectAll");
    MapBox(dest, 0, TTableFieldMapView::DestFieldColumn)->setCurrentText(QString());
    grid->item(0, TTableFieldMapView::IncludeColumn)->setCheckState(Qt::Unchecked);
    m_interaction.Messages.clear();
    EXPECT_EQ(Next(dest), Summary()) << m_interaction.Messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(
        TableSource().SelectedColumnNames(),
        (QStringList{QStringLiteral("CUST:NAME"), QStringLiteral("ORDERED"), QStringLiteral("AMOUNT")}));
    // SelectedColumns holds zero-based source positions, so leaving out ID (position 0) gives 1, 2
    // and 3, in step with SelectedColumnNames.
    EXPECT_EQ(TableSource().SelectedColumns(), (QList<int>{1, 2, 3}));
    EXPECT_EQ(TableDest().ColumnNames(), (QStringList{QStringLiteral("cust_name"), QStringLiteral("ORDERED"),
                                                      QStringLiteral("AMOUNT")}));
}

// Update and Upsert need an update key, and that key must be a field some included row loads. Row
// 0 is mapped first so the map itself passes and only the load type and key checks can refuse.
TEST_F(OneTablePagesTest, UpdateAndUpsertNeedAKeyThatTheMapLoads) {
    TWizardDlg *dest = ToDestPage();
    MapBox(dest, 0, TTableFieldMapView::DestFieldColumn)->setCurrentText(QStringLiteral("ORDER_ID"));
    // An index of -1 leaves the load type combo with no choice, which Next refuses with focus on
    // that combo.
    Control<QComboBox>(dest, "cbbLoadType")->setCurrentIndex(-1);
    EXPECT_EQ(Next(dest), dest);
    EXPECT_EQ(m_interaction.Messages, QStringList{QStringLiteral("select load type")});
    EXPECT_EQ(dest->focusWidget(), Control<QComboBox>(dest, "cbbLoadType"));
    // The same checks run for both keyed load types. The loop ends on Upsert, which is what the
    // summary later stores.
    for (const QString &loadType : {QStringLiteral("Update"), QStringLiteral("Upsert")}) {
        SCOPED_TRACE(loadType.toStdString());
        Choose(dest, "cbbLoadType", loadType);
        EXPECT_TRUE(Control<QComboBox>(dest, "cbbUpdateKey")->isVisibleTo(dest));
        EXPECT_TRUE(Control<QLabel>(dest, "lblUpdateKey")->isVisibleTo(dest));
        // The unique column first, then the others in table order.
        EXPECT_EQ(
            Items(dest, "cbbUpdateKey"),
            (QStringList{QStringLiteral("CODE"), QStringLiteral("ORDER_ID"), QStringLiteral("cust_name"),
                         QStringLiteral("ORDERED"), QStringLiteral("AMOUNT")}));
        m_interaction.Messages.clear();
        // Clearing the key choice gives "select update key" and puts focus on the key combo.
        Control<QComboBox>(dest, "cbbUpdateKey")->setCurrentIndex(-1);
        EXPECT_EQ(Next(dest), dest);
        EXPECT_EQ(m_interaction.Messages, QStringList{QStringLiteral("select update key")});
        EXPECT_EQ(dest->focusWidget(), Control<QComboBox>(dest, "cbbUpdateKey"));

        // CODE is a field no row loads.
        m_interaction.Messages.clear();
        // No row maps to CODE, so the key check names it and keeps the page.
        Choose(dest, "cbbUpdateKey", QStringLiteral("CODE"));
        EXPECT_EQ(Next(dest), dest);
        EXPECT_EQ(m_interaction.Messages, QStringList{QStringLiteral("Please check Update Key: CODE")});
    }
    m_interaction.Messages.clear();
    Choose(dest, "cbbUpdateKey", QStringLiteral("ORDER_ID"));
    EXPECT_EQ(Next(dest), Summary()) << m_interaction.Messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(TableDest().LoadType(), QStringLiteral("Upsert"));
    EXPECT_EQ(TableDest().UpdateKey(), QStringLiteral("ORDER_ID"));

    // Back to Append: the key is hidden and no longer binds the map.
    Click(Summary(), "btnBack");
    Choose(dest, "cbbLoadType", QStringLiteral("Append"));
    EXPECT_FALSE(Control<QComboBox>(dest, "cbbUpdateKey")->isVisibleTo(dest));
    // Under Append the key is not checked, so a map that loads CODE, and no longer ORDER_ID,
    // passes.
    MapBox(dest, 0, TTableFieldMapView::DestFieldColumn)->setCurrentText(QStringLiteral("CODE"));
    EXPECT_EQ(Next(dest), Summary());
}

// The format column appears because the destination offers date layouts, while NULLIF stays
// hidden. Only a format set on a row whose samples held dates is stored per destination field.
TEST_F(OneTablePagesTest, DateFormatsOfTheMapReachTheSessionOptions) {
    TWizardDlg *dest = ToDestPage();
    QComboBox *ordered = MapBox(dest, 2, TTableFieldMapView::FormatColumn);
    EXPECT_TRUE(Control<QTableWidget>(dest, "grdFields")->isColumnHidden(TTableFieldMapView::NullIfColumn));
    ASSERT_FALSE(Control<QTableWidget>(dest, "grdFields")->isColumnHidden(TTableFieldMapView::FormatColumn));
    // The layout detected from the samples ("2024-03-11" ...) is proposed, among the engine's layouts.
    const QString detected = ordered->currentText();
    EXPECT_FALSE(detected.isEmpty());
    EXPECT_GE(ordered->findText(detected), 0);
    EXPECT_EQ(MapBox(dest, 3, TTableFieldMapView::FormatColumn)->currentText(), QString())
        << "no dates in AMOUNT";

    // Mapping row 0 clears the "please config field #1" refusal, so Next can reach the summary.
    MapBox(dest, 0, TTableFieldMapView::DestFieldColumn)->setCurrentText(QStringLiteral("ORDER_ID"));
    ordered->setCurrentText(QStringLiteral("YYYY-MM-DD"));
    ASSERT_EQ(Next(dest), Summary()) << m_interaction.Messages.join(QLatin1Char('\n')).toStdString();
    // The format is keyed by the destination field name, ORDERED here; AMOUNT's empty format adds
    // no entry, which gives the count of 1.
    EXPECT_EQ(TableDest().DateFormats().Values(QStringLiteral("ORDERED")), QStringLiteral("YYYY-MM-DD"));
    // A format on a column that takes no dates is not kept.
    EXPECT_EQ(TableDest().DateFormats().Count(), 1);
}

// Unchecking the unmapped ID row is enough for Next to pass. The map is read after Next, since the
// destination page stays alive behind the summary.
TEST_F(OneTablePagesTest, SavedMapComesBackAndOutlivesALoadTypeChange) {
    TWizardDlg *dest = ToDestPage();
    Control<QTableWidget>(dest, "grdFields")
        ->item(0, TTableFieldMapView::IncludeColumn)
        ->setCheckState(Qt::Unchecked);
    MapBox(dest, 2, TTableFieldMapView::FormatColumn)->setCurrentText(QStringLiteral("YYYY-MM-DD"));
    ASSERT_EQ(Next(dest), Summary()) << m_interaction.Messages.join(QLatin1Char('\n')).toStdString();
    const QStringList mapped = MapRows(dest);
    const QString file = Path(QStringLiteral("mapped.uld"));
    m_wizard->Session().SaveToFile(file);

    // The reopened wizard must rebuild the grid from the file alone: the excluded row, the by-name
    // fields and the chosen format.
    m_wizard = NewWizardOf(m_factory, QStringLiteral("TableToTable"));
    m_wizard->OpenSessionFile(file);
    dest = DestPage();
    EXPECT_EQ(MapRows(dest), mapped);
    EXPECT_EQ(mapped.first(), QStringLiteral("-ID>|"));
    EXPECT_EQ(mapped.at(2), QStringLiteral("ORDERED>ORDERED|YYYY-MM-DD"));
    // Changing the load type must not rebuild or reset the map.
    Choose(dest, "cbbLoadType", QStringLiteral("Replace"));
    EXPECT_EQ(MapRows(dest), mapped);
}

TEST_F(OneTablePagesTest, NewTableStartsFromTheMappedSourceAndIsChosen) {
    QString schemaAsked;
    QStringList columnsOffered;
    // The hook receives the destination factory and schema, and a description of the mapped source
    // table. It creates NEW_ORDERS through the factory's executor and returns the new name, which
    // the page then lists and chooses.
    WizardHooks().CreateTable = [&](QWidget *, TDBObjectFactory *factory, const QString &schema,
                                    const TTableInfo *description, const TNameValueList &) {
        schemaAsked = schema;
        EXPECT_NE(description, nullptr);
        if (description)
            columnsOffered = description->FieldNames;
        factory->GetSqlExecutor()->Execute(
            QStringLiteral("create table NEW_ORDERS (ID integer, CUST_NAME text)"));
        return QStringLiteral("NEW_ORDERS");
    };
    TWizardDlg *dest = ToDestPage();
    ASSERT_TRUE(Control<QAbstractButton>(dest, "btnNewTable")->isVisibleTo(dest));
    Click(dest, "btnNewTable");
    // The description carries all four ORDERS columns, even though ID is unmapped. The schema is
    // empty because SQLite keeps none.
    EXPECT_EQ(columnsOffered.size(), 4);
    EXPECT_EQ(schemaAsked, QString());
    EXPECT_EQ(Control<QComboBox>(dest, "cbbDestTable")->currentText(), QStringLiteral("NEW_ORDERS"));
    EXPECT_EQ(TableDest().TableName(), QStringLiteral("NEW_ORDERS"));
    // After creation the map is rebuilt against NEW_ORDERS, whose ID field now takes the source ID
    // by name.
    EXPECT_EQ(MapRows(dest).first(), QStringLiteral("ID>ID|"));

    // Refresh keeps the chosen table and finds one made elsewhere.
    Run(*m_dest, QStringLiteral("create table LATER (A integer)"));
    Click(dest, "btnRefreshTables");
    EXPECT_TRUE(Items(dest, "cbbDestTable").contains(QStringLiteral("LATER")));
    EXPECT_EQ(Control<QComboBox>(dest, "cbbDestTable")->currentText(), QStringLiteral("NEW_ORDERS"));
}

// For a query source there is no table description, so the hook gets null and a name/type list of
// the query's columns instead. Returning an empty name means no table was made.
TEST_F(OneTablePagesTest, NewTableForAQueryStartsFromItsColumnTypes) {
    TNameValueList offered;
    WizardHooks().CreateTable = [&](QWidget *, TDBObjectFactory *, const QString &,
                                    const TTableInfo *description, const TNameValueList &columns) {
        EXPECT_EQ(description, nullptr);
        offered = columns;
        return QString();
    };
    Open(QStringLiteral("QueryToTable"));
    Control<QsciScintilla>(SourcePage(), "edtSql")
        ->setText(QStringLiteral("select ID, \"CUST:NAME\" from ORDERS"));
    Click(SourcePage(), "btnGetFields");
    TWizardDlg *dest = Next(SourcePage());
    Choose(dest, "cbbDestTable", QStringLiteral("ARCHIVE"));
    Click(dest, "btnNewTable");
    EXPECT_EQ(offered.Names(), (QStringList{QStringLiteral("ID"), QStringLiteral("CUST:NAME")}));
    // Only that a type is present is checked, not its spelling.
    EXPECT_FALSE(offered.Values(QStringLiteral("ID")).isEmpty());
    // Nothing created: the table chosen before stays.
    EXPECT_EQ(Control<QComboBox>(dest, "cbbDestTable")->currentText(), QStringLiteral("ARCHIVE"));
}

// ViewDest on the view configuration sends the dictionary's select-all SQL for the chosen
// destination table to the ShowStandaloneSql hook, with the destination factory.
TEST_F(OneTablePagesTest, ViewOnTheConvertPageShowsTheDestinationRowsInASqlWindow) {
    QString shownSql;
    WizardHooks().ShowStandaloneSql = [&](TDBObjectFactory *factory, const QString &sql) {
        EXPECT_EQ(factory, m_dest.get());
        shownSql = sql;
    };
    ToDestPage();
    m_wizard->ViewConfiguration().ViewDest();
    // The expected SQL comes from the same dictionary call with an empty schema, so the test does
    // not depend on the SQL's exact text.
    EXPECT_EQ(shownSql, m_dest->GetDictionary()->GetSelectAllSQL(QString(), QStringLiteral("ORDERS")));
}

// The two buttons hand the dictionary's select-all and count SQL for the chosen table to the
// ShowData hook, one call per click, in click order.
TEST_F(OneTablePagesTest, TableDataButtonsShowTheDestinationRowsThroughTheDataViewer) {
    QStringList shown;
    WizardHooks().ShowData = [&](QWidget *, TDBObjectFactory *factory, const QString &sql) {
        EXPECT_EQ(factory, m_dest.get());
        shown << sql;
    };
    TWizardDlg *dest = ToDestPage();
    Click(dest, "btnShowTableData");
    Click(dest, "btnShowTableCount");
    const TDBDictionary &dictionary = *m_dest->GetDictionary();
    EXPECT_EQ(shown, (QStringList{dictionary.GetSelectAllSQL(QString(), QStringLiteral("ORDERS")),
                                  dictionary.GetCountSQL(QString(), QStringLiteral("ORDERS"))}));
}

// No hook is set here, because TearDown cleared them, so the page hides the buttons that need them
// and keeps only Refresh.
TEST_F(OneTablePagesTest, WithoutTheWorkspaceTheNewTableAndDataButtonsAreNotOffered) {
    TWizardDlg *dest = ToDestPage();
    for (const char *name : {"btnNewTable", "btnShowTableData", "btnShowTableCount"})
        EXPECT_FALSE(Control<QAbstractButton>(dest, name)->isVisibleTo(dest)) << name;
    EXPECT_TRUE(Control<QAbstractButton>(dest, "btnRefreshTables")->isVisibleTo(dest));
}

// The set-into-one convert type reuses the same destination page and table list, and marks the
// destination options IntoOne. The wizard is not started, so the pages are checked as built.
TEST_F(OneTablePagesTest, SimilarTablesIntoOneUseTheSameDestinationPage) {
    m_wizard = NewWizardOf(m_factory, QStringLiteral("TableSetToTable"));
    EXPECT_NE(DestPage()->findChild<QTableWidget *>(QStringLiteral("grdFields")), nullptr);
    EXPECT_EQ(Items(DestPage(), "cbbDestTable"),
              (QStringList{QStringLiteral("ARCHIVE"), QStringLiteral("ORDERS")}));
    EXPECT_TRUE(TableDest().IntoOne());
}

//! A column map alone on a widget, as a page holds it.
class FieldMapViewTest : public ::testing::Test {
protected:
    // The grid and buttons are created under the names the package binds by, before Bind runs. The
    // view is made only after Bind, since it takes the bound package.
    FieldMapViewTest() {
        auto *grid = new QTableWidget(&m_page);
        grid->setObjectName(QStringLiteral("grdFields"));
        for (const char *name : {"btnSelectAll", "btnSelectNone"})
            (new QPushButton(&m_page))->setObjectName(QLatin1String(name));
        m_package.Bind(&m_page);
        m_view = std::make_unique<TTableFieldMapView>(m_package);
    }
    // Lists each row's destination field, an empty string where a row is unmapped.
    QStringList Fields() const {
        QStringList fields;
        for (int row = 0; row < m_view->RowCount(); ++row)
            fields << m_view->Row(row).DestField;
        return fields;
    }

    QWidget m_page;
    TFieldMapUIPackage m_package;
    std::unique_ptr<TTableFieldMapView> m_view;
};

// For each row, the map tries the exact name ignoring case first, then the plain name, where ".",
// ":", "\" and "/" read as "_" and outer spaces are dropped. By position is tried only when fields
// and rows are equal in number.
TEST_F(FieldMapViewTest, AutomaticMapByNameThenByPlainNameThenByPosition) {
    const struct {
        const char *Name;
        QStringList Sources;
        QStringList Dests;
        QStringList Mapped;
    } cases[] = {
        {"case and characters a destination name cannot hold",
         {"a.b", "c:d", "e\\f", "g/h", " Name ", "zz"},
         {"A_B", "C_D", "E_F", "G_H", "NAME", "other", "more"},
         {"A_B", "C_D", "E_F", "G_H", "NAME", ""}},
        {"the own name before the plain one", {"a.b"}, {"a_b", "A.B"}, {"A.B"}},
        {"as many fields as rows: by position", {"x", "y"}, {"P", "Q"}, {"P", "Q"}},
        {"a name wins over the position", {"x", "q"}, {"P", "Q"}, {"P", "Q"}},
        {"more fields than rows: no position", {"x", "y"}, {"P", "Q", "R"}, {"", ""}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case passes no format choices, which is why the format column ends up hidden.
        m_view->SetDestFields(c.Dests, {});
        m_view->FillSourceColumns(c.Sources);
        m_view->AutoMap();
        EXPECT_EQ(Fields(), c.Mapped);
    }
    // Without format choices the format column is not offered; NULLIF is never offered here.
    EXPECT_TRUE(m_package.grdFields->isColumnHidden(TTableFieldMapView::FormatColumn));
    EXPECT_TRUE(m_package.grdFields->isColumnHidden(TTableFieldMapView::NullIfColumn));
}

// Each select button sets every row and fires the change callback once, so two clicks count 2
// whatever the rows held before.
TEST_F(FieldMapViewTest, SelectAllAndNoneSetEveryRowAndTellTheOwner) {
    int changes = 0;
    m_view->SetOnChange([&](QObject *) { ++changes; });
    m_view->FillSourceColumns({QStringLiteral("a"), QStringLiteral("b")});
    QTest::mouseClick(m_package.btnSelectNone, Qt::LeftButton);
    EXPECT_FALSE(m_view->Row(0).Included || m_view->Row(1).Included);
    QTest::mouseClick(m_package.btnSelectAll, Qt::LeftButton);
    EXPECT_TRUE(m_view->Row(0).Included && m_view->Row(1).Included);
    EXPECT_EQ(changes, 2);
}

} // namespace
} // namespace tessaline::test
