// Both sides of a wizard on the throw-away PostgreSQL server, whose databases keep their tables in
// schemas: two schemas of the test, filled by the test's script and dropped after it.
#pragma once

#include "WizardTestSupport.h"
#include "db/UDBObjectFactory.h"
#include "fixtures/UPostgresTestServer.h"
#include "session/SessionTestSupport.h"
#include "wizard/UConvertWizard.h"
#include "wizard/UWizardDlg.h"

#include <gtest/gtest.h>
#include <memory>

#include <QComboBox>
#include <QCoreApplication>

namespace tessaline::test {

class TwoSchemaPostgresTest : public SessionTest {
protected:
    //! prefix names the test's schemas (prefix + process id, and that + "_b"); script fills them,
    //! "%1" standing for the first and "%2" for the second.
    TwoSchemaPostgresTest(const char *prefix, const char *script) : m_prefix(prefix), m_script(script) {}

    void SetUp() override {
        SessionTest::SetUp();
        ASSERT_TRUE(m_server.Available())
            << "the PostgreSQL test server is not running (fixture \"postgres\")";
        m_schema = QLatin1String(m_prefix) + QString::number(QCoreApplication::applicationPid());
        m_other = m_schema + QStringLiteral("_b");
        m_server.RunSql(QStringLiteral("drop schema if exists %1 cascade; drop schema if exists %2 cascade; "
                                       "create schema %1; create schema %2; ")
                            .arg(m_schema, m_other) +
                        QString::fromLatin1(m_script).arg(m_schema, m_other));
        m_source = Postgres();
        m_dest = Postgres();
        m_sourceConvert.SetConnection(m_source->GetConnection());
        m_destConvert.SetConnection(m_dest->GetConnection());
        AppGlobals().SourceDBObjectFactory = m_source.get();
        AppGlobals().DestDBObjectFactory = m_dest.get();
    }
    void TearDown() override {
        m_wizard.reset();
        if (m_server.Available())
            m_server.RunSql(
                QStringLiteral("drop schema if exists %1 cascade; drop schema if exists %2 cascade")
                    .arg(m_schema, m_other));
        SessionTest::TearDown();
    }

    std::unique_ptr<TDBObjectFactory> Postgres() const {
        auto side = std::make_unique<TDBObjectFactory>(QStringLiteral("Postgres"));
        m_server.SetLogon(*side->GetConnection());
        side->GetConnection()->Connect();
        return side;
    }
    static QComboBox *Box(QWidget *page, const char *name) {
        return page->findChild<QComboBox *>(QLatin1String(name));
    }
    TWizardDlg *Next(TWizardDlg *page) { return VisibleAfterNext(page, m_wizard->Pages()); }

    const char *m_prefix;
    const char *m_script;
    TPostgresTestServer m_server;
    QString m_schema;
    QString m_other;
    TRecordingInteraction m_interaction;
    std::unique_ptr<TConvertWizard> m_wizard;
};

} // namespace tessaline::test
