#pragma once

#include "base/URttiUtil.h"

#include <QString>

class QObject;
class QWidget;

namespace tessaline {

//! The component of that name owned by the page (looked up through the whole page); throws
//! "Can not find '" + name + "' in '" + the page's name + "'" when there is none.
QObject *FindControl(QWidget *owner, const QString &name);
//! The same without the exception: nullptr when the page has no such component.
QObject *FindControlOrNone(QWidget *owner, const QString &name);

//! Finds the controls of one part of a page by their names. Bundles never own the controls.
class TUIPackage : public TObject {
public:
    TUIPackage() = default;
    TUIPackage(const TUIPackage &) = delete;
    TUIPackage &operator=(const TUIPackage &) = delete;

    //! Looks up the bundle's controls in the owner page.
    virtual void Bind(QWidget *owner) { (void)owner; }
};

//! The bundle of one page part; as a class of its own it stands for a part without controls.
class TPartUIPackage : public TUIPackage {};

//! The bundle as the class a controller expects; throws "Cast Error: TPartUIPackage to " +
//! the expected class + ", Real type: " + the bundle's class otherwise.
template <class T> T &CastUIPackage(TUIPackage *package) {
    if (auto *result = dynamic_cast<T *>(package))
        return *result;
    throw CastError(QStringLiteral("TPartUIPackage"), ClassNameOf<T>(),
                    package ? package->ClassName() : QStringLiteral("nil"));
}

//! Looks a control of the expected class up; a control of another class is missing too.
template <class T> T *FindControlAs(QWidget *owner, const QString &name) {
    QObject *control = FindControl(owner, name);
    if (auto *result = qobject_cast<T *>(control))
        return result;
    throw CastError(QStringLiteral("QObject"), QString::fromLatin1(T::staticMetaObject.className()),
                    QString::fromLatin1(control->metaObject()->className()));
}

template <class T> T *FindControlOrNoneAs(QWidget *owner, const QString &name) {
    return qobject_cast<T *>(FindControlOrNone(owner, name));
}

} // namespace tessaline
