/*
 * Builds and tears down the objects every conversion run shares, and publishes them through
 * AppGlobals. Initialize must run after construction, once the derived overrides exist. Shutdown
 * clears each global before it frees the object behind it.
 */
#include "app/UConvertApp.h"

#include "app/UAppSettings.h"
#include "base/UAppGlobals.h"
#include "base/UException.h"
#include "log/UExceptionStat.h"
#include "session/ULogonBatchFileCreator.h"
#include "session/USessionManager.h"
#include "session/USessionObjectFactory.h"

namespace tessaline {

TConvertApp::TConvertApp() {
    // s_instance is set by the first object's Initialize, so any application object built after
    // that is refused.
    if (s_instance)
        throw TAbort();
}

TConvertApp::~TConvertApp() = default;

TConvertApp *TConvertApp::Instance() {
    auto *app = dynamic_cast<TConvertApp *>(s_instance);
    if (!app)
        throw Exception(QStringLiteral("TConvertApp not create."));
    return app;
}

void TConvertApp::Initialize() {
    s_instance = this;
    try {
        AppSettings().Load();
        m_sessionObjectFactory = CreateSessionObjectFactory();
        CreateDBObjects();
        AppGlobals().SessionObjectFactory = m_sessionObjectFactory.get();
        AppGlobals().UseStandardDateTimeText = UseStandardDateTimeText();
        // The batch file creator needs the logon options, which exist only after CreateDBObjects
        // has made the factories, so this step must come after it.
        m_logonBatchFileCreator =
            std::make_unique<TLogonBatchFileCreator>(GetSourceLogonOption(), GetDestLogonOption());
        m_sessionManager = std::make_unique<TSessionManager>(m_logonBatchFileCreator.get());
        AppGlobals().SessionManager = m_sessionManager.get();
    } catch (const std::exception &e) {
        // The failure is reported here, which is why the TAbort thrown below carries no message of
        // its own.
        TExceptionStat::ReportException(ExceptionMessage(e));
        FreeInstance();
        throw TAbort();
    }
}

void TConvertApp::Shutdown() {
    AppGlobals().SessionObjectFactory = nullptr;
    m_sessionObjectFactory.reset();
    FreeDBObjects();
    AppGlobals().SessionManager = nullptr;
    m_sessionManager.reset();
    m_logonBatchFileCreator.reset();
}

} // namespace tessaline
