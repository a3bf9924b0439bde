/*
 * Checks that the database information dialog shows a "[Source DB]" block and a "[Target DB]"
 * block only for sides given non-empty text, keeps its memo read-only, copies exactly the memo's
 * text to the clipboard and hides when Close is clicked.
 */
#include "workspace/UDBInfoDlg.h"

#include "WorkspaceTestSupport.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QPlainTextEdit>

using namespace tessaline;
using namespace tessaline::test;

namespace {

TEST(DBInfoDlg, ShowsTheOpenConnectionsOnlyAndCopiesThem) {
    const QString source = QStringLiteral("DB Type: Sqlite\r\nVersion: 3.40.1");
    const QString target = QStringLiteral("DB Type: Postgres\r\nVersion: PostgreSQL 15.8");
    const struct {
        QString source;
        QString target;
        QString shown;
    } cases[] = {
        {source, target,
         QStringLiteral("[Source DB]\nDB Type: Sqlite\nVersion: 3.40.1\n\n[Target DB]\nDB Type: Postgres\n"
                        "Version: PostgreSQL 15.8\n")},
        {QString(), target, QStringLiteral("[Target DB]\nDB Type: Postgres\nVersion: PostgreSQL 15.8\n")},
        {source, QString(), QStringLiteral("[Source DB]\nDB Type: Sqlite\nVersion: 3.40.1\n")},
        {QString(), QString(), QString()},
    };
    for (const auto &c : cases) {
        TDBInfoDlg dialog(c.source, c.target);
        dialog.show();
        auto *memo = Control<QPlainTextEdit>(&dialog, "memInfo");
        // Carriage returns are removed before comparing, so the CRLF input passes whichever line
        // ends the memo keeps. Each block ends with a newline, and the two blocks are separated by
        // one blank line.
        EXPECT_EQ(memo->toPlainText().remove(u'\r'), c.shown);
        EXPECT_TRUE(memo->isReadOnly());
        // Putting other text on the clipboard first makes the next check fail if Copy leaves the
        // clipboard untouched, even when both sides are empty and the memo holds nothing.
        QApplication::clipboard()->setText(QStringLiteral("before"));
        Click(&dialog, "btnCopy");
        EXPECT_EQ(QApplication::clipboard()->text(), memo->toPlainText());
        Click(&dialog, "btnClose");
        EXPECT_FALSE(dialog.isVisible());
    }
}

} // namespace
