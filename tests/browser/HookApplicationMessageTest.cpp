// The application-wide dispatcher: filters in order of registration, the
// first that marks an event handled stops it.
#include "browser/HookApplicationMessage.h"

#include <QCoreApplication>
#include <QEvent>
#include <gtest/gtest.h>

namespace {

// State handed to Record through its data pointer: the name it logs, whether it marks events
// handled, the one receiver it reacts to, and the log shared by all recorders.
struct Recorder
{
    QString name;
    bool marks = false; // marks every event of the watched object handled
    QObject* watched = nullptr;
    QStringList* log = nullptr;
};

// Has the dispatcher's filter signature. It ignores other receivers and any event type but
// QEvent::User, so unrelated application events never reach the log. Otherwise it appends its name
// and, when marks is set, sets handled.
void Record(void* data, QObject* receiver, QEvent* event, bool& handled)
{
    auto* r = static_cast<Recorder*>(data);
    if (receiver != r->watched || event->type() != QEvent::User)
        return;
    *r->log << r->name;
    if (r->marks)
        handled = true;
}

// Counts the User events that really reach it, which shows whether a filter stopped delivery.
class Receiver : public QObject
{
public:
    int got = 0;
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::User)
            ++got;
        return QObject::event(e);
    }
};

class Dispatcher : public ::testing::Test
{
protected:
    // Instance returns one dispatcher for the whole process, so a filter one test leaves
    // registered stays there for later tests; each test unregisters what it added.
    void SetUp() override { hook = THookApplicationMessage::Instance(); }
    void Send()
    {
        QEvent e(QEvent::User);
        QCoreApplication::sendEvent(&receiver, &e);
    }

    THookApplicationMessage* hook = nullptr;
    Receiver receiver;
    QStringList log;
    // All three recorders share the receiver and the log, so the log's order is the order of the
    // calls.
    Recorder first {QStringLiteral("first"), false, &receiver, &log};
    Recorder second {QStringLiteral("second"), false, &receiver, &log};
    Recorder third {QStringLiteral("third"), false, &receiver, &log};
};

} // namespace

TEST_F(Dispatcher, OnePerProcess)
{
    EXPECT_EQ(THookApplicationMessage::Instance(), hook);
    EXPECT_EQ(THookApplicationMessage::Existing(), hook);
    EXPECT_EQ(hook->parent(), QCoreApplication::instance());
}

TEST_F(Dispatcher, FiltersRunInOrderUntilOneMarksTheEventHandled)
{
    struct Case
    {
        bool marks[3];
        QStringList called;
        int delivered;
    };
    // Example: in the second case, second marks the event, so third is never called and the
    // receiver's count stays 0. In the last case only third marks, so every filter runs but
    // delivery still stops.
    const Case cases[] = {
        {{false, false, false}, {"first", "second", "third"}, 1},
        {{false, true, false}, {"first", "second"}, 0},
        {{true, true, false}, {"first"}, 0},
        {{false, false, true}, {"first", "second", "third"}, 0},
    };
    hook->Register(&Record, &first);
    hook->Register(&Record, &second);
    hook->Register(&Record, &third);
    for (const Case& c : cases) {
        first.marks = c.marks[0];
        second.marks = c.marks[1];
        third.marks = c.marks[2];
        log.clear();
        receiver.got = 0;
        Send();
        EXPECT_EQ(log, c.called);
        EXPECT_EQ(receiver.got, c.delivered) << "a handled event never reaches its receiver";
    }
    for (Recorder* r : {&first, &second, &third})
        hook->Unregister(&Record, r);
}

// Removing (Record, first) drops the earlier of its two entries, which leaves the order second,
// first; net change two entries.
TEST_F(Dispatcher, UnregisterRemovesOnlyTheFirstMatchingEntry)
{
    const qsizetype before = hook->Count();
    hook->Register(&Record, &first);
    hook->Register(&Record, &second);
    hook->Register(&Record, &first);
    hook->Unregister(&Record, &first);
    Send();
    EXPECT_EQ(log, (QStringList {"second", "first"}));
    hook->Unregister(&Record, &third); // not registered: nothing changes
    EXPECT_EQ(hook->Count(), before + 2);
    hook->Unregister(&Record, &second);
    hook->Unregister(&Record, &first);
    EXPECT_EQ(hook->Count(), before);
}
