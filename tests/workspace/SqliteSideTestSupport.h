#pragma once

#include "TestSupport.h"
#include "base/UCmdLineArgs.h"
#include "db/UDBLogon.h"
#include "db/UDBObjectFactory.h"
#include "db/USqlExecutor.h"

#include <memory>

#include <QString>

namespace tessaline::test {

//! One database side on a new SQLite file, logged on, with statements to set up its objects.
struct TSqliteSide {
    explicit TSqliteSide(const QString &name = QStringLiteral("side")) {
        FileName = NewTempFolder(name) + QStringLiteral("/") + name + QStringLiteral(".db");
        Factory->GetLogon()->LogonFromCmd(
            TCmdLineArgs({QStringLiteral("sqlite_database=") + FileName}).List());
    }
    void Exec(const QString &sql) const { Factory->GetSqlExecutor()->Execute(sql); }

    QString FileName;
    std::unique_ptr<TDBObjectFactory> Factory = std::make_unique<TDBObjectFactory>(QStringLiteral("Sqlite"));
};

} // namespace tessaline::test
