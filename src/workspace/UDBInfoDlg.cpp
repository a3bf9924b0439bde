/*
 * Builds a fixed-size information window: a tool bar with Close and Copy above a text box listing
 * each side's heading and text. ShowDatabaseInformation takes both texts from the running
 * application when it is a TDBConvertApp, and passes empty texts otherwise.
 */
#include "workspace/UDBInfoDlg.h"

#include "app/UDBConvertApp.h"
#include "ui_UDBInfoDlg.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

namespace tessaline {

TDBInfoDlg::TDBInfoDlg(const QString &sourceInfo, const QString &destInfo, QWidget *parent)
    : QDialog(parent), ui(new Ui::TDBInfoDlg) {
    ui->setupUi(this);
    // Freezes the size the designer laid out, before the tool bar is inserted.
    setFixedSize(size());
    auto *toolBar = new QToolBar(this);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    const struct {
        const char *name;
        QString caption;
        QStyle::StandardPixmap icon;
    } buttons[] = {{"btnClose", tr("Close"), QStyle::SP_DialogCloseButton},
                   {"btnCopy", tr("Copy"), QStyle::SP_FileDialogDetailedView}};
    QList<QAction *> actions;
    for (const auto &button : buttons) {
        QAction *action = toolBar->addAction(style()->standardIcon(button.icon), button.caption);
        // Each tool button gets an object name, so findChild can reach it by that name.
        toolBar->widgetForAction(action)->setObjectName(QLatin1String(button.name));
        actions.append(action);
    }
    ui->layMain->insertWidget(0, toolBar);
    // The actions follow the order of buttons: index 0 is Close, 1 is Copy.
    connect(actions[0], &QAction::triggered, this, &QDialog::close);
    connect(actions[1], &QAction::triggered, this,
            [this] { QApplication::clipboard()->setText(ui->memInfo->toPlainText()); });

    QStringList lines;
    const std::pair<QString, const QString &> sides[] = {{QStringLiteral("[Source DB]"), sourceInfo},
                                                         {QStringLiteral("[Target DB]"), destInfo}};
    // A side with an empty text is left out; each present side adds heading, text and a blank
    // line, so two sides give six lines.
    for (const auto &[heading, info] : sides)
        if (!info.isEmpty())
            lines << heading << info << QString();
    ui->memInfo->setPlainText(lines.join(u'\n'));
}

TDBInfoDlg::~TDBInfoDlg() {
    delete ui;
}

void ShowDatabaseInformation(QWidget *parent) {
    // Without an instance, or with one of another class, both texts are empty and the window shows
    // nothing.
    const auto *app = TApp::HasInstance() ? dynamic_cast<const TDBConvertApp *>(TApp::Instance()) : nullptr;
    TDBInfoDlg dialog(app ? app->GetSourceDBInfo() : QString(), app ? app->GetDestDBInfo() : QString(),
                      parent);
    dialog.exec();
}

} // namespace tessaline
