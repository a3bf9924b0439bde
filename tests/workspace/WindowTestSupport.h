#pragma once

#include <functional>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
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

//! The control of the form by its name; a failure of the test when there is none.
template <class T> T *Control(QWidget *form, const char *name) {
    T *control = form->findChild<T *>(QLatin1String(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
}

//! Replaces the control's text as a user would: select all, then type.
inline void Type(QWidget *form, const char *name, const QString &text) {
    auto *edit = Control<QLineEdit>(form, name);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

inline void Click(QWidget *form, const char *name) {
    // A group that just opened has its children laid out only once events ran.
    QApplication::processEvents();
    auto *button = Control<QAbstractButton>(form, name);
    // A check box or radio button takes clicks on its mark and text only, not on the whole width.
    const bool marked = qobject_cast<QCheckBox *>(button) || qobject_cast<QRadioButton *>(button);
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier,
                      marked ? QPoint(4, button->height() / 2) : button->rect().center());
}

} // namespace tessaline::test
