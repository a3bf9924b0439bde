/*
 * Drives the main window's source object tree over a SQLite side that holds two tables and one
 * view. It checks the folder layout, the tree's context commands, when they are enabled and what
 * each one does. The fixture builds the schema before the main form exists and replaces the
 * workspace hooks, so SQL windows are plain widgets and any SQL a command runs is recorded in
 * m_ran. Each test starts only once the tree has its root. FolderNames and Select address the
 * root's folders by index, 0 for Tables and 1 for Views.
 */
#include "workspace/UDBObjectView.h"

#include "SqliteSideTestSupport.h"
#include "WorkspaceTestSupport.h"
#include "app/UAppSettings.h"
#include "db/UDBDictionary.h"
#include "workspace/UMainForm.h"
#include "workspace/UWorkspaceHooks.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTreeWidget>
#include <Qsci/qsciscintilla.h>

using namespace tessaline;
using namespace tessaline::test;

namespace {

//! The names under the tree's folder ("Tables", "Views") of its root.
QStringList FolderNames(QTreeWidget *tree, int folder) {
    // Returns an empty list when there is no root or the root has too few folders, so a tree
    // emptied by log off compares as empty instead of dereferencing null.
    QStringList names;
    QTreeWidgetItem *root = tree->topLevelItem(0);
    if (!root || root->childCount() <= folder)
        return names;
    for (int i = 0; i < root->child(folder)->childCount(); ++i)
        names.append(root->child(folder)->child(i)->text(0));
    return names;
}

// Expects the root and the folder to exist. A name that matches nothing leaves the current item as
// it was, and when names repeat the last match becomes current.
void Select(QTreeWidget *tree, int folder, const QString &name) {
    QTreeWidgetItem *parent = tree->topLevelItem(0)->child(folder);
    for (int i = 0; i < parent->childCount(); ++i)
        if (parent->child(i)->text(0) == name)
            tree->setCurrentItem(parent->child(i));
}

class DBObjectView : public ::testing::Test {
protected:
    void SetUp() override {
        m_source.Exec(QStringLiteral("create table alpha (id integer primary key, name varchar(20))"));
        m_source.Exec(QStringLiteral("create table beta (x integer)"));
        m_source.Exec(QStringLiteral("create view v_alpha as select name from alpha"));
        AppSettings().ShowLaunch = false;
        // Resetting to the default hooks first means only the two overrides below differ from a
        // fresh state.
        WorkspaceHooks() = TWorkspaceHooks();
        WorkspaceHooks().CreateSqlForm = [](TDBObjectFactory *) { return new QWidget; };
        // Recording the SQL instead of running it lets tests compare it with the dictionary's own
        // select-all statement.
        WorkspaceHooks().RunSql = [this](QWidget *, const QString &sql) { m_ran.append(sql); };
        m_form = std::make_unique<TMainForm>(m_source.Factory.get(), m_target.Factory.get());
        m_form->show();
        // A fatal failure in SetUp stops gtest from running the test body, so no test runs against
        // a tree that never filled.
        ASSERT_TRUE(WaitFor([this] { return Tree()->topLevelItemCount() == 1; }));
    }
    void TearDown() override { WorkspaceHooks() = TWorkspaceHooks(); }

    QTreeWidget *Tree() const { return Control<QTreeWidget>(m_form.get(), "tvSourceDB"); }
    QAction *Command(const char *name) const { return Control<QAction>(Tree(), name); }
    TDBDictionary *Dictionary() const { return m_source.Factory->GetDictionary(); }

    TSqliteSide m_source{QStringLiteral("treesource")};
    TSqliteSide m_target{QStringLiteral("treetarget")};
    TRecordingInteraction m_interaction;
    QStringList m_ran;
    // Declared last, so it is destroyed first and the form is gone before the two SQLite sides it
    // was built over.
    std::unique_ptr<TMainForm> m_form;
};

TEST_F(DBObjectView, ListsTablesAndViewsWithTheCommandsFirst) {
    QTreeWidget *tree = Tree();
    // The root is captioned with the dictionary's database name, and Tables comes before Views.
    EXPECT_EQ(tree->topLevelItem(0)->text(0), Dictionary()->GetDatabase());
    EXPECT_EQ(tree->topLevelItem(0)->child(0)->text(0), QStringLiteral("Tables"));
    EXPECT_EQ(tree->topLevelItem(0)->child(1)->text(0), QStringLiteral("Views"));
    EXPECT_EQ(FolderNames(tree, 0), QStringList({QStringLiteral("alpha"), QStringLiteral("beta")}));
    EXPECT_EQ(FolderNames(tree, 1), QStringList(QStringLiteral("v_alpha")));
    EXPECT_TRUE(tree->topLevelItem(0)->isExpanded());
    // SQLite has no schemas to choose from.
    EXPECT_TRUE(Control<QWidget>(m_form.get(), "cbbSourceSchema")->isHidden());
    EXPECT_TRUE(Control<QWidget>(m_form.get(), "lblSourceSchema")->isHidden());

    QStringList captions;
    // Separators become "-" so that the position of the separator within the menu is checked along
    // with the captions.
    for (QAction *action : tree->actions())
        captions.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    // Only the first seven entries are compared, so commands added after "Table To Table" do not
    // break this test.
    EXPECT_EQ(
        captions.mid(0, 7),
        QStringList({QStringLiteral("Refresh"), QStringLiteral("Create Table"), QStringLiteral("Drop Table"),
                     QStringLiteral("View Table Struct"), QStringLiteral("View Table Data"),
                     QStringLiteral("-"), QStringLiteral("Table To Table")}));
    EXPECT_EQ(Command("actRefresh")->toolTip(), QStringLiteral("Refresh Object Tree"));
    EXPECT_EQ(Command("actCreateTable")->toolTip(), QStringLiteral("Create New Table"));

    // A table made behind the tree's back shows after "Refresh".
    m_source.Exec(QStringLiteral("create table gamma (g integer)"));
    // The tree shows gamma only after Refresh, which proves that the tree does not track the
    // database by itself.
    Command("actRefresh")->trigger();
    EXPECT_EQ(FolderNames(tree, 0),
              QStringList({QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("gamma")}));
}

TEST_F(DBObjectView, ATableOrAViewSelectedDecidesTheCommands) {
    // An empty schema is passed, matching SQLite, which has no schemas.
    const QString viewSql = Dictionary()->GetSelectAllSQL(QString(), QStringLiteral("v_alpha"));
    Select(Tree(), 1, QStringLiteral("v_alpha"));
    EXPECT_FALSE(Command("actDropTable")->isEnabled());
    EXPECT_FALSE(Command("actViewTableStruct")->isEnabled());
    // Selecting a view does not make it the dictionary's current table, and the drop and structure
    // commands stay off for it.
    EXPECT_TRUE(Dictionary()->CurrentTable().isEmpty());
    Command("actViewTableData")->trigger();
    EXPECT_EQ(m_ran, QStringList(viewSql));

    Select(Tree(), 0, QStringLiteral("alpha"));
    EXPECT_TRUE(Command("actDropTable")->isEnabled());
    EXPECT_TRUE(Command("actViewTableStruct")->isEnabled());
    EXPECT_EQ(Dictionary()->CurrentTable(), QStringLiteral("alpha"));
    // A double click on an object shows its data too.
    QTreeWidgetItem *alpha = Tree()->currentItem();
    // The signal is emitted directly, so no mouse event is needed to reach the double-click
    // handler.
    emit Tree()->itemDoubleClicked(alpha, 0);
    EXPECT_EQ(m_ran.last(), Dictionary()->GetSelectAllSQL(QString(), QStringLiteral("alpha")));

    // A folder is no object.
    Tree()->setCurrentItem(Tree()->topLevelItem(0)->child(0));
    EXPECT_FALSE(Command("actDropTable")->isEnabled());
    m_ran.clear();
    // With a folder selected, View Table Data runs no SQL and tells the user through the
    // interaction instead.
    Command("actViewTableData")->trigger();
    EXPECT_TRUE(m_ran.isEmpty());
    EXPECT_EQ(m_interaction.Messages, QStringList(QStringLiteral("Please select a SQLite table or view.")));
}

TEST_F(DBObjectView, DropTableAsksFirst) {
    Select(Tree(), 0, QStringLiteral("beta"));
    // With the answer set to no, the question is still asked and the table stays in both the tree
    // and the database.
    m_interaction.ConfirmAnswer = false;
    Command("actDropTable")->trigger();
    EXPECT_EQ(m_interaction.Questions, QStringList(QStringLiteral("Drop table beta?")));
    EXPECT_EQ(FolderNames(Tree(), 0), QStringList({QStringLiteral("alpha"), QStringLiteral("beta")}));
    EXPECT_TRUE(Dictionary()->GetTables(QString()).contains(QStringLiteral("beta")));

    m_interaction.ConfirmAnswer = true;
    Command("actDropTable")->trigger();
    EXPECT_EQ(FolderNames(Tree(), 0), QStringList(QStringLiteral("alpha")));
    EXPECT_EQ(Dictionary()->GetTables(QString()), QStringList(QStringLiteral("alpha")));
    // After the drop no table is selected any more, so Drop Table is disabled again.
    EXPECT_FALSE(Command("actDropTable")->isEnabled());
}

TEST_F(DBObjectView, ViewTableStructShowsColumnsAndStatement) {
    Select(Tree(), 0, QStringLiteral("alpha"));
    QStringList names;
    QString sql;
    bool insertHidden = false;
    // The answerer runs this on the modal dialog the command opens and records that dialog's
    // object name in Met.
    TModalAnswerer answerer([&](QWidget *dialog) {
        auto *grid = Control<QTableWidget>(dialog, "grdColumns");
        for (int row = 0; row < grid->rowCount(); ++row)
            names.append(grid->item(row, 0)->text());
        // The structure dialog opens for viewing, so adding columns is hidden.
        insertHidden = Control<QWidget>(dialog, "btnInsertColumn")->isHidden();
        // The SQL text is read only after Change View, which fills the statement editor from the
        // grid.
        Click(dialog, "btnChangeView");
        sql = Control<QsciScintilla>(dialog, "synSql")->text();
        Click(dialog, "btnOK");
    });
    Command("actViewTableStruct")->trigger();
    EXPECT_EQ(answerer.Met, QStringList(QStringLiteral("TCreateTableDlg")));
    EXPECT_EQ(names, QStringList({QStringLiteral("id"), QStringLiteral("name")}));
    EXPECT_TRUE(insertHidden);
    // The streamed SQL is printed when the expectation fails.
    EXPECT_TRUE(sql.startsWith(QStringLiteral("create table \"alpha\" ("))) << sql.toStdString();
    EXPECT_TRUE(sql.contains(QStringLiteral("PRIMARY KEY(\"id\")"))) << sql.toStdString();
}

TEST_F(DBObjectView, CreateTableAddsItToTheTreeAndTheDatabase) {
    QString message;
    TModalAnswerer answerer([&message](QWidget *dialog) {
        Type(dialog, "edtTableName", QStringLiteral("made"));
        Click(dialog, "btnInsertColumn");
        auto *grid = Control<QTableWidget>(dialog, "grdColumns");
        grid->item(0, 0)->setText(QStringLiteral("m"));
        grid->item(0, 1)->setText(QStringLiteral("integer"));
        // The message window opens inside this answer, so another timer has to close it.
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&message] {
            QWidget *modal = QApplication::activeModalWidget();
            if (modal && modal->objectName() == QLatin1String("TSqlMessageForm")) {
                message = Control<QLabel>(modal, "txtMessage")->text();
                Click(modal, "btnClose");
            }
        });
        // Polls every 10 ms. The timer lives in this answer's frame, so it stops as soon as the
        // answer returns.
        closer.start(10);
        Click(dialog, "btnOK");
        // If OK left the dialog open, closing it ends its modal loop so the test finishes instead
        // of hanging.
        if (dialog->isVisible())
            dialog->close();
    });
    Command("actCreateTable")->trigger();
    EXPECT_EQ(answerer.Met, QStringList(QStringLiteral("TCreateTableDlg")));
    EXPECT_EQ(message, QStringLiteral("Table created."));
    EXPECT_TRUE(FolderNames(Tree(), 0).contains(QStringLiteral("made")));
    EXPECT_EQ(Dictionary()->GetFieldNames(QString(), QStringLiteral("made")),
              QStringList(QStringLiteral("m")));
    // Success is reported only through the message window, so any interaction message here means
    // something went wrong.
    EXPECT_TRUE(m_interaction.Messages.isEmpty()) << m_interaction.Messages.join(u'\n').toStdString();
}

TEST_F(DBObjectView, LogoffEmptiesTheTreeAndDisablesItsCommands) {
    // Any modal window that log off opens is closed at once.
    TModalAnswerer answerer([](QWidget *dialog) { dialog->close(); });
    Control<QAction>(m_form.get(), "actLogoff")->trigger();
    EXPECT_EQ(Tree()->topLevelItemCount(), 0);
    EXPECT_EQ(Control<QTreeWidget>(m_form.get(), "tvTargetDB")->topLevelItemCount(), 0);
    // After log off every tree command is disabled, including Refresh and Create Table, which need
    // no selection.
    for (const char *name :
         {"actRefresh", "actCreateTable", "actDropTable", "actViewTableStruct", "actViewTableData"})
        EXPECT_FALSE(Command(name)->isEnabled()) << name;
}

} // namespace
