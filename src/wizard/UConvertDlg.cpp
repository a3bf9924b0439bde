/*
 * Lays the run page's own buttons from a Ui form into the wizard's bottom bar and forwards their
 * clicks to the OnStop, OnSaveSession, OnView and OnCanClose callbacks the owner sets.
 * BeginConvert and EndConvert switch m_running. While it is true, the buttons that leave or change
 * the page are disabled and close requests are ignored.
 */
#include "wizard/UConvertDlg.h"

#include "ui_UConvertDlg.h"
#include "wizard/UUIPackage.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPlainTextEdit>

namespace tessaline {

TConvertDlg::TConvertDlg(QWidget *parent) : TWizardDlg(parent), ui(new Ui::TConvertDlg) {
    auto *buttons = new QWidget(BottomBar());
    ui->setupUi(buttons);
    NextButton()->hide();
    // Next is hidden and also stops being the default button, so Enter does not trigger it.
    NextButton()->setDefault(false);
    CancelButton()->hide();
    BottomBar()->layout()->addWidget(buttons);

    connect(ui->btnStop, &QPushButton::clicked, this, &TConvertDlg::StopClicked);
    connect(ui->btnClose, &QPushButton::clicked, this, &TConvertDlg::CloseClicked);
    connect(ui->btnSaveConfig, &QPushButton::clicked, this, [this] {
        if (OnSaveSession)
            OnSaveSession(this);
    });
    connect(ui->btnView, &QPushButton::clicked, this, [this] {
        if (OnView)
            OnView(this);
    });
}

TConvertDlg::~TConvertDlg() {
    delete ui;
}

void TConvertDlg::BeginConvert() {
    SetRunning(true);
}

void TConvertDlg::EndConvert() {
    SetRunning(false);
}

QPushButton *TConvertDlg::StopButton() const {
    return ui->btnStop;
}

QPushButton *TConvertDlg::CloseButton() const {
    return ui->btnClose;
}

QPushButton *TConvertDlg::SaveSessionButton() const {
    return ui->btnSaveConfig;
}

QPushButton *TConvertDlg::ViewButton() const {
    return ui->btnView;
}

void TConvertDlg::SetRunning(bool running) {
    m_running = running;
    BackButton()->setEnabled(!running);
    ui->btnClose->setEnabled(!running);
    ui->btnSaveConfig->setEnabled(!running);
    ui->btnView->setEnabled(!running);
    ui->btnStop->setEnabled(running);
}

void TConvertDlg::StopClicked() {
    if (OnStop)
        OnStop(this);
    // The run's own outputer may have said it already.
    auto *output = FindControlOrNoneAs<QPlainTextEdit>(this, QStringLiteral("memOutput"));
    if (output && !output->toPlainText().endsWith(QStringLiteral("Stopped")))
        output->appendPlainText(tr("Stopped"));
    // Close is enabled at once, yet CloseClicked and closeEvent still refuse until EndConvert
    // clears m_running.
    ui->btnClose->setEnabled(true);
}

void TConvertDlg::CloseClicked() {
    if (m_running)
        return;
    bool canClose = true;
    // The handler can set the flag to false to keep the page open; without a handler the page
    // closes.
    if (OnCanClose)
        OnCanClose(this, canClose);
    if (canClose)
        close();
}

void TConvertDlg::closeEvent(QCloseEvent *event) {
    // This also catches the window's own close button and other close requests, not just the Close
    // button.
    if (m_running) {
        event->ignore();
        return;
    }
    TWizardDlg::closeEvent(event);
}

} // namespace tessaline
