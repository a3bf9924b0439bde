#pragma once

#include <QString>

namespace tessaline {

//! The write strategy of database writers, read once from config.ini.
class TDBWriteSettings {
public:
    //! The strategy every writer uses unless config.ini names another.
    static const QString DefaultWriteMode;
    //! "DBWrite"/"WriteMode", trimmed and in lower case, read on first use; "one_by_one" when unset.
    static QString WriteMode();
    //! The same, read from the file now.
    static QString ReadWriteMode();
};

} // namespace tessaline
