/*
 * Covers the workspace support services: the homepage and support address read from the config
 * file, the exception log, the memory log window, the help window, the about box and the exception
 * report. The fixture's TDesktopStandIn collects the URLs that would go to the desktop, so tests
 * check its opened list instead of launching anything. The local TRecordingInteraction installs
 * itself for its lifetime and collects messages and errors. Config values are written as a
 * single-key [App] section, and the fixture deletes the config file after each test.
 */
#include "workspace/USupportServices.h"

#include "DesktopStandIn.h"
#include "TestSupport.h"
#include "WindowTestSupport.h"
#include "base/UConfigIni.h"
#include "base/UFolders.h"
#include "base/UTextFiles.h"
#include "db/access/UOdbcDrivers.h"
#include "log/UInteraction.h"
#include "log/ULog.h"
#include "workspace/UExceptionReportForm.h"
#include "workspace/UHelpForm.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QUrlQuery>

using namespace tessaline;
using namespace tessaline::test;

namespace {

//! Notes what the core would have shown.
class TRecordingInteraction : public TInteraction {
public:
    // Installed on construction and removed on destruction, so only messages raised while an
    // instance is in scope are recorded.
    TRecordingInteraction() { SetInteraction(this); }
    ~TRecordingInteraction() override { SetInteraction(nullptr); }
    void ShowMessage(const QString &text) override { messages.append(text); }
    void ShowError(const QString &text) override { errors.append(text); }
    QStringList messages;
    QStringList errors;
};

// Overwrites the whole config file, so each call leaves exactly one key and drops the one written
// before.
void WriteConfigApp(const QString &key, const QString &value) {
    WriteTextFile(QStringLiteral("[App]\r\n") + key + u'=' + value, GetConfigIniFileName());
}

class SupportServicesTest : public ::testing::Test {
protected:
    void TearDown() override { QFile::remove(GetConfigIniFileName()); }
    TDesktopStandIn desktop;
};

// The addresses come from a file the user edits: only a web page reaches the desktop as the
// homepage, only a bare mail address as the support address, and anything else hides the item.
TEST_F(SupportServicesTest, HomepageIsShownAndOpenedOnlyForAWebAddress) {
    // Values are trimmed before use. Only an http or https address with a host counts. An empty
    // value, other schemes, a scheme without a host and a bare host name all hide the item, and
    // OpenHomepage then opens nothing.
    const struct {
        const char *value;
        const char *opened; // nullptr: hidden, nothing opened
    } cases[] = {
        {"https://tessaline.example/", "https://tessaline.example/"},
        {"  http://tessaline.example/help?page=1  ", "http://tessaline.example/help?page=1"},
        {"", nullptr},
        {"file:///etc/passwd", nullptr},
        {"javascript:alert(1)", nullptr},
        {"ftp://tessaline.example/", nullptr},
        {"https://", nullptr},
        {"tessaline.example", nullptr},
    };
    for (const auto &c : cases) {
        WriteConfigApp(QStringLiteral("Homepage"), QString::fromUtf8(c.value));
        desktop.opened.clear();
        EXPECT_EQ(HasHomepage(), c.opened != nullptr) << c.value;
        OpenHomepage();
        const QList<QUrl> expected =
            c.opened ? QList<QUrl>{QUrl(QString::fromUtf8(c.opened))} : QList<QUrl>{};
        EXPECT_EQ(desktop.opened, expected) << c.value;
    }
}

// An address passes only trimmed and bare: anything adding query parts, several recipients, a
// display name, a missing at sign or a host without a dot hides the item. A valid one opens a
// mailto URL whose path is the address and whose query carries a subject.
TEST_F(SupportServicesTest, SupportEmailIsShownAndMailedOnlyForABareAddress) {
    const struct {
        const char *value;
        bool shown;
    } cases[] = {
        {"support@tessaline.example", true},
        {" help.desk+db@mail.tessaline.example ", true},
        {"", false},
        {"support@tessaline.example?attach=/etc/passwd", false},
        {"support@tessaline.example&body=hello", false},
        {"a@tessaline.example,b@tessaline.example", false},
        {"Support <support@tessaline.example>", false},
        {"no-at-sign.example", false},
        {"support@localhost", false},
    };
    for (const auto &c : cases) {
        WriteConfigApp(QStringLiteral("SupportEmail"), QString::fromUtf8(c.value));
        desktop.opened.clear();
        EXPECT_EQ(HasSupportEmail(), c.shown) << c.value;
        OpenSupportEmail();
        if (!c.shown) {
            EXPECT_TRUE(desktop.opened.isEmpty()) << c.value;
            continue;
        }
        ASSERT_EQ(desktop.opened.size(), 1) << c.value;
        const QUrl mail = desktop.opened[0];
        EXPECT_EQ(mail.scheme(), QStringLiteral("mailto"));
        EXPECT_EQ(mail.path(), QString::fromUtf8(c.value).trimmed());
        EXPECT_TRUE(QUrlQuery(mail).queryItemValue(QStringLiteral("subject")).startsWith(u"Tessaline "));
    }
    // With only a SupportEmail key written, the check-update item is expected hidden.
    EXPECT_FALSE(HasCheckUpdate());
}

// A missing log gives one message naming the file and opens nothing. The scope ends the recording
// before the file exists, and after one appended line the file is opened as a local URL.
TEST_F(SupportServicesTest, OpenExceptionFileOpensTheLogOrSaysThereIsNone) {
    const QString fileName = GetExceptionLogFile(QStringLiteral("Tessaline"));
    QFile::remove(fileName);
    {
        TRecordingInteraction interaction;
        OpenExceptionFile();
        EXPECT_TRUE(desktop.opened.isEmpty());
        ASSERT_EQ(interaction.messages.size(), 1);
        EXPECT_TRUE(interaction.messages[0].contains(fileName)) << interaction.messages[0].toStdString();
    }
    AppendTextLine(QStringLiteral("[error]\tsomething"), fileName);
    OpenExceptionFile();
    EXPECT_EQ(desktop.opened, QList<QUrl>{QUrl::fromLocalFile(fileName)});
}

TEST_F(SupportServicesTest, ShowLogShowsTheDebugMemoryLogReadOnlyAtItsEnd) {
    TLog::InstallDebugMemoryLog();
    // Three hundred lines make the memo tall enough to scroll, so a non-zero maximum shows the
    // scroll bar really sits at the end.
    for (int i = 0; i < 300; ++i)
        TLog::Global().Debug(QStringLiteral("filler line %1").arg(i));
    TLog::Global().Info(QStringLiteral("the latest line"));
    QString title;
    QString text;
    bool readOnly = false;
    bool atEnd = false;
    WhenModal([&](QWidget *modal) {
        title = modal->windowTitle();
        auto *memo = modal->findChild<QPlainTextEdit *>("memLog");
        text = memo->toPlainText();
        readOnly = memo->isReadOnly();
        atEnd = memo->verticalScrollBar()->value() == memo->verticalScrollBar()->maximum() &&
                memo->verticalScrollBar()->maximum() > 0;
        modal->close();
    });
    ShowLogWindow(nullptr);
    EXPECT_EQ(title, QStringLiteral("Log"));
    EXPECT_TRUE(readOnly);
    EXPECT_TRUE(atEnd);
    // Each memory log line is written as "[level]", a tab, the text and a newline, the oldest
    // first.
    EXPECT_TRUE(text.contains(QStringLiteral("[debug]\tfiller line 0\n")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("[info]\tthe latest line\n"))) << text.right(80).toStdString();
}

// Returns the first visible top-level help window, or nullptr when none is open.
THelpForm *OpenHelpWindow() {
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *help = qobject_cast<THelpForm *>(window); help && help->isVisible())
            return help;
    }
    return nullptr;
}

// A page added to docs/ and forgotten in the program's resources would be missing from the help.
TEST(HelpContent, ListsTheStartPageAndEveryPageOfTheDocumentation) {
    THelpForm help;
    QStringList expected{QStringLiteral("README.md")};
    expected += QDir(SourceDir() + QStringLiteral("/docs")).entryList({QStringLiteral("*.md")}, QDir::Files);
    EXPECT_EQ(help.Pages(), expected);
    EXPECT_EQ(help.CurrentPage(), QStringLiteral("README.md"));
}

TEST_F(SupportServicesTest, HelpOpensOneWindowAtThePageAskedAndFollowsItsLinks) {
    ShowHelpContent(nullptr, QStringLiteral("connecting.md"));
    THelpForm *help = OpenHelpWindow();
    ASSERT_NE(help, nullptr);
    auto *browser = help->findChild<QTextBrowser *>("txtContent");
    EXPECT_EQ(help->CurrentPage(), QStringLiteral("connecting.md"));
    // The first heading is the first line of the page with its first two characters cut off and
    // trimmed; the browser text must begin with it.
    const QString firstHeading = ReadTextFile(SourceDir() + QStringLiteral("/docs/connecting.md"))
                                     .section(u'\n', 0, 0)
                                     .mid(2)
                                     .trimmed();
    EXPECT_TRUE(browser->toPlainText().startsWith(firstHeading))
        << browser->toPlainText().left(80).toStdString();

    ShowHelpContent(nullptr, QStringLiteral("README.md"));
    // Asking again reuses the same window and only changes its page.
    EXPECT_EQ(OpenHelpWindow(), help);
    // Link handling as traced: a docs/ prefix is dropped and the page shown, an anchor is ignored
    // and its page shown, a link to a non-markdown file changes nothing and opens nothing, and a
    // web address goes to the desktop while the page stays.
    const struct {
        const char *link;
        const char *page;   // the page shown afterwards
        const char *opened; // handed to the desktop, or nullptr
    } links[] = {
        {"docs/config-ini.md", "config-ini.md", nullptr},
        {"session-files.md#checking-a-load-by-counting-rows", "session-files.md", nullptr},
        {"../examples/table-to-table.uld", "session-files.md", nullptr},
        {"https://tessaline.example/download", "session-files.md", "https://tessaline.example/download"},
    };
    for (const auto &l : links) {
        desktop.opened.clear();
        // The signal is emitted directly, acting like a click on the link without finding it on
        // the page.
        emit browser->anchorClicked(QUrl(QString::fromUtf8(l.link)));
        EXPECT_EQ(help->CurrentPage(), QString::fromUtf8(l.page)) << l.link;
        const QList<QUrl> expected =
            l.opened ? QList<QUrl>{QUrl(QString::fromUtf8(l.opened))} : QList<QUrl>{};
        EXPECT_EQ(desktop.opened, expected) << l.link;
    }
    help->close();
}

// The about box lists the build version and commit, the Qt version and one row per installed ODBC
// driver, in the same order as InstalledOdbcDriverInfos. Column 1 holds the driver library as an
// existing absolute path, equal to what OdbcDriverLibrary resolves.
TEST(AboutBox, ShowsTheBuildQtAndEveryInstalledOdbcDriverWithItsVersion) {
    SetProgramBuild(QStringLiteral("1.2.3"), QStringLiteral("0123456789ab"));
    QString version, commit, qt, manager;
    QStringList drivers;
    QMap<QString, QStringList> rows;
    WhenModal([&](QWidget *modal) {
        version = modal->findChild<QLabel *>("lblVersion")->text();
        commit = modal->findChild<QLabel *>("lblCommit")->text();
        qt = modal->findChild<QLabel *>("lblQt")->text();
        manager = modal->findChild<QLabel *>("lblDriverManager")->text();
        auto *list = modal->findChild<QTreeWidget *>("lvDrivers");
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *item = list->topLevelItem(i);
            drivers.append(item->text(0));
            rows.insert(item->text(0), {item->text(1), item->text(2)});
        }
        modal->close();
    });
    ShowAboutBox(nullptr);
    EXPECT_TRUE(version.startsWith(QStringLiteral("1.2.3 ("))) << version.toStdString();
    EXPECT_EQ(commit, QStringLiteral("0123456789ab"));
    EXPECT_EQ(qt, QString::fromLatin1(qVersion()));
    QStringList installed;
    for (const TOdbcLibraryInfo &driver : InstalledOdbcDriverInfos())
        installed.append(driver.Name);
    EXPECT_EQ(drivers, installed);
    // The machines that build the program have the SQLite driver, registered by a bare file name.
    ASSERT_TRUE(rows.contains(QStringLiteral("SQLite3")));
    const QString library = rows[QStringLiteral("SQLite3")][1];
    EXPECT_TRUE(QFileInfo(library).isAbsolute() && QFileInfo::exists(library)) << library.toStdString();
    EXPECT_EQ(OdbcDriverLibrary(QStringLiteral("SQLite3")), library);
    EXPECT_FALSE(manager.endsWith(QStringLiteral("unknown"))) << manager.toStdString();
    // The driver version column is checked only where dpkg-query exists; elsewhere "unknown" is
    // allowed.
    if (!QStandardPaths::findExecutable(QStringLiteral("dpkg-query")).isEmpty())
        EXPECT_NE(rows[QStringLiteral("SQLite3")][0], QStringLiteral("unknown"));
}

// The report text starts with "Error: " and the message and contains a System section. Copy puts
// exactly that text on the clipboard. Saving writes it as UTF-8 with CRLF line endings and a final
// CRLF.
TEST(ExceptionReport, CopiesAndSavesTheReportItShows) {
    TExceptionReportForm report(QStringLiteral("Can not find class type: TFooDBWriter"));
    const QString text = report.ReportText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Error: Can not find class type: TFooDBWriter\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nSystem:\n")));

    QTest::mouseClick(report.findChild<QPushButton *>("btnCopy"), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), text);

    const QString fileName = NewTempFolder(QStringLiteral("report")) + QStringLiteral("/report.txt");
    EXPECT_TRUE(report.SaveReport(fileName));
    EXPECT_EQ(ReadBytes(fileName),
              (QString(text).replace(u'\n', QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());

    // A folder that is a file cannot take the report.
    TRecordingInteraction interaction;
    // The path goes through the saved file as if it were a folder, so the save returns false and
    // raises exactly one error naming that path.
    EXPECT_FALSE(report.SaveReport(fileName + QStringLiteral("/report.txt")));
    ASSERT_EQ(interaction.errors.size(), 1);
    EXPECT_TRUE(interaction.errors[0].contains(fileName + QStringLiteral("/report.txt")))
        << interaction.errors[0].toStdString();
}

} // namespace
