#pragma once

#include "app/UConvertApp.h"

#include <memory>

#include <QString>
#include <QStringList>

namespace tessaline {

class TCmdLineArgs;
class TDBConvertObjectFactory;
class TDBObjectFactory;

//! Adds the source and target database kinds with their object factories, the command-line run and
//! the database version texts.
class TDBConvertApp : public TConvertApp {
public:
    TDBConvertApp();
    ~TDBConvertApp() override;

    bool RunCmdLine() override;
    void GetSystemInfo(QString &text) const override;
    void CreateDBObjects() override;
    void FreeDBObjects() override;
    TDBLogonOption *GetSourceLogonOption() const override;
    TDBLogonOption *GetDestLogonOption() const override;

    //! The kinds come from the arguments "source_kind"/"target_kind", else the "DBType" of the
    //! "SourceDB"/"TargetDB" section of the session file named by "session", else config.ini
    //! [App] "SourceKind"/"TargetKind", else MsSql and Oracle.
    virtual void InitSourceDBType();
    virtual void InitDestDBType();
    //! Every key a command-line run knows: the run's and the jobs' keys, the kinds' and the logon
    //! keys of every registered kind.
    static QStringList CmdLineKeys();
    //! The first fault of the arguments that keeps a command-line run from starting, as the one line
    //! standard error shows: an unknown key (with the nearest known key when one is close) or a kind,
    //! from wherever it comes, that no registered kind answers (with the known kinds); empty when the
    //! arguments can run.
    static QString CmdLineFault(const TCmdLineArgs &args);
    //! False: source and target are separate connections.
    virtual bool IsSameDB() const { return false; }

    //! The singleton as a TDBConvertApp; throws "TDBConvertApp not create." when there is none.
    static TDBConvertApp *Instance();

    const QString &SourceDBType() const { return m_sourceDBType; }
    const QString &DestDBType() const { return m_destDBType; }
    TDBObjectFactory *SourceDBObjectFactory() const { return m_sourceFactory.get(); }
    TDBObjectFactory *DestDBObjectFactory() const;
    TDBConvertObjectFactory *SourceConvertObjectFactory() const { return m_sourceConvertFactory.get(); }
    TDBConvertObjectFactory *DestConvertObjectFactory() const { return m_destConvertFactory.get(); }

    //! "DB Type: " kind CR LF "Version: " server version, or empty text when that side is not connected.
    QString GetSourceDBInfo() const;
    QString GetDestDBInfo() const;

private:
    std::unique_ptr<TDBObjectFactory> m_sourceFactory;
    std::unique_ptr<TDBObjectFactory> m_destFactory; // empty when the target shares the source
    std::unique_ptr<TDBConvertObjectFactory> m_sourceConvertFactory;
    std::unique_ptr<TDBConvertObjectFactory> m_destConvertFactory;
    QString m_sourceDBType;
    QString m_destDBType;
    //! Where each kind came from, for the command-line run's log.
    QString m_sourceKindOrigin;
    QString m_destKindOrigin;
};

//! The kind named for one side of a run (see TDBConvertApp::InitSourceDBType), as a class prefix;
//! origin, when given, receives where it came from ("the argument source_kind", "the section SourceDB
//! of the session file", "config.ini [App] SourceKind", "the default").
QString ChooseDBKind(const TCmdLineArgs &args, const QString &argName, const QString &sectionName,
                     const QString &configKey, const QString &defaultKind, QString *origin = nullptr);

} // namespace tessaline
