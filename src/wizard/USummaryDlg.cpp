/*
 * Puts the session's description into the page's "memSummary" box, which is looked up by name on
 * each call.
 */
#include "wizard/USummaryDlg.h"

#include "session/UConvertSession.h"
#include "wizard/UUIPackage.h"

#include <QPlainTextEdit>

namespace tessaline {

void TSummaryDlg::ShowSummary(const TConvertSession &session) {
    FindControlAs<QPlainTextEdit>(this, QStringLiteral("memSummary"))->setPlainText(session.GetDescription());
}

} // namespace tessaline
