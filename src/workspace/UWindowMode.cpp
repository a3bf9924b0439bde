#include "workspace/UWindowMode.h"

#include "app/UApp.h"
#include "app/UDBTransfer.h"
#include "base/UException.h"
#include "log/UInteraction.h"
#include "workspace/ULogonFormClassInit.h"
#include "workspace/UMainForm.h"

#include <QInputDialog>
#include <QMessageBox>

namespace tessaline {

namespace {

const QString ProductName = QStringLiteral("Tessaline");

//! Message boxes on the active window.
class TWindowInteraction : public TInteraction {
public:
    void ShowMessage(const QString &text) override {
        QMessageBox::information(QApplication::activeWindow(), ProductName, text);
    }
    void ShowError(const QString &text) override {
        QMessageBox::critical(QApplication::activeWindow(), ProductName, text);
    }
    bool Confirm(const QString &text) override {
        return QMessageBox::question(QApplication::activeWindow(), ProductName, text) == QMessageBox::Yes;
    }
    bool InputText(const QString &caption, const QString &prompt, QString &value) override {
        bool accepted = false;
        const QString text = QInputDialog::getText(QApplication::activeWindow(), caption, prompt,
                                                   QLineEdit::Normal, value, &accepted);
        if (accepted)
            value = text;
        return accepted;
    }
    void ReportException(const QString &message) override {
        QMessageBox::critical(QApplication::activeWindow(), ProductName, message);
    }
};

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
    }
}

void InstallWindowMode() {
    static TWindowInteraction interaction;
    SetInteraction(&interaction);
    RegisterLogonForms();
    SetProcessMessagesHook([] { QApplication::processEvents(); });
    TDBTransfer::SetWindowRunner(RunMainWindow);
}

} // namespace tessaline
