#pragma once

#include <QUrl>
#include <QWidget>

namespace Ui {
class THelpForm;
}

namespace tessaline {

//! The help window: the user documentation, compiled into the program, as a list of pages and the
//! page shown. Links between pages stay in the window; web and mail links go to the desktop.
//! Main thread only.
class THelpForm : public QWidget {
    Q_OBJECT

public:
    explicit THelpForm(QWidget *parent = nullptr);
    ~THelpForm() override;

    //! Shows a page by its file name ("connecting.md"); false for a page that does not exist.
    bool ShowPage(const QString &page);
    //! The file names of the pages, in the order listed.
    QStringList Pages() const;
    QString CurrentPage() const;

private slots:
    void FollowLink(const QUrl &link);
    void ShowSelectedTopic();

private:
    void ShowSource(const QUrl &source);

    Ui::THelpForm *ui;
};

} // namespace tessaline
