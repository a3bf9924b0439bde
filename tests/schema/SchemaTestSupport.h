#pragma once

#include "TestSupport.h"
#include "app/UDBClassInit.h"
#include "base/UConfigIni.h"
#include "schema/UDBImportSettings.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>

namespace tessaline::test {

//! Replaces config.ini by the content and reads the import settings again.
inline void WriteConfigIni(const QByteArray &content) {
    QFile file(GetConfigIniFileName());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    file.close();
    TDBImportSettings::Load();
}

//! Every test starts with the registered kinds and without config.ini, and leaves none behind.
class SchemaTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitDBClasses();
        RemoveConfigIni();
    }
    void TearDown() override { RemoveConfigIni(); }

    static void RemoveConfigIni() {
        QFile::remove(GetConfigIniFileName());
        TDBImportSettings::Load();
    }
};

} // namespace tessaline::test
