/*
 * Builds the start dialog from ConvertStarts(): each entry gets one row in the wizard grid and one
 * in the session grid. Each link looks up its action by object name on actionsOwner, triggers it
 * and closes the dialog. The session row also carries a split button whose menu lists the recently
 * used session files; picking one passes the entry's index and the path to the openSession
 * callback. The "do not show" checkbox writes the inverted ShowLaunch setting and saves the
 * settings at once.
 */
#include "workspace/UStartTaskDlg.h"

#include "app/UAppSettings.h"
#include "ui_UStartTaskDlg.h"
#include "workspace/UConvertStarts.h"

#include <QAction>
#include <QMenu>
#include <QStyle>
#include <QToolButton>

namespace tessaline {

TStartTaskDlg::TStartTaskDlg(QWidget *actionsOwner, TOpenSession openSession, QWidget *parent)
    : QDialog(parent), ui(new Ui::TStartTaskDlg), m_openSession(std::move(openSession)) {
    ui->setupUi(this);
    const QList<TConvertStart> &starts = ConvertStarts();
    for (int i = 0; i < starts.size(); ++i) {
        const TConvertStart &start = starts[i];
        // findChild returns null when no action has that name; the link then only closes the
        // dialog.
        AddLink(ui->layWizard, i, QStringLiteral("lnkWizard") + start.ControlName, start.LinkCaption,
                actionsOwner->findChild<QAction *>(start.WizardAction));
        auto *sessionAction = actionsOwner->findChild<QAction *>(start.SessionAction);
        AddLink(ui->laySession, i, QStringLiteral("lnkSession") + start.ControlName, start.LinkCaption,
                sessionAction);
        // Row and start index are the same value, so the recent menu's callback receives the
        // entry's position in ConvertStarts().
        AddRecentButton(ui->laySession, i, i, sessionAction);
    }
    // The stretch goes to the first empty column of each grid: after the links in the wizard grid
    // and after the recent buttons in the session grid, so the controls keep their natural width
    // on the left.
    ui->layWizard->setColumnStretch(1, 1);
    ui->laySession->setColumnStretch(2, 1);
    ui->chkNotShow->setChecked(!AppSettings().ShowLaunch);
    connect(ui->chkNotShow, &QCheckBox::clicked, this, &TStartTaskDlg::NotShowClicked);
}

TStartTaskDlg::~TStartTaskDlg() {
    delete ui;
}

QWidget *TStartTaskDlg::AddLink(QGridLayout *layout, int row, const QString &name, const QString &caption,
                                QAction *action) {
    auto *link = new QToolButton(this);
    link->setObjectName(name);
    link->setText(caption);
    // The icon is chosen by layout pointer: the wizard grid gets the new-folder icon, any other
    // layout the open icon.
    link->setIcon(style()->standardIcon(layout == ui->layWizard ? QStyle::SP_FileDialogNewFolder
                                                                : QStyle::SP_DialogOpenButton));
    link->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    link->setAutoRaise(true);
    link->setCursor(Qt::PointingHandCursor);
    layout->addWidget(link, row, 0);
    connect(link, &QToolButton::clicked, this, [this, action] {
        if (action)
            action->trigger();
        accept();
    });
    return link;
}

void TStartTaskDlg::AddRecentButton(QGridLayout *layout, int row, int start, QAction *sessionAction) {
    const TConvertStart &convert = ConvertStarts()[start];
    auto *button = new QToolButton(this);
    button->setObjectName(QStringLiteral("btnRecent") + convert.ControlName);
    button->setText(QStringLiteral("..."));
    button->setPopupMode(QToolButton::MenuButtonPopup);
    auto *menu = new QMenu(button);
    menu->setObjectName(QStringLiteral("pmRecent") + convert.ControlName);
    for (const QString &fileName : RecentSessionFiles(convert.ConvertType)) {
        // The path as written: an ampersand in it is no accelerator.
        QAction *item = menu->addAction(QString(fileName).replace(u'&', QStringLiteral("&&")));
        item->setData(fileName);
        // The lambda captures the unescaped fileName, so openSession gets the path as stored, not
        // the text with doubled ampersands.
        connect(item, &QAction::triggered, this, [this, start, fileName] {
            if (m_openSession)
                m_openSession(start, fileName);
            accept();
        });
    }
    button->setMenu(menu);
    layout->addWidget(button, row, 1);
    // In MenuButtonPopup mode a click on the main part acts like the session link; only the arrow
    // opens the recent menu.
    connect(button, &QToolButton::clicked, this, [this, sessionAction] {
        if (sessionAction)
            sessionAction->trigger();
        accept();
    });
}

void TStartTaskDlg::NotShowClicked(bool checked) {
    AppSettings().ShowLaunch = !checked;
    AppSettings().Save();
}

} // namespace tessaline
