#include "SessionRunScenarios.h"
#include "base/UConfigIni.h"
#include "base/UFolders.h"
#include "db/USSHConnection.h"
#include "fixtures/UPostgresTestServer.h"
#include "fixtures/USSHTestServer.h"

#include <functional>
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QUrl>

using namespace tessaline;
using namespace tessaline::test;

namespace {

//! Runs whose sides include the PostgreSQL server.
class SessionRunPostgres : public TSessionRunSides {
protected:
    void SetUp() override {
        if (!m_server.Available())
            GTEST_SKIP() << "the PostgreSQL fixture is not running";
        TSessionRunSides::SetUp();
    }
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Postgres, SessionRunOn,
                         ::testing::Values(TRunKinds{"Sqlite", "Postgres"},
                                           TRunKinds{"Postgres", "Postgres"}),
                         RunKindsName);

// SQLite source and PostgreSQL target both from the command line's keys, whatever the session's
// sections say.
TEST_F(SessionRunPostgres, LogonsFromTheCommandLineKeys) {
    Fresh(QStringLiteral("Sqlite"), QStringLiteral("Postgres"));
    const QString file =
        m_files->Save(*m_files->TableToTable(QStringLiteral("customers"), QStringLiteral("clients"), Columns),
                      m_folder, QStringLiteral("job"), false);
    const QStringList lines =
        Run(QStringList{QStringLiteral("source_kind=SQLite"), QStringLiteral("target_kind=PostgreSQL"),
                        QStringLiteral("session=") + file} +
            m_source->CmdKeys() + m_target->CmdKeys());
    EXPECT_EQ(Outline(lines), Outlined(file, 3)) << lines.join(u'\n').toStdString();
    EXPECT_EQ(RecordLines(lines), QStringList{QStringLiteral("3 records    Elapsed: <t>")});
    EXPECT_EQ(TargetRows(QStringLiteral("clients")), Customers);
}

// Texts that name no real date go to the bad-rows file with their row; the other rows arrive, and
// the item counts as partly converted, under either write mode and on either kind of target.
TEST_F(SessionRunPostgres, RowsWithBadDatesGoToTheBadRowsFile) {
    const QString badFile = GetProductDocumentsFolder() + QStringLiteral("/events_bad.csv");
    for (const QString targetKind : {QStringLiteral("Postgres"), QStringLiteral("Sqlite")}) {
        for (const QString mode : {QStringLiteral("one_by_one"), QStringLiteral("batch_operate")}) {
            SCOPED_TRACE(targetKind.toStdString() + ", " + mode.toStdString());
            Fresh(QStringLiteral("Sqlite"), targetKind);
            WriteConfig(QStringLiteral("[DBWrite]\nWriteMode=") + mode + QStringLiteral("\n"));
            QFile::remove(badFile);
            const QString file = m_files->Save(
                *m_files->TablesToTables(
                    {{true, QStringLiteral("orders"), QStringLiteral("orders_copy")},
                     {true, QStringLiteral("events"), QStringLiteral("events_copy")}},
                    {{QStringLiteral("orders"), OrdersFields}, {QStringLiteral("events"), EventsFields}}),
                m_folder, QStringLiteral("dates"));
            const QStringList lines = Run({QStringLiteral("session=") + file});
            EXPECT_EQ(RecordLines(lines),
                      QStringList({QStringLiteral("2 records    Elapsed: <t>"),
                                   QStringLiteral("[error]\tevents -> events_copy: 4 records    Elapsed: "
                                                  "<t>.  2 rows can not convert.")}))
                << lines.join(u'\n').toStdString();
            const QStringList outline = Outline(lines);
            // The failed item is named by its source.
            const QString item = QStringLiteral("DB: ") +
                                 m_source->Option().GetConnectionName(*m_source->Factory().GetConnection()) +
                                 QStringLiteral(", Table: events");
            EXPECT_EQ(outline.mid(outline.size() - 6), ItemsSummary(2, 1, {item}))
                << lines.join(u'\n').toStdString();
            EXPECT_TRUE(outline.contains(QStringLiteral("Total Convert Records: 6")));
            EXPECT_EQ(m_exitCode, 1) << "an item partly failed";
            // Each rejected row is reported with its number, and the run points at the file.
            for (const QString row : {QStringLiteral("Row 2"), QStringLiteral("Row 4")})
                EXPECT_EQ(outline.filter(row).size(), 1) << row.toStdString();
            EXPECT_EQ(outline.filter(QStringLiteral("Please see the Bad File: ") + badFile + u'.').size(), 1)
                << lines.join(u'\n').toStdString();
            EXPECT_EQ(TargetRows(QStringLiteral("events_copy")), GoodEvents);
            const QByteArray bad = ReadBytes(badFile);
            EXPECT_TRUE(bad.contains("\"2\",\"2020-02-30\"\r\n")) << bad.toStdString();
            EXPECT_TRUE(bad.contains("\"4\",\"soon\"\r\n")) << bad.toStdString();
            EXPECT_FALSE(bad.contains("2020-02-28")) << bad.toStdString();
        }
    }
}

// A one-table session whose date column is left to "auto detect" reads day-first texts day first
// in PostgreSQL and SQLite targets, under every write mode: the layout comes from the source's
// sample rows, where the last sample decides.
TEST_F(SessionRunPostgres, AutoDetectedDateLayoutsComeFromTheSourceSamples) {
    for (const QString targetKind : {QStringLiteral("Postgres"), QStringLiteral("Sqlite")}) {
        for (const QString mode : {QStringLiteral("one_by_one"), QStringLiteral("batch_operate"),
                                   QStringLiteral("loader"), QStringLiteral("values_array")}) {
            SCOPED_TRACE(targetKind.toStdString() + ", " + mode.toStdString());
            Fresh(QStringLiteral("Sqlite"), targetKind);
            WriteConfig(QStringLiteral("[DBWrite]\nWriteMode=") + mode + QStringLiteral("\n"));
            m_source->Run(QStringLiteral("create table %1 (id integer, c_eu varchar(20));"
                                         "insert into %1 values (1, '05.06.2020');"
                                         "insert into %1 values (2, '13.05.2020');"
                                         "insert into %1 values (3, '31.12.1999')")
                              .arg(m_source->Table(QStringLiteral("eu_dates"))));
            m_target->Run(QStringLiteral("create table %1 (id integer, c_eu timestamp)")
                              .arg(m_target->Table(QStringLiteral("d2"))));
            auto session = m_files->TableToTable(QStringLiteral("eu_dates"), QStringLiteral("d2"),
                                                 {QStringLiteral("id"), QStringLiteral("c_eu")});
            auto &to = dynamic_cast<TTableDestOptions &>(session->DestSetOptions().DestOptions());
            to.ClearColumns();
            to.AddLoadedColumn({QStringLiteral("id"), QString(), QString()});
            to.AddLoadedColumn({QStringLiteral("c_eu"), QStringLiteral("auto detect"), QString()});
            const QString file = m_files->Save(*session, m_folder, QStringLiteral("eu"));
            const QStringList lines = Run({QStringLiteral("session=") + file});
            EXPECT_EQ(RecordLines(lines), QStringList{QStringLiteral("3 records    Elapsed: <t>")})
                << lines.join(u'\n').toStdString();
            const QString read = targetKind == QLatin1String("Postgres")
                                     ? QStringLiteral("to_char(c_eu, 'YYYY-MM-DD HH24:MI:SS')")
                                     : QStringLiteral("strftime('%Y-%m-%d %H:%M:%S', c_eu)");
            EXPECT_EQ(
                m_target->Rows(QStringLiteral("select id, %1 from %2 order by id")
                                   .arg(read, m_target->Table(QStringLiteral("d2")))),
                QStringList({QStringLiteral("1|2020-06-05 00:00:00"), QStringLiteral("2|2020-05-13 00:00:00"),
                             QStringLiteral("3|1999-12-31 00:00:00")}));
        }
    }
}

namespace {

//! A session whose target logon goes through an SSH tunnel to the test server, as the program saves
//! such a logon section.
class SessionRunThroughSSH : public SessionRunPostgres {
protected:
    void SetUp() override {
        const QString reason = m_ssh.UnavailableReason();
        if (!reason.isEmpty())
            GTEST_SKIP() << reason.toStdString();
        SessionRunPostgres::SetUp();
        if (IsSkipped())
            return;
        TrustServer();
    }

    //! The server's key in the program's store, so that a run that asks nobody can go on.
    void TrustServer() const {
        const QByteArray key = m_ssh.HostKey();
        ASSERT_FALSE(key.isEmpty());
        QFile store(TSSHConnection::KnownHostsFileName());
        ASSERT_TRUE(store.open(QIODevice::WriteOnly | QIODevice::Truncate));
        store.write(m_ssh.KnownHostsLine(key));
    }

    //! A table session whose "TargetDB" section reaches the server through the tunnel with the SSH
    //! password given.
    QString TunnelledSession(const QString &sshPassword) {
        Fresh(QStringLiteral("Sqlite"), QStringLiteral("Postgres"));
        return Tunnelled(
            *m_files->TableToTable(QStringLiteral("customers"), QStringLiteral("clients"), Columns),
            sshPassword);
    }
    //! The session saved with a "TargetDB" section that reaches the server through the tunnel.
    QString Tunnelled(TConvertSession &session, const QString &sshPassword) {
        const QString file = m_files->Save(session, m_folder, QStringLiteral("tunnel"));
        auto &option = dynamic_cast<TPostgresDBLogonOption &>(m_target->Option());
        // Only the SSH server's side knows the database's host: a run that went around the tunnel
        // could not reach it.
        option.SetServer(QStringLiteral("db.invalid"));
        option.SetUseSSH(true);
        option.SSHOption().SetSSHHost(m_ssh.Host());
        option.SSHOption().SetSSHPort(m_ssh.Port());
        option.SSHOption().SetSSHUserName(m_ssh.User());
        option.SSHOption().SetSSHPassword(sshPassword);
        option.SaveToIni(file, QStringLiteral("TargetDB"));
        return file;
    }

    TSSHTestServer m_ssh;
};

} // namespace

// "loader" opens a COPY connection of its own: through the tunnel too, with the logon's facts.
TEST_F(SessionRunThroughSSH, ConvertsIntoTheServerBehindTheTunnel) {
    for (const QString mode : {QStringLiteral("one_by_one"), QStringLiteral("loader")}) {
        SCOPED_TRACE(mode.toStdString());
        const QString file = TunnelledSession(m_ssh.Password());
        WriteConfig(QStringLiteral("[DBWrite]\nWriteMode=") + mode + QStringLiteral("\n"));
        const QByteArray text = ReadBytes(file);
        EXPECT_TRUE(text.contains("UseSSH=1")) << text.toStdString();
        EXPECT_FALSE(text.contains(m_ssh.Password().toUtf8())) << "the SSH password is kept enciphered";

        const QStringList lines = Run({QStringLiteral("session=") + file});
        // "loader" names the way it loads: COPY, on a connection of its own through the tunnel.
        const QString way =
            QStringLiteral("WriteMode \"loader\" into \"run_target\".\"clients\": COPY FROM STDIN");
        EXPECT_EQ(InfoLines(lines).count(way), mode == QLatin1String("loader") ? 1 : 0);
        EXPECT_EQ(Outline(lines), Outlined(file, 3)) << lines.join(u'\n').toStdString();
        EXPECT_EQ(RecordLines(lines), QStringList{QStringLiteral("3 records    Elapsed: <t>")});
        EXPECT_EQ(TargetRows(QStringLiteral("clients")), Customers);
        EXPECT_FALSE(ReadBytes(m_log).contains(m_ssh.Password().toUtf8()));
    }
}

// Items run in processes of their own each reach the server through a tunnel of their own.
TEST_F(SessionRunThroughSSH, ParallelItemsReachTheServerThroughTheTunnel) {
    Fresh(QStringLiteral("Sqlite"), QStringLiteral("Postgres"));
    const QString file =
        Tunnelled(*m_files->TablesToTables({{true, QStringLiteral("customers"), QStringLiteral("clients")},
                                            {true, QStringLiteral("orders"), QStringLiteral("orders_copy")}},
                                           {}),
                  m_ssh.Password());
    const QStringList lines = Run({QStringLiteral("session=") + file, QStringLiteral("parallel=2")});
    const QString log = lines.join(u'\n');
    EXPECT_TRUE(lines.contains(QStringLiteral("[info]\tParallel items: 2 (2 groups)"))) << log.toStdString();
    EXPECT_EQ(m_exitCode, 0) << log.toStdString();
    EXPECT_EQ(TargetRows(QStringLiteral("clients")), Customers);
    EXPECT_EQ(TargetRows(QStringLiteral("orders_copy")),
              QStringList({QStringLiteral("10|5.50"), QStringLiteral("11|7.25")}));
    EXPECT_FALSE(ReadBytes(m_log).contains(m_ssh.Password().toUtf8()));
}

// A tunnel that cannot open converts nothing, and the log says why; a run from the command line
// asks nobody, so a host key seen for the first time is refused.
TEST_F(SessionRunThroughSSH, ATunnelThatCannotOpenConvertsNothingAndSaysWhy) {
    const QString wrong = QStringLiteral("not-the-password");
    const struct {
        const char *name;
        QString password;
        bool keyStored;
        QString cause;
    } cases[] = {
        {"wrong SSH password", wrong, true, QStringLiteral("did not let user \"%1\" in").arg(m_ssh.User())},
        {"host key not stored", m_ssh.Password(), false, QStringLiteral("is not known")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = TunnelledSession(c.password);
        if (c.keyStored)
            TrustServer();
        else
            QFile::remove(TSSHConnection::KnownHostsFileName());
        const QStringList lines = WithoutKindLines(Run({QStringLiteral("session=") + file}));
        ASSERT_EQ(lines.size(), 2) << lines.join(u'\n').toStdString();
        EXPECT_EQ(lines.at(1), QStringLiteral("[info]\tExit code: 2"));
        EXPECT_EQ(m_exitCode, 2) << "the logon failed";
        EXPECT_TRUE(lines.at(0).startsWith(QStringLiteral("[error]\tCan not via ini login database ") +
                                           m_server.Database() + QStringLiteral(". At SSH connect: ")))
            << lines.at(0).toStdString();
        EXPECT_TRUE(lines.at(0).contains(c.cause)) << lines.at(0).toStdString();
        EXPECT_FALSE(lines.at(0).contains(wrong));
        EXPECT_FALSE(lines.at(0).contains(m_ssh.Password()));
        EXPECT_EQ(TargetRows(QStringLiteral("clients")), QStringList());
    }
}

namespace {

//! The forms a secret may take in a file: as it is, URL-encoded, in base64.
QList<QByteArray> SecretForms(const QString &secret) {
    const QByteArray bytes = secret.toUtf8();
    return {bytes, QUrl::toPercentEncoding(secret), bytes.toBase64(),
            bytes.toBase64(QByteArray::Base64UrlEncoding)};
}

//! The files below the folder (and the driver's communication logs of this machine written since
//! the moment) that hold a form of a secret, each with the form found.
QStringList FilesHolding(const QString &folder, const QStringList &secrets, const QDateTime &since) {
    QStringList files;
    QDirIterator below(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (below.hasNext())
        files << below.next();
    for (const QFileInfo &log :
         QDir(QDir::tempPath()).entryInfoList({QStringLiteral("psqlodbc_*")}, QDir::Files))
        if (log.lastModified() >= since)
            files << log.filePath();
    QStringList found;
    for (const QString &file : files) {
        const QByteArray text = ReadBytes(file);
        for (const QString &secret : secrets)
            for (const QByteArray &form : SecretForms(secret))
                if (text.contains(form))
                    found << file + QStringLiteral(": ") + QString::fromUtf8(form);
    }
    return found;
}

} // namespace

// The runs of the command line with known passwords, the database's and the SSH server's: logons of a
// session file's sections (through the tunnel, with a row for the bad-rows file), logon keys of the
// command line, a batch file made with the password from the environment and run as cron runs it.
// No file below the throw-away home (logs, bad-rows files, session files and their backups, batch
// files, config.ini, the application data folder) nor a driver log holds a password in any form.
TEST_F(SessionRunThroughSSH, NoPasswordStandsInTheClearInAnyFileARunWrites) {
    const QDateTime start = QDateTime::currentDateTime().addSecs(-1);
    const QStringList secrets{m_server.Password(), m_ssh.Password()};
    ASSERT_FALSE(m_server.Password().isEmpty());

    // Through the tunnel, the logons from the session file; a name too long for its column is a bad row.
    const QString tunnelled = TunnelledSession(m_ssh.Password());
    m_target->Run(QStringLiteral("alter table %1 alter column name type varchar(2)")
                      .arg(m_target->Table(QStringLiteral("clients"))));
    QStringList lines = Run({QStringLiteral("session=") + tunnelled});
    EXPECT_EQ(m_exitCode, 1) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(QFile::exists(GetProductDocumentsFolder() + QStringLiteral("/customers_bad.csv")))
        << lines.join(u'\n').toStdString();

    // The logons from the command line's keys, the password among them.
    Fresh(QStringLiteral("Sqlite"), QStringLiteral("Postgres"));
    const QString plain =
        m_files->Save(*m_files->TableToTable(QStringLiteral("customers"), QStringLiteral("clients"), Columns),
                      m_folder, QStringLiteral("plain"), false);
    lines = Run(QStringList{QStringLiteral("source_kind=SQLite"), QStringLiteral("target_kind=PostgreSQL"),
                            QStringLiteral("session=") + plain} +
                m_source->CmdKeys() + m_target->CmdKeys());
    EXPECT_EQ(m_exitCode, 0) << lines.join(u'\n').toStdString();

    // A batch file made with the password from the environment, then run with nothing but its file.
    QStringList keys{QStringLiteral("make_batch=") + plain, QStringLiteral("source_kind=SQLite"),
                     QStringLiteral("target_kind=PostgreSQL")};
    for (const QString &key : m_source->CmdKeys() + m_target->CmdKeys())
        if (!key.startsWith(QStringLiteral("pg_password=")))
            keys << (key.startsWith(QStringLiteral("sqlite_")) ? QStringLiteral("source_")
                                                               : QStringLiteral("target_")) +
                        key;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TESSALINE_TARGET_PASSWORD"), m_server.Password());
    int exitCode = -1;
    lines = RunProgram(Program, keys, m_folder + QStringLiteral("/make.log"), environment, &exitCode);
    ASSERT_EQ(exitCode, 0) << lines.join(u'\n').toStdString();
    const QString batch = m_folder + QStringLiteral("/plain.sh");
    ASSERT_TRUE(QFile::exists(batch)) << lines.join(u'\n').toStdString();
    m_target->Run(QStringLiteral("delete from %1").arg(m_target->Table(QStringLiteral("clients"))));
    QProcess cron;
    cron.start(QStringLiteral("/usr/bin/env"), {QStringLiteral("-i"), QStringLiteral("HOME=") + TestHome(),
                                                QStringLiteral("PATH=/usr/bin:/bin"),
                                                QStringLiteral("LANG=C"), QStringLiteral("/bin/sh"), batch});
    ASSERT_TRUE(cron.waitForFinished(120000));
    EXPECT_EQ(cron.exitCode(), 0);
    EXPECT_EQ(TargetRows(QStringLiteral("clients")), Customers) << "the batch file ran";

    const QStringList found = FilesHolding(TestHome(), secrets, start);
    EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
}
