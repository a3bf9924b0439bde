#include "app/UAppSettings.h"

#include "app/URegistry.h"
#include "app/UStrUtils.h"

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
