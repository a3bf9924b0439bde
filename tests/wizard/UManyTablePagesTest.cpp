/*
 * Tests for the pages of the wizard that converts many tables into many tables (and one check of
 * the many-tables-into-one variant), driven through their widgets. The fixture creates a SQLite
 * source and destination for each test, opens a wizard of a convert type and walks it with Next.
 * Page 0 chooses source tables, the destination page sets the load type, and page 2 pairs each
 * source table with a destination table or "To Be Created". Tests check the grids and the session
 * options the pages store, the messages recorded by m_interaction, and the destination database
 * after a run.
 */
#include "DBTestSupport.h"
#include "WizardTestSupport.h"
#include "db/UDBDictionary.h"
#include "db/UDBObjectFactory.h"
#include "session/SessionTestSupport.h"
#include "session/UConvertSession.h"
#include "session/UNItemSetOptions.h"
#include "session/UNToNItemMapOptions.h"
#include "session/UTableDestOptions.h"
#include "wizard/UConvertControllers.h"
#include "wizard/UConvertSessionViewConfiguration.h"
#include "wizard/UConvertWizard.h"
#include "wizard/UMapFieldsDlg.h"
#include "wizard/UNToNItemMapController.h"
#include "wizard/USummaryDlg.h"
#include "wizard/UTableFieldMapController.h"
#include "wizard/UWizardDlg.h"
#include "wizard/UWizardHooks.h"
#include "wizard/UWizardObjectFactory.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace tessaline::test {
namespace {

//! A source shop (customers, products, orders, order lines kept under an old name, a view) and a
//! destination that has some of those tables already; both SQLite files made for each test.
class ManyTablePagesTest : public SessionTest {
protected:
    void SetUp() override {
        // The base setup runs first and creates m_source and m_dest, which the statements below
        // fill.
        SessionTest::SetUp();
        for (const char *sql :
             {"create table CUSTOMERS (ID integer primary key, NAME varchar(40))",
              "create table PRODUCTS (ID integer primary key, TITLE varchar(40), PRICE numeric(8,2))",
              "create table ORDERS (ID integer primary key, CUSTOMER_ID integer, ORDERED varchar(10))",
              "create table \"LINES.OLD\" (ORDER_ID integer, PRODUCT_ID integer, QTY integer)",
              "insert into CUSTOMERS values (1, 'Ann'), (2, 'Bob')",
              "insert into ORDERS values (1, 1, '2024-03-01')",
              "create view BIG_ORDERS as select * from ORDERS where ID > 5"})
            Run(*m_source, QString::fromLatin1(sql));
        // The destination has no PRODUCTS, so that table must be created. Its ORDERS.ORDERED is a
        // date where the source has text, which is why the ORDERS column map carries a yyyy-mm-dd
        // format.
        for (const char *sql : {"create table CUSTOMERS (ID integer, NAME varchar(40))",
                                "create table ORDERS (ID integer, CUSTOMER_ID integer, ORDERED date)",
                                "create table LINES (ORDER_ID integer, PRODUCT_ID integer, QTY integer)"})
            Run(*m_dest, QString::fromLatin1(sql));
    }
    // The wizard hooks are reset first, so a hook a test replaced, such as ShowData, does not
    // outlive the test. The wizard is then destroyed before the base teardown.
    void TearDown() override {
        WizardHooks() = TWizardHooks();
        m_wizard.reset();
        SessionTest::TearDown();
    }

    // The wizard is built on the fixture's factory and started before any page is read; Page and
    // Next depend on that.
    TConvertWizard &Open(const QString &convertType) {
        m_wizard = NewWizardOf(m_factory, convertType);
        m_wizard->Start();
        return *m_wizard;
    }
    TWizardDlg *Page(int index) const { return m_wizard->Pages().at(index); }
    // Returns the page that is visible after Next. When a page refuses, that is the same page,
    // which the refusal tests compare against.
    TWizardDlg *Next(TWizardDlg *page) { return VisibleAfterNext(page, m_wizard->Pages()); }
    // The casts assume a session of the tables-to-tables type, whose item map options are the
    // N-to-N kind.
    TNToNItemMapOptions &ItemMap() const {
        return static_cast<TNToNItemMapOptions &>(m_wizard->Session().ItemMapOptions());
    }
    TTableItemMapDestColumnOptions &DestColumns() const {
        return static_cast<TTableItemMapDestColumnOptions &>(ItemMap().DestColumnOptions());
    }

    // EXPECT_NE rather than ASSERT lets the test go on, reporting the missing name. The caller
    // still gets nullptr back.
    template <class T> static T *Control(QWidget *page, const QString &name) {
        auto *control = page->findChild<T *>(name);
        EXPECT_NE(control, nullptr) << name.toStdString();
        return control;
    }
    static void Click(QWidget *page, const QString &name) {
        QTest::mouseClick(Control<QAbstractButton>(page, name), Qt::LeftButton);
    }
    //! The names of a grid's column, "-" in front of an unchecked row of a grid with include boxes.
    static QStringList Rows(QWidget *page, const char *grid, int column, bool checks) {
        // With checks, column 0 holds each row's include box. For example, an unchecked PRODUCTS
        // row reads "-PRODUCTS"; without checks every row reads plain.
        auto *table = Control<QTableWidget>(page, QLatin1String(grid));
        QStringList rows;
        for (int row = 0; row < table->rowCount(); ++row) {
            const bool on = !checks || table->item(row, 0)->checkState() == Qt::Checked;
            rows << (on ? QString() : QStringLiteral("-")) + table->item(row, column)->text();
        }
        return rows;
    }
    //! The item map page's pairs as "source>destination".
    static QStringList Pairs(QWidget *page) {
        // The destination of each row lives in a combo box in the DestItemColumn cell, not in a
        // table item, so its current text is read.
        auto *table = Control<QTableWidget>(page, QStringLiteral("grdTables"));
        QStringList pairs;
        for (int row = 0; row < table->rowCount(); ++row) {
            const auto *dest =
                qobject_cast<QComboBox *>(table->cellWidget(row, TItemMapView::DestItemColumn));
            pairs << table->item(row, TItemMapView::SourceItemColumn)->text() + QLatin1Char('>') +
                         dest->currentText();
        }
        return pairs;
    }
    //! The tables-to-tables wizard moved through to its item map page.
    TWizardDlg *ToMapPage() {
        // Page 0's default choice is kept, so every non-view source table reaches the map. Page 1
        // must be the destination page and page 2 the item map.
        Open(QStringLiteral("TableSetToTableSet"));
        TWizardDlg *dest = Next(Page(0));
        EXPECT_EQ(dest, m_wizard->DestPage());
        TWizardDlg *map = Next(dest);
        EXPECT_EQ(map, Page(2));
        // Settle removes the old row widgets before the grid is searched, so lookups such as
        // cbbDestItem0 find the controls of the current rows.
        Settle();
        return map;
    }
    //! The destination field drop-down of a column map row.
    static QComboBox *FieldBox(QWidget *dialog, int row) {
        return qobject_cast<QComboBox *>(Control<QTableWidget>(dialog, QStringLiteral("grdFields"))
                                             ->cellWidget(row, TTableFieldMapView::DestFieldColumn));
    }
    //! The controls of grid rows rebuilt are gone, not only on their way out.
    static void Settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Records the messages the wizard shows, in order, so tests can compare them instead of
    // answering dialogs.
    TRecordingInteraction m_interaction;
    std::unique_ptr<TConvertWizard> m_wizard;
};

TEST_F(ManyTablePagesTest, SourceSetOffersEveryTableChecksThemAndRefusesAnEmptyChoice) {
    Open(QStringLiteral("TableSetToTableSet"));
    TWizardDlg *page = Page(0);
    // The first page has no Back. Tables are listed by name, and the view stays hidden until
    // chkShowViews is checked.
    EXPECT_FALSE(Control<QAbstractButton>(page, QStringLiteral("btnBack"))->isVisible());
    const QStringList tables{QStringLiteral("CUSTOMERS"), QStringLiteral("LINES.OLD"),
                             QStringLiteral("ORDERS"), QStringLiteral("PRODUCTS")};
    EXPECT_EQ(Rows(page, "grdTableList", 1, true), tables);

    Control<QCheckBox>(page, QStringLiteral("chkShowViews"))->click();
    // The view is added after the sorted tables, at row 4, which is the row unchecked later.
    EXPECT_EQ(Rows(page, "grdTableList", 1, true), tables + QStringList{QStringLiteral("BIG_ORDERS")});

    Click(page, QStringLiteral("btnSelectNone"));
    // With nothing checked, Next stays on page 0 and shows one message. Focus goes to the grid, or
    // nowhere when the application window is not active.
    EXPECT_EQ(Next(page), page);
    EXPECT_EQ(m_interaction.Messages, QStringList{QStringLiteral("Please select items.")});
    EXPECT_TRUE(Control<QTableWidget>(page, QStringLiteral("grdTableList"))->hasFocus() ||
                QApplication::focusWidget() == nullptr);

    Click(page, QStringLiteral("btnSelectAll"));
    auto *grid = Control<QTableWidget>(page, QStringLiteral("grdTableList"));
    // Unchecking row 4 (BIG_ORDERS) and row 1 (LINES.OLD) leaves the three names the session
    // stores below.
    grid->item(4, 0)->setCheckState(Qt::Unchecked);
    grid->item(1, 0)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(Next(page), m_wizard->DestPage());
    const auto &source = static_cast<TNItemSourceSetOptions &>(m_wizard->Session().SourceSetOptions());
    EXPECT_EQ(
        source.ChoiceOptions().ItemNames(),
        (QStringList{QStringLiteral("CUSTOMERS"), QStringLiteral("ORDERS"), QStringLiteral("PRODUCTS")}));
}

TEST_F(ManyTablePagesTest, DestinationSetListsItsTablesAndStoresTheImportType) {
    Open(QStringLiteral("TableSetToTableSet"));
    TWizardDlg *dest = Next(Page(0));
    ASSERT_EQ(dest, m_wizard->DestPage());
    // The destination list has no include boxes; column 0 holds the table names.
    EXPECT_EQ(Rows(dest, "grdTableList", 0, false),
              (QStringList{QStringLiteral("CUSTOMERS"), QStringLiteral("LINES"), QStringLiteral("ORDERS")}));
    EXPECT_TRUE(Control<QRadioButton>(dest, QStringLiteral("rbReplace"))->isChecked());
    auto &batch = static_cast<TNItemDestSetOptions &>(m_wizard->Session().DestSetOptions())
                      .ContainOptions()
                      .BatchOptions();
    EXPECT_EQ(batch.LoadType(), QStringLiteral("Replace"));

    // Each radio button's object name is "rb" followed by its load type with blanks removed, for
    // example "Struct Only" gives rbStructOnly.
    for (const char *type : {"Append", "Struct Only", "Replace"}) {
        Control<QRadioButton>(dest, QStringLiteral("rb") + QString::fromLatin1(type).remove(QLatin1Char(' ')))
            ->click();
        EXPECT_EQ(batch.LoadType(), QLatin1String(type));
    }
    Control<QRadioButton>(dest, QStringLiteral("rbAppend"))->click();
    // The lower-case value stored straight into the session still selects rbStructOnly once the
    // controller reloads the options. The match is therefore not case-sensitive.
    batch.SetLoadType(QStringLiteral("struct only"));
    m_wizard->ViewConfiguration().DestSetController().LoadSessionOptions();
    EXPECT_TRUE(Control<QRadioButton>(dest, QStringLiteral("rbStructOnly"))->isChecked());
    EXPECT_EQ(Next(dest), Page(2));
}

TEST_F(ManyTablePagesTest, ItemMapPairsExistingTablesAndCreatesTheOthers) {
    TWizardDlg *map = ToMapPage();
    // A name with a "." matches without the text from its last "." on.
    EXPECT_EQ(Pairs(map),
              (QStringList{QStringLiteral("CUSTOMERS>CUSTOMERS"), QStringLiteral("LINES.OLD>LINES"),
                           QStringLiteral("ORDERS>ORDERS"), QStringLiteral("PRODUCTS>To Be Created")}));
    // The include, result and rows columns are hidden on this page of the wizard.
    auto *grid = Control<QTableWidget>(map, QStringLiteral("grdTables"));
    for (int column :
         {int(TItemMapView::IncludeColumn), int(TItemMapView::ResultColumn), int(TItemMapView::RowsColumn)})
        EXPECT_TRUE(grid->isColumnHidden(column)) << column;
    // Pairs with an existing table are mapped by column name at once; the one to be created is not.
    EXPECT_EQ(DestColumns().FieldsMaps().Values(QStringLiteral("ORDERS")),
              QStringLiteral("-1;ID;ID;;0|-1;CUSTOMER_ID;CUSTOMER_ID;;0|-1;ORDERED;ORDERED;yyyy-mm-dd;0"));
    EXPECT_TRUE(DestColumns().FieldsMaps().Values(QStringLiteral("PRODUCTS")).isEmpty());

    // Row 0 is CUSTOMERS. Choosing "To Be Created" for it is stored when Next leaves the page,
    // with every pair still selected.
    Control<QComboBox>(map, QStringLiteral("cbbDestItem0"))->setCurrentText(QStringLiteral("To Be Created"));
    EXPECT_EQ(Next(map), static_cast<TWizardDlg *>(m_wizard->SummaryPage()));
    QStringList stored;
    for (const TItemMapItem &item : ItemMap().Items())
        stored << QString::number(item.Selected) + QLatin1Char(' ') + item.SourceName + QLatin1Char('>') +
                      item.DestName;
    EXPECT_EQ(stored,
              (QStringList{QStringLiteral("1 CUSTOMERS>To Be Created"), QStringLiteral("1 LINES.OLD>LINES"),
                           QStringLiteral("1 ORDERS>ORDERS"), QStringLiteral("1 PRODUCTS>To Be Created")}));
    // Leaving the map page with a table to be created raises no message.
    EXPECT_TRUE(m_interaction.Messages.isEmpty())
        << m_interaction.Messages.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ManyTablePagesTest, ItemMapRefusesWhatCannotRunAndSelectsTheRow) {
    TWizardDlg *map = ToMapPage();
    auto *grid = Control<QTableWidget>(map, QStringLiteral("grdTables"));
    struct TCase {
        const char *Name;
        std::function<void()> Break;
        QString Message;
        int Row;
    };
    // Message numbers count from one, so row 1 appears as "#2". Each case names the row the page
    // selects.
    const QList<TCase> cases{
        {"no destination",
         [map] { Control<QComboBox>(map, QStringLiteral("cbbDestItem1"))->setCurrentIndex(-1); },
         QStringLiteral("please config dest table #2"), 1},
        {"no column map", [this] { DestColumns().SetFieldsMap(QStringLiteral("ORDERS"), QString()); },
         QStringLiteral("please config table #3 ORDERS fields"), 2},
        {"column without field",
         [this] {
             // PRODUCT_ID is excluded (flag 0) and may have no field. QTY is included (flag -1)
             // with an empty field, so it is the one reported as field #3.
             DestColumns().SetFieldsMap(
                 QStringLiteral("LINES.OLD"),
                 QStringLiteral("-1;ORDER_ID;ORDER_ID;;0|0;PRODUCT_ID;;;0|-1;QTY;;;0"));
         },
         QStringLiteral("please config table #2 LINES.OLD field #3 QTY"), 1},
        // A table of another shape gets the map of its own columns, which leaves two without field.
        {"destination of another shape",
         [map] {
             // Picking CUSTOMERS for ORDERS maps by column name. CUSTOMER_ID and ORDERED have no
             // match there, and the first of them, field #2, is reported.
             Control<QComboBox>(map, QStringLiteral("cbbDestItem2"))
                 ->setCurrentText(QStringLiteral("CUSTOMERS"));
         },
         QStringLiteral("please config table #3 ORDERS field #2 CUSTOMER_ID"), 2},
    };
    for (const TCase &test : cases) {
        SCOPED_TRACE(test.Name);
        // Saving the source choice again before each case rebuilds the pairs and maps, so each
        // break starts from the automatic state. Settle then drops the rebuilt rows' old controls.
        m_wizard->ViewConfiguration().SourceSetController().ChoiceSaveAndNotify();
        Settle();
        m_interaction.Messages.clear();
        grid->clearSelection();
        test.Break();
        EXPECT_EQ(Next(map), map);
        EXPECT_EQ(m_interaction.Messages, QStringList{test.Message});
        // On refusal the page also selects a cell of the offending row, so the selection is
        // cleared before each case.
        ASSERT_FALSE(grid->selectedItems().isEmpty());
        EXPECT_EQ(grid->selectedItems().first()->row(), test.Row);
    }

    m_interaction.Messages.clear();
    // Row 3 is PRODUCTS, paired with "To Be Created", so no column map can be edited for it.
    Click(map, QStringLiteral("btnFields3"));
    EXPECT_EQ(m_interaction.Messages,
              QStringList{QStringLiteral("You need choice a destination item before config fields.")});
}

TEST_F(ManyTablePagesTest, ColumnMapDialogEditsOnePairsMapInTheSession) {
    TWizardDlg *map = ToMapPage();
    // WithNextDialog runs the lambda on the next dialog that opens and then clicks the named
    // button. Cancel must leave the stored map untouched.
    WithNextDialog(
        [](QWidget *dialog) {
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Map Fields"));
            EXPECT_EQ(dialog->size(), QSize(444, 422));
            auto *fields = Control<QTableWidget>(dialog, QStringLiteral("grdFields"));
            ASSERT_EQ(fields->rowCount(), 3);
            fields->item(1, TTableFieldMapView::IncludeColumn)->setCheckState(Qt::Unchecked);
            FieldBox(dialog, 2)->setCurrentText(QStringLiteral("ID"));
        },
        QStringLiteral("btnCancel"));
    Click(map, QStringLiteral("btnFields2"));
    const QString automatic =
        QStringLiteral("-1;ID;ID;;0|-1;CUSTOMER_ID;CUSTOMER_ID;;0|-1;ORDERED;ORDERED;yyyy-mm-dd;0");
    EXPECT_EQ(DestColumns().FieldsMaps().Values(QStringLiteral("ORDERS")), automatic);

    // Two columns into one field is refused as on the destination page; the dialog stays.
    WithNextDialog(
        [this](QWidget *dialog) {
            auto *fields = Control<QTableWidget>(dialog, QStringLiteral("grdFields"));
            fields->item(1, TTableFieldMapView::IncludeColumn)->setCheckState(Qt::Unchecked);
            FieldBox(dialog, 2)->setCurrentText(QStringLiteral("ID"));
            Click(dialog, QStringLiteral("btnOK"));
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_EQ(m_interaction.Messages,
                      QStringList{QStringLiteral("field #3 should not same as field #1 please change it.")});
            FieldBox(dialog, 2)->setCurrentText(QStringLiteral("ORDERED"));
        },
        QStringLiteral("btnOK"));
    Click(map, QStringLiteral("btnFields2"));
    // The unchecked row is stored with flag 0 and an empty field.
    EXPECT_EQ(DestColumns().FieldsMaps().Values(QStringLiteral("ORDERS")),
              QStringLiteral("-1;ID;ID;;0|0;CUSTOMER_ID;;;0|-1;ORDERED;ORDERED;yyyy-mm-dd;0"));

    // The dialog shows the stored map again, not a fresh automatic one.
    WithNextDialog(
        [](QWidget *dialog) {
            auto *fields = Control<QTableWidget>(dialog, QStringLiteral("grdFields"));
            EXPECT_EQ(fields->item(1, TTableFieldMapView::IncludeColumn)->checkState(), Qt::Unchecked);
        },
        QStringLiteral("btnOK"));
    Click(map, QStringLiteral("btnFields2"));
    // Next keeps the edited map rather than rebuilding it automatically.
    EXPECT_EQ(Next(map), static_cast<TWizardDlg *>(m_wizard->SummaryPage()));
    EXPECT_EQ(DestColumns().FieldsMaps().Values(QStringLiteral("ORDERS")),
              QStringLiteral("-1;ID;ID;;0|0;CUSTOMER_ID;;;0|-1;ORDERED;ORDERED;yyyy-mm-dd;0"));
}

TEST_F(ManyTablePagesTest, CreatedAndVanishedTablesChangeThePairs) {
    TWizardDlg *map = ToMapPage();
    // As after a run that created the table for PRODUCTS.
    Run(*m_dest, QStringLiteral("create table PRODUCTS (ID integer, TITLE varchar(40), PRICE numeric(8,2))"));
    // AfterConvert rereads the destination, so a pair that was "To Be Created" now shows the table
    // of the same name.
    m_wizard->ViewConfiguration().ItemMapController().AfterConvert();
    EXPECT_EQ(Pairs(map).at(3), QStringLiteral("PRODUCTS>PRODUCTS"));
    EXPECT_EQ(ItemMap().Items().at(3).DestName, QStringLiteral("PRODUCTS"));

    // A loaded map whose table is gone asks for it to be created again.
    Run(*m_dest, QStringLiteral("drop table LINES"));
    // The table names must be refreshed before the controller reloads; otherwise the dropped LINES
    // would still be offered.
    static_cast<TNItemDestSetOptions &>(m_wizard->Session().DestSetOptions())
        .ContainOptions()
        .RefreshTableNames();
    m_wizard->ViewConfiguration().ItemMapController().LoadSessionOptions();
    EXPECT_EQ(Pairs(map).at(1), QStringLiteral("LINES.OLD>To Be Created"));
}

TEST_F(ManyTablePagesTest, RunLoadsEveryPairAndTheMapShowsTheCreatedTable) {
    TWizardDlg *map = ToMapPage();
    ASSERT_EQ(Next(map), static_cast<TWizardDlg *>(m_wizard->SummaryPage()));
    // The summary page's Next runs the session. Rows are compared as "column|column" text from
    // QueryRows.
    Click(m_wizard->SummaryPage(), QStringLiteral("btnNext"));
    EXPECT_EQ(
        QueryRows(m_dest->GetConnection(), QStringLiteral("select ID, NAME from CUSTOMERS order by ID")),
        (QStringList{QStringLiteral("1|Ann"), QStringLiteral("2|Bob")}));
    EXPECT_EQ(QueryRows(m_dest->GetConnection(), QStringLiteral("select count(*) from ORDERS")),
              QStringList{QStringLiteral("1")});
    EXPECT_TRUE(m_dest->GetDictionary()->GetTables(QString()).contains(QStringLiteral("PRODUCTS")));
    EXPECT_EQ(Pairs(map).at(3), QStringLiteral("PRODUCTS>PRODUCTS"));
}

TEST_F(ManyTablePagesTest, SavedSessionComesBackWithItsChoiceAndPairs) {
    Open(QStringLiteral("TableSetToTableSet"));
    // Row 3 is PRODUCTS, left out of the saved choice, so the reopened map has three pairs.
    Control<QTableWidget>(Page(0), QStringLiteral("grdTableList"))->item(3, 0)->setCheckState(Qt::Unchecked);
    TWizardDlg *dest = Next(Page(0));
    Control<QRadioButton>(dest, QStringLiteral("rbAppend"))->click();
    TWizardDlg *map = Next(dest);
    Settle();
    Control<QComboBox>(map, QStringLiteral("cbbDestItem1"))->setCurrentText(QStringLiteral("To Be Created"));
    ASSERT_EQ(Next(map), static_cast<TWizardDlg *>(m_wizard->SummaryPage()));
    const QString file = Path(QStringLiteral("shop.ula"));
    m_wizard->Session().SaveToFile(file);

    m_wizard.reset();
    // The new wizard is not started; OpenSessionFile fills its pages from the file alone.
    m_wizard = NewWizardOf(m_factory, QStringLiteral("TableSetToTableSet"));
    m_wizard->OpenSessionFile(file);
    EXPECT_EQ(Rows(Page(0), "grdTableList", 1, true),
              (QStringList{QStringLiteral("CUSTOMERS"), QStringLiteral("LINES.OLD"), QStringLiteral("ORDERS"),
                           QStringLiteral("-PRODUCTS")}));
    EXPECT_TRUE(Control<QRadioButton>(m_wizard->DestPage(), QStringLiteral("rbAppend"))->isChecked());
    EXPECT_EQ(Pairs(Page(2)),
              (QStringList{QStringLiteral("CUSTOMERS>CUSTOMERS"), QStringLiteral("LINES.OLD>To Be Created"),
                           QStringLiteral("ORDERS>ORDERS")}));
    EXPECT_TRUE(m_interaction.Messages.isEmpty())
        << m_interaction.Messages.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ManyTablePagesTest, SourceDataButtonShowsTheSourceTableRows) {
    QString shown;
    // The hook replaces the data window. It records the SQL and checks the source side's factory
    // is used.
    WizardHooks().ShowData = [&shown](QWidget *, TDBObjectFactory *factory, const QString &sql) {
        EXPECT_EQ(factory, AppGlobals().SourceDBObjectFactory);
        shown = sql;
    };
    TWizardDlg *map = ToMapPage();
    // btnSourceItem0 belongs to row 0, which is CUSTOMERS.
    Click(map, QStringLiteral("btnSourceItem0"));
    EXPECT_TRUE(shown.contains(QLatin1String("CUSTOMERS"))) << shown.toStdString();
}

TEST_F(ManyTablePagesTest, SimilarTablesIntoOneMapTheFirstChosenTable) {
    // Unchecking rows 0, 1 and 3 leaves ORDERS as the only chosen table, since the view is not
    // listed. Its columns therefore fill the destination page's column map.
    Open(QStringLiteral("TableSetToTable"));
    TWizardDlg *page = Page(0);
    auto *grid = Control<QTableWidget>(page, QStringLiteral("grdTableList"));
    for (int row : {0, 1, 3})
        grid->item(row, 0)->setCheckState(Qt::Unchecked);
    TWizardDlg *dest = Next(page);
    ASSERT_EQ(dest, m_wizard->DestPage());
    auto *fields = Control<QTableWidget>(dest, QStringLiteral("grdFields"));
    QStringList columns;
    for (int row = 0; row < fields->rowCount(); ++row)
        columns << fields->item(row, TTableFieldMapView::SourceColumn)->text();
    EXPECT_EQ(columns,
              (QStringList{QStringLiteral("ID"), QStringLiteral("CUSTOMER_ID"), QStringLiteral("ORDERED")}));
}

} // namespace
} // namespace tessaline::test
