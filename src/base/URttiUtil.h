#pragma once

#include "base/UException.h"

#include <memory>
#include <type_traits>
#include <typeinfo>

#include <QObject>
#include <QString>
#include <QStringList>

namespace tessaline {

//! The root of every class the registry creates by name. Its virtual destructor lets an object be
//! freed through any base, and its run-time type answers what the object really is.
class TObject {
public:
    virtual ~TObject() = default;

    //! The object's own class name without namespace, "TMsSqlDBHelper" for a TMsSqlDBHelper.
    QString ClassName() const;
};

//! The name of a class without namespace ("TMsSqlDBHelper"), as error messages show it.
QString ClassNameOf(const std::type_info &type);

template <class T> QString ClassNameOf() {
    return ClassNameOf(typeid(T));
}

//! "Cast Error: " + from + " to " + expected + ", Real type: " + actual
Exception CastError(const QString &from, const QString &expected, const QString &actual);

//! The object as a Base; throws CastError when it is none.
template <class Base> std::unique_ptr<Base> ObjectAs(std::unique_ptr<TObject> object) {
    static_assert(std::is_base_of_v<TObject, Base>, "registered classes derive from TObject");
    if (auto *typed = dynamic_cast<Base *>(object.get())) {
        object.release();
        return std::unique_ptr<Base>(typed);
    }
    throw CastError(QStringLiteral("TObject"), ClassNameOf<Base>(), object->ClassName());
}

//! The process-wide class registry: creation functions by qualified name (unit + "." + class,
//! "UMsSqlDBHelper.TMsSqlDBHelper"). Names compare without regard to case, as class names of the
//! system do. It is filled once at program start, before any other work, and only read afterwards
//! on the main thread, so it takes no lock.
class TRttiUtil {
public:
    using TObjectCreator = std::unique_ptr<TObject> (*)();
    //! Window components take their owner; the owner, when given, frees the component.
    using TComponentCreator = QObject *(*)(QObject *owner);

    //! Makes a creation function known under a qualified name. Registering the same function again
    //! is harmless; a different one under a taken name is a programming fault and throws.
    static void Register(const QString &qualifiedName, TObjectCreator creator);
    //! Registers T under "U" + name without "T" + "." + name, the unit every class lives in.
    template <class T> static void Register();
    //! The same for window components, so that window code registers its forms without the core
    //! knowing any widget.
    static void RegisterComponent(const QString &qualifiedName, TComponentCreator creator);

    static bool IsRegistered(const QString &qualifiedName);
    //! Every registered name as it was registered, sorted.
    static QStringList RegisteredNames();

    //! A new instance of the named class, owned by the caller. An unknown name is logged to the
    //! global log at error level and thrown: "Can not find class type: " + name.
    static std::unique_ptr<TObject> CreateObject(const QString &qualifiedName);
    //! A new window component with the given owner (may be none); without owner the caller frees it.
    static QObject *CreateComponent(const QString &qualifiedName, QObject *owner);

    //! CreateObject checked against the base class the caller works with; a class of another
    //! lineage is freed and reported as a Cast Error.
    template <class Base> static std::unique_ptr<Base> CreateObjectAs(const QString &qualifiedName);
    template <class Base> static Base *CreateComponentAs(const QString &qualifiedName, QObject *owner);

    //! "UName.TName" for the class "TName".
    static QString QualifiedClassName(const QString &className);

    //! Where the message of a failed lookup is reported before it is thrown; the log installs the
    //! program's error log here (the foundation cannot name it).
    using TFailureReporter = void (*)(const QString &message);
    static void SetFailureReporter(TFailureReporter reporter);
};

template <class T> void TRttiUtil::Register() {
    static_assert(std::is_base_of_v<TObject, T>, "registered classes derive from TObject");
    Register(QualifiedClassName(ClassNameOf<T>()),
             []() -> std::unique_ptr<TObject> { return std::make_unique<T>(); });
}

template <class Base> std::unique_ptr<Base> TRttiUtil::CreateObjectAs(const QString &qualifiedName) {
    return ObjectAs<Base>(CreateObject(qualifiedName));
}

template <class Base> Base *TRttiUtil::CreateComponentAs(const QString &qualifiedName, QObject *owner) {
    // Deleting a component also takes it off its owner, so the guard is safe with or without one.
    std::unique_ptr<QObject> component(CreateComponent(qualifiedName, owner));
    if (auto *typed = dynamic_cast<Base *>(component.get())) {
        component.release();
        return typed;
    }
    throw CastError(QStringLiteral("TComponent"), ClassNameOf<Base>(), ClassNameOf(typeid(*component)));
}

} // namespace tessaline
