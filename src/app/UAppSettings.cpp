/*
 * Keeps ShowLaunch under the product key, stored inverted as "NotShowLaunch", so Load and Save
 * both negate it; AppSettings returns one function-local static, built on first call.
 */
#include "app/UAppSettings.h"

#include "base/URegistry.h"
#include "base/UStrUtils.h"

namespace tessaline {

namespace {

const QString NotShowLaunchValue = QStringLiteral("NotShowLaunch");

} // namespace

void TAppSettings::Load() {
    ShowLaunch = !TextToBool(ReadRegString(ProductRegKey, NotShowLaunchValue), false);
}

void TAppSettings::Save() const {
    WriteRegString(ProductRegKey, NotShowLaunchValue, BoolToCompositeText(!ShowLaunch));
}

TAppSettings &AppSettings() {
    static TAppSettings settings;
    return settings;
}

} // namespace tessaline
