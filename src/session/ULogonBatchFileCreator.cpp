#include "session/ULogonBatchFileCreator.h"

#include "base/UException.h"
#include "base/UMyIniFile.h"
#include "base/UTextEncoding.h"
#include "base/UTextFiles.h"
#include "db/UDBLogonOption.h"

#include <algorithm>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tessaline {

const QString SourceDBSection = QStringLiteral("SourceDB");
const QString TargetDBSection = QStringLiteral("TargetDB");

namespace {

QString PanelTitle(const TDBLogonOption *option, const QString &role) {
    if (!option || option->GetKindName().isEmpty())
        return QString();
    return option->GetKindName() + role;
}

QString PanelText(const TDBLogonOption *option) {
    return option ? HidePassword(option->GetCmdLineText(), option->Password()) : QString();
}

bool ValidateLogon(TDBLogonOption *option, QString &message) {
    if (!option || option->Validate())
        return true;
    message = option->ErrorMessage();
    return false;
}

void SaveLogon(const TDBLogonOption *option, const QString &sessionFile, const QString &section) {
    if (!option)
        return;
    // Keys of an earlier logon (another kind, a tunnel no longer used, its password) must not stay
    // behind in the section that describes the current one.
    TMyIniFile(sessionFile).EraseSection(section);
    option->SaveToIni(sessionFile, section);
}

// Executable for whoever may read it, as a script the user wrote himself would be.
void MakeExecutable(const QString &fileName) {
    QFile file(fileName);
    QFileDevice::Permissions permissions = file.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser;
    if (permissions & QFileDevice::ReadGroup)
        permissions |= QFileDevice::ExeGroup;
    if (permissions & QFileDevice::ReadOther)
        permissions |= QFileDevice::ExeOther;
    if (!file.setPermissions(permissions))
        throw Exception(QStringLiteral("Can not make ") + fileName + QStringLiteral(" executable: ") +
                        file.errorString());
}

TLogonBatchFileCreator::TDialogRunner &DialogRunner() {
    static TLogonBatchFileCreator::TDialogRunner runner;
    return runner;
}

} // namespace

TBatchOptions::TBatchOptions()
    : m_argKey(SessionArgKey), m_programFile(QCoreApplication::applicationFilePath()) {}

bool TBatchOptions::Invalid(const QString &message) {
    m_errorMessage = message;
    return false;
}

bool TLogonBatchOptions::Validate() {
    ClearError();
    QString message;
    if (!ValidateLogon(m_sourceOption, message) || !ValidateLogon(m_destOption, message))
        return Invalid(message);
    if (SessionFile().isEmpty())
        return Invalid(QStringLiteral("Please enter sessoin file name."));
    if (LogFile().isEmpty())
        return Invalid(QStringLiteral("Please enter log file name."));
    if (BatchFile().isEmpty())
        return Invalid(QStringLiteral("Please enter batch file name."));
    return true;
}

void TLogonBatchOptions::Create() {
    if (!Validate())
        throw Exception(ErrorMessage());
    // The logons go into the file as an absolute path names it; the command must name that same file
    // wherever it is started from (a scheduler starts it in another folder).
    const QString sessionFile = QFileInfo(SessionFile()).absoluteFilePath();
    const QString logFile = QFileInfo(LogFile()).absoluteFilePath();
    SaveLogon(m_sourceOption, sessionFile, SourceDBSection);
    SaveLogon(m_destOption, sessionFile, TargetDBSection);
#ifdef Q_OS_WIN
    const QString text =
        WindowsBatchText(QDir::toNativeSeparators(ProgramFile()), ArgKey(),
                         QDir::toNativeSeparators(sessionFile), QDir::toNativeSeparators(logFile));
#else
    const QString text = ShellBatchText(ProgramFile(), ArgKey(), sessionFile, logFile);
#endif
    WriteFileBytes(BatchFile(), EncodeSystemText(text));
    MakeExecutable(BatchFile());
}

QString TLogonBatchOptions::SourcePanelTitle() const {
    return PanelTitle(m_sourceOption, QStringLiteral(" (Source DB)"));
}

QString TLogonBatchOptions::TargetPanelTitle() const {
    return PanelTitle(m_destOption, QStringLiteral(" (Target DB)"));
}

QString TLogonBatchOptions::SourcePanelText() const {
    return PanelText(m_sourceOption);
}

QString TLogonBatchOptions::TargetPanelText() const {
    return PanelText(m_destOption);
}

void TLogonBatchFileCreator::CreateBatchFile() const {
    TLogonBatchOptions options(m_sourceOption, m_destOption);
    ShowDialog(options);
}

void TLogonBatchFileCreator::CreateBatchFileFor(const QString &sessionFile) const {
    TLogonBatchOptions options(m_sourceOption, m_destOption);
    options.SetSessionFile(sessionFile);
    options.SetLogFile(ChangeFileExtension(sessionFile, QStringLiteral(".log")));
    options.SetBatchFile(ChangeFileExtension(sessionFile, BatchFileExtension()));
    ShowDialog(options);
}

void TLogonBatchFileCreator::SetDialogRunner(TDialogRunner runner) {
    DialogRunner() = std::move(runner);
}

void TLogonBatchFileCreator::ShowDialog(TLogonBatchOptions &options) const {
    if (DialogRunner())
        DialogRunner()(options);
}

QString BatchFileExtension() {
#ifdef Q_OS_WIN
    return QStringLiteral(".bat");
#else
    return QStringLiteral(".sh");
#endif
}

QString ChangeFileExtension(const QString &path, const QString &extension) {
    // Only the file name's own extension goes: a folder named "x.uld" stays, and a name without an
    // extension keeps its text, so the log and command files never land on the session file itself.
    const qsizetype nameStart = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\')) + 1;
    const qsizetype dot = path.lastIndexOf(u'.');
    return (dot > nameStart ? path.left(dot) : path) + extension;
}

QString HidePassword(const QString &cmdLineText, const QString &password) {
    static const QString key = QStringLiteral("password=\"");
    static const QString hidden = QStringLiteral("******");
    // Where the password itself follows the key, all of it is hidden, also a password that holds a
    // double quote; otherwise the value runs to the next double quote.
    qsizetype keyAt = cmdLineText.indexOf(key + password + u'"');
    qsizetype valueEnd = 0;
    if (keyAt >= 0) {
        valueEnd = keyAt + key.size() + password.size();
    } else {
        keyAt = cmdLineText.indexOf(key);
        if (keyAt < 0)
            return cmdLineText;
        valueEnd = cmdLineText.indexOf(u'"', keyAt + key.size());
        if (valueEnd < 0)
            valueEnd = cmdLineText.size();
    }
    const qsizetype valueAt = keyAt + key.size();
    return cmdLineText.left(valueAt) + hidden + cmdLineText.mid(valueEnd);
}

QString ShellQuote(const QString &text) {
    return u'\'' + QString(text).replace(u'\'', QStringLiteral("'\\''")) + u'\'';
}

QString ShellBatchText(const QString &programFile, const QString &argKey, const QString &sessionFile,
                       const QString &logFile) {
    // cron starts jobs with the C locale; the character set comes from LC_ALL, else LC_CTYPE, else LANG.
    return QStringLiteral("#!/bin/sh\ncase \"${LC_ALL:-${LC_CTYPE:-${LANG:-}}}\" in *[Uu][Tt][Ff]-8* | "
                          "*[Uu][Tt][Ff]8*) ;; *) export LC_ALL=C.UTF-8 ;; esac\nexec ") +
           ShellQuote(programFile) + u' ' + ShellQuote(argKey + u'=' + sessionFile) + u' ' +
           ShellQuote(QStringLiteral("logfile=") + logFile) + u'\n';
}

QString WindowsBatchText(const QString &programFile, const QString &argKey, const QString &sessionFile,
                         const QString &logFile) {
    const auto literal = [](const QString &text) {
        return QString(text).replace(u'%', QStringLiteral("%%"));
    };
    return u'"' + literal(programFile) + QStringLiteral("\"  ") + argKey + QStringLiteral("=\"") +
           literal(sessionFile) + QStringLiteral("\" logfile=\"") + literal(logFile) +
           QStringLiteral("\"\r\n");
}

} // namespace tessaline
