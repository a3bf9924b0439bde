#pragma once

namespace tessaline {

//! The program's own settings kept under the product key: whether the start-task dialog shows at start
//! (value "NotShowLaunch", -1 for do-not-show, 0 for show). Loaded when the program starts.
class TAppSettings {
public:
    //! Any text that does not read as a Boolean counts as false, so the dialog is shown.
    void Load();
    void Save() const;

    bool ShowLaunch = true;
};

//! The process-wide settings object.
TAppSettings &AppSettings();

} // namespace tessaline
