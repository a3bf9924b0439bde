#pragma once

#include <functional>

#include <QString>

namespace tessaline {

class TConvertSession;

//! Saves one session with the user's confirmation; one per call. Main thread only.
class TSessionSaver {
public:
    //! Asks for the file a session is saved to in place of the save dialog; an empty name cancels.
    using TFileChooser = std::function<QString(const TConvertSession &session)>;

    //! True when the session is not blank, is changed, and the user answers yes to
    //! "Save changed session now?" followed by CR LF and the session's title.
    bool ConfirmSave(const TConvertSession &session) const;
    //! Lets the user choose the file in the save dialog and saves the session there; then, when the
    //! user chose "Save && Make Batch File", opens the application's batch file dialog for that file.
    //! True when the file exists after saving.
    bool SaveSession(TConvertSession &session) const;

    //! Replaces the save dialog (tests); nullptr restores it.
    static void SetFileChooser(TFileChooser chooser);
};

} // namespace tessaline
