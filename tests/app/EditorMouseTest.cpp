// The pointer over the editor: focus follows it, and dragging with the
// right button scrolls the document like a scroll-bar thumb.
#include "WindowFixture.h"

#include "window/StatusLine.h"

#include "documents/DocumentTabBar.h"

#include <QAction>
#include <QCursor>
#include <QMouseEvent>

using EditorMouse = WindowFixture;

namespace {

void Move(QWidget* viewport, QPoint pos, Qt::MouseButtons buttons)
{
    QCursor::setPos(viewport->mapToGlobal(pos));
    QMouseEvent move(QEvent::MouseMove, QPointF(pos), QPointF(viewport->mapToGlobal(pos)),
        Qt::NoButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
}

} // namespace

TEST_F(EditorMouse, RightButtonDragScrollsLikeAThumb)
{
    QStringList lines;
    for (int i = 0; i < 1000; ++i)
        lines << QStringLiteral("line %1").arg(i);
    memo()->SetWordWrap(false);
    memo()->SetText(lines.join(QLatin1Char('\n')));
    QWidget* viewport = memo()->viewport();
    const int h = memo()->height();

    Move(viewport, QPoint(50, 20), Qt::RightButton);
    EXPECT_TRUE(docs().DragScrollActive());
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::SizeVerCursor);
    // At the top of the text the pointer is put at the thumb's centre.
    const int visible = h / memo()->LineHeight();
    const int half = ((visible * 100) / 1000) * h / 200;
    EXPECT_EQ(memo()->mapFromGlobal(QCursor::pos()).y(), half + 1);

    // Dragging to the middle of the control scrolls to the middle of the text.
    Move(viewport, viewport->mapFrom(memo(), QPoint(50, h / 2 + half)), Qt::RightButton);
    const int expectedLine = ((h / 2) * 1000) / h;
    EXPECT_NEAR(memo()->TopLine(), expectedLine, 2);

    // Moving without the button ends the drag where it was.
    const int top = memo()->TopLine();
    Move(viewport, QPoint(60, 60), Qt::NoButton);
    EXPECT_FALSE(docs().DragScrollActive());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(memo()->TopLine(), top);
    EXPECT_EQ(memo()->SelectionLength(), 0) << "dragging does not select";
}

TEST_F(EditorMouse, FocusFollowsThePointerOnlyWhileTheSwitchIsOn)
{
    Press(Qt::CTRL | Qt::Key_N); // a second document so that the focus can be elsewhere
    form->ui().TC->setFocusPolicy(Qt::StrongFocus);
    form->ui().TC->setFocus();
    ASSERT_FALSE(memo()->hasFocus());

    docs().FMouseFocus = false;
    Move(memo()->viewport(), QPoint(30, 30), Qt::NoButton);
    EXPECT_FALSE(memo()->hasFocus());

    form->AppDeactivate();
    EXPECT_FALSE(docs().FMouseFocus) << "an inactive program never takes the focus";
    docs().FMouseFocus = true;
    Move(memo()->viewport(), QPoint(30, 30), Qt::NoButton);
    EXPECT_TRUE(memo()->hasFocus());
}

TEST_F(EditorMouse, KeysThatDoNothingChangeNothing)
{
    Type(QStringLiteral("abc"));
    const QStringList captions = Captions();
    for (QKeyCombination key : {QKeyCombination(Qt::CTRL | Qt::Key_T),
             QKeyCombination(Qt::SHIFT | Qt::CTRL | Qt::Key_O), QKeyCombination(Qt::Key_F4)}) {
        Press(key);
        EXPECT_EQ(memo()->Text(), QStringLiteral("abc"));
        EXPECT_EQ(Captions(), captions);
        EXPECT_EQ(docs().Count(), 1);
    }
    // Only the Ctrl key's own note reaches the status line.
    EXPECT_EQ(form->windowTitle(), kStatusPrefix + QStringLiteral("Ctrl"));
}
