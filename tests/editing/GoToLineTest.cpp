// Ctrl+G in the real window: the line-number box, typed into as the
// keyboard does (keys go wherever the focus is).
#include "app/WindowFixture.h"

#include "editing/GoToLine.h"

#include <QLineEdit>

namespace {

// Fixture for Ctrl+G: finds the go-to-line box by object name and types wherever the focus is.
class GoToLineWindow : public WindowFixture
{
protected:
    GoToLineBox* Box() { return form->findChild<GoToLineBox*>(QStringLiteral("GoToLineBox")); }
    // Typing goes to whichever widget holds the focus, as a real keyboard's keys do. Digits
    // therefore reach the box only if the box took the focus.
    void Type(const QString& text) { QTest::keyClicks(QApplication::focusWidget(), text); }
    // The text line the caret is on, from 1.
    int CaretTextLine()
    {
        return int(memo()->Text().left(memo()->SelectionStart()).count(QLatin1Char('\n'))) + 1;
    }
};

} // namespace

TEST_F(GoToLineWindow, CtrlGShowsTheLineInTheUpperThirdWithTheCaretAtItsStart)
{
    QStringList lines;
    for (int i = 1; i <= 300; ++i)
        lines << QStringLiteral("line %1 text").arg(i);
    memo()->SetText(lines.join(QLatin1Char('\n')));
    memo()->SetSelectionStart(0);
    memo()->setFocus();

    Press(Qt::CTRL | Qt::Key_G);
    ASSERT_TRUE(Box()->isVisible());
    // The box opens holding the caret's line, 1 here, and typing "120" must replace it rather than
    // append to it.
    EXPECT_EQ(Box()->Edit()->text(), QStringLiteral("1")) << "the caret's line, ready to type over";
    Type(QStringLiteral("120"));
    Press(Qt::Key_Return);
    EXPECT_FALSE(Box()->isVisible());
    EXPECT_TRUE(memo()->hasFocus());
    EXPECT_EQ(memo()->SelectionStart(), memo()->LineStart(119));
    EXPECT_EQ(memo()->SelectionLength(), 0);
    const int visible = memo()->viewport()->height() / memo()->LineHeight();
    EXPECT_EQ(memo()->TopLine(), memo()->CaretLine() - visible / 3);

    // Past the end: the last line.
    Press(Qt::CTRL | Qt::Key_G);
    // The box reopens with the line it last went to.
    EXPECT_EQ(Box()->Edit()->text(), QStringLiteral("120"));
    Type(QStringLiteral("99999"));
    Press(Qt::Key_Return);
    // A number past the end goes to the last of the 300 lines.
    EXPECT_EQ(CaretTextLine(), 300);

    // Escape changes nothing.
    Press(Qt::CTRL | Qt::Key_G);
    Type(QStringLiteral("5"));
    Press(Qt::Key_Escape);
    EXPECT_FALSE(Box()->isVisible());
    EXPECT_TRUE(memo()->hasFocus());
    EXPECT_EQ(CaretTextLine(), 300);
}

TEST_F(GoToLineWindow, OnlyNumbersGoIntoTheBox)
{
    memo()->SetText(QStringLiteral("a\nb\nc"));
    memo()->setFocus();
    Press(Qt::CTRL | Qt::Key_G);
    Box()->Edit()->clear();
    Type(QStringLiteral("x-2"));
    EXPECT_EQ(Box()->Edit()->text(), QStringLiteral("2"));
    Press(Qt::Key_Return);
    EXPECT_EQ(CaretTextLine(), 2);
}
