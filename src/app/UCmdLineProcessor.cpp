#include "app/UCmdLineProcessor.h"

#include "base/UException.h"
#include "log/ULog.h"
#include "log/ULogAppender.h"

namespace tessaline {

TCmdLineProcessor::TCmdLineProcessor() : m_args(TCmdLineArgs::FromProcess()) {}

TCmdLineProcessor::TCmdLineProcessor(const QStringList &arguments) : m_args(arguments) {}

TCmdLineProcessor::~TCmdLineProcessor() {
    if (m_logAppender)
        TLog::CmdLine().RemoveAppender(m_logAppender.get());
}

bool TCmdLineProcessor::Execute() {
    if (!ParseParams())
        return false;
    try {
        return Process();
    } catch (const std::exception &e) {
        TLog::CmdLine().Error(ExceptionMessage(e));
        return false;
    }
}

bool TCmdLineProcessor::ParseParams() {
    if (m_args.IsEmpty())
        return false;
    m_logFile = m_args.Value(QStringLiteral("logfile"));
    m_logAppender = std::make_unique<TFileLogAppender>(m_logFile);
    // Log lines that cannot be written are lost without a word: a run whose log cannot be written
    // does not start, so that nothing runs unrecorded.
    if (!m_logAppender->CanWrite())
        return false;
    m_logAppender->SetLevelInfo();
    TLog::CmdLine().AddAppender(m_logAppender.get());
    return true;
}

} // namespace tessaline
