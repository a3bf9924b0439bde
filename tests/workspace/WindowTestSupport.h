#pragma once

#include <functional>

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace tessaline::test {

//! Answers the next modal dialog from the event loop: as soon as one is open, answer gets it (and
//! closes it). Gives up after about two seconds, so that a dialog that never comes fails the test's
//! own checks instead of hanging it.
inline void WhenModal(std::function<void(QWidget *)> answer) {
    auto *poll = new QTimer(qApp);
    auto tries = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, tries, answer] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal && ++*tries < 200)
            return;
        poll->stop();
        poll->deleteLater();
        if (modal)
            answer(modal);
    });
    poll->start(10);
}

} // namespace tessaline::test
