/*
 * Shared helpers for the session tests. ErrorOf turns the Exception a call throws into its
 * message, and SessionTest gives each test two connected SQLite sides in a new temporary folder.
 * SetUp saves a copy of the whole AppGlobals, then points its factory fields at the fixture's own
 * members. TearDown puts the saved copy back, so the globals stop pointing at those members before
 * the fixture is destroyed.
 */
#pragma once

#include "TestSupport.h"
#include "app/UDBClassInit.h"
#include "base/UAppGlobals.h"
#include "base/UException.h"
#include "base/UMyIniFile.h"
#include "db/UDBLogon.h"
#include "db/UDBObjectFactory.h"
#include "db/USqlExecutor.h"
#include "db/access/UUniConnection.h"
#include "engine/UDBConvertObjectFactory.h"
#include "session/UDBTransferSessionObjectFactory.h"

#include <gtest/gtest.h>
#include <memory>

#include <QFile>

namespace tessaline::test {

//! The message of the Exception that call throws, or "no exception".
template <class Call> QString ErrorOf(Call call) {
    // Only Exception is caught; an exception of any other type leaves ErrorOf and reaches the
    // test.
    try {
        call();
    } catch (const Exception &e) {
        return e.Message();
    }
    // A call that returns normally gives this fixed text, which a test can compare in place of a
    // message.
    return QStringLiteral("no exception");
}

//! Source and target are two SQLite databases in new files, published as the program's sides for
//! the test and taken back afterwards.
class SessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitDBClasses();
        m_folder = NewTempFolder(QStringLiteral("session"));
        m_source = Side(QStringLiteral("/source.db"));
        m_dest = Side(QStringLiteral("/dest.db"));
        // Each convert factory works on the connection of its own side, so both see the same
        // database files.
        m_sourceConvert.SetConnection(m_source->GetConnection());
        m_destConvert.SetConnection(m_dest->GetConnection());
        TAppGlobals &globals = AppGlobals();
        // The copy is taken before any field changes, so TearDown restores the values that were
        // there before the test.
        m_saved = globals;
        globals.SourceDBObjectFactory = m_source.get();
        globals.DestDBObjectFactory = m_dest.get();
        globals.SourceConvertObjectFactory = &m_sourceConvert;
        globals.DestConvertObjectFactory = &m_destConvert;
        globals.SessionObjectFactory = &m_factory;
    }
    void TearDown() override { AppGlobals() = m_saved; }

    // The side is a "Sqlite" factory whose connection is already connected to the named file in
    // the test folder when it is returned.
    std::unique_ptr<TDBObjectFactory> Side(const QString &file) const {
        auto side = std::make_unique<TDBObjectFactory>(QStringLiteral("Sqlite"));
        side->GetConnection()->SetDatabase(m_folder + file);
        side->GetConnection()->Connect();
        return side;
    }
    static void Run(TDBObjectFactory &side, const QString &sql) { side.GetSqlExecutor()->Execute(sql); }
    QString Path(const QString &name) const { return m_folder + QLatin1Char('/') + name; }
    // The file is truncated before writing, so the same name can be written twice within a test;
    // the full path is returned for use as a session file.
    QString WriteFile(const QString &name, const QByteArray &content) const {
        QFile file(Path(name));
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(content);
        return Path(name);
    }

    QString m_folder;
    std::unique_ptr<TDBObjectFactory> m_source;
    std::unique_ptr<TDBObjectFactory> m_dest;
    TDBConvertObjectFactory m_sourceConvert;
    TDBConvertObjectFactory m_destConvert;
    TDBTransferSessionObjectFactory m_factory;
    TAppGlobals m_saved;
};

} // namespace tessaline::test
