#include "session/UConvertSessionObjectFactory.h"

#include "app/UException.h"

namespace tessaline {

void TConvertSessionObjectFactory::Initialize() {
    RegisterSessionTypes();
    RegisterFileSettings();
    RegisterForms();
    RegisterComponents();
}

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
    return m_convertTypeByExt.value(extension.toLower());
}

TSessionFileSetting TConvertSessionObjectFactory::GetSessionFileSetting(const QString &convertType) const {
    return m_fileSettings.value(convertType);
}

QString TConvertSessionObjectFactory::TypeClass(const TComponentTable &table, const QString &side,
                                                QString type, const QString &component) {
    // Delimited-text types share the classes of text files.
    if (type == QStringLiteral("Csv") || type == QStringLiteral("Tsv"))
        type = QStringLiteral("Txt");
    const QString operation =
        QStringLiteral("TConvertSessionObjectFactory.Get") + side + QStringLiteral("TypeClass");
    const QString names = side + QStringLiteral("Type/ClassType: ") + type + QLatin1Char('/') + component;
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
    return sourceType == QStringLiteral("TableSet") ? QStringLiteral("tables") : QString();
}

} // namespace tessaline
