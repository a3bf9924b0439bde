/*
 * Provides the default user interaction, which only writes to the Global log. It also lets one
 * interaction be installed in its place and runs a message-processing hook at most once per
 * interval. Callers reach whichever interaction is current through Interaction().
 */
#include "log/UInteraction.h"

#include "log/ULog.h"

#include <QElapsedTimer>

namespace tessaline {

namespace {

constexpr qint64 ProcessMessagesIntervalMs = 30;

// Not owned. A null value makes Interaction() return the built-in fallback.
TInteraction *&InstalledInteraction() {
    static TInteraction *interaction = nullptr;
    return interaction;
}

std::function<void()> &ProcessMessagesHook() {
    static std::function<void()> hook;
    return hook;
}

} // namespace

void TInteraction::ShowMessage(const QString &text) {
    TLog::Global().Info(text);
}

void TInteraction::ShowError(const QString &text) {
    TLog::Global().Error(text);
}

bool TInteraction::Confirm(const QString &text) {
    TLog::Global().Info(text);
    // Always refuses, so a run without a window never agrees to anything.
    return false;
}

bool TInteraction::ConfirmHostKey(const QString &, const QString &fingerprint, int bits) {
    return Confirm(HostKeyQuestion(fingerprint, bits));
}

bool TInteraction::InputText(const QString &caption, const QString &prompt, QString &value) {
    // Leaves the value unchanged and reports a cancel.
    return false;
}

void TInteraction::ReportException(const QString &message) {
    TLog::Global().Error(message);
}

QString HostKeyQuestion(const QString &fingerprint, int bits) {
    return QStringLiteral("The authenticity of server can not be verified.\r\n"
                          "Fingerprint for the key received from server: ") +
           fingerprint + QStringLiteral(".\r\n") + QStringLiteral("Key length: ") + QString::number(bits) +
           QStringLiteral(" bits.\r\n") + QStringLiteral("Are you sure you want to continue connecting?");
}

TInteraction &Interaction() {
    // Built on the first call and kept until the program ends. It is used whenever nothing is
    // installed.
    static TInteraction fallback;
    TInteraction *installed = InstalledInteraction();
    return installed ? *installed : fallback;
}

void SetInteraction(TInteraction *interaction) {
    InstalledInteraction() = interaction;
}

void ProcessMessages() {
    const std::function<void()> &hook = ProcessMessagesHook();
    if (!hook)
        return;
    // Row loops call this after every row; the window needs it only a few dozen times a second.
    static QElapsedTimer sinceLastCall;
    // One timer serves every caller. It is invalid before the first run, so the first call runs
    // the hook at once. With calls at 0, 10 and 35 ms, the hook runs at 0 and 35.
    if (sinceLastCall.isValid() && sinceLastCall.elapsed() < ProcessMessagesIntervalMs)
        return;
    // Restarted before the hook runs, so the interval counts from the start of the last run.
    sinceLastCall.start();
    hook();
}

void SetProcessMessagesHook(std::function<void()> hook) {
    // An empty function turns processing off again.
    ProcessMessagesHook() = std::move(hook);
}

} // namespace tessaline
