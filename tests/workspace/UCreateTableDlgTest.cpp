/*
 * Tests the create-table dialog against a new SQLite file: its column and index grids, the SQL
 * view, validation on OK, filling from a table description, and the view-only mode. The fixture
 * hands the dialog a table creator and the file's dictionary, then shows it. AddRow, Check and
 * Column work on the grids through their buttons and cells, and ClickOk presses OK and answers the
 * message window the dialog may open. Validation messages arrive through the recording
 * interaction, while the outcome of creating appears in that window, so the tests watch both.
 */
#include "workspace/UCreateTableDlg.h"

#include "SqliteSideTestSupport.h"
#include "WorkspaceTestSupport.h"
#include "db/UDBDictionary.h"
#include "schema/UDestTableCreator.h"
#include "schema/UTableCreator.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <Qsci/qsciscintilla.h>

using namespace tessaline;
using namespace tessaline::test;

namespace {

// These are the column indexes of the columns grid. The index grid is read by plain numbers
// instead: 0 for its name, 2 for its kind.
enum { ccName, ccType, ccDefault, ccNotNull, ccPrimaryKey, ccAutoIncrement };

class CreateTableDlg : public ::testing::Test {
protected:
    void SetUp() override {
        // Creator and dictionary both work on the SQLite side, so OK creates tables in the same
        // file the tests read back.
        m_dialog.SetTableCreator(&m_newTable.Creator());
        m_dialog.SetDictionary(m_side.Factory->GetDictionary());
        m_dialog.show();
    }

    QTableWidget *Grid(const char *name) { return Control<QTableWidget>(&m_dialog, name); }
    //! A new row at the end of the grid, its cells typed in.
    void AddRow(const char *grid, const QStringList &cells) {
        QTableWidget *table = Grid(grid);
        const bool columns = grid == QLatin1String("grdColumns");
        // The grid's tab is brought forward before its insert button is pressed, as a user would
        // do.
        Control<QTabWidget>(&m_dialog, "pcTable")
            ->setCurrentWidget(Control<QWidget>(&m_dialog, columns ? "tsColumns" : "tsIndexes"));
        // Making the last row current puts the new row at the end, since inserting places it after
        // the current row. On an empty grid this is row -1, and the new row becomes the first.
        table->setCurrentCell(table->rowCount() - 1, 0);
        Click(&m_dialog, columns ? "btnInsertColumn" : "btnInsertIndex");
        // The inserted row is current after the click, so its cells are filled in column order.
        // Fewer texts than columns leave the remaining cells as inserted.
        const int row = table->currentRow();
        for (int column = 0; column < cells.size(); ++column)
            table->item(row, column)->setText(cells[column]);
    }
    void Check(int row, int column, bool checked) {
        Grid("grdColumns")->item(row, column)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }
    bool Checked(int row, int column) {
        return Grid("grdColumns")->item(row, column)->checkState() == Qt::Checked;
    }
    QStringList Column(const char *grid, int column) {
        QStringList texts;
        for (int row = 0; row < Grid(grid)->rowCount(); ++row)
            texts.append(Grid(grid)->item(row, column)->text());
        return texts;
    }
    //! "OK" clicked; the message window's text when it opened, which is then closed.
    QString ClickOk() {
        QString shown;
        // The answerer handles the window the dialog opens modally, storing its text and closing
        // it. shown stays empty when no window opens, as happens with validation faults.
        TModalAnswerer answerer([&shown](QWidget *window) {
            shown = Control<QLabel>(window, "txtMessage")->text();
            Click(window, "btnClose");
        });
        Click(&m_dialog, "btnOK");
        // Settle runs before the text is returned, so a window opened by the click has been
        // answered by then.
        Settle();
        return shown;
    }

    // Declared before m_newTable, which uses this factory, because members are built in
    // declaration order.
    TSqliteSide m_side{QStringLiteral("createtable")};
    TNewTableCreator m_newTable{m_side.Factory.get()};
    TCreateTableDlg m_dialog;
    TRecordingInteraction m_interaction;
};

TEST_F(CreateTableDlg, CreatesTheTableItShowsAndCloses) {
    Type(&m_dialog, "edtTableName", QStringLiteral("orders"));
    AddRow("grdColumns", {QStringLiteral("id"), QStringLiteral("integer")});
    Check(0, ccNotNull, true);
    Check(0, ccPrimaryKey, true);
    // The third cell, x, goes into the default column.
    AddRow("grdColumns", {QStringLiteral("name"), QStringLiteral("varchar(50)"), QStringLiteral("x")});
    // Index row cells, in order, are the name, its columns and its kind.
    AddRow("grdIndexes", {QStringLiteral("ix_name"), QStringLiteral("name"), QStringLiteral("UNIQUE")});

    // The toggle hides the design panel and shows the statement built from the grids.
    Click(&m_dialog, "btnChangeView");
    EXPECT_TRUE(Control<QWidget>(&m_dialog, "pnlSql")->isVisible());
    EXPECT_FALSE(Control<QWidget>(&m_dialog, "pnlDesign")->isVisible());
    EXPECT_EQ(Control<QToolButton>(&m_dialog, "btnChangeView")->text(), QStringLiteral("View SQL"));
    const QString sql = Control<QsciScintilla>(&m_dialog, "synSql")->text();
    EXPECT_TRUE(sql.startsWith(QStringLiteral("create table \"orders\" ("))) << sql.toStdString();
    // The index name gets the table name appended, ix_name becoming ix_name_orders, and table and
    // column names are quoted.
    EXPECT_TRUE(sql.contains(QStringLiteral("create unique index ix_name_orders on \"orders\" (\"name\")")))
        << sql.toStdString();
    // Showing the statement creates nothing.
    EXPECT_TRUE(m_side.Factory->GetDictionary()->GetTables(QString()).isEmpty());
    Click(&m_dialog, "btnChangeView");
    EXPECT_TRUE(Control<QWidget>(&m_dialog, "pnlDesign")->isVisible());

    // Success is reported in the message window rather than through the interaction, and the
    // dialog closes with Created set.
    EXPECT_EQ(ClickOk(), QStringLiteral("Table created."));
    EXPECT_TRUE(m_dialog.Created());
    EXPECT_FALSE(m_dialog.isVisible());
    EXPECT_TRUE(m_interaction.Messages.isEmpty()) << m_interaction.Messages.join(u'\n').toStdString();
    const std::unique_ptr<TTableInfo> info =
        m_side.Factory->GetDictionary()->GetTableInfo(QString(), QStringLiteral("orders"));
    EXPECT_EQ(info->FieldNames, QStringList({QStringLiteral("id"), QStringLiteral("name")}));
    // The table read back has both columns, and the unique index under its completed name.
    EXPECT_EQ(info->IndexKinds.Values(QStringLiteral("ix_name_orders")), QStringLiteral("UNIQUE"));
}

TEST_F(CreateTableDlg, AFailingStatementKeepsTheDialogOpen) {
    // A table of that name already exists, so the create statement fails.
    m_side.Exec(QStringLiteral("create table taken (a integer)"));
    Type(&m_dialog, "edtTableName", QStringLiteral("taken"));
    AddRow("grdColumns", {QStringLiteral("a"), QStringLiteral("integer")});
    EXPECT_EQ(ClickOk(), QStringLiteral("Table create failed."));
    EXPECT_FALSE(m_dialog.Created());
    // A failure leaves Created false and the dialog open for changes.
    EXPECT_TRUE(m_dialog.isVisible());
}

// Each fault is reported with the first message that applies, and the dialog stays open.
TEST_F(CreateTableDlg, ValidationMessages) {
    // Messages about malformed names come from the creator's own checks, so the expected texts are
    // built from them.
    const TTableCreator &creator = m_newTable.Creator();
    const QString i = QStringLiteral("integer");
    // Row numbers in messages count from 1. In the duplicate column case the third name "a " is
    // trimmed to a, matching row 1, so the message names rows 1 and 3.
    const struct {
        QString table;
        QList<QStringList> columns;
        QList<QStringList> indexes;
        bool key;
        QString message;
    } cases[] = {
        {QStringLiteral("  "),
         {{QStringLiteral("a"), i}},
         {},
         false,
         QStringLiteral("Please input Table Name")},
        {QStringLiteral("a#b"),
         {{QStringLiteral("a"), i}},
         {},
         false,
         creator.ValidateTableName(QStringLiteral("a#b"))},
        {QStringLiteral("t"), {}, {}, false, QStringLiteral("No Field, Please add")},
        {QStringLiteral("t"),
         {{QStringLiteral("a"), i}, {QStringLiteral(" "), i}},
         {},
         false,
         QStringLiteral("Please input Field Name, Row: 2")},
        {QStringLiteral("t"),
         {{QStringLiteral("a$"), i}},
         {},
         false,
         creator.ValidateFieldName(QStringLiteral("a$")) + QStringLiteral(" Row: 1")},
        {QStringLiteral("t"),
         {{QStringLiteral("a"), QString()}},
         {},
         false,
         QStringLiteral("Please select Data Type, Row: 1")},
        {QStringLiteral("t"),
         {{QStringLiteral("a"), QStringLiteral("blob")}},
         {},
         true,
         QStringLiteral("can not set primary key to data type blob")},
        {QStringLiteral("t"),
         {{QStringLiteral("a"), i}, {QStringLiteral("b"), i}, {QStringLiteral("a "), i}},
         {},
         false,
         QStringLiteral("Duplicate column name \"a\" at row 1 and row 3")},
        {QStringLiteral("t"),
         {{QStringLiteral("a"), i}},
         {{QString(), QStringLiteral("a")}},
         false,
         QStringLiteral("Please input Index Name, Row: 1")},
        {QStringLiteral("t"),
         {{QStringLiteral("a"), i}},
         {{QStringLiteral("ix(1)"), QStringLiteral("a")}},
         false,
         creator.ValidateIndexName(QStringLiteral("ix(1)")) + QStringLiteral(" Row: 1")},
        {QStringLiteral("t"),
         {{QStringLiteral("a"), i}},
         {{QStringLiteral("ix"), QString()}},
         false,
         QStringLiteral("Please input Columns, Row: 1")},
        {QStringLiteral("t"),
         {{QStringLiteral("a"), i}},
         {{QStringLiteral("ix"), QStringLiteral("a")}, {QStringLiteral("ix"), QStringLiteral("a")}},
         false,
         QStringLiteral("Duplicate index name \"ix\" at row 1 and row 2")},
    };
    // Each case starts with FillFromFieldList, and the expected messages assume it leaves both
    // grids empty. ClickOk returning an empty text shows that no message window opened, the fault
    // going through the interaction instead.
    for (const auto &c : cases) {
        m_dialog.FillFromFieldList();
        Type(&m_dialog, "edtTableName", c.table);
        for (const QStringList &column : c.columns)
            AddRow("grdColumns", column);
        // Only the first row gets the key, which is enough for the blob case, the only case with
        // key set.
        if (c.key)
            Check(0, ccPrimaryKey, true);
        for (const QStringList &index : c.indexes)
            AddRow("grdIndexes", index);
        m_interaction.Messages.clear();
        EXPECT_EQ(ClickOk(), QString()) << c.message.toStdString();
        EXPECT_EQ(m_interaction.Messages, QStringList(c.message));
        EXPECT_TRUE(m_dialog.isVisible());
    }
    // The a#b message must not be empty, so that case really tests a refusal.
    EXPECT_FALSE(creator.ValidateTableName(QStringLiteral("a#b")).isEmpty());
    EXPECT_TRUE(m_side.Factory->GetDictionary()->GetTables(QString()).isEmpty());
}

TEST_F(CreateTableDlg, FillsFromADescriptionAndSwitchesFieldTypes) {
    TTableInfo info;
    info.TableName = QStringLiteral("my table");
    info.FieldNames = {QStringLiteral("a.code"), QStringLiteral("code"), QStringLiteral("[code]"),
                       QStringLiteral("note")};
    info.FieldTypes.SetValue(QStringLiteral("a.code"), QStringLiteral("integer"));
    info.FieldTypes.SetValue(QStringLiteral("code"), QStringLiteral("text"));
    // Giving a.code a PrimaryKeys entry is what leaves the first row's key box checked below.
    info.PrimaryKeys.SetValue(QStringLiteral("a.code"), QStringLiteral("-1"));
    info.DefaultValues.SetValue(QStringLiteral("note"), QStringLiteral("none"));
    info.IndexColumns.SetValue(QStringLiteral("ix_note"), QStringLiteral("note"));
    info.IndexKinds.SetValue(QStringLiteral("ix_note"), QStringLiteral("UNIQUE"));
    m_dialog.FillFromTableInfo(info);

    // The blank in "my table" becomes an underscore.
    EXPECT_EQ(m_dialog.TableName(), QStringLiteral("my_table"));
    // Normalised names that collide get a counter; an empty type becomes the default type.
    EXPECT_EQ(Column("grdColumns", ccName),
              QStringList({QStringLiteral("code"), QStringLiteral("code_001"), QStringLiteral("code_002"),
                           QStringLiteral("note")}));
    const QString defaultType = m_newTable.Creator().DefaultFieldType;
    // Only a.code and code have types; [code] and note have none and take the creator's default
    // type.
    const QStringList detected = {QStringLiteral("integer"), QStringLiteral("text"), defaultType,
                                  defaultType};
    EXPECT_EQ(Column("grdColumns", ccType), detected);
    EXPECT_TRUE(Checked(0, ccPrimaryKey));
    EXPECT_EQ(Column("grdColumns", ccDefault).last(), QStringLiteral("none"));
    EXPECT_EQ(Column("grdIndexes", 0), QStringList(QStringLiteral("ix_note")));
    EXPECT_EQ(Column("grdIndexes", 2), QStringList(QStringLiteral("UNIQUE")));

    auto *modes = Control<QComboBox>(&m_dialog, "cbbFieldTypeMode");
    ASSERT_GE(modes->count(), 2);
    EXPECT_EQ(modes->currentText(), QStringLiteral("Auto Detect"));
    // Choosing the second mode sets all four rows to that one type; going back to Auto Detect
    // restores the detected types.
    modes->setCurrentIndex(1);
    EXPECT_EQ(Column("grdColumns", ccType), QStringList(4, modes->itemText(1)));
    modes->setCurrentIndex(0);
    EXPECT_EQ(Column("grdColumns", ccType), detected);
}

TEST_F(CreateTableDlg, UncheckingNotNullDropsKeyAndCounter) {
    AddRow("grdColumns", {QStringLiteral("a"), QStringLiteral("integer")});
    for (int column : {ccNotNull, ccPrimaryKey, ccAutoIncrement})
        Check(0, column, true);
    // Clearing not null also clears primary key and auto increment on the same row.
    Check(0, ccNotNull, false);
    EXPECT_FALSE(Checked(0, ccPrimaryKey));
    EXPECT_FALSE(Checked(0, ccAutoIncrement));
}

TEST_F(CreateTableDlg, InsertsAfterTheCurrentRowAndDeletesOnlyASelectedOne) {
    QTableWidget *grid = Grid("grdColumns");
    // Delete on an empty grid does nothing and shows no message.
    Click(&m_dialog, "btnDeleteColumn");
    EXPECT_TRUE(m_interaction.Messages.isEmpty()) << "an empty grid has nothing to delete";
    for (const char *name : {"a", "b", "c"})
        AddRow("grdColumns", {QString::fromLatin1(name)});
    grid->setCurrentCell(0, 0);
    // With row 0 current, the new empty row goes in at index 1 and becomes current, so the delete
    // that follows removes it.
    Click(&m_dialog, "btnInsertColumn");
    EXPECT_EQ(grid->currentRow(), 1);
    EXPECT_EQ(Column("grdColumns", ccName),
              QStringList({QStringLiteral("a"), QString(), QStringLiteral("b"), QStringLiteral("c")}));
    Click(&m_dialog, "btnDeleteColumn");
    EXPECT_EQ(Column("grdColumns", ccName),
              QStringList({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    grid->setCurrentCell(-1, -1);
    // With no current cell, delete shows a message and leaves all three rows.
    Click(&m_dialog, "btnDeleteColumn");
    EXPECT_EQ(m_interaction.Messages,
              QStringList(QStringLiteral("Please select the COLUMN you want to delete.")));
    EXPECT_EQ(grid->rowCount(), 3);
}

TEST_F(CreateTableDlg, ViewModeShowsAndClosesWithoutCreating) {
    m_dialog.SetViewMode();
    TTableInfo info;
    info.TableName = QStringLiteral("shown");
    info.FieldNames = {QStringLiteral("a")};
    m_dialog.FillFromTableInfo(info);
    // In view mode the insert and delete buttons of both grids are hidden.
    for (const char *name : {"btnInsertColumn", "btnDeleteColumn", "btnInsertIndex", "btnDeleteIndex"})
        EXPECT_FALSE(Control<QWidget>(&m_dialog, name)->isVisible()) << name;
    // OK in view mode only closes the dialog: no message window opens and no table is created.
    EXPECT_EQ(ClickOk(), QString());
    EXPECT_FALSE(m_dialog.isVisible());
    EXPECT_TRUE(m_side.Factory->GetDictionary()->GetTables(QString()).isEmpty());
}

} // namespace
