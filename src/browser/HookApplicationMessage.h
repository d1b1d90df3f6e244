#pragma once

#include <QList>
#include <QObject>

// One dispatcher per process that sees every event the application
// delivers and hands it to an ordered list of filters. A filter marks an
// event handled to stop it: later filters and the event's receiver never
// see it. The dispatcher is created on first use, watches the application
// from then on and is freed with it.
class THookApplicationMessage : public QObject
{
    Q_OBJECT
public:
    // A filter gets its own data, the receiver and the event, and sets
    // `handled` to stop the event.
    using Filter = void (*)(void* data, QObject* receiver, QEvent* event, bool& handled);

    // The process's dispatcher, created and installed on the application
    // when there is none yet. Needs a QCoreApplication.
    static THookApplicationMessage* Instance();
    // The dispatcher if one was created, else nullptr.
    static THookApplicationMessage* Existing();

    // Appends (filter, data).
    void Register(Filter filter, void* data);
    // Removes the first entry with this filter and data.
    void Unregister(Filter filter, void* data);
    qsizetype Count() const { return m_filters.size(); }

    // Runs the filters in order of registration until one marks the event
    // handled; returns whether one did.
    bool Dispatch(QObject* receiver, QEvent* event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit THookApplicationMessage(QObject* application);
    ~THookApplicationMessage() override;

    struct Entry
    {
        Filter filter;
        void* data;
        bool operator==(const Entry&) const = default;
    };
    QList<Entry> m_filters;
};
