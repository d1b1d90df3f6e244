/*
 * A bordered popup of stacked entries: each entry is placed one row below the last and the panel
 * grows to fit, while its action sits at the same index in a parallel list. Pressing the opener
 * opens the popup at the opener; moving over an entry highlights it; releasing over one runs its
 * action and announces entryChosen.
 */
#include "window/PopupMenuPanel.h"

#include "controls/KivoMenuButton.h"

PopupMenuPanel::PopupMenuPanel(QWidget* window, int width)
    : QFrame(window)
    , m_window(window)
{
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    // An empty panel is just its two border rows.
    resize(width, 2);
    hide();
}

void PopupMenuPanel::AttachOpener(TKivoMenuButton* opener)
{
    m_opener = opener;
    connect(opener, &TKivoMenuButton::mousePressed, this, [this] {
        Open();
        // The release goes to the entry under the pointer, not the opener.
        m_opener->releaseMouseCapture();
    });
}

void PopupMenuPanel::AddEntry(TKivoMenuButton* entry, std::function<void()> action)
{
    entry->setParent(this);
    entry->setFlat(true);
    entry->setGroupIndex(kEntryGroup);
    // The third entry, with two already added, goes at y = 1 + 20 * 2 = 41; its width follows the
    // panel's width at the time it is added.
    entry->setGeometry(1, 1 + kEntryHeight * m_entries.size(), width() - 2, kEntryHeight);
    if (m_entries.isEmpty())
        entry->setDown(true);
    m_entries.append(entry);
    m_actions.append(std::move(action));
    resize(width(), 2 + kEntryHeight * m_entries.size());

    connect(entry, &TKivoMenuButton::mouseMoved, this, [this, entry] {
        entry->setDown(true);
        emit hintChanged(entry->hint());
    });
    connect(entry, &TKivoMenuButton::mouseReleasedOver, this, [this, entry] {
        // The action is copied before it runs, so a SetAction called from within it does not
        // replace the running function.
        const auto action = m_actions.at(m_entries.indexOf(entry));
        if (action)
            action();
        emit entryChosen();
    });
}

void PopupMenuPanel::SetAction(TKivoMenuButton* entry, std::function<void()> action)
{
    const qsizetype i = m_entries.indexOf(entry);
    if (i >= 0)
        m_actions[i] = std::move(action);
}

void PopupMenuPanel::Open()
{
    if (m_opener)
        move(m_opener->mapTo(m_window, QPoint(0, 0)) - QPoint(1, 1));
    show();
    raise();
    setFocus(Qt::PopupFocusReason);
}

void PopupMenuPanel::Close()
{
    if (isHidden())
        return;
    hide();
    if (m_opener) {
        m_opener->setEnabled(false);
        m_opener->setEnabled(true);
    }
}

void PopupMenuPanel::focusOutEvent(QFocusEvent* event)
{
    QFrame::focusOutEvent(event);
    Close();
}

void PopupMenuPanel::mouseReleaseEvent(QMouseEvent* event)
{
    QFrame::mouseReleaseEvent(event);
    emit backgroundReleased();
}
