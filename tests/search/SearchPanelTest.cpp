// The search half of the Search/Replace panel in the real window: showing
// the panel, stepping left and right with the buttons and with Ctrl+Left
// and Ctrl+Right in the search box.
#include "SearchFixture.h"

#include "window/SidePanel.h"
#include "window/TopSplitter.h"

namespace {

// Drives the real window through SearchFixture: each test sets the document text, opens the panel
// with Ctrl+F, types the search text into the box key by key, and then steps with the arrow
// buttons, with Ctrl+arrows or with direct SearchPanel calls. Results are read back from the
// editor's selection, from LastHitReached and from the window title, where a step writes "Search -
// current : count". The order of calls matters: the first step goes from the caret, and each later
// step goes from the selection the previous step left.
class SearchPanelTest : public SearchFixture
{
};

} // namespace

TEST_F(SearchPanelTest, RightStepsWalkTheHitsAndStopAtTheLast)
{
    memo()->SetText(u"abcabc"_s);
    OpenPanel();
    TypeInto(s().MemoFind, u"abc"_s);
    memo()->SetSelectionStart(0);
    struct Expected
    {
        Selection selection;
        const char* status;
        bool last;
    };
    // Every hit is selected with its fixed end on the right, which is why each expected selection
    // has fromRight set. The third click finds nothing past 3..6, so it keeps that hit selected
    // and LastHitReached stays true.
    const Expected steps[] = {
        {{0, 3, true}, "Search - 1 : 2", false}, {{3, 6, true}, "Search - 2 : 2", true},
        {{3, 6, true}, "Search - 2 : 2", true}, // no wrap-around
    };
    for (const Expected& e : steps) {
        Click(s().BtnFindR);
        EXPECT_EQ(SelectionOf(memo()), e.selection);
        EXPECT_EQ(Status(), StatusOf(QString::fromLatin1(e.status)));
        EXPECT_EQ(search().LastHitReached, e.last);
    }
}

TEST_F(SearchPanelTest, StepsFromTheCaretOrSelection)
{
    struct Case
    {
        const char* name;
        QString text;
        QString search;
        bool caseSensitive;
        int start; // the document's selection before the step
        int length;
        bool left;
        bool found;
        Selection selection;
        QString status;
    };
    // A left step takes the last hit that starts before its origin, and a right step takes the
    // first hit that starts at or after it. Past either end the nearest hit is taken, as the first
    // two cases show. For a left step the origin is the right end of a forward selection and the
    // left end of a backward one, so from 3..6 held backward it lands on 0. When nothing is found
    // the selection is left as it was, so 2..3 stays forward.
    const Case cases[] = {
        {"left before the first hit takes the first", u"xxabcabc"_s, u"abc"_s, false, 0, 0, true,
            true, {2, 5, true}, u"Search - 1 : 2"_s},
        {"right after the last hit takes the last", u"abcabcxx"_s, u"abc"_s, false, 8, 0, false,
            true, {3, 6, true}, u"Search - 2 : 2"_s},
        {"left from a forward selection starts at its right end", u"abcabc"_s, u"abc"_s, false, 3,
            3, true, true, {3, 6, true}, u"Search - 2 : 2"_s},
        {"left from a backward selection starts at its left end", u"abcabc"_s, u"abc"_s, false, 6,
            -3, true, true, {0, 3, true}, u"Search - 1 : 2"_s},
        {"right from a hit's start takes that hit", u"abcabc"_s, u"abc"_s, false, 3, 0, false, true,
            {3, 6, true}, u"Search - 2 : 2"_s},
        {"kana count UTF-16 units", u"xあいうx"_s, u"あいう"_s, false, 0, 0, false, true,
            {1, 4, true}, u"Search - 1 : 1"_s},
        {"case ignored", u"xabcx"_s, u"ABC"_s, false, 0, 0, false, true, {1, 4, true},
            u"Search - 1 : 1"_s},
        {"case sensitive finds nothing", u"xabcx"_s, u"ABC"_s, true, 2, 1, false, false,
            {2, 3, false}, u"Search - 0 : 0"_s},
        {"two lines need the line break", u"b c\nb\nc"_s, u"b\nc"_s, false, 0, 0, false, true,
            {4, 7, true}, u"Search - 1 : 1"_s},
        {"longer than the document", u"ab"_s, u"abc"_s, false, 1, 0, false, false, {1, 1, false},
            u"Search - 0 : 0"_s},
    };
    OpenPanel();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        memo()->SetText(c.text);
        // The case button is a toggle and keeps its state into the next case, so it is clicked
        // only when that state differs from what the case needs.
        if (s().BtnCS->isDown() != c.caseSensitive)
            Click(s().BtnCS);
        TypeInto(s().MemoFind, c.search);
        Select(c.start, c.length);
        Click(c.left ? s().BtnFindL : s().BtnFindR);
        EXPECT_EQ(SelectionOf(memo()), c.selection);
        EXPECT_EQ(Status(), StatusOf(c.status));
    }
}

TEST_F(SearchPanelTest, AnEmptySearchBoxFindsNothingAfterEarlierHits)
{
    memo()->SetText(u"abc abc"_s);
    OpenPanel();
    TypeInto(s().MemoFind, u"abc"_s);
    // KivoEditSearchRight returns whether a hit was found. Once the box is empty it has to return
    // false and report 0 : 0 while leaving the earlier hit selected.
    EXPECT_TRUE(search().KivoEditSearchRight());
    const Selection before = SelectionOf(memo());
    TypeInto(s().MemoFind, QString());
    EXPECT_FALSE(search().KivoEditSearchRight());
    EXPECT_EQ(Status(), StatusOf(u"Search - 0 : 0"_s));
    EXPECT_EQ(SelectionOf(memo()), before);
}

TEST_F(SearchPanelTest, WildcardButtonMakesTheStarAnyOneCharacter)
{
    memo()->SetText(u"abc a-c ac a*c"_s);
    OpenPanel();
    // Without the wildcard only the literal text at 11 matches. With it, "abc" at 0, "a-c" at 4
    // and "a*c" at 11 match, but "ac " does not, because the star stands for exactly one
    // character. The two right steps from the caret at 0 therefore land on 0 and then on 4.
    TypeInto(s().MemoFind, u"a*c"_s);
    memo()->SetSelectionStart(0);
    Click(s().BtnFindR);
    EXPECT_EQ(SelectionOf(memo()), (Selection {11, 14, true})) << "only the literal text";
    EXPECT_EQ(Status(), StatusOf(u"Search - 1 : 1"_s));
    Click(s().BtnWildCard);
    memo()->SetSelectionStart(0);
    Click(s().BtnFindR);
    Click(s().BtnFindR);
    EXPECT_EQ(SelectionOf(memo()), (Selection {4, 7, true}));
    EXPECT_EQ(Status(), StatusOf(u"Search - 2 : 3"_s));
}

// "*" is one character, a pair beyond the BMP included: the hit selected
// covers the whole pair.
TEST_F(SearchPanelTest, AWildcardStepSelectsAWholeCharacterBeyondTheBmp)
{
    // The pair beyond the BMP takes units 1 and 2, with 野 at 3 and 家 at 4, so the hit 1..5 is four
    // units although the search text is three.
    memo()->SetText(u"x𠮷野家 a😀b"_s);
    OpenPanel();
    Click(s().BtnWildCard);
    TypeInto(s().MemoFind, u"*野家"_s);
    memo()->SetSelectionStart(0);
    Click(s().BtnFindR);
    EXPECT_EQ(SelectionOf(memo()), (Selection {1, 5, true}));
    EXPECT_EQ(memo()->SelectedText(), u"𠮷野家"_s);
    // The wildcard button is still down. The right step goes from the end of 1..5 to the only hit,
    // which starts at 6 and again covers a whole pair.
    TypeInto(s().MemoFind, u"a*b"_s);
    Click(s().BtnFindR);
    EXPECT_EQ(memo()->SelectedText(), u"a😀b"_s);
    EXPECT_EQ(Status(), StatusOf(u"Search - 1 : 1"_s));
}

// With "正規表現" down the search text is a regular expression; hits of
// different lengths are selected whole, and an empty hit (a line start) is
// stepped over instead of being selected again and again.
TEST_F(SearchPanelTest, RegularExpressionStepsSelectEachHitWhole)
{
    memo()->SetText(u"id=7\nname=kivo"_s);
    OpenPanel();
    Click(s().BtnRegex);
    // In C++ source "=\\w+" is the expression =\w+. It gives "=7" at 2..4 and "=kivo" at 9..14,
    // two hits of different lengths.
    TypeInto(s().MemoFind, u"=\\w+"_s);
    memo()->SetSelectionStart(0);
    QTest::keyClick(s().MemoFind, Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(memo()->SelectedText(), u"=7"_s);
    QTest::keyClick(s().MemoFind, Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(memo()->SelectedText(), u"=kivo"_s);
    EXPECT_EQ(Status(), StatusOf(u"Search - 2 : 2"_s));

    // "^" matches empty at 0 and at 5. The second step must move on from the empty hit at 0, and
    // the third neither wraps nor moves, so the panel ends with an empty selection at 5.
    TypeInto(s().MemoFind, u"^"_s);
    memo()->SetSelectionStart(0);
    QStringList seen;
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(s().MemoFind, Qt::Key_Right, Qt::ControlModifier);
        seen << Status();
    }
    EXPECT_EQ(seen,
        (QStringList {StatusOf(u"Search - 1 : 2"_s), StatusOf(u"Search - 2 : 2"_s),
            StatusOf(u"Search - 2 : 2"_s)}));
    EXPECT_EQ(memo()->SelectionStart(), 5);
    EXPECT_EQ(memo()->SelectionLength(), 0);
}

TEST_F(SearchPanelTest, CtrlArrowsInTheSearchBoxStepAndCtrlASelectsItAll)
{
    memo()->SetText(u"ab ab ab"_s);
    OpenPanel();
    TypeInto(s().MemoFind, u"ab"_s);
    memo()->SetSelectionStart(4);
    // The hits are at 0, 3 and 6. From the caret at 4 the right step takes the hit at 6, the third
    // of three.
    QTest::keyClick(s().MemoFind, Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(SelectionOf(memo()), (Selection {6, 8, true}));
    EXPECT_EQ(Status(), StatusOf(u"Search - 3 : 3"_s));
    // A left step from 6..8 held backward starts at its left end 6, so it takes the hit at 3.
    QTest::keyClick(s().MemoFind, Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(SelectionOf(memo()), (Selection {3, 5, true})) << "Shift is ignored";
    EXPECT_EQ(Status(), StatusOf(u"Search - 2 : 3"_s));

    // Ctrl+A selects the whole box (the box's own handling runs as well,
    // so which end is fixed is left to it).
    const auto whole = [&](MemoEditor* box) {
        const Selection sel = SelectionOf(box);
        return std::pair(sel.from, sel.to);
    };
    // The caret is first set inside the box, so Ctrl+A has to change the selection to reach 0..2.
    s().MemoFind->SetSelectionStart(1);
    QTest::keyClick(s().MemoFind, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(whole(s().MemoFind), std::pair(0, 2));
    TypeInto(s().MemoReplace, u"xyz"_s);
    s().MemoReplace->SetSelectionStart(1);
    QTest::keyClick(s().MemoReplace, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(whole(s().MemoReplace), std::pair(0, 3));
}

// Steps may reuse the last search; a changed text or search text must not.
TEST_F(SearchPanelTest, AStepSeesEveryChangeOfTheText)
{
    memo()->SetText(u"ab ab"_s);
    OpenPanel();
    TypeInto(s().MemoFind, u"ab"_s);
    memo()->SetSelectionStart(0);
    Click(s().BtnFindR);
    EXPECT_EQ(Status(), StatusOf(u"Search - 1 : 2"_s));
    memo()->setFocus();
    QTest::keyClick(memo(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(memo(), u" ab"_s);
    // Typing " ab" at the end makes three hits and leaves the caret past the last one, so the step
    // takes the third. A hit list reused from before would have reported 2 : 2.
    Click(s().BtnFindR);
    EXPECT_EQ(Status(), StatusOf(u"Search - 3 : 3"_s));
    QTest::keyClick(memo(), Qt::Key_Z, Qt::ControlModifier);
    memo()->SetSelectionStart(0);
    // Undo brings back the two-hit text, and the step has to count 2 again.
    Click(s().BtnFindR);
    EXPECT_EQ(Status(), StatusOf(u"Search - 1 : 2"_s)) << "after undo";
    // Another document with the same search text.
    docs().AddTab(kUntitledCaption);
    docs().MemoCreate(1);
    docs().TabChange(1);
    memo()->SetText(u"ab"_s);
    // The new editor has the same search text as before, but it is a different document and must
    // be searched anew.
    Click(s().BtnFindR);
    EXPECT_EQ(Status(), StatusOf(u"Search - 1 : 1"_s));
}

// The hits of a closed document are never used for another one, even when
// the new editor takes the closed one's memory and text version.
TEST_F(SearchPanelTest, AStepAfterClosingTheSearchedDocumentSearchesTheNewOne)
{
    memo()->SetText(u"foo foo foo"_s);
    OpenPanel();
    TypeInto(s().MemoFind, u"foo"_s);
    memo()->SetSelectionStart(0);
    QTest::keyClick(s().MemoFind, Qt::Key_Right, Qt::ControlModifier);
    ASSERT_EQ(Status(), StatusOf(u"Search - 1 : 3"_s));
    docs().AddTab(kUntitledCaption);
    docs().MemoCreate(1);
    docs().TabDelete(0);
    // Flushing deferred deletions destroys the closed tab's editor now, before the new document is
    // stepped.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    docs().TabChange(0);
    memo()->SetText(u"zzzzzzzzzzzz foo"_s);
    memo()->SetSelectionStart(0);
    // The old list held hits at 0, 4 and 8. The new text has a single "foo" after twelve z's and a
    // space, so the only correct hit is 13..16.
    QTest::keyClick(s().MemoFind, Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(Status(), StatusOf(u"Search - 1 : 1"_s));
    EXPECT_EQ(memo()->SelectedText(), u"foo"_s);
    EXPECT_EQ(SelectionOf(memo()), (Selection {13, 16, true}));
}

TEST_F(SearchPanelTest, ShowingCopiesAForwardSelectionOnly)
{
    memo()->SetText(u"one two\nthree"_s);
    OpenPanel();
    TypeInto(s().MemoFind, u"kept"_s);
    // Ctrl+F in the search box hides the panel, so every case below starts with it hidden.
    QTest::keyClick(s().MemoFind, Qt::Key_F, Qt::ControlModifier);
    ASSERT_FALSE(t().pnlFR->isVisible()) << "Ctrl+F again hides the panel";

    struct Case
    {
        const char* name;
        int start;
        int length;
        QString search;
    };
    // Only a forward selection's text is copied into the box; otherwise the box keeps "kept". In
    // "one two\nthree", 4 with length 5 is "two\nt", the break included.
    const Case cases[] = {
        {"backward selection keeps the box", 7, -3, u"kept"_s},
        {"no selection keeps the box", 2, 0, u"kept"_s},
        {"forward selection, line break included", 4, 5, u"two\nt"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Select(c.start, c.length);
        // The first click shows the panel and the second hides it again, so each case ends hidden,
        // as the next one needs.
        Click(t().KivoMenuButton18);
        ASSERT_TRUE(t().pnlFR->isVisible());
        EXPECT_EQ(s().MemoFind->Text(), c.search);
        EXPECT_TRUE(s().MemoFind->hasFocus());
        EXPECT_EQ(Status(), StatusOf(u"Ctrl + F = FIND"_s));
        Click(t().KivoMenuButton18);
        EXPECT_FALSE(t().pnlFR->isVisible());
    }
}

TEST_F(SearchPanelTest, TheHalvesSplitTheBodyAndFollowTheSplitter)
{
    // 201 is odd, so the find half is the body's height halved and rounded down. The replacement
    // half runs below it and ends one row above the body's last row.
    form->panels().FPnlFRHeight = 201;
    OpenPanel();
    EXPECT_EQ(t().pnlFR->height(), 201);
    EXPECT_EQ(s().PnlFind->height(), t().PnlFRSub->height() / 2);
    EXPECT_EQ(s().PnlFind->y() + s().PnlFind->height() < s().PnlReplace->y(), true);
    EXPECT_EQ(s().PnlReplace->geometry().bottom(), t().PnlFRSub->height() - 1 - 1)
        << "the replacement half takes the rest inside the frame";

    // Dragging down by 40 grows the panel from 201 to 241 and writes that height back to
    // FPnlFRHeight.
    DragSplitter(40);
    EXPECT_EQ(t().pnlFR->height(), 241);
    EXPECT_EQ(form->panels().FPnlFRHeight, 241);
    EXPECT_EQ(s().PnlFind->height(), t().PnlFRSub->height() / 2);
}

TEST_F(SearchPanelTest, TheEditorsSelectionSearchStepsFromItsRightEnd)
{
    // "word" occurs at 0, 9 and 18. SearchSelection copies the selected word into the box and
    // steps from the right end 4 to the hit at 9. With 9..13 held backward, the left step lands on
    // 0. With nothing selected it returns false.
    memo()->SetText(u"word one word two word"_s);
    OpenPanel();
    Select(0, 4);
    EXPECT_TRUE(search().SearchSelection(false));
    EXPECT_EQ(s().MemoFind->Text(), u"word"_s);
    EXPECT_EQ(SelectionOf(memo()), (Selection {9, 13, true}));
    Select(13, -4);
    EXPECT_TRUE(search().SearchSelection(true));
    EXPECT_EQ(SelectionOf(memo()), (Selection {0, 4, true}));
    Select(3, 0);
    EXPECT_FALSE(search().SearchSelection(false)) << "nothing selected";
}
