/*
 * Drives the SQL window end to end against the test database. Each fixture test binds a TSqlForm
 * to a fresh connection, puts text in its editor and clicks toolbar buttons by object name. It
 * then reads back the grid model, the info memo, the status label and the database itself through
 * a separate query. SetUp drops the three sqlw_ tables before binding, so every test starts
 * without them whatever an earlier test left. TPromptAnswers records the macro prompts and answers
 * them with a preset text or a cancel. The standalone test builds its own connection and form
 * outside the fixture to check the modal loop of ShowStandalone.
 */
#include "workspace/USqlForm.h"

#include "AccessTestSupport.h"
#include "DBTestSupport.h"
#include "WorkspaceTestSupport.h"
#include "db/UDBObjectFactory.h"
#include "db/access/UUniConnection.h"
#include "workspace/UDataSetModel.h"
#include "workspace/UPanDBGrid.h"
#include "workspace/USqlMruList.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QToolButton>
#include <Qsci/qsciscintilla.h>

using namespace tessaline;
using namespace tessaline::test;

namespace {

// SqlForm and SqlFormStandalone are macros from here on, so the fixture class, the TEST_F names
// and the TEST suite below all go through ACCESS_TEST_SUITE.
#define SqlForm ACCESS_TEST_SUITE(SqlForm)
#define SqlFormStandalone ACCESS_TEST_SUITE(SqlFormStandalone)

//! Keeps messages and answers the macro prompts.
class TPromptAnswers : public TRecordingInteraction {
public:
    // The prompt is recorded as "caption|prompt", and value is overwritten with Answer even when
    // Cancel is set. A cancelled prompt therefore hands back Answer and false, and the form
    // decides what a refusal means.
    bool InputText(const QString &caption, const QString &prompt, QString &value) override {
        Prompts.append(caption + u'|' + prompt);
        value = Answer;
        return !Cancel;
    }
    // Cleared by each case of the macro test, so it holds only the prompts of one run.
    QStringList Prompts;
    QString Answer;
    // When true, InputText reports a refusal; the macro test expects the macro then to become
    // empty.
    bool Cancel = false;
};

//! The SQL window bound to a side on the test database, shown.
class SqlForm : public ::testing::Test {
protected:
    // The connection must be open before Exec can drop the tables, and the drops come before Bind
    // so the form never sees a leftover table. The form is resized and shown so the grid has a
    // laid-out viewport for the mouse clicks, visualRect and scrollToBottom used later.
    void SetUp() override {
        SetUpTestConnection(*m_side.GetConnection());
        m_side.GetConnection()->Connect();
        for (const char *table : {"sqlw_items", "sqlw_nokey", "sqlw_f"})
            Exec(QStringLiteral("drop table if exists ") + QLatin1String(table));
        m_form.Bind(&m_side);
        m_form.resize(700, 500);
        m_form.show();
    }

    // Runs on the side's own connection, bypassing the form, so setup and checks do not disturb
    // the editor or the result panel.
    void Exec(const QString &sql) { m_side.GetConnection()->ExecSQL(sql); }

    //! Types the text into the editor (replacing it) and clicks Run.
    void Run(const QString &text) {
        // SetSqlText replaces the whole editor text, so there is no selection and the Run click
        // works on every statement.
        m_form.SetSqlText(text);
        Click(&m_form, "tbRun");
    }
    QsciScintilla *Editor() { return Control<QsciScintilla>(&m_form, "edtSql"); }
    TPanDBGrid *Grid() { return Control<TPanDBGrid>(&m_form, "SqlGrid"); }
    TDataSetModel *Model() { return Grid()->DataSetModel(); }
    QString Info() { return Control<QPlainTextEdit>(&m_form, "memInfo")->toPlainText(); }
    // pnlResult switches pages: the grid page after a statement that returns rows, and the page
    // with the info memo after statements without a result.
    bool GridShown() {
        auto *panels = Control<QStackedWidget>(&m_form, "pnlResult");
        return panels->currentWidget() == Control<QWidget>(&m_form, "pnlGrid");
    }
    QString Status() { return Control<QLabel>(&m_form, "SqlStatusPanel")->text(); }
    //! The grid's rows, values separated by "|".
    QStringList GridRows() {
        QStringList rows;
        // CurrentValue shows edits that are not posted yet, and rowCount counts only the rows
        // fetched so far. This reflects what the user sees, not what the table holds.
        for (int row = 0; row < Model()->rowCount(); ++row) {
            QStringList values;
            for (int column = 0; column < Model()->columnCount(); ++column)
                values.append(Model()->CurrentValue(row, column));
            rows.append(values.join(u'|'));
        }
        return rows;
    }
    //! The rows of a statement, straight from the database.
    QStringList Rows(const QString &sql) { return QueryRows(m_side.GetConnection(), sql); }
    // The primary key on id is what lets the editing tests post a change back to one row.
    void MakeItems() {
        Exec(QStringLiteral("create table sqlw_items (id integer primary key, name varchar(20))"));
        Exec(QStringLiteral("insert into sqlw_items values (1, 'one'), (2, 'two'), (3, 'three')"));
    }
    //! Edits a grid cell as a user does: start editing, type, Enter.
    void EditCell(int row, int column, const QString &text) {
        // The cell is made current before edit() so the delegate opens its editor on that exact
        // index.
        const QModelIndex index = Model()->index(row, column);
        Grid()->setCurrentIndex(index);
        Grid()->edit(index);
        // The delegate's editor is looked up as a QLineEdit child of the viewport; ASSERT_NE
        // returns from this void helper if none opened, and the caller goes on.
        auto *editor = Grid()->viewport()->findChild<QLineEdit *>();
        ASSERT_NE(editor, nullptr);
        // selectAll makes the typed text replace the cell's value instead of being inserted into
        // it.
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        // The delegate commits from the event loop.
        QApplication::processEvents();
    }

    // Declared before the form, so the interaction exists for the form's whole life and is
    // destroyed after it.
    TPromptAnswers m_interaction;
    TDBObjectFactory m_side{TestProviderName()};
    // Declared after m_side, so the form is destroyed before the connection it is bound to.
    TSqlForm m_form;
};

TEST_F(SqlForm, RunsAScriptStatementByStatementAndShowsItsLastResult) {
    // The semicolon inside 'two;2' must not split the statement: the inserted value comes back
    // whole in the second row.
    Run(QStringLiteral("create table sqlw_items (id integer primary key, name varchar(20));\n"
                       "insert into sqlw_items values (1, 'one'), (2, 'two;2');\n"
                       "select id, name from sqlw_items order by id"));
    ASSERT_TRUE(GridShown()) << Info().toStdString();
    EXPECT_EQ(GridRows(), QStringList({"1|one", "2|two;2"}));
    // Only the first and last words are checked, because the elapsed time between them varies from
    // run to run.
    EXPECT_TRUE(Status().startsWith(QStringLiteral("2 record(s)  "))) << Status().toStdString();
    EXPECT_TRUE(Status().endsWith(QStringLiteral(" second(s)"))) << Status().toStdString();

    // Without a result: the rows every statement affected, and the time.
    Run(QStringLiteral("insert into sqlw_items values (3, 'three');\n"
                       "update sqlw_items set name = 'x' where id < 3;\n"
                       "delete from sqlw_items where id = 1"));
    // The affected count sums all statements: 1 inserted, 2 updated (ids 1 and 2), 1 deleted gives
    // 4. The memo holds that line and the timing line.
    EXPECT_FALSE(GridShown());
    const QStringList lines = Info().split(u'\n');
    ASSERT_EQ(lines.size(), 2) << Info().toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("4 Affected"));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral(" seconds. "))) << lines[1].toStdString();
    EXPECT_EQ(Rows(QStringLiteral("select id, name from sqlw_items order by id")),
              QStringList({"2|x", "3|three"}));
}

TEST_F(SqlForm, ASelectedPartRunsAlone) {
    MakeItems();
    m_form.SetSqlText(QStringLiteral("delete from sqlw_items;\nselect name from sqlw_items where id = 2"));
    Editor()->setSelection(1, 0, 1, Editor()->lineLength(1));
    Click(&m_form, "tbRun");
    ASSERT_TRUE(GridShown()) << Info().toStdString();
    EXPECT_EQ(GridRows(), QStringList({"two"}));
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from sqlw_items")), QStringList({"3"}));
}

// Trace of the cases. DEFINE a = 7 makes &&a*2 give 14 with no prompt. The undefined &&b is asked
// for, answered 35, and 7+35 gives 42. The single &b is asked, cancelled, and becomes empty,
// leaving "select 5 as v".
TEST_F(SqlForm, DefinesAreSubstitutedAndOtherMacrosAsked) {
    const struct {
        const char *text;
        const char *answer;
        bool cancel;
        const char *value;
        QStringList prompts;
    } cases[] = {
        {"DEFINE a = 7\nselect &&a * 2 as v", "", false, "14", {}},
        {"DEFINE a=7\nselect &&a + &&b as v", "35", false, "42", {"Set Value|Enter value for \"b\""}},
        // A cancelled prompt leaves the macro empty.
        {"select 5&b as v", "", true, "5", {"Set Value|Enter value for \"b\""}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        m_interaction.Prompts.clear();
        m_interaction.Answer = QString::fromUtf8(c.answer);
        m_interaction.Cancel = c.cancel;
        Run(QString::fromUtf8(c.text));
        ASSERT_TRUE(GridShown()) << Info().toStdString();
        EXPECT_EQ(GridRows(), QStringList({c.value}));
        EXPECT_EQ(m_interaction.Prompts, c.prompts);
    }
    // The DEFINE lines stay in the editor.
    EXPECT_TRUE(Editor()->text().startsWith(QStringLiteral("select 5&b")));
}

TEST_F(SqlForm, AFailingStatementIsShownWithItsLineAndTheCursorGoesThere) {
    const QString script = QStringLiteral("create table sqlw_f (id integer);\n"
                                          "insert into sqlw_f values (1);\n"
                                          "\n"
                                          "insert into sqlw_nowhere values (2);\n"
                                          "insert into sqlw_f values (3);");
    const struct {
        const char *name;
        QString text;
        int selectFrom; // first selected line, -1 for none
        int line;       // counted from 1
        const char *statement;
        QStringList rows; // of sqlw_f afterwards
    } cases[] = {
        // The script stops at the failing statement: the row after it is not inserted.
        {"script", script, -1, 4, "insert into sqlw_nowhere values (2)", {"1"}},
        {"selection", script, 2, 4, "insert into sqlw_nowhere values (2)", {}},
        {"query",
         QStringLiteral("\n\n  select * from sqlw_nowhere"),
         -1,
         3,
         "select * from sqlw_nowhere",
         {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Dropped on every case so the script's own create table can succeed each time.
        Exec(QStringLiteral("drop table if exists sqlw_f"));
        if (c.selectFrom >= 0) {
            // The selection case needs the table made here, because the create statement lies
            // outside the selection.
            Exec(QStringLiteral("create table sqlw_f (id integer)"));
            m_form.SetSqlText(c.text);
            Editor()->setSelection(c.selectFrom, 0, 4, Editor()->lineLength(4));
            Click(&m_form, "tbRun");
        } else {
            Run(c.text);
        }
        EXPECT_FALSE(GridShown());
        EXPECT_TRUE(Info().contains(QStringLiteral("sqlw_nowhere"))) << Info().toStdString();
        EXPECT_TRUE(
            Info().contains(QStringLiteral("Line %1: %2").arg(c.line).arg(QLatin1String(c.statement))))
            << Info().toStdString();
        // The memo's text colour turns red for an error; the test reads it from the palette.
        EXPECT_EQ(Control<QPlainTextEdit>(&m_form, "memInfo")->palette().color(QPalette::Text),
                  QColor(Qt::red));
        int line = -1;
        int index = -1;
        Editor()->getCursorPosition(&line, &index);
        // getCursorPosition is zero-based while the message counts from 1, hence the minus one.
        EXPECT_EQ(line, c.line - 1);
        // Table rows are checked only for the script texts; the query case never touches sqlw_f.
        if (c.text == script) {
            EXPECT_EQ(Rows(QStringLiteral("select id from sqlw_f")), c.rows);
        }
    }
    // The window goes on: the next run works on the reopened connection.
    Run(QStringLiteral("select 1 + 1 as n"));
    // A plain select after the failures must show its grid again with the value 2.
    ASSERT_TRUE(GridShown()) << Info().toStdString();
    EXPECT_EQ(GridRows(), QStringList({"2"}));
}

TEST_F(SqlForm, AnEditPostedInTheGridChangesExactlyItsRow) {
    MakeItems();
    Run(QStringLiteral("select id, name from sqlw_items order by id"));
    ASSERT_TRUE(GridShown()) << Info().toStdString();
    auto *post = Control<QToolButton>(&m_form, "nbPost");
    // Post stays disabled until an edit is waiting.
    EXPECT_FALSE(post->isEnabled());
    // The apostrophe in the new text checks that the value reaches the database intact through the
    // post.
    EditCell(1, 1, QStringLiteral("it's changed"));
    EXPECT_EQ(GridRows(), QStringList({"1|one", "2|it's changed", "3|three"}));
    // Nothing is written before the post.
    EXPECT_EQ(Rows(QStringLiteral("select name from sqlw_items where id = 2")), QStringList({"two"}));
    ASSERT_TRUE(post->isEnabled());
    Click(&m_form, "nbPost");
    EXPECT_EQ(Rows(QStringLiteral("select id, name from sqlw_items order by id")),
              QStringList({"1|one", "2|it's changed", "3|three"}));
    EXPECT_FALSE(post->isEnabled());
    // A successful post shows no message at all.
    EXPECT_TRUE(m_interaction.Messages.isEmpty()) << m_interaction.Messages.join(u'\n').toStdString();

    // Cancel drops the edits that wait.
    EditCell(0, 1, QStringLiteral("dropped"));
    Click(&m_form, "nbCancel");
    EXPECT_EQ(GridRows(), QStringList({"1|one", "2|it's changed", "3|three"}));
    EXPECT_EQ(Rows(QStringLiteral("select name from sqlw_items where id = 1")), QStringList({"one"}));
}

// Two identical rows in a table without a key cannot be told apart. The edit is refused with a
// message naming the table, the grid keeps the old values and Post never becomes enabled.
TEST_F(SqlForm, AnEditOfAResultWithoutKeyIsRefusedWithTheReason) {
    Exec(QStringLiteral("create table sqlw_nokey (id integer, name varchar(20))"));
    Exec(QStringLiteral("insert into sqlw_nokey values (1, 'one'), (1, 'one')"));
    Run(QStringLiteral("select id, name from sqlw_nokey"));
    ASSERT_TRUE(GridShown()) << Info().toStdString();
    EditCell(0, 1, QStringLiteral("changed"));
    EXPECT_EQ(m_interaction.Messages,
              QStringList({"The result cannot be updated: table sqlw_nokey has no primary key."}));
    EXPECT_EQ(GridRows(), QStringList({"1|one", "1|one"}));
    EXPECT_FALSE(Control<QToolButton>(&m_form, "nbPost")->isEnabled());
}

TEST_F(SqlForm, AMillionRowResultIsReadOnlyAsFarAsTheGridScrolls) {
    // PostgreSQL builds the million rows with generate_series, other providers with a recursive
    // CTE; both yield x from 1 to 1000000.
    Run(TestingPostgres()
            ? QStringLiteral("select x from generate_series(1, 1000000) as x")
            : QStringLiteral(
                  "with recursive c(x) as (select 1 union all select x + 1 from c where x < 1000000) "
                  "select x from c"));
    ASSERT_TRUE(GridShown()) << Info().toStdString();
    // Only one block of rows is fetched at first, while the status label already reports the full
    // count.
    EXPECT_EQ(Model()->rowCount(), TDataSetModel::BlockRows);
    EXPECT_TRUE(Status().startsWith(QStringLiteral("1000000 record(s)"))) << Status().toStdString();
    Grid()->scrollToBottom();
    QApplication::processEvents();
    // Scrolling to the bottom fetches exactly one more block. Since x starts at 1, the last
    // fetched row at index 2*BlockRows-1 holds the value 2*BlockRows.
    EXPECT_EQ(Model()->rowCount(), 2 * TDataSetModel::BlockRows);
    EXPECT_EQ(Model()->CurrentValue(2 * TDataSetModel::BlockRows - 1, 0),
              QString::number(2 * TDataSetModel::BlockRows));
}

TEST_F(SqlForm, CopyTakesWhatTheLastClickSelected) {
    MakeItems();
    Run(QStringLiteral("select id, name from sqlw_items where id < 3 order by id"));
    ASSERT_TRUE(GridShown()) << Info().toStdString();
    TPanDBGrid *grid = Grid();
    // Lets the shown grid finish its layout so visualRect and the header positions below are real.
    QApplication::processEvents();
    const auto cellCenter = [&](int row, int column) {
        return grid->visualRect(Model()->index(row, column)).center();
    };
    // The expected clipboard texts differ by selection. A column gives its header then one value
    // per line, each ending in CRLF. A row gives tab-separated values with no header and no line
    // ending. A cell gives the bare value. All gives a header line plus every row.
    const struct {
        const char *name;
        std::function<void()> click;
        const char *text;
    } cases[] = {
        {"column",
         [&] {
             QTest::mouseClick(grid->horizontalHeader()->viewport(), Qt::LeftButton, {},
                               QPoint(grid->columnViewportPosition(1) + 5, 5));
         },
         "name\r\none\r\ntwo\r\n"},
        {"row",
         [&] {
             QTest::mouseClick(grid->verticalHeader()->viewport(), Qt::LeftButton, {},
                               QPoint(5, grid->rowViewportPosition(1) + 5));
         },
         "2\ttwo"},
        {"cell", [&] { QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCenter(0, 1)); }, "one"},
        {"all", [&] { QTest::mouseClick(grid->findChild<QAbstractButton *>(), Qt::LeftButton); },
         "id\tname\r\n1\tone\r\n2\ttwo\r\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing first keeps a previous case's text from passing for this one.
        QApplication::clipboard()->clear();
        c.click();
        grid->CopySelection();
        EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8(c.text));
    }
}

TEST_F(SqlForm, SavedAndOpenedFilesKeepTheTextAndGoToTheRecentList) {
    const QString fileName = NewTempFolder(QStringLiteral("sqlfiles")) + QStringLiteral("/query.sql");
    // Fills the file dialog's name field and accepts it, so the next modal file dialog picks
    // fileName without user input.
    const auto typeFileName = [&](QWidget *dialog) {
        dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(fileName);
        qobject_cast<QDialog *>(dialog)->done(QDialog::Accepted);
    };
    {
        // An empty editor saves nothing: no dialog comes.
        m_form.SetSqlText(QString());
        // TModalAnswerer notes every modal dialog it meets, so an empty Met proves Save opened
        // none.
        TModalAnswerer none([](QWidget *dialog) { dialog->close(); });
        Click(&m_form, "tbSave");
        Settle();
        EXPECT_TRUE(none.Met.isEmpty());
    }

    m_form.SetSqlText(QStringLiteral("select 1;\nselect 2"));
    WhenModal(typeFileName);
    Click(&m_form, "tbSave");
    // Saving writes CRLF line endings and adds a final line ending after the last line.
    EXPECT_EQ(ReadBytes(fileName), QByteArray("select 1;\r\nselect 2\r\n"));
    EXPECT_EQ(m_interaction.Messages, QStringList({"Sql File \"" + fileName + "\" Saved"}));

    Click(&m_form, "tbClear");
    EXPECT_EQ(Editor()->text(), QString());
    WhenModal(typeFileName);
    Click(&m_form, "tbLoad");
    // Loading turns the CRLFs back into plain newlines and keeps the final one, so the text
    // differs from what was saved by a trailing newline.
    EXPECT_EQ(Editor()->text(), QStringLiteral("select 1;\nselect 2\n"));
    // A fresh TSqlMruList reads the stored list, showing the file was recorded by the save and
    // load.
    EXPECT_EQ(TSqlMruList().Files(), QStringList({fileName}));
}

} // namespace

// Outside the fixture the form runs as its own window. ShowStandalone shows it modally titled
// "Query" with its statement already run. It returns only after the window is closed, leaving the
// form hidden.
TEST(SqlFormStandalone, RunsItsStatementAndWaitsUntilClosed) {
    TRecordingInteraction interaction;
    TDBObjectFactory side(TestProviderName());
    SetUpTestConnection(*side.GetConnection());
    side.GetConnection()->Connect();
    // Created on the heap and deleted explicitly after ShowStandalone returns, so its state can be
    // checked after the modal loop.
    auto *form = new TSqlForm;
    form->Bind(&side);
    form->SetSqlText(QStringLiteral("select 'shown' as v"));
    QStringList seen;
    WhenModal([&](QWidget *window) {
        seen.append(window->windowTitle());
        auto *model = window->findChild<TPanDBGrid *>(QStringLiteral("SqlGrid"))->DataSetModel();
        seen.append(model->rowCount() == 1 ? model->CurrentValue(0, 0) : QStringLiteral("no row"));
        window->close();
    });
    form->ShowStandalone();
    EXPECT_EQ(seen, QStringList({"Query", "shown"}));
    EXPECT_FALSE(form->isVisible());
    delete form;
}

TEST_F(SqlForm, NullAndEmptyTextsStayApartInTheGridAndThroughAnEdit) {
    Exec(QStringLiteral("create table sqlw_items (id integer primary key, a varchar(10), b varchar(10), "
                        "c varchar(10))"));
    // Row 1 has a null in a and an empty string in b; row 2 has a null in b and an empty string in
    // c.
    Exec(QStringLiteral("insert into sqlw_items values (1, null, '', 'x'), (2, 'p', null, '')"));
    Run(QStringLiteral("select id, a, b, c from sqlw_items order by id"));
    ASSERT_TRUE(GridShown()) << Info().toStdString();
    // Checks that each null reads back as a null QVariant and each empty text as a non-null empty
    // string, in both rows.
    auto expectRows = [&] {
        EXPECT_TRUE(Model()->Value(0, 1).isNull());
        EXPECT_FALSE(Model()->Value(0, 2).isNull());
        EXPECT_EQ(Model()->Value(0, 2), QString());
        EXPECT_TRUE(Model()->Value(1, 2).isNull());
        EXPECT_FALSE(Model()->Value(1, 3).isNull());
        EXPECT_EQ(Model()->Value(1, 1), QStringLiteral("p"));
    };
    expectRows();
    // Editing c of row 1 and posting must leave the null and empty cells of the same row exactly
    // as they were, both in the model and in the table.
    EditCell(0, 3, QStringLiteral("y"));
    Click(&m_form, "nbPost");
    expectRows();
    EXPECT_EQ(Model()->Value(0, 3), QStringLiteral("y"));
    // The third argument prints nulls as "<null>", so "1|<null>||y" shows a null, then an empty
    // string, then the edited value.
    EXPECT_EQ(QueryRows(m_side.GetConnection(),
                        QStringLiteral("select id, a, b, c from sqlw_items order by id"),
                        QStringLiteral("<null>")),
              QStringList({"1|<null>||y", "2|p|<null>|"}));
}
