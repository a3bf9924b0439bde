#pragma once

namespace tessaline {

class TDBConvertObjectFactory;
class TDBObjectFactory;
class TSessionManager;
class TSessionObjectFactory;

//! The long-lived objects the application object publishes for the whole program. Readers never
//! own or free them; they are valid while the application object lives.
struct TAppGlobals {
    TDBObjectFactory *SourceDBObjectFactory = nullptr;
    TDBObjectFactory *DestDBObjectFactory = nullptr;
    TDBConvertObjectFactory *SourceConvertObjectFactory = nullptr;
    TDBConvertObjectFactory *DestConvertObjectFactory = nullptr;
    TSessionObjectFactory *SessionObjectFactory = nullptr;
    //! Saves sessions and makes their batch files for the windows.
    TSessionManager *SessionManager = nullptr;
    //! Date, time and timestamp columns are read as fixed-format text rather than through the locale.
    bool UseStandardDateTimeText = false;
};

TAppGlobals &AppGlobals();

} // namespace tessaline
