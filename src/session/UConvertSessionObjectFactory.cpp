/*
 * Keeps the tables that map file extensions to convert types, convert types to file settings, and
 * components to class names for each source or destination type. A subclass fills these tables
 * through Initialize, and every lookup depends on that having run first. Option objects are
 * created in two ways: by the registered class name through RTTI, or by choosing a concrete set or
 * map class from the category of the convert type. LoadSession decides the convert type, checks
 * it, builds the session with that type's file settings and then loads the file into it.
 */
#include "session/UConvertSessionObjectFactory.h"

#include "base/UException.h"
#include "base/UMyIniFile.h"
#include "base/URttiUtil.h"
#include "engine/UConvertOptions.h"
#include "session/UConvertSession.h"
#include "session/UConvertSessionExecutor.h"
#include "session/UItemMapOptions.h"
#include "session/UNItemSetOptions.h"
#include "session/UNToNItemMapOptions.h"
#include "session/UOutputer.h"
#include "session/USetOptions.h"

#include <QFileInfo>

namespace tessaline {

// Until these steps run, every table is empty, so type lookups return empty strings and component
// lookups throw.
void TConvertSessionObjectFactory::Initialize() {
    RegisterSessionTypes();
    RegisterFileSettings();
    RegisterForms();
    RegisterComponents();
}

// The list keeps each extension exactly as given, repeats included, for SessionExtensions. The
// hash key is lower-cased, so ".Abc" and ".abc" share one entry, and a later registration replaces
// the earlier type.
void TConvertSessionObjectFactory::RegisterSessionType(const QString &extension, const QString &convertType) {
    m_extensions.append(extension);
    m_convertTypeByExt.insert(extension.toLower(), convertType);
}

void TConvertSessionObjectFactory::RegisterFileSetting(const QString &convertType,
                                                       const TSessionFileSetting &setting) {
    m_fileSettings.insert(convertType, setting);
}

void TConvertSessionObjectFactory::RegisterSourceComponents(const QString &sourceType,
                                                            const QStringList &components,
                                                            const QStringList &classNames) {
    // Pairs are taken by index and stop at the shorter list, so extra names are ignored.
    // Registering the same type and component again replaces the class name.
    for (qsizetype i = 0; i < components.size() && i < classNames.size(); ++i)
        m_sourceComponents[components.at(i)].insert(sourceType, classNames.at(i));
}

void TConvertSessionObjectFactory::RegisterDestComponents(const QString &destType,
                                                          const QStringList &components,
                                                          const QStringList &classNames) {
    for (qsizetype i = 0; i < components.size() && i < classNames.size(); ++i)
        m_destComponents[components.at(i)].insert(destType, classNames.at(i));
}

QString TConvertSessionObjectFactory::GetConvertTypeByExt(const QString &extension) const {
    // The lookup lower-cases its key just as registration did. An unknown extension gives an empty
    // QString.
    return m_convertTypeByExt.value(extension.toLower());
}

TSessionFileSetting TConvertSessionObjectFactory::GetSessionFileSetting(const QString &convertType) const {
    // An unregistered type gives a default-constructed setting with all four fields empty.
    return m_fileSettings.value(convertType);
}

QString TConvertSessionObjectFactory::TypeClass(const TComponentTable &table, const QString &side,
                                                QString type, const QString &component) {
    // Delimited-text types share the classes of text files.
    if (type == QStringLiteral("Csv") || type == QStringLiteral("Tsv"))
        type = QStringLiteral("Txt");
    // For example, the source side yields "TConvertSessionObjectFactory.GetSourceTypeClass", the
    // name of the public getter.
    const QString operation =
        QStringLiteral("TConvertSessionObjectFactory.Get") + side + QStringLiteral("TypeClass");
    const QString names = side + QStringLiteral("Type/ClassType: ") + type + QLatin1Char('/') + component;
    // Two failures are told apart. The component may be registered for no type at all, or it may
    // be registered but not for this type, where value() returns empty. GetSourceTypeClass("Csv",
    // "SourceOptions") looks up "Txt" and names "Txt" in either message.
    const auto classes = table.constFind(component);
    if (classes == table.constEnd())
        throw Exception(operation + QStringLiteral(" TryGetValue False Error ") + names);
    const QString className = classes->value(type);
    if (className.isEmpty())
        throw Exception(operation + QStringLiteral(" Result Empty Error ") + names);
    return className;
}

QString TConvertSessionObjectFactory::GetSourceTypeClass(const QString &sourceType,
                                                         const QString &component) const {
    return TypeClass(m_sourceComponents, QStringLiteral("Source"), sourceType, component);
}

QString TConvertSessionObjectFactory::GetDestTypeClass(const QString &destType,
                                                       const QString &component) const {
    return TypeClass(m_destComponents, QStringLiteral("Dest"), destType, component);
}

QString TConvertSessionObjectFactory::ItemsWord(const QString &sourceType) {
    // Every other set type gives an empty word.
    return sourceType == QStringLiteral("TableSet") ? QStringLiteral("tables") : QString();
}

template <class T> std::unique_ptr<T> TConvertSessionObjectFactory::NewByClassName(const QString &className) {
    // A registered name "FooOptions" is created as the class "TFooOptions", qualified by TRttiUtil
    // and returned as T.
    return TRttiUtil::CreateObjectAs<T>(TRttiUtil::QualifiedClassName(QLatin1Char('T') + className));
}

Exception TConvertSessionObjectFactory::CategoryError(const QString &operation,
                                                      const TConvertTypeOptions &options) {
    return Exception(QStringLiteral("TConvertSessionObjectFactory.") + operation +
                     QStringLiteral(" Error ConvertTypeOptions: ") + options.GetDescription());
}

std::unique_ptr<TSourceOptions>
TConvertSessionObjectFactory::NewSourceOptions(const QString &sourceType) const {
    // An unregistered type or component throws inside TypeClass before any object is created.
    return NewByClassName<TSourceOptions>(GetSourceTypeClass(sourceType, QStringLiteral("SourceOptions")));
}

std::unique_ptr<TSourceSetChoiceOptions>
TConvertSessionObjectFactory::NewSourceSetChoiceOptions(const QString &sourceType) const {
    return NewByClassName<TSourceSetChoiceOptions>(
        GetSourceTypeClass(sourceType, QStringLiteral("SourceSetChoiceOptions")));
}

std::unique_ptr<TDestOptions> TConvertSessionObjectFactory::NewDestOptions(const QString &destType) const {
    return NewByClassName<TDestOptions>(GetDestTypeClass(destType, QStringLiteral("DestOptions")));
}

std::unique_ptr<TDestSetContainOptions>
TConvertSessionObjectFactory::NewDestSetContainOptions(const QString &destType) const {
    return NewByClassName<TDestSetContainOptions>(
        GetDestTypeClass(destType, QStringLiteral("DestSetContainOptions")));
}

std::unique_ptr<TSourceSetOptions>
TConvertSessionObjectFactory::NewSourceSetOptions(const TConvertTypeOptions &options) const {
    const QString &sourceType = options.SourceType();
    // One-to-one passes the source type unchanged. Both many categories pass the item type of the
    // set type, and the set-type constant tells N-to-1 from N-to-N.
    switch (options.Category()) {
    case TConvertCategory::OneToOne:
        return std::make_unique<T1ItemSourceSetOptions>(*this, sourceType);
    case TConvertCategory::ManyToOne:
        return std::make_unique<TNItemSourceSetOptions>(*this, TConvertTypeOptions::ItemType(sourceType),
                                                        TNItemSourceSetOptions::SetTypeNTo1);
    case TConvertCategory::ManyToMany:
        return std::make_unique<TNItemSourceSetOptions>(*this, TConvertTypeOptions::ItemType(sourceType),
                                                        TNItemSourceSetOptions::SetTypeNToN);
    default:
        throw CategoryError(QStringLiteral("NewSourceSetOptions"), options);
    }
}

std::unique_ptr<TDestSetOptions>
TConvertSessionObjectFactory::NewDestSetOptions(const TConvertTypeOptions &options) const {
    switch (options.Category()) {
    // A single-item destination serves both one-to-one and many-to-one, with the destination type
    // unchanged.
    case TConvertCategory::OneToOne:
    case TConvertCategory::ManyToOne:
        return std::make_unique<T1ItemDestSetOptions>(*this, options.DestType());
    case TConvertCategory::ManyToMany:
        return std::make_unique<TNItemDestSetOptions>(*this,
                                                      TConvertTypeOptions::ItemType(options.DestType()));
    default:
        throw CategoryError(QStringLiteral("NewDestSetOptions"), options);
    }
}

std::unique_ptr<TItemMapOptions>
TConvertSessionObjectFactory::NewItemMapOptions(const TConvertTypeOptions &options) const {
    // Only the many-to-many map needs the factory and both types. The other two are built empty.
    switch (options.Category()) {
    case TConvertCategory::OneToOne:
        return std::make_unique<T1To1ItemMapOptions>();
    case TConvertCategory::ManyToOne:
        return std::make_unique<TNTo1ItemMapOptions>();
    case TConvertCategory::ManyToMany:
        return std::make_unique<TNToNItemMapOptions>(*this, options.SourceType(), options.DestType());
    default:
        throw CategoryError(QStringLiteral("NewItemMapOptions"), options);
    }
}

std::unique_ptr<TItemMapSourceColumnOptions>
TConvertSessionObjectFactory::NewItemMapSourceColumnOptions(const QString &sourceType) const {
    // The base class refuses every source type, and the message carries that type.
    throw Exception(
        QStringLiteral("TConvertSessionObjectFactory.NewItemMapSourceColumnOptions Error SourceType: ") +
        sourceType);
}

std::unique_ptr<TItemMapDestColumnOptions>
TConvertSessionObjectFactory::NewItemMapDestColumnOptions(const QString &destType) const {
    // The base class refuses every destination type in the same way.
    throw Exception(
        QStringLiteral("TConvertSessionObjectFactory.NewItemMapDestColumnOptions Error DestType: ") +
        destType);
}

std::unique_ptr<TConvertSession>
TConvertSessionObjectFactory::NewSession(std::unique_ptr<TConvertTypeOptions> options) const {
    // The setting is read before options is moved into the session, since options is null after
    // the move.
    const TSessionFileSetting setting = GetSessionFileSetting(options->ConvertType());
    return std::make_unique<TConvertSession>(*this, std::move(options), setting);
}

void TConvertSessionObjectFactory::CheckConvertType(const TMyIniFile &file, const QString &section,
                                                    const QString &convertType) const {
    // An empty convert type passes the check.
    if (convertType.isEmpty() || m_fileSettings.contains(convertType))
        return;
    // The message lists the convert type of each registered extension, in registration order. A
    // type shared by several extensions appears once per extension.
    QStringList known;
    for (const QString &extension : m_extensions)
        known.append(GetConvertTypeByExt(extension));
    throw file.ValueError(section, TConvertTypeOptions::ConvertTypeKey,
                          QStringLiteral("is not a convert type (") + known.join(QStringLiteral(", ")) +
                              QLatin1Char(')'));
}

std::unique_ptr<TConvertSession> TConvertSessionObjectFactory::LoadSession(const QString &fileName,
                                                                           QStringList *warnings) const {
    QString section;
    // A null result means the file gave no options, and the type is then taken from the file
    // name's extension.
    std::unique_ptr<TConvertTypeOptions> options = TConvertTypeOptions::FromSessionFile(fileName, &section);
    // A type read from the file must be registered, otherwise the file's ValueError is thrown for
    // the convert-type key in that section.
    if (options)
        CheckConvertType(TMyIniFile(QFileInfo(fileName).absoluteFilePath()), section, options->ConvertType());
    else {
        options = std::make_unique<TConvertTypeOptions>();
        // The suffix has no dot while the registered keys do, so "report.abc" is looked up as
        // ".abc". A name without a suffix gives an empty convert type.
        const QString suffix = QFileInfo(fileName).suffix();
        options->SetConvertType(
            GetConvertTypeByExt(suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix));
    }
    // An unknown extension still builds a session, with an empty convert type and empty file
    // settings, before loading.
    std::unique_ptr<TConvertSession> session = NewSession(std::move(options));
    session->LoadFromFile(fileName, warnings);
    return session;
}

std::unique_ptr<TConvertSessionExecutor> TConvertSessionObjectFactory::NewExecutor(const QString &) const {
    // The base class ignores the file name.
    return std::make_unique<TConvertSessionExecutor>();
}

std::unique_ptr<TLogConvertOutputer>
TConvertSessionObjectFactory::NewLogOutputer(const QString &, const QString &logFile) const {
    // The file name is unused, and only the log file is set.
    auto outputer = std::make_unique<TLogConvertOutputer>();
    outputer->SetLogFile(logFile);
    return outputer;
}

} // namespace tessaline
