/*
 * Runs the shared convert-page scenarios on SQLite sides, then covers cases that need only SQLite:
 * Stop during a long single-table run and during a many-table run, a side that cannot be reached,
 * a partial row selection, and three summary-page controls (log file, rows selection, preview).
 * The stop tests drive a 5 ms QTimer while Click on the summary's Next is still running. A tick
 * can therefore happen only if the event loop keeps turning during the run, so the ticks both
 * watch the page and show that the window stays live. The SummaryPage fixture builds a fresh
 * wizard and shows its summary page, so the children's visibility can be checked.
 */
#include "ConvertPageScenarios.h"
#include "session/UTableSourceOptions.h"
#include "wizard/UConvertControllers.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QGuiApplication>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSet>
#include <QTableWidget>
#include <QTimer>

namespace tessaline::test {
namespace {

// One instance with SQLite on both sides; PageKindsName is the gtest name generator that names it.
INSTANTIATE_TEST_SUITE_P(Sqlite, ConvertPageOn, ::testing::Values(TPageKinds{"Sqlite", "Sqlite"}),
                         PageKindsName);

// A million rows: while they move the bar and the time texts follow them and the page cannot be
// closed; Stop ends the run between two rows, says so, and the rows written so far stay.
TEST_F(ConvertPage, StopEndsALongRunWhileTheWindowStaysLive) {
    // The parameterised suite skips when Sides fails, but these SQLite-only tests treat that
    // failure as an error.
    ASSERT_TRUE(Sides(QStringLiteral("Sqlite"), QStringLiteral("Sqlite")));
    // A million rows keep the run going long enough for the 5 ms timer to see the bar take three
    // different values before the run ends.
    constexpr int Total = 1000000;
    // The recursive CTE yields x = 1..Total, so the rows are (1, 'row 1') up to (Total, 'row
    // Total'), written in one statement.
    m_source->Run(QStringLiteral("create table big (id integer primary key, name varchar(30));"
                                 "insert into big select x, 'row ' || x from (with recursive c(x) as "
                                 "(select 1 union all select x + 1 from c where x < %1) select x from c)")
                      .arg(Total));
    m_target->Run(QStringLiteral("create table big_copy (id integer primary key, name varchar(30))"));
    auto session = m_files->TableToTable(QStringLiteral("big"), QStringLiteral("big_copy"),
                                         {QStringLiteral("id"), QStringLiteral("name")});
    // The session file opens on the summary page, and its Next starts the run.
    TConvertWizard &wizard =
        OpenSession(QStringLiteral("TableToTable"), m_files->Save(*session, m_folder, QStringLiteral("big")));
    TConvertDlg *convert = wizard.ConvertPage();
    auto *bar = Control<QProgressBar>(convert, "pbConvert");
    auto *info = Control<QLabel>(convert, "lblMessage");
    auto *close = Control<QPushButton>(convert, "btnClose");
    const QString title = QGuiApplication::applicationDisplayName();

    // Every tick adds one entry to positions and one to infos, so the two lists stay the same
    // length.
    QList<int> positions;
    QStringList infos;
    // Starts true and is ANDed on each tick, so a single tick where the page could be closed
    // leaves it false.
    bool closeRefused = true;
    // Set before Stop is clicked, so later ticks skip and Stop is pressed only once.
    bool stopped = false;
    // Click blocks until the run ends, so this timer fires only while the run lets events through.
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        // Records nothing before the run starts, after it ends, after Stop, or while the bar is
        // still at 0.
        if (!convert->Running() || stopped || bar->value() == 0)
            return;
        positions.append(bar->value());
        infos.append(info->text());
        // Checks three things on each tick: Close is disabled, close() is refused, and the page is
        // still visible.
        closeRefused = closeRefused && !close->isEnabled() && !convert->close() && convert->isVisible();
        // Stops once the bar has shown three distinct values; for example, the positions 120, 120,
        // 480, 900 give the set {120, 480, 900} of size 3, so repeated values do not count.
        if (QSet<int>(positions.cbegin(), positions.cend()).size() >= 3) {
            stopped = true;
            QTest::mouseClick(Control<QPushButton>(convert, "btnStop"), Qt::LeftButton);
        }
    });
    watch.start();
    // Returns only once the run has ended, whether it stopped or finished.
    Click(wizard.SummaryPage(), "btnNext");
    watch.stop();

    // False means the run finished before three distinct bar values were seen, so the remaining
    // checks would prove nothing.
    ASSERT_TRUE(stopped) << "the run ended before the bar had moved three times";
    EXPECT_TRUE(closeRefused);
    // The bar's recorded values never go down.
    EXPECT_TRUE(std::is_sorted(positions.cbegin(), positions.cend()));
    // Each mid-run text must read, for example, "1200 records / 1000000 records    Elapsed:
    // 00:00:01    Remaining: 00:13:52".
    const QRegularExpression progress(
        QStringLiteral(
            "^\\d+ records / %1 records    Elapsed: \\d\\d:\\d\\d:\\d\\d    Remaining: \\d\\d:\\d\\d:\\d\\d$")
            .arg(Total));
    for (const QString &text : std::as_const(infos))
        EXPECT_TRUE(progress.match(text).hasMatch()) << text.toStdString();

    // The count of rows actually written; a count strictly between 0 and Total shows that the run
    // ended part-way and kept its rows.
    const int copied = m_target->Rows(QStringLiteral("select count(*) from big_copy")).value(0).toInt();
    EXPECT_GT(copied, 0);
    EXPECT_LT(copied, Total);
    const QStringList output = Output();
    // The output says "Stopped" once and only once.
    EXPECT_EQ(output.count(QStringLiteral("Stopped")), 1) << output.join(u'\n').toStdString();
    // The closing line starts with the written count, for example "5000 records,    Elapsed: ".
    EXPECT_FALSE(
        output.filter(QRegularExpression(QStringLiteral("^%1 records,    Elapsed: ").arg(copied))).isEmpty())
        << output.join(u'\n').toStdString();
    // The bar ends at the number of rows that reached the target.
    EXPECT_EQ(bar->value(), copied);
    // The run leaves the application's display name as it found it.
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), title);

    // At rest again: the page closes, and the wizard with it.
    EXPECT_FALSE(convert->Running());
    // At rest, Stop is disabled again.
    EXPECT_FALSE(Control<QPushButton>(convert, "btnStop")->isEnabled());
    Click(convert, "btnClose");
    // Closing the convert page closes the whole wizard.
    EXPECT_FALSE(wizard.IsOpen());
}

// Three tables through the tables-to-tables pages, Stop pressed while the second one loads: the first
// is done, the second keeps the rows written so far and says so, the third is never started; the
// page's grid shows exactly that.
TEST_F(ConvertPage, StopInTheMiddleOfManyTablesEndsTheRunThere) {
    ASSERT_TRUE(Sides(QStringLiteral("Sqlite"), QStringLiteral("Sqlite")));
    // Only big is large enough to catch mid-load, because a has 3 rows and c has 2.
    constexpr int Total = 300000;
    m_source->Run(QStringLiteral("create table a (id integer primary key, name varchar(30));"
                                 "insert into a values (1, 'one'), (2, 'two'), (3, 'three');"
                                 "create table big (id integer primary key, name varchar(30));"
                                 "insert into big select x, 'row ' || x from (with recursive c(x) as "
                                 "(select 1 union all select x + 1 from c where x < %1) select x from c);"
                                 "create table c (id integer primary key);"
                                 "insert into c values (1), (2)")
                      .arg(Total));
    // A new wizard with no session file; Start shows its first page.
    TConvertWizard &wizard = Wizard(QStringLiteral("TableSetToTableSet"));
    wizard.Start();
    TWizardDlg *page = wizard.Pages().first();
    // Three Nexts, with nothing filled in, move from the source-set page through the target and
    // map pages to the summary; if any page refuses, the assert prints what it told the user.
    for (int i = 0; i < 3; ++i)
        page = VisibleAfterNext(page, wizard.Pages());
    ASSERT_EQ(page, static_cast<TWizardDlg *>(wizard.SummaryPage()))
        << m_interaction.Messages.join(u'\n').toStdString();
    // The grid and the bar are taken from the convert page now, before it is shown.
    TConvertDlg *convert = wizard.ConvertPage();
    auto *grid = Control<QTableWidget>(convert, "grdTables");
    auto *bar = Control<QProgressBar>(convert, "pbConvert");

    bool stopped = false;
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        // The bar counts the big table's rows while it loads.
        if (stopped || !convert->Running() || bar->maximum() != Total || bar->value() == 0)
            return;
        stopped = true;
        QTest::mouseClick(Control<QPushButton>(convert, "btnStop"), Qt::LeftButton);
    });
    watch.start();
    Click(page, "btnNext");
    watch.stop();
    ASSERT_TRUE(stopped) << "the run ended before the second table moved the bar";

    // Kept as text so it can be compared directly with the grid's count cell.
    const QString copied = m_target->Rows(QStringLiteral("select count(*) from big")).value(0);
    EXPECT_GT(copied.toInt(), 0);
    EXPECT_LT(copied.toInt(), Total);
    QStringList rows;
    // Each grid row is flattened to its first four cells joined by '|'.
    for (int row = 0; row < grid->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < 4; ++column)
            cells << grid->item(row, column)->text();
        rows << cells.join(u'|');
    }
    // a finished with its 3 rows, big is marked Partly with the written count, and c has empty
    // status and count cells.
    EXPECT_EQ(rows, (QStringList{QStringLiteral("a|a|Success|3"), QStringLiteral("big|big|Partly|") + copied,
                                 QStringLiteral("c|c||")}));
    // The third table was never created on the target.
    EXPECT_FALSE(m_target->Tables().contains(QStringLiteral("c")));
    const QStringList output = Output();
    EXPECT_EQ(output.count(QStringLiteral("Stopped")), 1) << output.join(u'\n').toStdString();
    // Two tables are counted as converted: a and the partly loaded big.
    EXPECT_TRUE(output.contains(QStringLiteral("Converted 2 tables"))) << output.join(u'\n').toStdString();
}

// A side whose connection has dropped and cannot be opened again: its error is shown, nothing runs
// and the convert page is at rest, ready for another try.
TEST_F(ConvertPage, SideThatCannotBeReachedRunsNothing) {
    ASSERT_TRUE(Sides(QStringLiteral("Sqlite"), QStringLiteral("Sqlite")));
    PeopleTables();
    auto session =
        m_files->TableToTable(QStringLiteral("people"), QStringLiteral("people_copy"), PeopleColumns);
    TConvertWizard &wizard = OpenSession(QStringLiteral("TableToTable"),
                                         m_files->Save(*session, m_folder, QStringLiteral("people")));
    // The source side is disconnected and pointed at a file under a folder that does not exist, so
    // the reconnect before the run fails.
    TUniConnection *connection = m_source->Factory().GetConnection();
    connection->Disconnect();
    connection->SetDatabase(m_folder + QStringLiteral("/no/such/folder/source.db"));
    Click(wizard.SummaryPage(), "btnNext");

    // The only thing the user is told is the connection error.
    EXPECT_EQ(m_interaction.Messages.size(), 1) << m_interaction.Messages.join(u'\n').toStdString();
    // No output is written, not even a heading.
    EXPECT_TRUE(Output().join(QString()).isEmpty()) << Output().join(u'\n').toStdString();
    EXPECT_TRUE(TargetRows(QStringLiteral("people_copy")).isEmpty());
    TConvertDlg *convert = wizard.ConvertPage();
    EXPECT_TRUE(convert->isVisible());
    EXPECT_FALSE(convert->Running());
    // Back is enabled and Stop disabled, so the page is at rest and ready for another try.
    EXPECT_TRUE(Control<QPushButton>(convert, "btnBack")->isEnabled());
    EXPECT_FALSE(Control<QPushButton>(convert, "btnStop")->isEnabled());
}

// The rows chosen on the summary page are the rows the run writes.
TEST_F(ConvertPage, PartOfTheRowsConvertsAsTheSummaryPageSays) {
    ASSERT_TRUE(Sides(QStringLiteral("Sqlite"), QStringLiteral("Sqlite")));
    PeopleTables();
    auto session =
        m_files->TableToTable(QStringLiteral("people"), QStringLiteral("people_copy"), PeopleColumns);
    TConvertWizard &wizard = OpenSession(QStringLiteral("TableToTable"),
                                         m_files->Save(*session, m_folder, QStringLiteral("people")));
    TSummaryDlg *summary = wizard.SummaryPage();
    // With the mode set to Part, convert 1 row and skip 1: of the source rows r0, r1 and r2, only
    // r1 is written, which is what mid(1, 1) gives.
    Control<QComboBox>(summary, "cbbConvertRows")->setCurrentText(QStringLiteral("Part"));
    Control<QSpinBox>(summary, "edtConvertRows")->setValue(1);
    Control<QSpinBox>(summary, "edtSkipRows")->setValue(1);
    Click(summary, "btnNext");

    EXPECT_EQ(TargetRows(QStringLiteral("people_copy")), SourceRows(QStringLiteral("people")).mid(1, 1));
}

//! A new table-to-table wizard on SQLite sides, its summary page shown.
class SummaryPage : public ConvertPage {
protected:
    void SetUp() override {
        ConvertPage::SetUp();
        ASSERT_TRUE(Sides(QStringLiteral("Sqlite"), QStringLiteral("Sqlite")));
        m_summary = Wizard(QStringLiteral("TableToTable")).SummaryPage();
        // Shown so that isVisible on the page's children reflects the page's own state; children
        // of a hidden page are never visible.
        m_summary->show();
    }

    TSummaryDlg *m_summary = nullptr;
};

// The log file is chosen, not typed: a name that cannot be written is refused with the reason and
// cleared; one that can is kept, holding one empty line.
TEST_F(SummaryPage, LogFileThatCannotBeWrittenIsRefusedWithItsReason) {
    auto *edit = Control<QLineEdit>(m_summary, "edtLogFile");
    // The field is read-only, so the Browse action is the only way to change it.
    EXPECT_TRUE(edit->isReadOnly());
    // The default name ends with the current date in yyyyMMdd form followed by ".log".
    EXPECT_TRUE(edit->text().endsWith(QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) +
                                      QStringLiteral(".log")))
        << edit->text().toStdString();
    auto *browse = m_summary->findChild<QAction *>(QStringLiteral("actBrowseLogFile"));
    ASSERT_NE(browse, nullptr);

    const QString plainFile = m_folder + QStringLiteral("/plain.txt");
    // An empty file, so that a path beneath it has a file where its folder should be.
    QFile(plainFile).open(QIODevice::WriteOnly);
    const struct {
        QString File;
        bool Refused;
    } cases[] = {
        {plainFile + QStringLiteral("/run.log"), true}, // its folder is a file
        {m_folder, true},                               // a folder
        {m_folder + QStringLiteral("/run.log"), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.File.toStdString());
        m_interaction.Messages.clear();
        // The chooser returns the case's path instead of opening a dialog; c is captured by
        // reference and is valid for this iteration.
        TConvertMiscView::SetFileChooser([&c](const QString &) { return c.File; });
        browse->trigger();
        if (c.Refused) {
            ASSERT_EQ(m_interaction.Messages.size(), 1);
            const QString message = m_interaction.Messages.first();
            // A refusal reads "Can not create log file "<path>": <reason>, please select another
            // file."
            const QString head =
                QStringLiteral("Can not create log file \"") + c.File + QStringLiteral("\": ");
            const QString tail = QStringLiteral(", please select another file.");
            EXPECT_TRUE(message.startsWith(head) && message.endsWith(tail)) << message.toStdString();
            // Something longer than head and tail together shows that a reason sits between them.
            EXPECT_GT(message.size(), head.size() + tail.size()) << "no reason given";
            EXPECT_TRUE(edit->text().isEmpty());
        } else {
            EXPECT_TRUE(m_interaction.Messages.isEmpty()) << m_interaction.Messages.join(u'\n').toStdString();
            EXPECT_EQ(edit->text(), c.File);
            // An accepted file is created at once and holds just CRLF.
            EXPECT_EQ(ReadBytes(c.File), QByteArray("\r\n"));
        }
    }
    // Copies the view into the session; the last case was accepted, so the stored log file is
    // run.log.
    m_wizard->ViewConfiguration().SaveAllOptions();
    EXPECT_EQ(m_wizard->Session().MiscOptions().LogFile(), m_folder + QStringLiteral("/run.log"));
}

// The counts show for "Part" only; "All" stores no row count but keeps the skip count; a session's
// "part" in any case shows them again.
TEST_F(SummaryPage, RowsSelectionShowsItsCountsForPartOnly) {
    auto *mode = Control<QComboBox>(m_summary, "cbbConvertRows");
    auto *rows = Control<QSpinBox>(m_summary, "edtConvertRows");
    auto *skip = Control<QSpinBox>(m_summary, "edtSkipRows");
    auto *skipLabel = Control<QLabel>(m_summary, "lblSkipRows");
    EXPECT_EQ(mode->currentText(), QStringLiteral("All"));
    // With mixed visibility, both shown and hidden are false, so checking both catches a
    // half-shown state.
    const auto shown = [&] { return rows->isVisible() && skip->isVisible() && skipLabel->isVisible(); };
    const auto hidden = [&] { return !rows->isVisible() && !skip->isVisible() && !skipLabel->isVisible(); };
    EXPECT_TRUE(hidden());

    // A reference to the session's options, so each read after a save sees the values just stored.
    const TConvertRowsSelectOptions &options = m_wizard->Session().RowsSelectOptions();
    const struct {
        QString Mode;
        bool Shown;
        int StoredRows;
    } cases[] = {{"Part", true, 100}, {"All", false, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Mode.toStdString());
        mode->setCurrentText(c.Mode);
        rows->setValue(100);
        skip->setValue(10);
        EXPECT_EQ(shown(), c.Shown);
        EXPECT_EQ(hidden(), !c.Shown);
        m_wizard->ViewConfiguration().SaveAllOptions();
        EXPECT_EQ(options.LoadRowsType(), c.Mode);
        EXPECT_EQ(options.LoadRows(), c.StoredRows);
        EXPECT_EQ(options.SkipRows(), 10);
    }

    TConvertRowsSelectOptions &stored = m_wizard->Session().RowsSelectOptions();
    // The session holds the lowercase "part"; loading the options still selects "Part" in the
    // combo and shows the counts.
    stored.SetLoadRowsType(QStringLiteral("part"));
    stored.SetLoadRows(5);
    stored.SetSkipRows(2);
    m_wizard->ViewConfiguration().RowsSelectController().LoadSessionOptions();
    EXPECT_EQ(mode->currentText(), QStringLiteral("Part"));
    EXPECT_TRUE(shown());
    EXPECT_EQ(rows->value(), 5);
    EXPECT_EQ(skip->value(), 2);
}

// The preview shows at most ten sample rows, each column under the destination field it goes to;
// a column that does not convert is hidden; without a column map the source's names head them.
TEST_F(SummaryPage, PreviewShowsTheFirstRowsUnderTheirDestinationFields) {
    // Twelve rows, with id 1..12, name n1..n12 and score 10..120; more rows than the ten the
    // preview shows.
    m_source->Run(QStringLiteral("create table scores (id integer, name varchar(20), score integer);"
                                 "insert into scores select x, 'n' || x, x * 10 from (with recursive c(x) as "
                                 "(select 1 union all select x + 1 from c where x < 12) select x from c)"));
    const struct {
        QList<int> Selected;
        QStringList Names;
        QStringList DestFields;
        QStringList Headers;
        QList<bool> Hidden;
    } cases[] = {
        {{0, 2}, {"id", "score"}, {"ID", "POINTS"}, {"ID", "", "POINTS"}, {false, true, false}},
        {{}, {}, {}, {"id", "name", "score"}, {false, false, false}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Headers.join(u',').toStdString());
        // A new wizard for each case, so the destination columns added in one case do not carry
        // into the next.
        TConvertWizard &wizard = Wizard(QStringLiteral("TableToTable"));
        auto &source =
            dynamic_cast<TTableSourceOptions &>(wizard.Session().SourceSetOptions().SourceOptions());
        source.SetTableName(QStringLiteral("scores"));
        source.SetSelectedColumns(c.Selected);
        source.SetSelectedColumnNames(c.Names);
        for (const QString &field : c.DestFields)
            wizard.Session().DestSetOptions().DestOptions().AddLoadedColumn({field, QString(), QString()});
        // What the source page does when a table is chosen: the sample, then the change notice.
        source.PrepareReader();
        source.ReadSample();
        wizard.ViewConfiguration().PreviewController().SourceChanged();

        auto *grid = Control<QTableWidget>(wizard.SummaryPage(), "grdPreview");
        // Ten rows out of twelve, and all three columns even when only two are selected; the extra
        // one is hidden, not removed.
        ASSERT_EQ(grid->rowCount(), 10);
        ASSERT_EQ(grid->columnCount(), 3);
        for (int column = 0; column < 3; ++column) {
            EXPECT_EQ(grid->horizontalHeaderItem(column)->text(), c.Headers[column]) << column;
            EXPECT_EQ(grid->isColumnHidden(column), c.Hidden[column]) << column;
        }
        // Row headers count from 1, so the tenth row is headed "10".
        EXPECT_EQ(grid->verticalHeaderItem(9)->text(), QStringLiteral("10"));
        EXPECT_EQ(grid->item(0, 1)->text(), QStringLiteral("n1"));
        // Cell (9, 2) is the tenth row's score, 10 × 10 = 100; cell (0, 1) holds n1 even when its
        // column is hidden.
        EXPECT_EQ(grid->item(9, 2)->text(), QStringLiteral("100"));
    }
}

} // namespace
} // namespace tessaline::test
