#pragma once

#include "wizard/UDataConvertController.h"
#include "wizard/UDataConvertView.h"

#include <functional>

namespace tessaline {

class TConvertMiscOptions;
class TConvertMiscUIPackage;

//! The error budget and the log file of a run. The log file is chosen, never typed; a file that
//! cannot be written is refused with its reason. Main thread only.
class TConvertMiscView : public TDataConvertView {
public:
    //! Asks for a log file starting from the current one; an empty name cancels.
    using TFileChooser = std::function<QString(const QString &current)>;

    explicit TConvertMiscView(TConvertMiscUIPackage &package);

    int ErrorsToAllow() const;
    void SetErrorsToAllow(int count);
    QString LogFile() const;
    void SetLogFile(const QString &fileName);
    //! Lets the user choose the log file.
    void BrowseLogFile();

    //! GetAppDataFolder("Tessaline") + the current date as "yyyymmdd" + ".log".
    static QString DefaultLogFile();
    //! Replaces the file dialog (tests); nullptr restores it.
    static void SetFileChooser(TFileChooser chooser);

private:
    //! Tries the file; a file that cannot be written is refused and the name cleared.
    void LogFileChanged();

    TConvertMiscUIPackage &m_package;
};

//! The error budget and log file of the summary page over the session's misc options.
class TConvertMiscController : public TDataConvertController {
protected:
    void InitUI() override;
    void DoLoadSessionOptions() override;
    void DoSaveSessionOptions() override;

private:
    TConvertMiscView &View() const;
    TConvertMiscOptions &Options() const;
};

} // namespace tessaline
