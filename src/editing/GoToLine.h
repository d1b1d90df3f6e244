#pragma once

#include <QFrame>
#include <functional>

class MemoEditor;
class QLineEdit;

// Ctrl+G: a small box over the editor asks for a line number; Enter shows
// that text line in the upper third of the editor with the caret at its
// start, Escape puts the box away. A number past the end goes to the last
// line.
class GoToLineBox : public QFrame
{
    Q_OBJECT
public:
    // The box floats over `area`; `current` gives the editor to move.
    GoToLineBox(QWidget* area, std::function<MemoEditor*()> current);

    void Ask(); // shows the box with the caret's line number selected
    QLineEdit* Edit() const { return m_edit; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Go();
    void Close();

    std::function<MemoEditor*()> m_current;
    QLineEdit* m_edit;
};

// Puts the caret at the start of text line `line` (1-based, clamped to the
// text) and scrolls so that the line sits a third of the way down.
void GoToLine(MemoEditor* memo, int line);
