#pragma once

#include <QAbstractButton>
#include <QFrame>
#include <QPointer>
#include <functional>

// A small bordered panel of menu entries opened under a button of a command
// strip. It opens when the button is pressed (any mouse button); the press
// may go on over the panel, and releasing over an entry runs that entry once,
// whether the press began on the opener or on the entry. It closes when it
// loses the focus.
class PopupMenuPanel : public QFrame
{
    Q_OBJECT
public:
    PopupMenuPanel(QWidget* window, int width);

    // Opens this panel when `opener` is pressed.
    void AttachOpener(QAbstractButton* opener);
    QAbstractButton* Opener() const { return m_opener; }

    // Adds an entry below the others; `action` runs when it is chosen.
    void AddEntry(QAbstractButton* entry, std::function<void()> action);
    const QList<QAbstractButton*>& Entries() const { return m_entries; }
    void SetAction(QAbstractButton* entry, std::function<void()> action);

    void Open();
    // Hides the panel and returns the opener to its plain look.
    void Close();

    // The entry under a global position, if any.
    QAbstractButton* EntryAt(const QPoint& globalPos) const;

    static constexpr int kEntryHeight = 20;

signals:
    // An entry's action has run; every popup should close now.
    void entryChosen();
    // The pointer moved over an entry; its hint belongs on the status line.
    void hintChanged(const QString& hint);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Highlight(QAbstractButton* entry);

    QWidget* m_window;
    QPointer<QAbstractButton> m_opener;
    const QObject* m_openerObject = nullptr; // compared only, never used
    QList<QAbstractButton*> m_entries;
    QList<std::function<void()>> m_actions;
    QAbstractButton* m_highlighted = nullptr;
};

// The hint text of a button, shown on the status line when the pointer is over it.
QString HintOf(const QWidget* widget);
void SetHint(QWidget* widget, const QString& hint);
