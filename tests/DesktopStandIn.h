#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

namespace tessaline::test {

//! Stands in for the desktop while it lives: every address the program hands to it (web pages, mail,
//! files) is noted instead of opened.
class TDesktopStandIn : public QObject {
    Q_OBJECT

public:
    TDesktopStandIn();
    ~TDesktopStandIn() override;

    QList<QUrl> opened;

public slots:
    void Open(const QUrl &url) { opened.append(url); }
};

} // namespace tessaline::test
