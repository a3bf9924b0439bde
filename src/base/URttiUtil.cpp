/*
 * Keeps a process-wide, case-insensitive table from qualified class names to creation functions,
 * and builds objects or window components from a name. Register and RegisterComponent add entries
 * through AddEntry. CreateObject and CreateComponent look names up through FindClass, which hands
 * the failure message to the installed reporter before throwing. ClassNameOf turns run-time type
 * information into the short class names used in registration and in cast errors.
 */
#include "base/URttiUtil.h"

#include <algorithm>
#include <cstdlib>

#include <QHash>

#if defined(__GNUG__)
#include <cxxabi.h>
#endif

namespace tessaline {

namespace {

// Register fills only object and RegisterComponent fills only component, so the null one tells
// which kind of creation the name supports.
struct TRegistryEntry {
    QString name;
    TRttiUtil::TObjectCreator object = nullptr;
    TRttiUtil::TComponentCreator component = nullptr;
};

// Keyed by the lower-cased name; the entry keeps the name as registered.
QHash<QString, TRegistryEntry> &Registry() {
    // Built on first use, so it already exists when the first Register call runs, even one made
    // from another file's static initialiser.
    static QHash<QString, TRegistryEntry> registry;
    return registry;
}

void AddEntry(const TRegistryEntry &entry) {
    QHash<QString, TRegistryEntry> &registry = Registry();
    const QString key = entry.name.toLower();
    const auto found = registry.constFind(key);
    if (found == registry.cend()) {
        registry.insert(key, entry);
        return;
    }
    // A second registration under the same name in any case is ignored when both creators match,
    // and the first spelling is kept; any difference throws.
    if (found->object != entry.object || found->component != entry.component)
        throw Exception(QStringLiteral("TRttiUtil.Register: ") + entry.name +
                        QStringLiteral(" is already registered"));
}

TRttiUtil::TFailureReporter &FailureReporter() {
    static TRttiUtil::TFailureReporter reporter = nullptr;
    return reporter;
}

const TRegistryEntry &FindClass(const QString &qualifiedName) {
    const QHash<QString, TRegistryEntry> &registry = Registry();
    const auto found = registry.constFind(qualifiedName.toLower());
    if (found != registry.cend())
        return *found;
    const QString message = QStringLiteral("Can not find class type: ") + qualifiedName;
    // The reporter is optional; the exception is thrown whether or not one is installed.
    if (FailureReporter())
        FailureReporter()(message);
    throw Exception(message);
}

} // namespace

void TRttiUtil::SetFailureReporter(TFailureReporter reporter) {
    FailureReporter() = reporter;
}

QString TObject::ClassName() const {
    return ClassNameOf(typeid(*this));
}

QString ClassNameOf(const std::type_info &type) {
#if defined(__GNUG__)
    int status = 0;
    std::unique_ptr<char, void (*)(void *)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    // A failed demangle falls back to the raw implementation name rather than leaving the text
    // empty.
    QString name = QString::fromLatin1(status == 0 ? demangled.get() : type.name());
#else
    // "class tessaline::TName"
    QString name = QString::fromLatin1(type.name());
    for (const QString &tag : {QStringLiteral("class "), QStringLiteral("struct ")})
        if (name.startsWith(tag))
            name.remove(0, tag.size());
#endif
    const qsizetype templateStart = name.indexOf(QLatin1Char('<'));
    // Only the scope before a template argument list counts: "tessaline::TList<tessaline::TItem>"
    // gives "TList<tessaline::TItem>". Without '<' the search starts from the end.
    const qsizetype scopeEnd = name.lastIndexOf(QStringLiteral("::"), templateStart < 0 ? -1 : templateStart);
    return scopeEnd < 0 ? name : name.mid(scopeEnd + 2);
}

Exception CastError(const QString &from, const QString &expected, const QString &actual) {
    return Exception(QStringLiteral("Cast Error: ") + from + QStringLiteral(" to ") + expected +
                     QStringLiteral(", Real type: ") + actual);
}

void TRttiUtil::Register(const QString &qualifiedName, TObjectCreator creator) {
    AddEntry({qualifiedName, creator, nullptr});
}

void TRttiUtil::RegisterComponent(const QString &qualifiedName, TComponentCreator creator) {
    AddEntry({qualifiedName, nullptr, creator});
}

bool TRttiUtil::IsRegistered(const QString &qualifiedName) {
    return Registry().contains(qualifiedName.toLower());
}

QStringList TRttiUtil::RegisteredNames() {
    QStringList names;
    for (const TRegistryEntry &entry : Registry())
        names.append(entry.name);
    std::sort(names.begin(), names.end());
    return names;
}

std::unique_ptr<TObject> TRttiUtil::CreateObject(const QString &qualifiedName) {
    const TRegistryEntry &entry = FindClass(qualifiedName);
    if (!entry.object) {
        // A component is built, without owner, only to name its real type in the error; the guard
        // frees it before the throw leaves.
        std::unique_ptr<QObject> component(entry.component(nullptr));
        throw CastError(QStringLiteral("TComponent"), QStringLiteral("TObject"),
                        component ? ClassNameOf(typeid(*component)) : QString());
    }
    std::unique_ptr<TObject> object = entry.object();
    if (!object)
        throw Exception(QStringLiteral("TRttiUtil.CreateObject: no object for ") + qualifiedName);
    return object;
}

QObject *TRttiUtil::CreateComponent(const QString &qualifiedName, QObject *owner) {
    const TRegistryEntry &entry = FindClass(qualifiedName);
    if (!entry.component) {
        // The object is built and freed for the same reason, to name its real class.
        std::unique_ptr<TObject> object = entry.object();
        throw CastError(QStringLiteral("TObject"), QStringLiteral("TComponent"),
                        object ? object->ClassName() : QString());
    }
    QObject *component = entry.component(owner);
    if (!component)
        throw Exception(QStringLiteral("TRttiUtil.CreateComponent: no component for ") + qualifiedName);
    return component;
}

QString TRttiUtil::QualifiedClassName(const QString &className) {
    // Assumes a one-character prefix: "TMsSqlDBHelper" gives "UMsSqlDBHelper.TMsSqlDBHelper".
    return QLatin1Char('U') + className.mid(1) + QLatin1Char('.') + className;
}

} // namespace tessaline
