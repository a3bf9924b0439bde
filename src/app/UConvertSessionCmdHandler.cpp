#include "app/UConvertSessionCmdHandler.h"

#include "base/UException.h"
#include "base/UStrUtils.h"
#include "engine/UConvertOptions.h"
#include "session/UConvertSession.h"
#include "session/UConvertSessionExecutor.h"
#include "session/UConvertSessionObjectFactory.h"
#include "session/UOutputer.h"

namespace tessaline {

bool TConvertSessionCmdHandler::RunSession(const QString &sessionFile, const QString &logFile) {
    auto *factory = dynamic_cast<TConvertSessionObjectFactory *>(m_factory);
    if (!factory)
        throw Exception(
            QStringLiteral("TConvertSessionCmdHandler.RunSession: no session object factory for ") +
            sessionFile);
    const std::unique_ptr<TConvertSession> session = factory->LoadSession(sessionFile);
    if (!m_validate.isEmpty())
        session->MiscOptions().SetValidate(TextToBool(m_validate));
    const std::unique_ptr<TLogConvertOutputer> outputer = factory->NewLogOutputer(sessionFile, logFile);
    const std::unique_ptr<TConvertSessionExecutor> executor = factory->NewExecutor(sessionFile);
    executor->SetSession(session.get());
    executor->SetOutputer(outputer.get());
    const bool ran = executor->Execute();
    return ran && executor->FailedItemCount() == 0;
}

} // namespace tessaline
