#pragma once

#include <QString>

namespace tessaline {

//! The write strategy the user chose for database writers: the command line's "write_mode=", else
//! config.ini [DBWrite] "WriteMode" (read once). Without either, each target kind's default serves.
class TDBWriteSettings {
public:
    //! The strategy a writer falls back on for a name it does not know.
    static const QString DefaultWriteMode;
    //! The chosen strategy, trimmed and in lower case; empty when nothing chose one.
    static QString WriteMode();
    //! Where WriteMode comes from, for the log: "write_mode= of the command line", "config.ini
    //! [DBWrite] WriteMode", or empty.
    static QString WriteModeOrigin();
    //! "DBWrite"/"WriteMode" read from config.ini now, trimmed and in lower case; empty when unset.
    static QString ReadWriteMode();
    //! The command line's choice, which wins over config.ini; empty clears it.
    static void SetCommandLineWriteMode(const QString &writeMode);
};

} // namespace tessaline
