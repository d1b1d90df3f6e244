/*
 * Builds the popup menu panel. AddEntry stacks entries, each with its action, and a filter on the
 * opener opens the panel on a press. While it is open, an application-wide filter follows moves
 * and releases anywhere: it checks the entry under the pointer as the highlight, and a release
 * over an entry runs that entry's action. Losing the focus closes the panel, and so does a release
 * on it outside its entries. Hints live in a dynamic widget property.
 */
#include "app/PopupMenuPanel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>

QString HintOf(const QWidget* widget)
{
    return widget ? widget->property("hint").toString() : QString();
}

void SetHint(QWidget* widget, const QString& hint)
{
    widget->setProperty("hint", hint);
}

PopupMenuPanel::PopupMenuPanel(QWidget* window, int width)
    : QFrame(window)
    , m_window(window)
{
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    // Two pixels high for the one-pixel border above and below; AddEntry grows it by kEntryHeight
    // per entry.
    resize(width, 2);
    hide();
}

void PopupMenuPanel::AttachOpener(QAbstractButton* opener)
{
    m_opener = opener;
    m_openerObject = opener;
    opener->installEventFilter(this);
}

void PopupMenuPanel::AddEntry(QAbstractButton* entry, std::function<void()> action)
{
    entry->setParent(this);
    entry->setFocusPolicy(Qt::NoFocus);
    entry->setCheckable(true);
    // Entries sit inside the border: the third (index 2) goes at y = 41, and the panel then grows
    // to 2 + 20 × 3 = 62 pixels.
    entry->setGeometry(1, 1 + kEntryHeight * m_entries.size(), width() - 2, kEntryHeight);
    entry->setMouseTracking(true);
    m_entries.append(entry);
    m_actions.append(std::move(action));
    resize(width(), 2 + kEntryHeight * m_entries.size());
    if (m_entries.size() == 1)
        Highlight(entry);
}

void PopupMenuPanel::SetAction(QAbstractButton* entry, std::function<void()> action)
{
    const qsizetype i = m_entries.indexOf(entry);
    if (i >= 0)
        m_actions[i] = std::move(action);
}

void PopupMenuPanel::Open()
{
    if (m_opener) {
        // One pixel up and left, so the first entry, at (1, 1) inside the border, lands exactly
        // over the opener.
        const QPoint at = m_opener->mapTo(m_window, QPoint(0, 0)) - QPoint(1, 1);
        move(at);
    }
    show();
    raise();
    setFocus(Qt::PopupFocusReason);
    // Follow the press that opened the panel: moves and the release are
    // seen wherever the pointer is.
    qApp->installEventFilter(this);
}

void PopupMenuPanel::Close()
{
    // Removed before the visibility check, so Close on a hidden panel still ends the
    // application-wide watch.
    qApp->removeEventFilter(this);
    if (!isVisible())
        return;
    hide();
    if (m_opener) {
        m_opener->setDown(false);
        m_opener->setEnabled(false);
        m_opener->setEnabled(true);
    }
}

QAbstractButton* PopupMenuPanel::EntryAt(const QPoint& globalPos) const
{
    if (!isVisible())
        return nullptr;
    for (QAbstractButton* entry : m_entries) {
        if (entry->isVisible() && entry->rect().contains(entry->mapFromGlobal(globalPos)))
            return entry;
    }
    return nullptr;
}

void PopupMenuPanel::Highlight(QAbstractButton* entry)
{
    m_highlighted = entry;
    for (QAbstractButton* e : m_entries) {
        // The checked state marks the highlight; blocking signals keeps toggled from firing, and
        // at most one entry ends checked.
        const QSignalBlocker block(e);
        e->setChecked(e == entry);
    }
}

bool PopupMenuPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Returning false lets the opener see its own press, so it shows pressed while the panel
    // opens.
    if (event->type() == QEvent::MouseButtonPress && watched == m_openerObject
        && m_opener->isEnabled()) {
        Open();
        return false;
    }
    if (!isVisible())
        return false;
    switch (event->type()) {
    case QEvent::MouseMove: {
        auto* me = static_cast<QMouseEvent*>(event);
        if (QAbstractButton* entry = EntryAt(me->globalPosition().toPoint());
            entry && entry != m_highlighted) {
            Highlight(entry);
            emit hintChanged(HintOf(entry));
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        // Only the release of the widget that received it; the application
        // filter sees the same event once per receiving widget.
        if (!watched->isWidgetType())
            break;
        auto* me = static_cast<QMouseEvent*>(event);
        const QPoint global = me->globalPosition().toPoint();
        if (QAbstractButton* entry = EntryAt(global)) {
            // The action is copied, so it still runs whole if it changes the action list; the
            // filter goes first so the action's own events are not watched here.
            const auto action = m_actions.at(m_entries.indexOf(entry));
            qApp->removeEventFilter(this);
            if (action)
                action();
            emit entryChosen();
            // Taken, so the widget under the pointer does not also act on this release.
            return true;
        }
        break;
    }
    default:
        break;
    }
    return false;
}

void PopupMenuPanel::focusOutEvent(QFocusEvent* event)
{
    QFrame::focusOutEvent(event);
    Close();
}

void PopupMenuPanel::mouseReleaseEvent(QMouseEvent* event)
{
    // Released over the panel itself, outside its entries.
    QFrame::mouseReleaseEvent(event);
    Close();
}
