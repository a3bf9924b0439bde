/*
 * Keeps the registered scenes in one list and hands out a copy sorted by name.
 */
#include "ScreenshotScenes.h"

#include <algorithm>

namespace tessaline::screenshots {

namespace {

// A function-local static is built on first use, so registrations from other files' constants find
// it ready.
QList<TScreenshotScene> &Registry() {
    static QList<TScreenshotScene> scenes;
    return scenes;
}

} // namespace

bool RegisterScreenshotScene(const QString &name, TSceneFactory open) {
    Registry().append({name, std::move(open)});
    return true;
}

QList<TScreenshotScene> ScreenshotScenes() {
    QList<TScreenshotScene> scenes = Registry();
    std::sort(scenes.begin(), scenes.end(),
              [](const TScreenshotScene &a, const TScreenshotScene &b) { return a.Name < b.Name; });
    return scenes;
}

} // namespace tessaline::screenshots
