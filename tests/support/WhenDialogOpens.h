#pragma once

#include "colour/KivoColorSelectForm.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <functional>

using DialogAction = std::function<void(TKivoColorSelectForm*)>;

// Runs `action` on the colour dialog once it shows modally; the action
// closes it. waitForIt() says whether the dialog came and the action ran.
class WhenDialogOpens
{
public:
    explicit WhenDialogOpens(DialogAction action)
        : m_action(std::move(action))
    {
        m_poll.setInterval(10);
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<TKivoColorSelectForm*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            m_poll.stop();
            m_geometry = dialog->frameGeometry();
            m_action(dialog);
            m_ran = true;
        });
        m_poll.start();
    }
    bool waitForIt()
    {
        return QTest::qWaitFor([this] { return m_ran; }, 10000);
    }
    QRect dialogGeometry() const { return m_geometry; }

private:
    DialogAction m_action;
    QTimer m_poll;
    bool m_ran = false;
    QRect m_geometry;
};
