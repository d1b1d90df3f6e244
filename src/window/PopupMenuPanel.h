#pragma once

#include <QFrame>
#include <QPointer>
#include <functional>

class TKivoMenuButton;

// A small bordered panel of menu entries opened over a button of a command
// strip. Pressing the opener (any mouse button) places the panel one pixel
// up and left of it, shows it, gives it the focus and passes the rest of
// the press on, so that the release lands on whatever lies under the
// pointer. Moving over an entry makes it the down one and announces its
// hint; releasing over an entry runs its action once. The panel closes when
// it loses the focus.
class PopupMenuPanel : public QFrame
{
    Q_OBJECT
public:
    PopupMenuPanel(QWidget* window, int width);

    // Opens this panel when `opener` is pressed.
    void AttachOpener(TKivoMenuButton* opener);
    TKivoMenuButton* Opener() const { return m_opener; }

    // Adds an entry below the others; `action` runs when it is chosen.
    void AddEntry(TKivoMenuButton* entry, std::function<void()> action = {});
    const QList<TKivoMenuButton*>& Entries() const { return m_entries; }
    void SetAction(TKivoMenuButton* entry, std::function<void()> action);

    void Open();
    // Hides the panel; disabling and enabling the opener returns it to its
    // plain look. Nothing happens while the panel is hidden.
    void Close();

    static constexpr int kEntryHeight = 20;
    // The entries form one toggle group: the down entry is the highlight.
    static constexpr int kEntryGroup = 1;

signals:
    // An entry's action has run; every popup should close now.
    void entryChosen();
    // The pointer moved over an entry; its hint belongs on the status line.
    void hintChanged(const QString& hint);
    // A mouse button was released over the panel outside its entries.
    void backgroundReleased();

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QWidget* m_window;
    QPointer<TKivoMenuButton> m_opener;
    QList<TKivoMenuButton*> m_entries;
    QList<std::function<void()>> m_actions;
};
