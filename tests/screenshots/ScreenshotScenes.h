#pragma once

#include <functional>
#include <memory>

#include <QList>
#include <QString>
#include <QWidget>

namespace tessaline::screenshots {

//! Builds the window of a scene, filled as a user would see it, not shown yet. The runner shows it at
//! the size its own layout and .ui give, grabs it and lets it go. A window that something else owns
//! (a wizard's page) comes with its owner through the pointer's aliasing constructor.
using TSceneFactory = std::function<std::shared_ptr<QWidget>()>;

struct TScreenshotScene {
    //! The PNG's file name without extension: lower case words joined by "-" ("about-box").
    QString Name;
    TSceneFactory Open;
};

//! Adds a scene. Each window's file of scenes registers its scenes from namespace-level constants:
//!     const bool aboutBox = RegisterScreenshotScene("about-box", [] { ... });
bool RegisterScreenshotScene(const QString &name, TSceneFactory open);

//! Every registered scene, sorted by name.
QList<TScreenshotScene> ScreenshotScenes();

} // namespace tessaline::screenshots
