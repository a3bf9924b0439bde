#pragma once

#include "base/UException.h"
#include "session/USessionObjectFactory.h"

#include <memory>

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace tessaline {

class TConvertSession;
class TConvertSessionExecutor;
class TLogConvertOutputer;
class TConvertTypeOptions;
class TDestOptions;
class TDestSetContainOptions;
class TDestSetOptions;
class TItemMapDestColumnOptions;
class TItemMapOptions;
class TMyIniFile;
class TItemMapSourceColumnOptions;
class TSourceOptions;
class TSourceSetChoiceOptions;
class TSourceSetOptions;

//! How the files of one session type look: the registry list of recently used files, the file
//! dialog's filter, the default extension (without dot) and the ini section of the session.
struct TSessionFileSetting {
    QString RegistryListName;
    QString Filter;
    QString DefaultExt;
    QString Section;
};

//! The session object factory of conversions: the session types by extension, their file settings
//! and the classes of a session's components by source or destination type. The tables are filled
//! once, by the registration steps of the product's factory, and only read afterwards.
class TConvertSessionObjectFactory : public TSessionObjectFactory {
public:
    //! Runs the four registration steps; a subclass calls it from its constructor.
    void Initialize();

    QStringList SessionExtensions() const override { return m_extensions; }

    //! The convert type of an extension with its dot, without regard to case; empty when unknown.
    QString GetConvertTypeByExt(const QString &extension) const;
    //! The file settings of a convert type; all empty for a type that is not registered.
    TSessionFileSetting GetSessionFileSetting(const QString &convertType) const;
    bool HasSessionFileSetting(const QString &convertType) const {
        return m_fileSettings.contains(convertType);
    }
    //! The class name (without "T") of a source-side component ("SourceOptions") for a source type.
    QString GetSourceTypeClass(const QString &sourceType, const QString &component) const;
    QString GetDestTypeClass(const QString &destType, const QString &component) const;
    //! The plural word of a set type's items in messages: "tables" for "TableSet".
    static QString ItemsWord(const QString &sourceType);

    // Option objects of a type, created by the class name of their component.
    std::unique_ptr<TSourceOptions> NewSourceOptions(const QString &sourceType) const;
    std::unique_ptr<TSourceSetChoiceOptions> NewSourceSetChoiceOptions(const QString &sourceType) const;
    std::unique_ptr<TDestOptions> NewDestOptions(const QString &destType) const;
    std::unique_ptr<TDestSetContainOptions> NewDestSetContainOptions(const QString &destType) const;

    // The parts of a session by the category of its convert type; one to many throws
    // "TConvertSessionObjectFactory." + operation + " Error ConvertTypeOptions: " + the description.
    std::unique_ptr<TSourceSetOptions> NewSourceSetOptions(const TConvertTypeOptions &options) const;
    std::unique_ptr<TDestSetOptions> NewDestSetOptions(const TConvertTypeOptions &options) const;
    std::unique_ptr<TItemMapOptions> NewItemMapOptions(const TConvertTypeOptions &options) const;

    //! The column options of a many-to-many item map for a source set type.
    virtual std::unique_ptr<TItemMapSourceColumnOptions>
    NewItemMapSourceColumnOptions(const QString &sourceType) const;
    //! The column options of a many-to-many item map for a destination set type.
    virtual std::unique_ptr<TItemMapDestColumnOptions>
    NewItemMapDestColumnOptions(const QString &destType) const;

    //! A new session of the convert type with its type's file settings (none for an unknown type).
    std::unique_ptr<TConvertSession> NewSession(std::unique_ptr<TConvertTypeOptions> options) const;
    //! The session of a file: its convert type is read from the file itself, else taken from its
    //! extension; then the session is loaded from the file, strictly (TConvertSession::LoadFromFile,
    //! which also says what goes to warnings).
    std::unique_ptr<TConvertSession> LoadSession(const QString &fileName,
                                                 QStringList *warnings = nullptr) const;
    //! Throws the file's ValueError for a convert type that is neither empty nor a registered one.
    void CheckConvertType(const TMyIniFile &file, const QString &section, const QString &convertType) const;
    //! "TConvertSessionObjectFactory." + operation + " Error ConvertTypeOptions: " + description: the
    //! refusal of a convert type whose shape the operation does not build.
    static Exception CategoryError(const QString &operation, const TConvertTypeOptions &options);
    //! The executor of a session file's run.
    virtual std::unique_ptr<TConvertSessionExecutor> NewExecutor(const QString &fileName) const;
    //! The command line's outputer of a session file's run, appending to the log file.
    virtual std::unique_ptr<TLogConvertOutputer> NewLogOutputer(const QString &fileName,
                                                                const QString &logFile) const;

protected:
    virtual void RegisterSessionTypes() = 0;
    virtual void RegisterFileSettings() = 0;
    virtual void RegisterForms() {}
    virtual void RegisterComponents() = 0;

    void RegisterSessionType(const QString &extension, const QString &convertType);
    void RegisterFileSetting(const QString &convertType, const TSessionFileSetting &setting);
    //! Class names per component, in the order of the components given.
    void RegisterSourceComponents(const QString &sourceType, const QStringList &components,
                                  const QStringList &classNames);
    void RegisterDestComponents(const QString &destType, const QStringList &components,
                                const QStringList &classNames);

private:
    using TComponentTable = QHash<QString, QHash<QString, QString>>; // component -> type -> class

    //! A new object of the class named by the component's table entry ("T" + name).
    template <class T> static std::unique_ptr<T> NewByClassName(const QString &className);

    static QString TypeClass(const TComponentTable &table, const QString &side, QString type,
                             const QString &component);

    QStringList m_extensions;
    QHash<QString, QString> m_convertTypeByExt; // lower-cased extension
    QHash<QString, TSessionFileSetting> m_fileSettings;
    TComponentTable m_sourceComponents;
    TComponentTable m_destComponents;
};

} // namespace tessaline
