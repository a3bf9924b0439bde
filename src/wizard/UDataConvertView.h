#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QHash>
#include <QObject>
#include <QString>

class QWidget;

namespace tessaline {

//! Tells the user about a fault in a page's control and puts the focus on that control.
void ShowControlFault(QWidget *control, const QString &message);

//! One event handler of a control, kept while the control's events are suspended.
struct TNotifyEventWrapper {
    std::function<void()> Handler;
};

//! Event handlers by key: the control's name, a dot and the event's name ("cbbLoadType.changed").
class TNotifyEventMap {
public:
    void Add(const QString &key, const std::function<void()> &handler) { m_events[key].Handler = handler; }
    //! The handler kept under the key; none when there is no such key.
    std::function<void()> Get(const QString &key) const { return m_events.value(key).Handler; }

private:
    QHash<QString, TNotifyEventWrapper> m_events;
};

//! The base of every view: it attaches to the controls of a bundle, raises one change notification
//! when the user edits them, and validates them. The events a view watches can be suspended while
//! a controller loads values into the controls, so that loading raises no notification.
//! Main thread only.
class TDataConvertView {
public:
    using TChangeEvent = std::function<void(QObject *sender)>;

    TDataConvertView();
    TDataConvertView(const TDataConvertView &) = delete;
    TDataConvertView &operator=(const TDataConvertView &) = delete;
    virtual ~TDataConvertView();

    //! Checks the controls; a view that finds a fault shows its own message and returns false.
    virtual bool Validate() { return true; }

    //! The key of a control's event: its name, a dot and the event's name.
    static QString EventKey(const QObject *control, const QString &eventName);

    //! Connects the control's signal to the handler of the key control.eventName; replaces an earlier
    //! handler of the same key. The handler goes with the view.
    template <class Control, class Signal>
    void SetEvent(Control *control, Signal signal, const QString &eventName, std::function<void()> handler) {
        const QString key = EventKey(control, eventName);
        if (!m_handlers.contains(key))
            QObject::connect(control, signal, &m_receiver, [this, key] { RaiseEvent(key); });
        m_handlers.insert(key, std::move(handler));
    }
    //! The handler of the key now; none while suspended.
    std::function<void()> EventHandler(const QString &key) const { return m_handlers.value(key); }

    //! Appends the key of the control's event to the watch list.
    void WatchEvent(QObject *control, const QString &eventName);
    //! Saves the handler of every watched key and leaves the event without one.
    void SuspendEvents();
    //! Puts the saved handlers back.
    void ResumeEvents();
    bool EventsSuspended() const { return m_eventsSuspended; }

    const TChangeEvent &OnChange() const { return m_onChange; }
    void SetOnChange(TChangeEvent handler) { m_onChange = std::move(handler); }

protected:
    //! Raises OnChange when a handler is set.
    void DoChange(QObject *sender);

private:
    struct TWatch {
        QString Key;
        QObject *Control;
    };

    void RaiseEvent(const QString &key) const;

    std::vector<TWatch> m_watchList;
    TChangeEvent m_onChange;
    bool m_eventsSuspended = false;
    TNotifyEventMap m_savedEvents;
    QHash<QString, std::function<void()>> m_handlers;
    //! The context of the view's connections, so that they end with the view.
    QObject m_receiver;
};

//! Suspends a view's watched events for a scope; does nothing without a view.
class TSuspendedEvents {
public:
    explicit TSuspendedEvents(TDataConvertView *view) : m_view(view) {
        if (m_view)
            m_view->SuspendEvents();
    }
    ~TSuspendedEvents() {
        if (m_view)
            m_view->ResumeEvents();
    }
    TSuspendedEvents(const TSuspendedEvents &) = delete;
    TSuspendedEvents &operator=(const TSuspendedEvents &) = delete;

private:
    TDataConvertView *m_view;
};

} // namespace tessaline
