/*
 * Keeps one hook table per process, created on first use. It runs an optional hook, or shows a
 * not-available message through the current interaction in its place.
 */
#include "workspace/UWorkspaceHooks.h"

#include "log/UInteraction.h"

namespace tessaline {

TWorkspaceHooks &WorkspaceHooks() {
    static TWorkspaceHooks hooks;
    return hooks;
}

QString NotAvailableMessage(const QString &caption) {
    return caption + QStringLiteral(" is not available in this build.");
}

void RunWorkspaceHook(const std::function<void(QWidget *)> &hook, QWidget *parent, const QString &caption) {
    if (hook)
        hook(parent);
    else
        Interaction().ShowMessage(NotAvailableMessage(caption));
}

} // namespace tessaline
