#include "workspace/UWindowMode.h"

#include "app/UApp.h"
#include "app/UDBTransfer.h"
#include "base/UException.h"
#include "workspace/ULogonFormClassInit.h"
#include "workspace/UMainForm.h"
#include "workspace/UWindowInteraction.h"

namespace tessaline {

namespace {

const QString ProductName = QStringLiteral("Tessaline");

void RunMainWindow() {
    QApplication::setApplicationDisplayName(ProductName);
    TMainForm mainForm;
    mainForm.show();
    QApplication::exec();
}

} // namespace

TWindowApplication::TWindowApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool TWindowApplication::notify(QObject *receiver, QEvent *event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        if (TApp::HasInstance())
            TApp::Instance()->HandleException(ExceptionMessage(e));
        return false;
    } catch (...) {
        if (TApp::HasInstance())
            TApp::Instance()->HandleException(tr("Unknown error."));
        return false;
    }
}

void InstallWindowMode() {
    InstallWindowInteraction();
    RegisterLogonForms();
    TDBTransfer::SetWindowRunner(RunMainWindow);
}

} // namespace tessaline
