/*
 * Runs one session file for the command line. The factory loads the session and builds both the
 * log outputer and the executor that run it. The options set on the handler beforehand (validate,
 * parallel items, run part) are passed to the session and the executor first, so set them before
 * RunSession.
 */
#include "app/UConvertSessionCmdHandler.h"

#include "base/UException.h"
#include "base/UMyIniFile.h"
#include "base/UStrUtils.h"
#include "engine/UConvertOptions.h"
#include "log/ULog.h"
#include "session/UConvertSession.h"
#include "session/UConvertSessionExecutor.h"
#include "session/UConvertSessionObjectFactory.h"
#include "session/UOutputer.h"

namespace tessaline {

bool TConvertSessionCmdHandler::RunSession(const QString &sessionFile, const QString &logFile) {
    // Only a conversion session factory can load and run sessions; any other factory, or none,
    // throws.
    auto *factory = dynamic_cast<TConvertSessionObjectFactory *>(m_factory);
    if (!factory)
        throw Exception(
            QStringLiteral("TConvertSessionCmdHandler.RunSession: no session object factory for ") +
            sessionFile);
    // A file that cannot be read at all does not start; one whose content is wrong fails as a
    // session whose items did not run, before anything is written.
    const TMyIniFile readable(sessionFile);
    std::unique_ptr<TConvertSession> session;
    QStringList warnings;
    QString error;
    try {
        session = factory->LoadSession(sessionFile, &warnings);
    } catch (const std::exception &e) {
        // A load failure is caught and kept, so it ends as a logged error and a false result
        // instead of an exception.
        error = ExceptionMessage(e);
    }
    // Warnings are logged even when the load failed, and before its error.
    for (const QString &warning : std::as_const(warnings))
        TLog::CmdLine().Warn(warning);
    if (!session) {
        TLog::CmdLine().Error(error);
        return false;
    }
    // An empty value keeps the session's own setting; any other value is turned by TextToBool into
    // an override for every item.
    if (!m_validate.isEmpty())
        session->MiscOptions().SetValidate(TextToBool(m_validate));
    const std::unique_ptr<TLogConvertOutputer> outputer = factory->NewLogOutputer(sessionFile, logFile);
    const std::unique_ptr<TConvertSessionExecutor> executor = factory->NewExecutor(sessionFile);
    executor->SetSession(session.get());
    executor->SetParallelItems(m_parallelItems, m_program, m_partArguments);
    if (!m_runPart.isEmpty())
        executor->SetRunPart(m_runPart, m_partResultFile);
    executor->SetOutputer(outputer.get());
    const bool ran = executor->Execute();
    // True only when the executor ran and no item failed, so a run that finished with one failed
    // item still gives false.
    return ran && executor->FailedItemCount() == 0;
}

} // namespace tessaline
