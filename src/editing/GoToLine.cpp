/*
 * Shows a small line-number box at the top right of the editor area and moves the caret of the
 * editor that the callback returns. Ask fills in the box and shows it. The event filter on its
 * line edit turns Enter into Go and Escape into Close. Go hands the number to GoToLine, which
 * places the caret and scrolls.
 */
#include "editing/GoToLine.h"

#include "documents/MemoEditor.h"

#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

GoToLineBox::GoToLineBox(QWidget* area, std::function<MemoEditor*()> current)
    : QFrame(area)
    , m_current(std::move(current))
    , m_edit(new QLineEdit(this))
{
    setObjectName(QStringLiteral("GoToLineBox"));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(new QLabel(QStringLiteral("行番号:"), this));
    m_edit->setObjectName(QStringLiteral("EdtGoToLine"));
    m_edit->setValidator(new QIntValidator(1, 999999999, m_edit));
    m_edit->setFixedWidth(90);
    m_edit->installEventFilter(this);
    layout->addWidget(m_edit);
    hide();
}

void GoToLineBox::Ask()
{
    MemoEditor* memo = m_current();
    if (!memo)
        return;
    // The line holding the selection's end: with "a\nb\nc", start 4 and length 0, two line feeds
    // come before it, so the box shows 3.
    const int caretLine = int(memo->Text()
                                  .left(memo->SelectionStart() + memo->SelectionLength())
                                  .count(QLatin1Char('\n')));
    m_edit->setText(QString::number(caretLine + 1));
    adjustSize();
    // The box sits 24 pixels from the right edge and 4 from the top; its x stays at 0 when the
    // area is narrower than the box.
    move(std::max(0, parentWidget()->width() - width() - 24), 4);
    show();
    raise();
    m_edit->selectAll();
    m_edit->setFocus();
}

bool GoToLineBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Go();
            return true;
        }
        if (key == Qt::Key_Escape) {
            Close();
            return true;
        }
    }
    // Losing the focus only hides the box; unlike Close, it does not give the focus back to the
    // editor.
    if (watched == m_edit && event->type() == QEvent::FocusOut && isVisible())
        hide();
    return QFrame::eventFilter(watched, event);
}

void GoToLineBox::Go()
{
    bool ok = false;
    const int line = m_edit->text().toInt(&ok);
    // toInt fails on the empty text that the validator still allows while typing.
    if (!ok)
        return; // nothing typed yet: the box stays
    MemoEditor* memo = m_current();
    Close();
    if (memo)
        GoToLine(memo, line);
}

void GoToLineBox::Close()
{
    hide();
    if (MemoEditor* memo = m_current())
        memo->setFocus();
}

void GoToLine(MemoEditor* memo, int line)
{
    const int index = std::clamp(line, 1, memo->LineCount()) - 1;
    memo->SetSelectionStart(memo->LineStart(index));
    // The number of rows that fit, at least 1, and the division is guarded against a zero line
    // height. With 300/15 = 20 rows, the caret line ends up 6 rows below the top.
    const int visible = std::max(1, memo->viewport()->height() / std::max(1, memo->LineHeight()));
    memo->ScrollToLine(std::max(0, memo->CaretLine() - visible / 3));
    memo->setFocus();
}
