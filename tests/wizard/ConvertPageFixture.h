#pragma once

// Two sides published as the program's, with the wizard of a session and its convert page; on SQLite
// files or with the PostgreSQL server as a side.

#include "SessionRunSupport.h"
#include "WizardTestSupport.h"
#include "app/UConvertSessionCmdHandler.h"
#include "fixtures/UPostgresTestServer.h"
#include "log/UInteraction.h"
#include "session/UConvertSessionObjectFactory.h"
#include "wizard/UConvertDlg.h"
#include "wizard/UConvertMiscController.h"
#include "wizard/UConvertSessionViewConfiguration.h"
#include "wizard/UConvertWizard.h"
#include "wizard/USessionSaver.h"
#include "wizard/USummaryDlg.h"
#include "wizard/UWizardObjectFactory.h"

#include <gtest/gtest.h>
#include <memory>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

namespace tessaline::test {

//! The kinds of a run's two sides ("Sqlite", "Postgres").
struct TPageKinds {
    const char *Source;
    const char *Target;
};

inline std::string PageKindsName(const ::testing::TestParamInfo<TPageKinds> &info) {
    return std::string(info.param.Source) + "To" + info.param.Target;
}

//! The columns of the people tables, in order.
inline const QStringList PeopleColumns{QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("amount"),
                                       QStringLiteral("born")};

//! Two sides with their tables, the window's pending events handled during a run, and the wizard
//! under test.
class ConvertPage : public ::testing::Test {
protected:
    static inline const QString SourceSchema = QStringLiteral("wizard_source");
    static inline const QString TargetSchema = QStringLiteral("wizard_target");

    void SetUp() override {
        m_folder = NewTempFolder(QStringLiteral("convert-page"));
        SetInteraction(&m_interaction);
        // What the window mode installs: the row loop lets the window handle its events.
        SetProcessMessagesHook([] { QCoreApplication::processEvents(); });
    }
    void TearDown() override {
        m_wizard.reset();
        m_files.reset();
        m_source.reset();
        m_target.reset();
        SetProcessMessagesHook(nullptr);
        SetInteraction(nullptr);
        TSessionSaver::SetFileChooser(nullptr);
        TConvertMiscView::SetFileChooser(nullptr);
    }

    //! New sides of the kinds, published as the program's; false when a server is not there.
    bool Sides(const QString &sourceKind, const QString &targetKind) {
        const bool postgres =
            sourceKind == QLatin1String("Postgres") || targetKind == QLatin1String("Postgres");
        if (postgres) {
            if (!m_server.Available())
                return false;
            m_server.RunSql(QStringLiteral("drop schema if exists %1 cascade; create schema %1;"
                                           "drop schema if exists %2 cascade; create schema %2;")
                                .arg(SourceSchema, TargetSchema));
        }
        m_source = Side(sourceKind, QStringLiteral("source"), SourceSchema);
        m_target = Side(targetKind, QStringLiteral("target"), TargetSchema);
        m_files = std::make_unique<TSessionFiles>(*m_source, *m_target);
        return true;
    }
    std::unique_ptr<TRunDB> Side(const QString &kind, const QString &name, const QString &schema) const {
        if (kind == QLatin1String("Sqlite"))
            return TRunDB::Sqlite(m_folder + QLatin1Char('/') + name + QStringLiteral(".db"));
        return TRunDB::Postgres(m_server.Host(), m_server.Port(), m_server.Database(), m_server.User(),
                                m_server.Password(), schema);
    }

    //! Source tables people (three rows: a quote, NULLs, a non-ASCII letter) and more_people (two
    //! rows); an empty target table people_copy of the same columns.
    void PeopleTables() {
        const QString columns =
            QStringLiteral("(id integer primary key, name varchar(40), amount numeric(10,2), born date)");
        m_source->Run(QStringLiteral("create table %1 %3;"
                                     "insert into %1 values (1, 'Ann', 5.25, '2001-02-03');"
                                     "insert into %1 values (2, 'O''Brien', NULL, NULL);"
                                     "insert into %1 values (3, 'Zoë', 12.75, '1999-12-31');"
                                     "create table %2 %3;"
                                     "insert into %2 values (4, 'Dan', 0.75, '2010-10-10');"
                                     "insert into %2 values (5, 'Eve', 100.25, '1970-01-01')")
                          .arg(m_source->Table(QStringLiteral("people")),
                               m_source->Table(QStringLiteral("more_people")), columns));
        m_target->Run(QStringLiteral("create table %1 %2")
                          .arg(m_target->Table(QStringLiteral("people_copy")), columns));
    }
    QStringList SourceRows(const QString &table) {
        return m_source->Rows(
            QStringLiteral("select id, name, amount, born from %1 order by id").arg(m_source->Table(table)));
    }
    QStringList TargetRows(const QString &table) {
        return m_target->Rows(
            QStringLiteral("select id, name, amount, born from %1 order by id").arg(m_target->Table(table)));
    }

    const TConvertSessionObjectFactory &Sessions() const {
        return dynamic_cast<const TConvertSessionObjectFactory &>(*AppGlobals().SessionObjectFactory);
    }
    //! A new wizard of the convert type.
    TConvertWizard &Wizard(const QString &convertType) {
        m_wizard = NewWizardOf(Sessions(), convertType);
        return *m_wizard;
    }
    //! A wizard of the convert type with the session file open: its summary page is shown.
    TConvertWizard &OpenSession(const QString &convertType, const QString &file) {
        TConvertWizard &wizard = Wizard(convertType);
        wizard.OpenSessionFile(file);
        return wizard;
    }

    template <class T> static T *Control(QWidget *page, const char *name) {
        T *control = page->findChild<T *>(QLatin1String(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    static void Click(QWidget *page, const char *name) {
        auto *button = Control<QAbstractButton>(page, name);
        ASSERT_TRUE(button->isVisible() && button->isEnabled()) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    //! The lines of the convert page's output.
    QStringList Output() const {
        return Control<QPlainTextEdit>(m_wizard->ConvertPage(), "memOutput")->toPlainText().split(u'\n');
    }

    TPostgresTestServer m_server;
    QString m_folder;
    TRecordingInteraction m_interaction;
    std::unique_ptr<TRunDB> m_source;
    std::unique_ptr<TRunDB> m_target;
    std::unique_ptr<TSessionFiles> m_files;
    std::unique_ptr<TConvertWizard> m_wizard;
};

} // namespace tessaline::test
