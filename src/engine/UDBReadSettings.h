#pragma once

namespace tessaline {

//! How database sources are read: the rows fetched per round trip and whether they are read ahead,
//! read once from config.ini.
class TDBReadSettings {
public:
    static constexpr int DefaultReadBuffer = 50;
    //! "DBRead"/"ReadBuffer" (or "Unload"/"ReadBuffer"), read on first use; a value outside 1..65535
    //! gives the default.
    static int ReadBuffer();
    // On: with the program's allocator, reading ahead made every measured direction and write mode
    // faster (docs/performance.md).
    static constexpr bool DefaultReadAhead = true;
    //! "DBRead"/"ReadAhead", read on first use: a database source is read on a thread of its own
    //! while the row loop converts and writes (TReadAheadDataReader).
    static bool ReadAhead();
};

} // namespace tessaline
