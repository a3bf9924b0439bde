/*
 * Keeps event handlers by control-event key. Each signal is connected only once, and calls are
 * dispatched through the key, so a handler can be replaced or removed without reconnecting.
 * Suspending moves the watched handlers into a side map, and resuming puts them back.
 */
#include "wizard/UDataConvertView.h"

#include "log/UInteraction.h"

#include <QWidget>

namespace tessaline {

void ShowControlFault(QWidget *control, const QString &message) {
    Interaction().ShowMessage(message);
    if (control)
        control->setFocus();
}

TDataConvertView::TDataConvertView() = default;

TDataConvertView::~TDataConvertView() = default;

QString TDataConvertView::EventKey(const QObject *control, const QString &eventName) {
    return control->objectName() + QLatin1Char('.') + eventName;
}

void TDataConvertView::WatchEvent(QObject *control, const QString &eventName) {
    m_watchList.push_back({EventKey(control, eventName), control});
}

void TDataConvertView::SuspendEvents() {
    // A second suspension would save the empty handlers over the real ones.
    if (m_eventsSuspended)
        return;
    for (const TWatch &watch : m_watchList) {
        // A key that has no handler stores an empty function, and ResumeEvents later skips it.
        m_savedEvents.Add(watch.Key, m_handlers.value(watch.Key));
        m_handlers.remove(watch.Key);
    }
    m_eventsSuspended = true;
}

void TDataConvertView::ResumeEvents() {
    // Only watched keys are restored, and a saved handler overwrites any handler set for that key
    // while events were suspended.
    for (const TWatch &watch : m_watchList) {
        if (std::function<void()> handler = m_savedEvents.Get(watch.Key))
            m_handlers.insert(watch.Key, handler);
    }
    m_eventsSuspended = false;
}

void TDataConvertView::DoChange(QObject *sender) {
    if (m_onChange)
        m_onChange(sender);
}

void TDataConvertView::RaiseEvent(const QString &key) const {
    // A copy: the handler may replace itself.
    if (const std::function<void()> handler = m_handlers.value(key))
        handler();
}

} // namespace tessaline
