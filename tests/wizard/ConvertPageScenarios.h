#pragma once

// Sessions built through the core, opened in a wizard, run from the summary page on the convert page;
// compiled once for SQLite sides and once with the PostgreSQL server as a side.

#include "ConvertPageFixture.h"

namespace tessaline::test {

class ConvertPageOn : public ConvertPage, public ::testing::WithParamInterface<TPageKinds> {
protected:
    void SetUp() override {
        ConvertPage::SetUp();
        if (!Sides(QLatin1String(GetParam().Source), QLatin1String(GetParam().Target)))
            GTEST_SKIP() << "the PostgreSQL fixture is not running";
        PeopleTables();
    }
};

// The session goes from the summary page to the convert page and its rows arrive as they are; the
// page shows the run's end and the log file has it too.
TEST_P(ConvertPageOn, RowsArriveThroughTheSummaryAndConvertPages) {
    auto session =
        m_files->TableToTable(QStringLiteral("people"), QStringLiteral("people_copy"), PeopleColumns);
    const QString logFile = m_folder + QStringLiteral("/run.log");
    session->MiscOptions().SetLogFile(logFile);
    const QString file = m_files->Save(*session, m_folder, QStringLiteral("people"));

    TConvertWizard &wizard = OpenSession(QStringLiteral("TableToTable"), file);
    TSummaryDlg *summary = wizard.SummaryPage();
    ASSERT_TRUE(summary->isVisible());
    EXPECT_TRUE(Control<QPlainTextEdit>(summary, "memSummary")
                    ->toPlainText()
                    .contains(QStringLiteral("people_copy")));
    Click(summary, "btnNext");

    TConvertDlg *convert = wizard.ConvertPage();
    ASSERT_TRUE(convert->isVisible());
    EXPECT_FALSE(summary->isVisible());
    EXPECT_FALSE(convert->Running());
    EXPECT_EQ(TargetRows(QStringLiteral("people_copy")), SourceRows(QStringLiteral("people")));

    const QStringList output = Output();
    EXPECT_EQ(output.value(0), QStringLiteral("Converting..."));
    EXPECT_TRUE(output.contains(QStringLiteral("Start Convert")));
    EXPECT_TRUE(output.contains(QStringLiteral("End Convert")));
    EXPECT_TRUE(output.contains(QStringLiteral("Total Convert Records: 3")))
        << output.join(u'\n').toStdString();
    auto *bar = Control<QProgressBar>(convert, "pbConvert");
    EXPECT_EQ(bar->maximum(), 3);
    EXPECT_EQ(bar->value(), 3);
    EXPECT_EQ(Control<QLabel>(convert, "lblPercent")->text(), QStringLiteral("100 %"));
    EXPECT_TRUE(
        Control<QLabel>(convert, "lblMessage")->text().startsWith(QStringLiteral("3 records,    Elapsed: ")));
    EXPECT_TRUE(Control<QLabel>(convert, "lblNotify")->text().isEmpty());

    const QStringList logged = LogLines(logFile);
    EXPECT_TRUE(logged.contains(QStringLiteral("[info]\tConverting..."))) << logged.join(u'\n').toStdString();
    EXPECT_TRUE(logged.contains(QStringLiteral("[info]\tEnd Convert")));
}

// Save Session after a run writes what the summary page says; the command line's own run of that file
// fills a fresh table with the same rows.
TEST_P(ConvertPageOn, SavedSessionRunsFromTheCommandLine) {
    auto session =
        m_files->TableToTable(QStringLiteral("people"), QStringLiteral("people_copy"), PeopleColumns);
    const QString file = m_files->Save(*session, m_folder, QStringLiteral("people"));
    TConvertWizard &wizard = OpenSession(QStringLiteral("TableToTable"), file);
    Control<QSpinBox>(wizard.SummaryPage(), "edtErrorsToAllow")->setValue(7);
    Click(wizard.SummaryPage(), "btnNext");

    const QString saved =
        m_folder + QStringLiteral("/saved.") + m_files->Extension(QStringLiteral("TableToTable"));
    TSessionSaver::SetFileChooser([&](const TConvertSession &) { return saved; });
    Click(wizard.ConvertPage(), "btnSaveConfig");
    ASSERT_TRUE(QFile::exists(saved));
    EXPECT_EQ(Sessions().LoadSession(saved)->MiscOptions().ErrorsToAllow(), 7);

    const QString copy = m_target->Table(QStringLiteral("people_copy"));
    m_target->Run(QStringLiteral("drop table %1; create table %1 (id integer primary key, name varchar(40), "
                                 "amount numeric(10,2), born date)")
                      .arg(copy));
    ASSERT_TRUE(TargetRows(QStringLiteral("people_copy")).isEmpty());
    TConvertSessionCmdHandler handler(AppGlobals().SessionObjectFactory);
    EXPECT_TRUE(handler.RunSession(saved, m_folder + QStringLiteral("/cmdline.log")));
    EXPECT_EQ(TargetRows(QStringLiteral("people_copy")), SourceRows(QStringLiteral("people")));
}

// Similar tables into one: every table's rows arrive, and the second bar counts the tables.
TEST_P(ConvertPageOn, SimilarTablesLoadIntoOneWithTheTablesCounted) {
    auto session = m_files->SimilarTablesToTable({QStringLiteral("people"), QStringLiteral("more_people")},
                                                 QStringLiteral("people_copy"), PeopleColumns);
    const QString file = m_files->Save(*session, m_folder, QStringLiteral("similar"));
    TConvertWizard &wizard = OpenSession(QStringLiteral("TableSetToTable"), file);
    Click(wizard.SummaryPage(), "btnNext");

    EXPECT_EQ(TargetRows(QStringLiteral("people_copy")),
              SourceRows(QStringLiteral("people")) + SourceRows(QStringLiteral("more_people")));
    TConvertDlg *convert = wizard.ConvertPage();
    const QString items = Control<QLabel>(convert, "lblBatchMessage")->text();
    EXPECT_TRUE(items.startsWith(QStringLiteral("2 tables / 2 tables    Elapsed: "))) << items.toStdString();
    EXPECT_TRUE(items.endsWith(QStringLiteral("    Total Records: 5"))) << items.toStdString();
    EXPECT_EQ(Control<QLabel>(convert, "lblBatchPercent")->text(), QStringLiteral("100 %"));
    EXPECT_TRUE(Output().contains(QStringLiteral("Succeeded 2 tables")));
}

} // namespace tessaline::test
