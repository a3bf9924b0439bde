/*
 * Builds a wizard page from its generated form and passes Back and Next clicks to the page event
 * callbacks, doing nothing when a callback is empty. Cancel, Escape and the window's close button
 * all take the same close path, which calls OnPageClose first.
 */
#include "wizard/UWizardDlg.h"

#include "ui_UWizardDlg.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

namespace tessaline {

TWizardDlg::TWizardDlg(QWidget *parent) : QDialog(parent), ui(new Ui::TWizardDlg) {
    ui->setupUi(this);
    // The page starts at a fixed size and is centred on the primary screen's free area; with no
    // primary screen it keeps its default position.
    resize(624, 442);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    connect(ui->btnBack, &QPushButton::clicked, this, [this] {
        if (OnBack)
            OnBack(this);
    });
    connect(ui->btnNext, &QPushButton::clicked, this, [this] {
        if (OnNext)
            OnNext(this);
    });
    connect(ui->btnCancel, &QPushButton::clicked, this, &QWidget::close);
}

TWizardDlg::~TWizardDlg() {
    delete ui;
}

TWizardStepList *TWizardDlg::StepList() const {
    return ui->wimg1;
}

QWidget *TWizardDlg::WorkArea() const {
    return ui->pnlWork;
}

QWidget *TWizardDlg::BottomBar() const {
    return ui->pnlBottom;
}

QPushButton *TWizardDlg::BackButton() const {
    return ui->btnBack;
}

QPushButton *TWizardDlg::NextButton() const {
    return ui->btnNext;
}

QPushButton *TWizardDlg::CancelButton() const {
    return ui->btnCancel;
}

void TWizardDlg::closeEvent(QCloseEvent *event) {
    if (OnPageClose)
        OnPageClose(this);
    // QDialog would turn the close into reject(), which closes again.
    QWidget::closeEvent(event);
}

void TWizardDlg::reject() {
    close();
}

QWidget *TWizardDlg::AddWorkPanel() {
    // The panel is parented to the work area and added to its layout, so the layout places it and
    // Qt deletes it together with the page.
    auto *panel = new QWidget(ui->pnlWork);
    ui->pnlWork->layout()->addWidget(panel);
    return panel;
}

} // namespace tessaline
