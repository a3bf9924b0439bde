/*
 * A help window for the Markdown pages stored in the resources under :/help/. It lists the start
 * page and then every .md file in docs/, each by its first heading, and shows the selected page in
 * a text browser. Selecting a row loads that page. A link to another help page selects that page
 * in the list, so the list and the content stay in step. Web and mail links are handed to the
 * desktop. ShowPage and Pages let other code open a page by its path or by its bare file name.
 */
#include "workspace/UHelpForm.h"

#include "ui_UHelpForm.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tessaline {

namespace {

// Pages keep the places they have in the source tree, so that their links between each other work.
const QString HelpRoot = QStringLiteral(":/help/");
const QString StartPage = QStringLiteral("README.md");
// Every .md file directly in this folder becomes a topic after the start page.
const QString PagesFolder = QStringLiteral("docs/");

// The page's first heading, else its file name.
QString PageTitle(const QString &resource) {
    QFile file(resource);
    // A page that cannot be opened, or that has no "# " heading, is listed under its file name.
    if (file.open(QIODevice::ReadOnly)) {
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine()).trimmed();
            if (line.startsWith(QStringLiteral("# ")))
                return line.mid(2).trimmed();
        }
    }
    return QFileInfo(resource).fileName();
}

QUrl PageUrl(const QString &path) {
    // Drops the root's trailing slash before adding one back. For example, "docs/connecting.md"
    // gives qrc:/help/docs/connecting.md.
    return QUrl(QStringLiteral("qrc") + HelpRoot.left(HelpRoot.size() - 1) + u'/' + path);
}

// "docs/connecting.md" for qrc:/help/docs/connecting.md; empty for anything else.
QString PagePath(const QUrl &url) {
    if (url.scheme() != u"qrc")
        return QString();
    const QString path = url.path();
    // The root becomes "/help/", the path part of every help URL.
    const QString root = HelpRoot.mid(1);
    return path.startsWith(root) ? path.mid(root.size()) : QString();
}

} // namespace

THelpForm::THelpForm(QWidget *parent) : QWidget(parent, Qt::Window), ui(new Ui::THelpForm) {
    ui->setupUi(this);
    QStringList paths{StartPage};
    for (const QString &name : QDir(HelpRoot + PagesFolder).entryList({QStringLiteral("*.md")}, QDir::Files))
        paths.append(PagesFolder + name);
    for (const QString &path : paths) {
        auto *item = new QListWidgetItem(PageTitle(HelpRoot + path), ui->lstTopics);
        item->setData(Qt::UserRole, path);
    }
    // The whole titles stay readable; the page takes what is left.
    const int listWidth = ui->lstTopics->sizeHintForColumn(0) + 2 * ui->lstTopics->frameWidth() + 8;
    ui->splHelp->setStretchFactor(1, 1);
    ui->splHelp->setSizes({listWidth, width() - listWidth});
    connect(ui->txtContent, &QTextBrowser::anchorClicked, this, &THelpForm::FollowLink);
    connect(ui->lstTopics, &QListWidget::currentRowChanged, this, &THelpForm::ShowSelectedTopic);
    // The slot is connected before this call, so selecting row 0 loads the start page at once.
    ui->lstTopics->setCurrentRow(0);
}

THelpForm::~THelpForm() {
    delete ui;
}

bool THelpForm::ShowPage(const QString &page) {
    for (int row = 0; row < ui->lstTopics->count(); ++row) {
        const QString path = ui->lstTopics->item(row)->data(Qt::UserRole).toString();
        // Matches either the full path or the bare file name, so "connecting.md" finds
        // "docs/connecting.md". The first match wins.
        if (path == page || QFileInfo(path).fileName() == page) {
            ui->lstTopics->setCurrentRow(row);
            return true;
        }
    }
    return false;
}

QStringList THelpForm::Pages() const {
    QStringList pages;
    for (int row = 0; row < ui->lstTopics->count(); ++row)
        pages.append(QFileInfo(ui->lstTopics->item(row)->data(Qt::UserRole).toString()).fileName());
    return pages;
}

QString THelpForm::CurrentPage() const {
    // Empty when the browser is showing nothing from the help resources.
    return QFileInfo(PagePath(ui->txtContent->source())).fileName();
}

void THelpForm::FollowLink(const QUrl &link) {
    // Relative links are resolved against the current page, which keeps links between pages in
    // different folders working.
    const QUrl target = ui->txtContent->source().resolved(link);
    const QString path = PagePath(target);
    if (!path.isEmpty()) {
        // A link to another page selects it in the list; one to a file outside the pages goes nowhere.
        if (!ShowPage(path))
            return;
        // The anchor is applied after the selection has loaded the page, so the jump lands in the
        // new content.
        if (target.hasFragment())
            ui->txtContent->scrollToAnchor(target.fragment());
        return;
    }
    // Any other scheme, such as a local file link, is ignored.
    if (target.scheme() == u"http" || target.scheme() == u"https" || target.scheme() == u"mailto")
        QDesktopServices::openUrl(target);
}

void THelpForm::ShowSelectedTopic() {
    const QListWidgetItem *item = ui->lstTopics->currentItem();
    if (item)
        ShowSource(PageUrl(item->data(Qt::UserRole).toString()));
}

void THelpForm::ShowSource(const QUrl &source) {
    // A page that is already shown is not loaded again, so it keeps its scroll position.
    if (ui->txtContent->source() != source)
        ui->txtContent->setSource(source, QTextDocument::MarkdownResource);
}

} // namespace tessaline
