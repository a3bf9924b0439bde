#pragma once

#include "WindowTestSupport.h"
#include "log/UInteraction.h"

#include <functional>

#include <QApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

namespace tessaline::test {

//! Keeps the messages the windows show instead of showing them.
class TRecordingInteraction : public TInteraction {
public:
    TRecordingInteraction() { SetInteraction(this); }
    ~TRecordingInteraction() override { SetInteraction(nullptr); }
    void ShowMessage(const QString &text) override { Messages.append(text); }
    void ShowError(const QString &text) override { Messages.append(text); }
    bool Confirm(const QString &text) override {
        Questions.append(text);
        return ConfirmAnswer;
    }

    QStringList Messages;
    QStringList Questions;
    bool ConfirmAnswer = false;
};

//! Answers every modal dialog that opens while it lives: each is handed to the answer, which must
//! close it. The names of the dialogs met are kept in order.
class TModalAnswerer {
public:
    explicit TModalAnswerer(std::function<void(QWidget *)> answer) : m_answer(std::move(answer)) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || modal == m_answering)
                return;
            m_answering = modal;
            Met.append(modal->objectName());
            m_answer(modal);
            m_answering = nullptr;
        });
        m_timer.start(10);
    }

    QStringList Met;

private:
    std::function<void(QWidget *)> m_answer;
    QWidget *m_answering = nullptr;
    QTimer m_timer;
};

//! Processes events until the condition holds or two seconds pass; the condition's last answer.
inline bool WaitFor(const std::function<bool()> &condition) {
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < 2000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

//! Lets queued work (timers of 0 ms, modal dialogs opened from them) run for a moment.
inline void Settle() {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 150)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

} // namespace tessaline::test
