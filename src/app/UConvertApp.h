#pragma once

#include "app/UApp.h"

#include <memory>

namespace tessaline {

class TDBLogonOption;
class TLogonBatchFileCreator;
class TSessionManager;
class TSessionObjectFactory;

//! Adds to the application object the singleton construction, the session object factory, the
//! session manager, the logon batch file creator and the slots for the database objects.
class TConvertApp : public TApp {
public:
    TConvertApp();
    ~TConvertApp() override;

    virtual void CreateDBObjects() = 0;
    virtual void FreeDBObjects() = 0;
    virtual std::unique_ptr<TSessionObjectFactory> CreateSessionObjectFactory() = 0;
    //! Whether database readers give date and time columns as fixed-format text.
    virtual bool UseStandardDateTimeText() const { return false; }
    virtual TDBLogonOption *GetSourceLogonOption() const = 0;
    virtual TDBLogonOption *GetDestLogonOption() const = 0;

    //! The singleton as a TConvertApp; throws "TConvertApp not create." when there is none.
    static TConvertApp *Instance();

    TSessionObjectFactory *SessionObjectFactory() const { return m_sessionObjectFactory.get(); }
    TSessionManager *SessionManager() const { return m_sessionManager.get(); }
    TLogonBatchFileCreator *LogonBatchFileCreator() const { return m_logonBatchFileCreator.get(); }

protected:
    //! Builds the shared objects and publishes them; a failure is reported and ends in TAbort.
    //! Runs once the most derived object is complete, so that the virtual steps reach it.
    void Initialize();
    void Shutdown() override;

private:
    std::unique_ptr<TSessionObjectFactory> m_sessionObjectFactory;
    std::unique_ptr<TSessionManager> m_sessionManager;
    std::unique_ptr<TLogonBatchFileCreator> m_logonBatchFileCreator;
};

//! The silent abort: ends the start-up without a message (the cause was reported already).
class TAbort : public std::exception {
public:
    const char *what() const noexcept override { return "Operation aborted"; }
};

} // namespace tessaline
