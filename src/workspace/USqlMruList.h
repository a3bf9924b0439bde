#pragma once

#include <QString>
#include <QStringList>

namespace tessaline {

//! The SQL files used last, the latest first, kept in the registry under
//! "Software\Corvane\Tessaline\SqlFileList". Main thread only.
class TSqlMruList {
public:
    static constexpr int MaxFiles = 10;

    //! Puts the file first.
    void AddFile(const QString &fileName);
    QStringList Files() const;
};

} // namespace tessaline
