/*
 * Handles the make_batch job. It checks the session file, refuses any password given as an
 * argument, and builds a logon option for each side that has a factory, from that side's prefixed
 * and plain arguments. It validates the batch settings before any password is asked for. Passwords
 * come from the side's environment variable or one line from the line reader, source before
 * target; Create then writes the logons and the command file.
 */
#include "app/UMakeBatchCmdHandler.h"

#include "base/UCmdLineArgs.h"
#include "base/UException.h"
#include "db/UDBKindNames.h"
#include "db/UDBLogonOption.h"
#include "db/UDBObjectFactory.h"
#include "log/ULog.h"
#include "log/ULogger.h"
#include "session/ULogonBatchFileCreator.h"
#include "session/USessionObjectFactory.h"

#include <iostream>
#include <memory>
#include <string>

#include <QFileInfo>

namespace tessaline {

const QString TMakeBatchCmdHandler::JobKey = QStringLiteral("make_batch");
const QString TMakeBatchCmdHandler::BatchFileKey = QStringLiteral("batch_file");
const QString TMakeBatchCmdHandler::BatchLogKey = QStringLiteral("batch_log");
const QString TMakeBatchCmdHandler::SourcePasswordVariable = QStringLiteral("TESSALINE_SOURCE_PASSWORD");
const QString TMakeBatchCmdHandler::TargetPasswordVariable = QStringLiteral("TESSALINE_TARGET_PASSWORD");

namespace {

const QString SourcePrefix = QStringLiteral("source_");
const QString TargetPrefix = QStringLiteral("target_");

bool ReadStandardInputLine(QString &line) {
    std::string text;
    if (!std::getline(std::cin, text))
        return false;
    // Drops a trailing carriage return, so input with CRLF line ends gives the password without
    // it.
    if (!text.empty() && text.back() == '\r')
        text.pop_back();
    line = QString::fromStdString(text);
    return true;
}

//! The side's own keys with their prefix removed, then every argument: the first occurrence wins.
TNameValueList SideParams(const TCmdLineArgs &args, const QString &prefix) {
    const TNameValueList &all = args.List();
    TNameValueList params(TNameCase::Insensitive);
    for (int i = 0; i < all.Count(); ++i) {
        const QString name = all.Name(i);
        if (name.startsWith(prefix, Qt::CaseInsensitive))
            params.Add(name.mid(prefix.size()), all.Value(i));
    }
    // The second pass adds every argument under its own name, and the first occurrence wins. So
    // target_pg_server=B beats pg_server=A for the target, while the source, with no
    // source_pg_server, gets A.
    for (int i = 0; i < all.Count(); ++i)
        params.Add(all.Name(i), all.Value(i));
    return params;
}

// One database side: its factory (null when the side is absent), its argument prefix, its password
// variable, and the name used in messages.
struct TSide {
    TDBObjectFactory *factory;
    QString prefix;
    QString passwordVariable;
    QString name;
};

} // namespace

TMakeBatchCmdHandler::TMakeBatchCmdHandler(TSessionObjectFactory *sessions, TDBObjectFactory *source,
                                           TDBObjectFactory *dest)
    : m_sessions(sessions), m_source(source), m_dest(dest), m_readLine(ReadStandardInputLine) {}

QStringList TMakeBatchCmdHandler::Keys(const QStringList &logonKeys) {
    QStringList keys{JobKey, BatchFileKey, BatchLogKey};
    for (const QString &prefix : {SourcePrefix, TargetPrefix})
        for (const QString &key : logonKeys)
            keys << prefix + key;
    return keys;
}

bool TMakeBatchCmdHandler::Run(const TCmdLineArgs &args) {
    TLogger &log = TLog::CmdLine();
    const QString sessionFile = args.Value(JobKey);
    if (!QFileInfo::exists(sessionFile)) {
        log.Error(QStringLiteral("session file: ") + sessionFile + QStringLiteral(" not exists."));
        return false;
    }
    if (!m_sessions || !m_sessions->IsSessionFile(sessionFile)) {
        log.Error(QStringLiteral("invalid session file: ") + sessionFile);
        return false;
    }
    // An argument is visible to every user of the machine while the program runs.
    for (const QString &name : args.Names()) {
        // The match ignores case and looks anywhere in the name, so source_Password= and
        // PG_PASSWORD= are both refused.
        if (name.contains(QStringLiteral("password"), Qt::CaseInsensitive)) {
            log.Error(QStringLiteral("make_batch takes no password from an argument (") + name +
                      QStringLiteral("): set ") + SourcePasswordVariable + QStringLiteral(" or ") +
                      TargetPasswordVariable + QStringLiteral(", or give it on standard input"));
            return false;
        }
    }
    const TSide sides[] = {
        {m_source, SourcePrefix, SourcePasswordVariable, QStringLiteral("source")},
        {m_dest, TargetPrefix, TargetPasswordVariable, QStringLiteral("target")},
    };
    // Index 0 is the source and 1 the target, matching sides. A side without a factory keeps a
    // null option, which TLogonBatchOptions receives as it is.
    std::unique_ptr<TDBLogonOption> options[2];
    for (int i = 0; i < 2; ++i) {
        if (sides[i].factory) {
            options[i] = CreateKindObject<TDBLogonOption>(sides[i].factory->GetDBType(), LogonOptionRole);
            options[i]->LoadFromCmdParams(SideParams(args, sides[i].prefix));
        }
    }
    TLogonBatchOptions batch(options[0].get(), options[1].get());
    batch.SetSessionFile(sessionFile);
    const QString logFile = args.Value(BatchLogKey);
    // Without batch_log or batch_file, each name is the session file's path with its extension
    // changed, to ".log" and to BatchFileExtension() respectively.
    batch.SetLogFile(logFile.isEmpty() ? ChangeFileExtension(sessionFile, QStringLiteral(".log")) : logFile);
    const QString batchFile = args.Value(BatchFileKey);
    batch.SetBatchFile(batchFile.isEmpty() ? ChangeFileExtension(sessionFile, BatchFileExtension())
                                           : batchFile);
    // Settings first: nobody is asked for a password that a wrong setting would throw away.
    if (!batch.Validate()) {
        log.Error(batch.ErrorMessage());
        return false;
    }
    for (int i = 0; i < 2; ++i) {
        if (!options[i] || !options[i]->UsesPassword())
            continue;
        const TSide &side = sides[i];
        QString password;
        // A variable that is set but empty still counts and gives an empty password. Only an unset
        // variable falls back to the line reader.
        if (qEnvironmentVariableIsSet(qPrintable(side.passwordVariable))) {
            password = qEnvironmentVariable(qPrintable(side.passwordVariable));
        } else if (!m_readLine(password)) {
            log.Error(QStringLiteral("no password for the ") + side.name + QStringLiteral(" database: set ") +
                      side.passwordVariable + QStringLiteral(" or give it as a line of standard input"));
            return false;
        }
        options[i]->SetPassword(password);
        options[i]->SetSavePassword(true);
    }
    batch.Create();
    // Each side's logon text is logged only after Create has run.
    for (const std::unique_ptr<TDBLogonOption> &option : options) {
        if (option)
            log.Info(option->GetLogText());
    }
    log.Info(QStringLiteral("File ") + batch.BatchFile() + QStringLiteral(" Created."));
    return true;
}

} // namespace tessaline
