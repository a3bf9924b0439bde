/*
 * Each setting is read from config.ini once, on the first call, into a function-local static, so
 * later changes to the file are not seen.
 */
#include "engine/UDBReadSettings.h"

#include "base/UConfigIni.h"

namespace tessaline {

int TDBReadSettings::ReadBuffer() {
    static const int Value = [] {
        const int configured = GetReadBufferSetting();
        // For example 0, -1 or 100000 each give 50.
        return configured >= 1 && configured <= 65535 ? configured : DefaultReadBuffer;
    }();
    return Value;
}

bool TDBReadSettings::ReadAhead() {
    static const bool Value = GetReadAheadSetting(DefaultReadAhead);
    return Value;
}

} // namespace tessaline
