#pragma once

namespace tessaline {

//! The rows a reader fetches per round trip, read once from config.ini.
class TDBReadSettings {
public:
    static constexpr int DefaultReadBuffer = 50;
    //! "DBRead"/"ReadBuffer" (or "Unload"/"ReadBuffer"), read on first use; a value outside 1..65535
    //! gives the default.
    static int ReadBuffer();
};

} // namespace tessaline
