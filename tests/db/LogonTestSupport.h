#pragma once

#include "TestSupport.h"
#include "base/UCmdLineArgs.h"
#include "base/URegistry.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QUuid>

namespace tessaline::test {

//! The command-line arguments as the logon options read them.
inline TNameValueList CmdParams(const QStringList &arguments) {
    return TCmdLineArgs(arguments).List();
}

//! A new ini file name in a fresh folder.
inline QString NewIniFile() {
    return NewTempFolder(QStringLiteral("logon")) + QStringLiteral("/a.uld");
}

//! Every test starts with no saved logons.
class LogonTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const QString &list : {QStringLiteral("SqlServerList"), QStringLiteral("OracleList"),
                                    QStringLiteral("PostgresList"), QStringLiteral("SQLiteList")})
            DeleteRegKey(MakerRegKey + list);
    }
};

} // namespace tessaline::test
