/*
 * Chooses the database kind of each side of a run, builds a database object factory and a
 * conversion factory for each side, and publishes them through AppGlobals. CreateDBObjects must
 * run before the logon options, the command-line run or the version texts are asked for, since
 * each of these reads the factories it made. FreeDBObjects clears the globals before it frees the
 * factories. CmdLineFault checks the arguments against the known keys and kinds before a
 * command-line run starts. When IsSameDB is true, the target uses the source's factory.
 */
#include "app/UDBConvertApp.h"

#include "app/UDBConvertCmdLineProcessor.h"
#include "app/UMakeBatchCmdHandler.h"
#include "base/UAppGlobals.h"
#include "base/UCmdLineArgs.h"
#include "base/UConfigIni.h"
#include "base/UException.h"
#include "base/UMyIniFile.h"
#include "base/UStrUtils.h"
#include "db/UDBKindNames.h"
#include "db/UDBLogon.h"
#include "db/UDBLogonOption.h"
#include "db/UDBObjectFactory.h"
#include "engine/UDBConvertObjectFactory.h"
#include "session/ULogonBatchFileCreator.h"

#include <QFileInfo>

namespace tessaline {

namespace {

const QString CrLf = QStringLiteral("\r\n");

//! Where each side of a run finds its kind.
struct TKindSource {
    QLatin1String argName;
    QLatin1String sectionName;
    QLatin1String configKey;
    QLatin1String defaultKind;
    QLatin1String side;
};

constexpr TKindSource SourceKind{QLatin1String("source_kind"), QLatin1String("SourceDB"),
                                 QLatin1String("SourceKind"), QLatin1String("MsSql"),
                                 QLatin1String("source")};
constexpr TKindSource TargetKind{QLatin1String("target_kind"), QLatin1String("TargetDB"),
                                 QLatin1String("TargetKind"), QLatin1String("Oracle"),
                                 QLatin1String("target")};

QString ChooseDBKind(const TCmdLineArgs &args, const TKindSource &source, QString *origin) {
    return ChooseDBKind(args, source.argName, source.sectionName, source.configKey, source.defaultKind,
                        origin);
}

//! "unknown target kind "pgsql" (from the argument target_kind); known kinds: ..." when the side's
//! kind is none of the registered ones; empty otherwise.
QString UnknownKindFault(const TCmdLineArgs &args, const TKindSource &source) {
    QString origin;
    QString kind;
    try {
        kind = ChooseDBKind(args, source, &origin);
    } catch (const std::exception &) {
        // A session file that cannot be read is the run's to report, with its name, in the log.
        return QString();
    }
    if (IsRegisteredKind(kind))
        return QString();
    QStringList known;
    // The known kinds are listed by their provider names, not by the class prefixes that
    // IsRegisteredKind compares.
    for (const QString &prefix : RegisteredKinds())
        known << GetProviderName(prefix);
    return QStringLiteral("unknown ") + source.side + QStringLiteral(" kind \"") + kind +
           QStringLiteral("\" (from ") + origin + QStringLiteral("); known kinds: ") +
           known.join(QStringLiteral(", "));
}

QString DBInfo(const QString &kind, const TDBObjectFactory *factory) {
    // An empty version marks a side that is not connected, so the whole info text is then empty
    // too.
    const QString version = ConnectedServerVersion(factory);
    return version.isEmpty()
               ? QString()
               : QStringLiteral("DB Type: ") + kind + CrLf + QStringLiteral("Version: ") + version;
}

} // namespace

QString ChooseDBKind(const TCmdLineArgs &args, const QString &argName, const QString &sectionName,
                     const QString &configKey, const QString &defaultKind, QString *origin) {
    // from is updated at each fallback, so origin names the step that actually gave the kind.
    QString from = QStringLiteral("the argument ") + argName;
    QString kind = args.Value(argName);
    const QString sessionFile = args.Value(SessionArgKey);
    // The session file is read only when it names an existing file; a missing file skips to
    // config.ini instead of failing.
    if (kind.isEmpty() && !sessionFile.isEmpty() && QFileInfo(sessionFile).isFile()) {
        TMyIniFile session(sessionFile);
        // Blanks around DBType are dropped, and a blank value counts as unset, so the search falls
        // through.
        kind = session.ReadString(sectionName, QStringLiteral("DBType"), QString()).trimmed();
        from = QStringLiteral("the section ") + sectionName + QStringLiteral(" of the session file");
    }
    if (kind.isEmpty()) {
        kind = ReadConfigString(QStringLiteral("App"), configKey, QString()).trimmed();
        from = QStringLiteral("config.ini [App] ") + configKey;
    }
    if (kind.isEmpty()) {
        kind = defaultKind;
        from = QStringLiteral("the default");
    }
    if (origin)
        *origin = from;
    // Whatever its source, the kind text goes through ExpandKindCode and GetClassPrefix, so the
    // result is a class prefix, not the text as it was written.
    return GetClassPrefix(ExpandKindCode(kind));
}

TDBConvertApp::TDBConvertApp() = default;

TDBConvertApp::~TDBConvertApp() = default;

TDBConvertApp *TDBConvertApp::Instance() {
    auto *app = dynamic_cast<TDBConvertApp *>(s_instance);
    if (!app)
        throw Exception(QStringLiteral("TDBConvertApp not create."));
    return app;
}

void TDBConvertApp::InitSourceDBType() {
    // The kind is read from the process's own arguments, not from those a processor was given.
    m_sourceDBType = ChooseDBKind(TCmdLineArgs::FromProcess(), SourceKind, &m_sourceKindOrigin);
}

void TDBConvertApp::InitDestDBType() {
    m_destDBType = ChooseDBKind(TCmdLineArgs::FromProcess(), TargetKind, &m_destKindOrigin);
}

QStringList TDBConvertApp::CmdLineKeys() {
    const QStringList logonKeys = TDBLogonOption::AllKindsCmdLineKeys();
    QStringList keys = TDBConvertCmdLineProcessor::Keys();
    // The two kind keys are added here by hand, since they belong neither to the processor nor to
    // the logon options.
    keys << SourceKind.argName << TargetKind.argName;
    // The batch handler's keys are derived from the logon keys, which is why these are computed
    // first.
    return keys + logonKeys + TMakeBatchCmdHandler::Keys(logonKeys);
}

QString TDBConvertApp::CmdLineFault(const TCmdLineArgs &args) {
    const QStringList known = CmdLineKeys();
    for (const QString &name : args.Names()) {
        // Keys match without regard to case, so "LogFile" passes as "logfile".
        if (known.contains(name, Qt::CaseInsensitive))
            continue;
        // The first unknown key ends the check; a suggestion is offered only when NearestText
        // returns one.
        const QString nearest = NearestText(name, known);
        return QStringLiteral("unknown key \"") + name +
               (nearest.isEmpty() ? QStringLiteral("\" (tessaline --help lists the keys)")
                                  : QStringLiteral("\" (did you mean \"") + nearest + QStringLiteral("\"?)"));
    }
    // Kinds are checked only once every key is known, the source before the target, so the first
    // fault found is the one returned.
    for (const TKindSource *source : {&SourceKind, &TargetKind}) {
        const QString fault = UnknownKindFault(args, *source);
        if (!fault.isEmpty())
            return fault;
    }
    return QString();
}

TDBObjectFactory *TDBConvertApp::DestDBObjectFactory() const {
    // When IsSameDB is true, the target has no factory of its own and uses the source's.
    return IsSameDB() ? m_sourceFactory.get() : m_destFactory.get();
}

void TDBConvertApp::CreateDBObjects() {
    InitSourceDBType();
    InitDestDBType();
    // An empty kind leaves that side without a factory, and the getters below then return null.
    if (!m_sourceDBType.isEmpty())
        m_sourceFactory = std::make_unique<TDBObjectFactory>(m_sourceDBType);
    if (!IsSameDB() && !m_destDBType.isEmpty())
        m_destFactory = std::make_unique<TDBObjectFactory>(m_destDBType);
    // Both conversion factories are always created, even for a side without a database factory;
    // such a side just gets no connection or logon.
    m_sourceConvertFactory = std::make_unique<TDBConvertObjectFactory>();
    m_destConvertFactory = std::make_unique<TDBConvertObjectFactory>();
    if (m_sourceFactory) {
        m_sourceConvertFactory->SetConnection(m_sourceFactory->GetConnection());
        m_sourceConvertFactory->SetLogon(m_sourceFactory->GetLogon());
    }
    // DestDBObjectFactory is used here so that a shared source also feeds the target's conversion
    // factory.
    if (TDBObjectFactory *dest = DestDBObjectFactory()) {
        m_destConvertFactory->SetConnection(dest->GetConnection());
        m_destConvertFactory->SetLogon(dest->GetLogon());
    }

    TAppGlobals &globals = AppGlobals();
    globals.SourceDBObjectFactory = m_sourceFactory.get();
    globals.DestDBObjectFactory = DestDBObjectFactory();
    globals.SourceConvertObjectFactory = m_sourceConvertFactory.get();
    globals.DestConvertObjectFactory = m_destConvertFactory.get();
}

void TDBConvertApp::FreeDBObjects() {
    TAppGlobals &globals = AppGlobals();
    // The globals are cleared before the objects they point to are destroyed, so nothing reads a
    // freed factory through them.
    globals.SourceDBObjectFactory = nullptr;
    globals.DestDBObjectFactory = nullptr;
    globals.SourceConvertObjectFactory = nullptr;
    globals.DestConvertObjectFactory = nullptr;
    m_sourceFactory.reset();
    m_destFactory.reset();
    m_sourceConvertFactory.reset();
    m_destConvertFactory.reset();
}

TDBLogonOption *TDBConvertApp::GetSourceLogonOption() const {
    // Null when the source side has no factory.
    return m_sourceFactory ? m_sourceFactory->GetLogon()->GetLogonOption() : nullptr;
}

TDBLogonOption *TDBConvertApp::GetDestLogonOption() const {
    TDBObjectFactory *dest = DestDBObjectFactory();
    return dest ? dest->GetLogon()->GetLogonOption() : nullptr;
}

bool TDBConvertApp::RunCmdLine() {
    TDBConvertCmdLineProcessor processor;
    // The processor gets raw pointers; the factories stay owned here and must outlive the run.
    processor.SetDBObjectFactories(m_sourceFactory.get(), DestDBObjectFactory());
    processor.SetConvertObjectFactories(m_sourceConvertFactory.get(), m_destConvertFactory.get());
    processor.SetSessionObjectFactory(SessionObjectFactory());
    // Each line reads like "Source kind: <prefix> (from the default)", so the log shows where each
    // kind was chosen.
    processor.SetKindsInUse({QStringLiteral("Source kind: ") + m_sourceDBType + QStringLiteral(" (from ") +
                                 m_sourceKindOrigin + u')',
                             QStringLiteral("Target kind: ") + m_destDBType + QStringLiteral(" (from ") +
                                 m_destKindOrigin + u')'});
    const bool done = processor.Execute();
    // The processor's worst recorded code becomes the application's exit code, separate from the
    // true or false returned.
    SetExitCode(processor.ExitCode());
    return done;
}

void TDBConvertApp::GetSystemInfo(QString &text) const {
    TConvertApp::GetSystemInfo(text);
    // Only the sides that are connected report their server.
    const QString source = ConnectedServerVersion(m_sourceFactory.get());
    if (!source.isEmpty())
        text += CrLf + QStringLiteral("Source DB Version: ") + source;
    const QString dest = ConnectedServerVersion(DestDBObjectFactory());
    if (!dest.isEmpty())
        text += CrLf + QStringLiteral("Dest DB Version: ") + dest;
}

QString TDBConvertApp::GetSourceDBInfo() const {
    // Empty while the source is not connected.
    return DBInfo(m_sourceDBType, m_sourceFactory.get());
}

QString TDBConvertApp::GetDestDBInfo() const {
    return DBInfo(m_destDBType, DestDBObjectFactory());
}

} // namespace tessaline
