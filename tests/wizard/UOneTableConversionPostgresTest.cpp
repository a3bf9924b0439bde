// Whole conversions driven through the one-table wizards as a user drives them, on the hooks the window
// mode installs: a SQLite shop database into the PostgreSQL test server, the destination table made
// with the create-table dialog, the run on the convert page, and the saved session run again by the
// program itself.

#include "ConvertPageFixture.h"
#include "DesktopStandIn.h"
#include "session/UTableDestOptions.h"
#include "wizard/UTableFieldMapController.h"
#include "wizard/UWizardDlg.h"
#include "wizard/UWizardHooks.h"
#include "workspace/ULogonBatchFileCreateDlg.h"
#include "workspace/UWindowMode.h"
#include "workspace/UWorkspaceHooks.h"

#include <functional>
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QTableWidget>
#include <QTimer>
#include <Qsci/qsciscintilla.h>

namespace tessaline::test {
namespace {

const QString Program = QStringLiteral(TESSALINE_PROGRAM);

//! Answers every modal window that opens while it lives, nested ones too, each once: the answer
//! must close it. The window modal when it starts (the wizard's page) is not answered. The object
//! names of the windows met are kept in order.
class TModalAnswers {
public:
    explicit TModalAnswers(std::function<void(QWidget *)> answer) : m_answer(std::move(answer)) {
        if (QWidget *page = QApplication::activeModalWidget())
            m_answered.append(page);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || m_answered.contains(modal))
                return;
            m_answered.append(modal);
            Met.append(modal->objectName());
            // Answered from a timer of its own: a timer does not fire again while its own slot
            // runs, and the answer may open the next window and wait for it.
            QTimer::singleShot(0, modal, [this, modal] { m_answer(modal); });
        });
        m_timer.start(10);
    }

    QStringList Met;

private:
    std::function<void(QWidget *)> m_answer;
    QList<QPointer<QWidget>> m_answered;
    QTimer m_timer;
};

//! The shop: customers and their orders in a SQLite source of the demo database's shape (non-Latin
//! text, NULLs, empty text, quotes, dates, decimals); the target is a schema of the PostgreSQL test
//! server that holds no table yet.
class OneTableConversion : public ConvertPage {
protected:
    void SetUp() override {
        ConvertPage::SetUp();
        if (!Sides(QStringLiteral("Sqlite"), QStringLiteral("Postgres")))
            GTEST_SKIP() << "the PostgreSQL fixture is not running";
        m_source->Run(QStringLiteral(
            "create table customers (customer_id integer primary key, name varchar(80) not null, "
            "city varchar(40), joined date, credit decimal(12,2));"
            "insert into customers values (1, 'Ann Archer', 'Lisbon', '2019-03-04', 1250.50);"
            "insert into customers values (2, 'Дмитрий Орлов', 'Москва', NULL, 0.75);"
            "insert into customers values (3, 'Ελένη Παππά', NULL, '2021-12-31', NULL);"
            "insert into customers values (4, '王小明', '台北', '2020-02-29', -42.10);"
            "insert into customers values (5, 'Zoë O''Brien', '', '1999-01-15', 99999.99);"
            "create table orders (order_id integer primary key, customer_id integer not null "
            "references customers(customer_id), shipped_on date, total decimal(14,2), note text);"
            "insert into orders values (10, 2, '2024-05-11', 19.99, 'Доставка утром');"
            "insert into orders values (11, 4, NULL, 250.00, NULL);"
            "insert into orders values (12, 1, '2024-02-29', 0.01, 'gift \"wrap\"');"
            "insert into orders values (13, 3, '2023-12-31', 1000.10, '');"));
        // What the window mode installs: the create-table dialog behind "new table".
        InstallWizardHooks();
    }
    void TearDown() override {
        WizardHooks() = TWizardHooks();
        WorkspaceHooks() = TWorkspaceHooks();
        TLogonBatchFileCreator::SetDialogRunner(nullptr);
        ConvertPage::TearDown();
    }

    TWizardDlg *SourcePage() const { return m_wizard->Pages().first(); }
    //! The visible page after Next on page.
    TWizardDlg *Next(TWizardDlg *page) const { return VisibleAfterNext(page, m_wizard->Pages()); }
    //! The drop-down of the column map's row and column.
    static QComboBox *MapBox(QWidget *page, int row, int column) {
        return qobject_cast<QComboBox *>(Control<QTableWidget>(page, "grdFields")->cellWidget(row, column));
    }
    //! The column map's rows as "source>field".
    static QStringList MapRows(QWidget *page) {
        auto *grid = Control<QTableWidget>(page, "grdFields");
        QStringList rows;
        for (int row = 0; row < grid->rowCount(); ++row)
            rows << grid->item(row, TTableFieldMapView::SourceColumn)->text() + QLatin1Char('>') +
                        MapBox(page, row, TTableFieldMapView::DestFieldColumn)->currentText();
        return rows;
    }
    //! The row of the column map whose source column is the name.
    static int MapRow(QWidget *page, const QString &source) {
        auto *grid = Control<QTableWidget>(page, "grdFields");
        for (int row = 0; row < grid->rowCount(); ++row)
            if (grid->item(row, TTableFieldMapView::SourceColumn)->text() == source)
                return row;
        return -1;
    }

    //! On the destination page: the test's schema, then "new table" through the create-table dialog,
    //! which is named table and created with the columns it proposes. Gives them as "name type".
    QStringList NewTable(TWizardDlg *dest, const QString &table) {
        Control<QComboBox>(dest, "cbbDestSchema")->setCurrentText(TargetSchema);
        QStringList offered;
        TModalAnswers answers([&](QWidget *window) {
            if (window->objectName() == QLatin1String("TCreateTableDlg")) {
                auto *columns = Control<QTableWidget>(window, "grdColumns");
                for (int row = 0; row < columns->rowCount(); ++row)
                    offered << columns->item(row, 0)->text() + QLatin1Char(' ') +
                                   columns->item(row, 1)->text();
                auto *name = Control<QLineEdit>(window, "edtTableName");
                name->selectAll();
                QTest::keyClicks(name, table);
                QTest::mouseClick(Control<QPushButton>(window, "btnOK"), Qt::LeftButton);
                // A table that was not created keeps the dialog open: the test fails instead of
                // waiting for it.
                if (window->isVisible())
                    QTest::mouseClick(Control<QPushButton>(window, "btnCancel"), Qt::LeftButton);
            } else {
                m_created = Control<QLabel>(window, "txtMessage")->text();
                m_createSql = Control<QsciScintilla>(window, "edtSql")->text();
                QTest::mouseClick(Control<QPushButton>(window, "btnClose"), Qt::LeftButton);
            }
        });
        Click(dest, "btnNewTable");
        EXPECT_EQ(answers.Met,
                  (QStringList{QStringLiteral("TCreateTableDlg"), QStringLiteral("TSqlMessageForm")}));
        EXPECT_EQ(m_created, QStringLiteral("Table created.")) << m_createSql.toStdString();
        return offered;
    }

    //! The summary page names the table; its Next runs the session on the convert page, which ends
    //! with every row converted.
    void RunFromTheSummary(TWizardDlg *summary, const QString &table, int rows) {
        ASSERT_EQ(summary, m_wizard->SummaryPage()) << m_interaction.Messages.join(u'\n').toStdString();
        EXPECT_TRUE(Control<QPlainTextEdit>(summary, "memSummary")->toPlainText().contains(table));
        Click(summary, "btnNext");
        TConvertDlg *convert = m_wizard->ConvertPage();
        ASSERT_TRUE(convert->isVisible());
        EXPECT_FALSE(convert->Running());
        const QStringList output = Output();
        EXPECT_TRUE(output.contains(QStringLiteral("Total Convert Records: %1").arg(rows)))
            << output.join(u'\n').toStdString();
        EXPECT_EQ(Control<QLabel>(convert, "lblPercent")->text(), QStringLiteral("100 %"));
        EXPECT_TRUE(m_interaction.Messages.isEmpty()) << m_interaction.Messages.join(u'\n').toStdString();
    }

    //! Save Session on the convert page into the folder; the file's path.
    QString SaveSession(const QString &convertType) {
        const QString saved = m_folder + QStringLiteral("/saved.") + m_files->Extension(convertType);
        TSessionSaver::SetFileChooser([&](const TConvertSession &) { return saved; });
        Click(m_wizard->ConvertPage(), "btnSaveConfig");
        EXPECT_TRUE(QFile::exists(saved));
        return saved;
    }

    //! The table made anew with the same columns and empty.
    void FreshTable(const QString &table) {
        const QString name = m_target->Table(table);
        m_target->Run(QStringLiteral("create table %1_fresh (like %1 including all); drop table %1; "
                                     "alter table %1_fresh rename to %2")
                          .arg(name, table));
        ASSERT_TRUE(m_target->Rows(QStringLiteral("select * from %1").arg(name)).isEmpty());
    }

    //! The table made anew, then the saved session run by the program, logged on to both sides from
    //! its command line.
    void RunSavedInAFreshTable(const QString &saved, const QString &table) {
        FreshTable(table);
        int exitCode = -1;
        const QStringList log = RunProgram(
            Program,
            QStringList{QStringLiteral("session=") + saved, QStringLiteral("source_kind=SQLite"),
                        QStringLiteral("target_kind=PostgreSQL")} +
                m_source->CmdKeys() + m_target->CmdKeys(),
            m_folder + QStringLiteral("/program.log"), QProcessEnvironment::systemEnvironment(), &exitCode);
        EXPECT_EQ(exitCode, 0);
        EXPECT_FALSE(log.join(u'\n').contains(QStringLiteral("[error]"))) << log.join(u'\n').toStdString();
    }

    QString m_created;
    QString m_createSql;
};

// Customers, their joining dates and credits as they are in the source; NULL is "<null>".
const QString SourceCustomers = QStringLiteral(
    "select customer_id, name, city, joined, "
    "case when credit is null then null else printf('%.2f', credit) end from customers order by 1");
const QString TargetCustomers =
    QStringLiteral("select customer_id, name, city, joined, credit from %1 order by 1");

TEST_F(OneTableConversion, TableIntoANewTableThenTheSavedSessionByTheProgram) {
    TConvertWizard &wizard = Wizard(QStringLiteral("TableToTable"));
    wizard.Start();
    Control<QComboBox>(SourcePage(), "cbbSourceTable")->setCurrentText(QStringLiteral("customers"));
    TWizardDlg *dest = Next(SourcePage());
    ASSERT_EQ(dest, wizard.DestPage());

    // The dialog starts from the source table's description in the target's types.
    EXPECT_EQ(NewTable(dest, QStringLiteral("shop_customers")),
              (QStringList{QStringLiteral("customer_id bigint"), QStringLiteral("name varchar(80)"),
                           QStringLiteral("city varchar(40)"), QStringLiteral("joined date"),
                           QStringLiteral("credit numeric(12,2)")}));
    EXPECT_EQ(Control<QComboBox>(dest, "cbbDestTable")->currentText(), QStringLiteral("shop_customers"));
    EXPECT_EQ(MapRows(dest), (QStringList{QStringLiteral("customer_id>customer_id"),
                                          QStringLiteral("name>name"), QStringLiteral("city>city"),
                                          QStringLiteral("joined>joined"), QStringLiteral("credit>credit")}));
    QComboBox *format =
        MapBox(dest, MapRow(dest, QStringLiteral("joined")), TTableFieldMapView::FormatColumn);
    format->setCurrentText(QStringLiteral("YYYY-MM-DD"));

    RunFromTheSummary(Next(dest), QStringLiteral("shop_customers"), 5);
    const QString target = TargetCustomers.arg(m_target->Table(QStringLiteral("shop_customers")));
    const QStringList rows = m_target->Rows(target);
    EXPECT_EQ(rows, m_source->Rows(SourceCustomers));

    const QString saved = SaveSession(QStringLiteral("TableToTable"));
    const auto session = Sessions().LoadSession(saved);
    EXPECT_EQ(dynamic_cast<const TTableDestOptions &>(session->DestSetOptions().DestOptions())
                  .DateFormats()
                  .Values(QStringLiteral("joined")),
              QStringLiteral("YYYY-MM-DD"));
    RunSavedInAFreshTable(saved, QStringLiteral("shop_customers"));
    EXPECT_EQ(m_target->Rows(target), rows);
}

TEST_F(OneTableConversion, QueryIntoANewTableThenTheSavedSessionByTheProgram) {
    const QString query = QStringLiteral(
        "select o.order_id, c.name || ' (' || coalesce(c.city, '?') || ')' as customer, o.shipped_on, "
        "o.total, o.note\n  from orders o\n  join customers c on c.customer_id = o.customer_id");
    TConvertWizard &wizard = Wizard(QStringLiteral("QueryToTable"));
    wizard.Start();
    Control<QsciScintilla>(SourcePage(), "edtSql")->setText(query);
    Click(SourcePage(), "btnGetFields");
    EXPECT_EQ(Control<QTableWidget>(SourcePage(), "grdData")->rowCount(), 4);
    TWizardDlg *dest = Next(SourcePage());
    ASSERT_EQ(dest, wizard.DestPage()) << m_interaction.Messages.join(u'\n').toStdString();

    // The dialog starts from the query's columns.
    QStringList names;
    for (const QString &column : NewTable(dest, QStringLiteral("order_report")))
        names << column.section(u' ', 0, 0);
    EXPECT_EQ(names,
              (QStringList{QStringLiteral("order_id"), QStringLiteral("customer"),
                           QStringLiteral("shipped_on"), QStringLiteral("total"), QStringLiteral("note")}));
    EXPECT_EQ(Control<QComboBox>(dest, "cbbDestTable")->currentText(), QStringLiteral("order_report"));
    EXPECT_EQ(MapRows(dest),
              (QStringList{QStringLiteral("order_id>order_id"), QStringLiteral("customer>customer"),
                           QStringLiteral("shipped_on>shipped_on"), QStringLiteral("total>total"),
                           QStringLiteral("note>note")}));
    MapBox(dest, MapRow(dest, QStringLiteral("shipped_on")), TTableFieldMapView::FormatColumn)
        ->setCurrentText(QStringLiteral("YYYY-MM-DD"));

    RunFromTheSummary(Next(dest), QStringLiteral("order_report"), 4);
    // A query's columns carry no declared type: the new table keeps the totals as the texts read.
    const QString source =
        QStringLiteral("select order_id, customer, shipped_on, total, note from (%1) order by 1").arg(query);
    const QString target =
        QStringLiteral("select order_id, customer, shipped_on, total, note from %1 order by 1")
            .arg(m_target->Table(QStringLiteral("order_report")));
    const QStringList rows = m_target->Rows(target);
    EXPECT_EQ(rows, m_source->Rows(source));

    RunSavedInAFreshTable(SaveSession(QStringLiteral("QueryToTable")), QStringLiteral("order_report"));
    EXPECT_EQ(m_target->Rows(target), rows);
}

// Save Session with "Save && Make Batch File" on the convert page: the batch file dialog comes preset
// beside the session, and its script, run as cron runs it (an empty environment, the C locale, a folder
// with blanks), logs on from the session file alone and converts the same rows into a fresh table.
TEST_F(OneTableConversion, SavedWithABatchFileThatRunsByItselfAsCronRunsIt) {
    // What the window mode installs: this dialog as the batch file creator's; its script starts the
    // program under test rather than this test program.
    InstallWorkspaceHooks();
    TLogonBatchFileCreator::SetDialogRunner([](TLogonBatchOptions &options) {
        options.SetProgramFile(Program);
        ShowLogonBatchFileCreateDlg(options);
    });
    TDesktopStandIn desktop;

    TConvertWizard &wizard = Wizard(QStringLiteral("TableToTable"));
    wizard.Start();
    Control<QComboBox>(SourcePage(), "cbbSourceTable")->setCurrentText(QStringLiteral("customers"));
    TWizardDlg *dest = Next(SourcePage());
    ASSERT_EQ(dest, wizard.DestPage());
    NewTable(dest, QStringLiteral("nightly_customers"));
    MapBox(dest, MapRow(dest, QStringLiteral("joined")), TTableFieldMapView::FormatColumn)
        ->setCurrentText(QStringLiteral("YYYY-MM-DD"));
    RunFromTheSummary(Next(dest), QStringLiteral("nightly_customers"), 5);
    const QString target = TargetCustomers.arg(m_target->Table(QStringLiteral("nightly_customers")));
    const QStringList rows = m_target->Rows(target);
    ASSERT_EQ(rows, m_source->Rows(SourceCustomers));

    const QString jobs = m_folder + QStringLiteral("/my jobs");
    QDir().mkpath(jobs);
    const QString session = jobs + QStringLiteral("/nightly customers.uld");
    const QString log = jobs + QStringLiteral("/nightly customers.log");
    const QString batch = jobs + QStringLiteral("/nightly customers.sh");
    QStringList preset;
    {
        TModalAnswers answers([&](QWidget *window) {
            if (window->objectName() == QLatin1String("TSessionSaveDlg")) {
                // Without extension: the dialog adds the session's.
                Control<QLineEdit>(window, "edtFileName")
                    ->setText(jobs + QStringLiteral("/nightly customers"));
                Click(window, "btnSaveAndMakeBatch");
            } else {
                for (const char *box : {"edtSessionFile", "edtLogFile", "edtBatchFile"})
                    preset << Control<QLineEdit>(window, box)->text();
                Click(window, "btnOK");
            }
        });
        Click(m_wizard->ConvertPage(), "btnSaveConfig");
        EXPECT_EQ(answers.Met, (QStringList{QStringLiteral("TSessionSaveDlg"),
                                            QStringLiteral("TLogonBatchFileCreateDlg")}));
    }
    EXPECT_EQ(preset, (QStringList{session, log, batch}));
    EXPECT_EQ(m_interaction.Messages,
              QStringList{QStringLiteral("File ") + batch + QStringLiteral(" Created.")});
    EXPECT_EQ(desktop.opened, QList<QUrl>{QUrl::fromLocalFile(batch)});

    FreshTable(QStringLiteral("nightly_customers"));
    QProcess cron;
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("HOME"), qEnvironmentVariable("HOME"));
    environment.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    environment.insert(QStringLiteral("SHELL"), QStringLiteral("/bin/sh"));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C"));
    cron.setProcessEnvironment(environment);
    cron.setWorkingDirectory(QStringLiteral("/"));
    cron.start(QStringLiteral("/bin/sh"), {batch});
    ASSERT_TRUE(cron.waitForFinished(120000));
    EXPECT_EQ(cron.exitCode(), 0) << cron.readAllStandardError().toStdString();
    const QStringList lines = LogLines(log);
    EXPECT_TRUE(lines.contains(QStringLiteral("[info]\tTotal Convert Records: 5")))
        << lines.join(u'\n').toStdString();
    EXPECT_FALSE(lines.join(u'\n').contains(QStringLiteral("[error]"))) << lines.join(u'\n').toStdString();
    EXPECT_EQ(m_target->Rows(target), rows);
    // The password reached the session file enciphered only, and nothing else.
    for (const QString &file : {session, batch, log})
        EXPECT_FALSE(ReadBytes(file).contains(m_server.Password().toUtf8())) << file.toStdString();
}

} // namespace
} // namespace tessaline::test
