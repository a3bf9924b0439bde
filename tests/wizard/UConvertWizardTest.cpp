/*
 * Checks the shape and flow of the convert wizard on CLIENTS tables: one row on the source, empty
 * on the target. For each convert type, it checks the page classes, titles and step lists, then
 * clicks Next through to the convert page and Back to the first. The summary's Next runs the
 * session, so the convert page is checked at rest afterwards. Further tests cover the convert
 * page's buttons through BeginConvert, Stop and EndConvert, Close asking to save a changed
 * session, closing from any page, opening a session file on the summary page, and the factory's
 * error texts. TAnsweringInteraction stands in for the user while it lives, recording what the
 * pages ask and say.
 */
#include "wizard/UConvertWizard.h"

#include "WizardTestSupport.h"
#include "log/UInteraction.h"
#include "session/SessionTestSupport.h"
#include "session/UConvertSession.h"
#include "session/UNItemSetOptions.h"
#include "session/USetOptions.h"
#include "session/UTableDestOptions.h"
#include "session/UTableSourceOptions.h"
#include "wizard/UConvertDlg.h"
#include "wizard/UConvertUIPackage.h"
#include "wizard/USessionSaver.h"
#include "wizard/USummaryDlg.h"
#include "wizard/UWizardDlg.h"
#include "wizard/UWizardObjectFactory.h"
#include "wizard/UWizardStepList.h"

#include <gtest/gtest.h>
#include <memory>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <Qsci/qsciscintilla.h>

namespace tessaline::test {
namespace {

//! Answers every question with a fixed answer and keeps the questions.
class TAnsweringInteraction : public TInteraction {
public:
    // Registers itself for its lifetime; the destructor sets the interaction back to null, not to
    // any earlier one.
    explicit TAnsweringInteraction(bool answer) : m_answer(answer) { SetInteraction(this); }
    ~TAnsweringInteraction() override { SetInteraction(nullptr); }
    // Records the question and returns the fixed answer; false, for example, declines saving in
    // the close test.
    bool Confirm(const QString &text) override {
        Questions << text;
        return m_answer;
    }
    void ShowMessage(const QString &text) override { Messages << text; }
    // Errors and plain messages both go into Messages, so tests count them together.
    void ShowError(const QString &text) override { Messages << text; }
    QStringList Questions;
    //! What the pages told the user.
    QStringList Messages;

private:
    bool m_answer;
};

class ConvertWizardTest : public SessionTest {
protected:
    // The same table on both sides; only the source gets the one row, (1, 'Ada').
    void SetUp() override {
        SessionTest::SetUp();
        const QString table =
            QStringLiteral("create table CLIENTS (ID integer primary key, NAME varchar(40))");
        Run(*m_source, table);
        Run(*m_source, QStringLiteral("insert into CLIENTS values (1, 'Ada')"));
        Run(*m_dest, table);
    }
    void TearDown() override {
        // Clears the chooser too, since its lambda captures a test's locals by reference and must
        // not outlive that test.
        m_wizard.reset();
        TSessionSaver::SetFileChooser(nullptr);
        SessionTest::TearDown();
    }

    TConvertWizard &Open(const QString &convertType) {
        // Replacing m_wizard destroys any earlier wizard, so references returned by a previous
        // Open are no longer valid.
        m_wizard = NewWizardOf(m_factory, convertType);
        return *m_wizard;
    }
    //! The one visible page; fails when there is none or more than one.
    TWizardDlg *VisiblePage() const {
        // Returns null when no page is visible; two visible pages fail the test, and the last one
        // found is returned.
        TWizardDlg *visible = nullptr;
        for (TWizardDlg *page : m_wizard->Pages()) {
            if (page->isVisible()) {
                EXPECT_EQ(visible, nullptr) << "two pages visible";
                visible = page;
            }
        }
        return visible;
    }
    static void Click(TWizardDlg *page, const char *name) {
        auto *button = page->findChild<QPushButton *>(QLatin1String(name));
        ASSERT_NE(button, nullptr) << name;
        // A hidden or disabled button fails the test instead of the click silently doing nothing.
        ASSERT_TRUE(button->isVisible() && button->isEnabled()) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    //! Fills what a page needs before Next: the CLIENTS table on both sides, or a query of it.
    static void FillPage(TWizardDlg *page) {
        // Each page gets whichever of these controls it has; a query page also needs Get Fields
        // clicked before Next.
        if (auto *table = page->findChild<QComboBox *>(QStringLiteral("cbbSourceTable")))
            table->setCurrentText(QStringLiteral("CLIENTS"));
        if (auto *sql = page->findChild<QsciScintilla *>(QStringLiteral("edtSql"))) {
            sql->setText(QStringLiteral("select ID, NAME from CLIENTS"));
            Click(page, "btnGetFields");
        }
        if (auto *table = page->findChild<QComboBox *>(QStringLiteral("cbbDestTable")))
            table->setCurrentText(QStringLiteral("CLIENTS"));
    }
    static bool Shown(TWizardDlg *page, const char *name) {
        auto *button = page->findChild<QPushButton *>(QLatin1String(name));
        return button && button->isVisible();
    }
    static bool Enabled(TWizardDlg *page, const char *name) {
        // The named button must exist on the page, because the result is used without a null
        // check.
        return page->findChild<QPushButton *>(QLatin1String(name))->isEnabled();
    }

    std::unique_ptr<TConvertWizard> m_wizard;
};

// One convert type's expectations: the page class names, step captions and comments, all in page
// order, plus the View button's caption.
struct TShapeCase {
    QString ConvertType;
    QStringList PageClasses;
    QStringList Titles;
    QStringList Comments;
    QString ViewCaption;
};

// Only the set-to-set type has five pages, including the map page, and its View button reads "View
// Last".
const TShapeCase ShapeCases[] = {
    {"TableToTable",
     {"TOpenTableDlg", "TSetTableDlg", "TPreviewSummaryDlg", "TOutputDlg"},
     {"Source", "Target", "Summary", "Convert"},
     {"Open Source", "Set Target", "Summary", "Convert Data"},
     "View"},
    {"QueryToTable",
     {"TOpenQueryDlg", "TSetTableDlg", "TPreviewSummaryDlg", "TOutputDlg"},
     {"Source", "Target", "Summary", "Convert"},
     {"Open Source", "Set Target", "Summary", "Convert Data"},
     "View"},
    {"TableSetToTable",
     {"TSelectSourceDBSchemaDlg", "TSetTableDlg", "TPreviewSummaryDlg", "TOutputAllDlg"},
     {"Open Source", "Target", "Summary", "Convert"},
     {"Open Source Set", "Set Target", "Summary", "Convert Data"},
     "View"},
    {"TableSetToTableSet",
     {"TSelectSourceDBSchemaDlg", "TSelectDestDBSchemaDlg", "TItemMapDlg", "TSimpleSummaryDlg",
      "TOutputAllDlg"},
     {"Open Source", "Target", "Map", "Summary", "Convert"},
     {"Open Source Set", "Set Target Set", "Map Items", "Summary", "Convert Data"},
     "View Last"},
};

TEST_F(ConvertWizardTest, EachShapeRunsNextAndBackThroughItsPages) {
    for (const TShapeCase &c : ShapeCases) {
        SCOPED_TRACE(c.ConvertType.toStdString());
        // Answers no to any confirm question during this case.
        TAnsweringInteraction interaction(false);
        TConvertWizard &wizard = Open(c.ConvertType);
        // The source-set page of several tables chooses them in its own part; here the session does.
        if (auto *sourceSet = dynamic_cast<TNItemSourceSetOptions *>(&wizard.Session().SourceSetOptions())) {
            if (auto *choice = dynamic_cast<TSchemaChoiceOptions *>(&sourceSet->ChoiceOptions()))
                choice->ItemsOptions().SetItems({QStringLiteral("CLIENTS")});
        }
        const QList<TWizardDlg *> pages = wizard.Pages();
        ASSERT_EQ(pages.size(), c.PageClasses.size());
        for (int i = 0; i < pages.size(); ++i) {
            // metaObject gives the class name with its namespace prefix.
            EXPECT_EQ(QString::fromLatin1(pages[i]->metaObject()->className()),
                      QStringLiteral("tessaline::") + c.PageClasses[i]);
            EXPECT_EQ(pages[i]->windowTitle(), c.Titles[i]);
            // Each page holds its own step list with every step, and the current step equals the
            // page's index.
            const TWizardStepList *steps = pages[i]->findChild<TWizardStepList *>(QStringLiteral("wimg1"));
            ASSERT_EQ(steps->Steps().size(), c.Titles.size());
            EXPECT_EQ(steps->CurrentStep(), i);
            EXPECT_EQ(steps->Steps()[i].Caption, c.Titles[i]);
            EXPECT_EQ(steps->Steps()[i].Comment, c.Comments[i]);
        }

        wizard.Start();
        EXPECT_EQ(VisiblePage(), pages.first());
        EXPECT_FALSE(Shown(pages.first(), "btnBack"));
        // Next on every page but the last; the summary's Next also runs the session.
        for (int i = 0; i + 1 < pages.size(); ++i) {
            ASSERT_EQ(VisiblePage(), pages[i]) << interaction.Messages.join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(pages[i]->findChild<QPushButton *>(QStringLiteral("btnNext"))->isDefault());
            FillPage(pages[i]);
            Click(pages[i], "btnNext");
        }
        // The summary's Next ran the session; the convert page is back at rest.
        TWizardDlg *convert = pages.last();
        ASSERT_EQ(VisiblePage(), convert);
        EXPECT_FALSE(Shown(convert, "btnNext"));
        EXPECT_FALSE(Shown(convert, "btnCancel"));
        for (const char *name : {"btnBack", "btnClose", "btnSaveConfig", "btnView"})
            EXPECT_TRUE(Enabled(convert, name)) << name;
        // At rest, Stop is the only one of these buttons that is disabled.
        EXPECT_FALSE(Enabled(convert, "btnStop"));
        EXPECT_EQ(convert->findChild<QPushButton *>(QStringLiteral("btnView"))->text(), c.ViewCaption);

        // Back from the last page down to the second, ending on the first.
        for (int i = pages.size() - 1; i > 0; --i) {
            ASSERT_EQ(VisiblePage(), pages[i]);
            Click(pages[i], "btnBack");
        }
        EXPECT_EQ(VisiblePage(), pages.first());
        EXPECT_TRUE(wizard.IsOpen());
    }
}

TEST_F(ConvertWizardTest, ConvertPageButtonsFollowTheRun) {
    Open(QStringLiteral("TableToTable"));
    TConvertDlg *page = m_wizard->ConvertPage();
    EXPECT_FALSE(Enabled(page, "btnStop"));
    EXPECT_FALSE(Enabled(page, "btnView"));
    EXPECT_EQ(page->findChild<QPushButton *>(QStringLiteral("btnClose"))->toolTip(),
              QStringLiteral("Close wizard and see import results"));
    page->show();

    // Puts the page into the running state without a session, so only the buttons change.
    page->BeginConvert();
    for (const char *name : {"btnBack", "btnClose", "btnSaveConfig", "btnView"})
        EXPECT_FALSE(Enabled(page, name)) << name;
    EXPECT_TRUE(Enabled(page, "btnStop"));

    int stops = 0;
    // Replaced so the test only counts the calls; the page itself writes "Stopped".
    page->OnStop = [&](TWizardDlg *) { ++stops; };
    Click(page, "btnStop");
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(page->findChild<QPlainTextEdit *>(QStringLiteral("memOutput"))->toPlainText(),
              QStringLiteral("Stopped"));
    // After Stop, Close is allowed, but Back waits for EndConvert.
    EXPECT_TRUE(Enabled(page, "btnClose"));
    EXPECT_FALSE(Enabled(page, "btnBack"));

    page->EndConvert();
    for (const char *name : {"btnBack", "btnClose", "btnSaveConfig", "btnView"})
        EXPECT_TRUE(Enabled(page, name)) << name;
    EXPECT_FALSE(Enabled(page, "btnStop"));
}

TEST_F(ConvertWizardTest, CloseAsksToSaveAChangedSession) {
    // Declining leaves no file; agreeing saves through the chooser's path.
    const QString file = Path(QStringLiteral("closing.uld"));
    const struct {
        bool Answer;
        int Questions;
        bool Saved;
    } cases[] = {
        {false, 1, false},
        {true, 1, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "answer " << c.Answer);
        QFile::remove(file);
        TAnsweringInteraction interaction(c.Answer);
        // The chooser returns the path, so no dialog opens.
        TSessionSaver::SetFileChooser([&](const TConvertSession &) { return file; });
        TConvertWizard &wizard = Open(QStringLiteral("TableToTable"));
        wizard.Start();
        // Saving checks every page first.
        FillPage(wizard.Pages().first());
        FillPage(wizard.DestPage());
        TConvertDlg *convert = wizard.ConvertPage();
        convert->show();
        const QString title = wizard.Session().GetTitle();
        Click(convert, "btnClose");

        ASSERT_EQ(interaction.Questions.size(), c.Questions);
        if (c.Questions) {
            // The question is "Save changed session now?", then CRLF, then the session's title.
            EXPECT_EQ(interaction.Questions.first(), QStringLiteral("Save changed session now?\r\n") + title);
        }
        EXPECT_EQ(QFileInfo::exists(file), c.Saved);
        EXPECT_FALSE(wizard.IsOpen());
        EXPECT_EQ(VisiblePage(), nullptr);
    }
}

TEST_F(ConvertWizardTest, ClosingAnyPageClosesTheWholeWizardOnce) {
    TConvertWizard &wizard = Open(QStringLiteral("TableSetToTableSet"));
    int closes = 0;
    for (TWizardDlg *page : wizard.Pages()) {
        // Wraps each page's handler so that every close is counted before the original runs; a
        // total equal to the page count means each page closed exactly once.
        auto close = page->OnPageClose;
        page->OnPageClose = [&closes, close](TWizardDlg *from) {
            ++closes;
            close(from);
        };
    }
    wizard.Start();
    Click(wizard.Pages().first(), "btnNext");
    // Cancel on the target page closes all five pages.
    Click(wizard.DestPage(), "btnCancel");
    EXPECT_EQ(closes, wizard.Pages().size());
    EXPECT_FALSE(wizard.IsOpen());
    EXPECT_EQ(VisiblePage(), nullptr);
}

TEST_F(ConvertWizardTest, SessionFileOpensOnTheSummaryPage) {
    TConvertWizard &saved = Open(QStringLiteral("TableToTable"));
    static_cast<TTableSourceOptions &>(saved.Session().SourceSetOptions().SourceOptions())
        .SetTableName(QStringLiteral("CLIENTS"));
    static_cast<TTableDestOptions &>(saved.Session().DestSetOptions().DestOptions())
        .SetTableName(QStringLiteral("CUSTOMERS"));
    const QString file = Path(QStringLiteral("saved.uld"));
    // Saved before the second Open destroys this first wizard.
    saved.Session().SaveToFile(file);

    TConvertWizard &wizard = Open(QStringLiteral("TableToTable"));
    wizard.OpenSessionFile(file);
    TWizardDlg *page = VisiblePage();
    ASSERT_EQ(page, static_cast<TWizardDlg *>(wizard.SummaryPage()));
    EXPECT_EQ(page->windowTitle(), QStringLiteral("Summary"));
    // Step 2 is Summary, the third of TableToTable's four steps.
    EXPECT_EQ(page->findChild<TWizardStepList *>(QStringLiteral("wimg1"))->CurrentStep(), 2);
    // The memo shows the description with CRLF turned into LF.
    EXPECT_EQ(page->findChild<QPlainTextEdit *>(QStringLiteral("memSummary"))->toPlainText(),
              wizard.Session().GetDescription().replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // The target table set on the first wizard survives the save and the reopen.
    EXPECT_TRUE(wizard.Session().GetDescription().contains(QStringLiteral("CUSTOMERS")));
    Click(page, "btnBack");
    EXPECT_EQ(VisiblePage(), wizard.DestPage());
}

TEST_F(ConvertWizardTest, FactoryRefusesWhatItCannotBuild) {
    const TWizardObjectFactory factory(m_factory);
    auto oneToMany = std::make_unique<TConvertTypeOptions>();
    oneToMany->SetConvertType(QStringLiteral("TableToTableSet"));
    // TableToTableSet cannot be built; the error lists the type options, with an empty
    // SourceStoreType at the end.
    EXPECT_EQ(ErrorOf([&] { factory.NewWizard(std::move(oneToMany)); }),
              QStringLiteral("TConvertSessionObjectFactory.NewWizard Error ConvertTypeOptions: ConvertType: "
                             "TableToTableSet, SourceType: Table, DestType: TableSet, SourceStoreType: "));
    // There is no source-set page for a Query item.
    EXPECT_EQ(ErrorOf([&] { factory.NewWizardPage(QStringLiteral("Query"), QStringLiteral("SourceSet")); }),
              QStringLiteral("Error ItemType/DlgType: Query/SourceSet"));
    // A bundle whose control is missing from the page names both.
    auto page = factory.NewWizardPage(QStringLiteral("Table"), QStringLiteral("Dest"));
    // The target page has no pbConvert, so binding the convert package to it fails and names both
    // the control and the page.
    page->setObjectName(QStringLiteral("TSetTableDlg"));
    TConvertExecuteUIPackage execute;
    EXPECT_EQ(ErrorOf([&] { execute.Bind(page.get()); }),
              QStringLiteral("Can not find 'pbConvert' in 'TSetTableDlg'"));
}

} // namespace
} // namespace tessaline::test
