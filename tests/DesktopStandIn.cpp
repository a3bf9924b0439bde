/*
 * Registers itself as the URL handler for four schemes when constructed and removes them when
 * destroyed, so opening such a URL calls its Open slot instead.
 */
#include "DesktopStandIn.h"

#include <QDesktopServices>

namespace tessaline::test {

namespace {
const char *const Schemes[] = {"http", "https", "mailto", "file"};
}

TDesktopStandIn::TDesktopStandIn() {
    for (const char *scheme : Schemes)
        QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "Open");
}

TDesktopStandIn::~TDesktopStandIn() {
    for (const char *scheme : Schemes)
        QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
}

} // namespace tessaline::test
