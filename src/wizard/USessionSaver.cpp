/*
 * Saves a session to a file the user picks: either the save dialog or a chooser installed by
 * SetFileChooser supplies the name and the batch-file wish. The session is then written there.
 * When asked, and when it is present, the session manager's batch file creator is called for that
 * file. The chooser is one function-local static that ChooseSaveFile reads on every call.
 */
#include "wizard/USessionSaver.h"

#include "base/UAppGlobals.h"
#include "log/UInteraction.h"
#include "session/UConvertSession.h"
#include "session/ULogonBatchFileCreator.h"
#include "session/USessionManager.h"
#include "wizard/USessionSaveDlg.h"

#include <QApplication>
#include <QFileInfo>

namespace tessaline {

namespace {

// Built on first use and empty until SetFileChooser sets it; storing an empty function brings the
// dialog back.
TSessionSaver::TFileChooser &FileChooser() {
    static TSessionSaver::TFileChooser chooser;
    return chooser;
}

//! The file the user chose and whether a batch file is to be made for it; no file when cancelled.
struct TSaveChoice {
    QString FileName;
    bool MakeBatchFile = false;
};

TSaveChoice ChooseSaveFile(const TConvertSession &session) {
    // An installed chooser replaces the dialog and never asks for a batch file; an empty name from
    // it counts as cancelled.
    if (FileChooser())
        return {FileChooser()(session), false};
    TSessionSaveDlg dialog(session, QApplication::activeWindow());
    // A cancelled dialog yields an empty name, which SaveSession takes as nothing saved.
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return {dialog.FileName(), dialog.MakeBatchFile()};
}

} // namespace

bool TSessionSaver::ConfirmSave(const TConvertSession &session) const {
    if (session.IsBlank() || !session.IsChanged())
        return false;
    return Interaction().Confirm(QStringLiteral("Save changed session now?\r\n") + session.GetTitle());
}

bool TSessionSaver::SaveSession(TConvertSession &session) const {
    const TSaveChoice choice = ChooseSaveFile(session);
    if (choice.FileName.isEmpty())
        return false;
    session.SaveToFile(choice.FileName);
    // Success is judged by the file existing after SaveToFile, not by a result of the save call. A
    // batch file is only made for a saved file, and only when a session manager with a batch file
    // creator is present.
    const bool saved = QFileInfo::exists(choice.FileName);
    const TSessionManager *manager = AppGlobals().SessionManager;
    if (saved && choice.MakeBatchFile && manager && manager->BatchFileCreator())
        manager->BatchFileCreator()->CreateBatchFileFor(choice.FileName);
    return saved;
}

void TSessionSaver::SetFileChooser(TFileChooser chooser) {
    FileChooser() = std::move(chooser);
}

} // namespace tessaline
