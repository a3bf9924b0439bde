// Renders the registered screenshot scenes to PNG files:
//     tessaline_screenshots --out FOLDER [--list] [SCENE ...]
// Without scene names every scene is rendered. Exits with 1 when a scene is unknown, fails to build
// or renders nothing.

#include "ScreenshotScenes.h"
#include "TestSupport.h"
#include "app/UDBClassInit.h"
#include "app/UVersion.h"
#include "base/UException.h"
#include "base/USysInfo.h"
#include "log/ULog.h"
#include "workspace/USupportServices.h"
#include "workspace/UWindowMode.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using namespace tessaline;
using namespace tessaline::screenshots;

namespace {

// Time for the window system to map the window and for late layouts (word-wrapped labels,
// splitters) to settle.
constexpr int SettleMs = 150;

void Report(const QString &text) {
    std::fputs((text + u'\n').toLocal8Bit().constData(), stderr);
}

bool Render(const TScreenshotScene &scene, const QDir &out) {
    std::shared_ptr<QWidget> window;
    try {
        window = scene.Open();
    } catch (const std::exception &e) {
        Report(scene.Name + QStringLiteral(": ") + ExceptionMessage(e));
        return false;
    }
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        Report(scene.Name + QStringLiteral(": the window was not exposed"));
    QTest::qWait(SettleMs);
    const QImage image = window->grab().toImage();
    const QString fileName = out.filePath(scene.Name + QStringLiteral(".png"));
    if (image.isNull() || image.width() < 16 || image.height() < 16 || !image.save(fileName)) {
        Report(scene.Name + QStringLiteral(": nothing rendered"));
        return false;
    }
    std::printf("%s %dx%d\n", qPrintable(fileName), image.width(), image.height());
    return true;
}

} // namespace

int main(int argc, char **argv) {
    // Scenes show what a user sees on a first start: no settings of the real user's.
    const std::unique_ptr<QTemporaryDir> home = test::UseThrowAwayHome();
    TWindowApplication application(argc, argv);
    UseProgramLocale();
    QCoreApplication::setApplicationName(QStringLiteral("Tessaline"));
    QCoreApplication::setOrganizationName(QStringLiteral("Corvane"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tessaline"));
    TLog::InstallDebugMemoryLog();
    InitDBClasses();
    SetProgramBuild(ProgramVersion(), BuildCommit());

    QStringList arguments = QCoreApplication::arguments().mid(1);
    QString outFolder;
    bool listOnly = false;
    QStringList names;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == u"--out" && i + 1 < arguments.size())
            outFolder = arguments[++i];
        else if (arguments[i] == u"--list")
            listOnly = true;
        else
            names.append(arguments[i]);
    }
    const QList<TScreenshotScene> scenes = ScreenshotScenes();
    if (listOnly) {
        for (const TScreenshotScene &scene : scenes)
            std::printf("%s\n", qPrintable(scene.Name));
        return 0;
    }
    if (outFolder.isEmpty()) {
        Report(QStringLiteral("usage: tessaline_screenshots --out FOLDER [--list] [SCENE ...]"));
        return 1;
    }
    QDir out(outFolder);
    out.mkpath(QStringLiteral("."));
    bool allRendered = true;
    for (const QString &name : names) {
        if (std::none_of(scenes.begin(), scenes.end(),
                         [&](const TScreenshotScene &s) { return s.Name == name; })) {
            Report(name + QStringLiteral(": no such scene"));
            allRendered = false;
        }
    }
    for (const TScreenshotScene &scene : scenes) {
        if (names.isEmpty() || names.contains(scene.Name))
            allRendered = Render(scene, out) && allRendered;
    }
    return allRendered ? 0 : 1;
}
