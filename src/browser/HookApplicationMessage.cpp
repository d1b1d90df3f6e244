#include "browser/HookApplicationMessage.h"

#include <QCoreApplication>
#include <QPointer>

namespace {
QPointer<THookApplicationMessage> g_instance;
}

THookApplicationMessage::THookApplicationMessage(QObject* application)
    : QObject(application)
{
    application->installEventFilter(this);
}

THookApplicationMessage::~THookApplicationMessage()
{
    if (parent())
        parent()->removeEventFilter(this);
}

THookApplicationMessage* THookApplicationMessage::Instance()
{
    if (!g_instance && QCoreApplication::instance())
        g_instance = new THookApplicationMessage(QCoreApplication::instance());
    return g_instance;
}

THookApplicationMessage* THookApplicationMessage::Existing()
{
    return g_instance;
}

void THookApplicationMessage::Register(Filter filter, void* data)
{
    // Filters installed on the application since run before older ones:
    // installed again, the dispatcher sees every event first.
    if (parent()) {
        parent()->removeEventFilter(this);
        parent()->installEventFilter(this);
    }
    m_filters.append({filter, data});
}

void THookApplicationMessage::Unregister(Filter filter, void* data)
{
    for (qsizetype i = 0; i < m_filters.size(); ++i) {
        if (m_filters[i].filter == filter && m_filters[i].data == data) {
            m_filters.removeAt(i);
            return;
        }
    }
}

bool THookApplicationMessage::Dispatch(QObject* receiver, QEvent* event)
{
    // A filter may unregister itself (its control destroyed by the event),
    // so the list is walked by a copy.
    const QList<Entry> filters = m_filters;
    for (const Entry& e : filters) {
        if (!m_filters.contains(e))
            continue;
        bool handled = false;
        e.filter(e.data, receiver, event, handled);
        if (handled)
            return true;
    }
    return false;
}

bool THookApplicationMessage::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_filters.isEmpty() && Dispatch(watched, event))
        return true;
    return QObject::eventFilter(watched, event);
}
