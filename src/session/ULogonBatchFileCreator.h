#pragma once

#include <functional>

#include <QString>

namespace tessaline {

//! The command-line key that names the session file a run executes ("session=<file>").
inline const QString SessionArgKey = QStringLiteral("session");

class TDBLogonOption;

//! The sections of a session file that keep the logons of the source and of the target.
extern const QString SourceDBSection;
extern const QString TargetDBSection;

//! The files of one unattended run: the session file (passed under ArgKey), the log file and the
//! command file that starts the program, with the reason of the last failed validation.
class TBatchOptions {
public:
    virtual ~TBatchOptions() = default;

    //! The argument key the session file is passed under: "session".
    const QString &ArgKey() const { return m_argKey; }
    const QString &SessionFile() const { return m_sessionFile; }
    void SetSessionFile(const QString &sessionFile) { m_sessionFile = sessionFile; }
    const QString &LogFile() const { return m_logFile; }
    void SetLogFile(const QString &logFile) { m_logFile = logFile; }
    const QString &BatchFile() const { return m_batchFile; }
    void SetBatchFile(const QString &batchFile) { m_batchFile = batchFile; }
    //! The reason of the last failed validation.
    const QString &ErrorMessage() const { return m_errorMessage; }

    //! The program the command file starts; this process's own executable unless set.
    const QString &ProgramFile() const { return m_programFile; }
    void SetProgramFile(const QString &programFile) { m_programFile = programFile; }

protected:
    TBatchOptions();

    //! Sets ErrorMessage and returns false.
    bool Invalid(const QString &message);
    void ClearError() { m_errorMessage.clear(); }

private:
    QString m_argKey;
    QString m_sessionFile;
    QString m_logFile;
    QString m_batchFile;
    QString m_errorMessage;
    QString m_programFile;
};

//! Batch options that also carry the current source and target logons (not owned; either may be
//! absent), stored into the session file so that the command file needs no logon arguments.
class TLogonBatchOptions : public TBatchOptions {
public:
    TLogonBatchOptions(TDBLogonOption *sourceOption, TDBLogonOption *destOption)
        : m_sourceOption(sourceOption), m_destOption(destOption) {}

    TDBLogonOption *SourceOption() const { return m_sourceOption; }
    TDBLogonOption *DestOption() const { return m_destOption; }

    //! True when the command file may be written; else false with ErrorMessage set by the first
    //! failing test: the source logon, the target logon, then the three file names.
    bool Validate();
    //! Saves the logons into the session file ("SourceDB", "TargetDB"; passwords in their stored form)
    //! and writes the command file over any existing one. Throws Exception when Validate fails or a
    //! file cannot be written.
    void Create();

    //! The information panels of the dialog: kind name + " (Source DB)" / " (Target DB)" (empty when
    //! the side has no logon or no kind name) and the logon's command-line text with its password
    //! hidden (empty without a logon).
    QString SourcePanelTitle() const;
    QString TargetPanelTitle() const;
    QString SourcePanelText() const;
    QString TargetPanelText() const;

private:
    TDBLogonOption *m_sourceOption;
    TDBLogonOption *m_destOption;
};

//! Makes batch files for the application: holds the source and target logon options (not owned)
//! and opens the batch file dialog, which the window library installs; without it nothing happens.
class TLogonBatchFileCreator {
public:
    //! Shows the dialog for the options, which it may change and Create; returns when it closes.
    using TDialogRunner = std::function<void(TLogonBatchOptions &options)>;

    TLogonBatchFileCreator(TDBLogonOption *sourceOption, TDBLogonOption *destOption)
        : m_sourceOption(sourceOption), m_destOption(destOption) {}

    TDBLogonOption *SourceOption() const { return m_sourceOption; }
    TDBLogonOption *DestOption() const { return m_destOption; }

    //! The dialog with empty file boxes.
    void CreateBatchFile() const;
    //! The dialog with the session file and, beside it, the log file and the command file preset.
    void CreateBatchFileFor(const QString &sessionFile) const;

    static void SetDialogRunner(TDialogRunner runner);

private:
    void ShowDialog(TLogonBatchOptions &options) const;

    TDBLogonOption *m_sourceOption;
    TDBLogonOption *m_destOption;
};

//! The command file's extension on this platform: ".sh" (".bat" on Windows).
QString BatchFileExtension();
//! The path with the extension of its file name replaced (appended when it has none).
QString ChangeFileExtension(const QString &path, const QString &extension);
//! The command-line text with the value of its password key replaced by "******".
QString HidePassword(const QString &cmdLineText, const QString &password);
//! The text as one word of a POSIX shell: in single quotes, each ' written '\''.
QString ShellQuote(const QString &text);
//! A shell script that runs the program with argKey=session file and logfile=log file and nothing else,
//! with LC_ALL set to C.UTF-8 where the caller's locale (cron's C) has no UTF-8 character set.
QString ShellBatchText(const QString &programFile, const QString &argKey, const QString &sessionFile,
                       const QString &logFile);
//! A Windows batch file's line, CR LF included; % is doubled so that cmd.exe expands nothing.
QString WindowsBatchText(const QString &programFile, const QString &argKey, const QString &sessionFile,
                         const QString &logFile);

} // namespace tessaline
