/*
 * Finds a page's named controls anywhere among its descendants, either returning nullptr when none
 * exists or throwing an exception that names both the control and the page.
 */
#include "wizard/UUIPackage.h"

#include "base/UException.h"

#include <QWidget>

namespace tessaline {

QObject *FindControlOrNone(QWidget *owner, const QString &name) {
    if (!owner)
        return nullptr;
    return owner->findChild<QObject *>(name);
}

QObject *FindControl(QWidget *owner, const QString &name) {
    if (QObject *control = FindControlOrNone(owner, name))
        return control;
    throw Exception(QStringLiteral("Can not find '") + name + QStringLiteral("' in '") +
                    (owner ? owner->objectName() : QString()) + QStringLiteral("'"));
}

} // namespace tessaline
