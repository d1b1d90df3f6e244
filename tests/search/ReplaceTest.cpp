// The replacement half of the Search/Replace panel in the real window:
// scopes, the text and selection a run leaves, the modified mark, undo.
#include "SearchFixture.h"

#include "documents/DocumentTabBar.h"

namespace {

// Each test types into the panel's search and replacement fields through Fill before clicking a
// scope and Replace.
class ReplaceTest : public SearchFixture
{
protected:
    void Fill(const QString& search, const QString& replacement)
    {
        TypeInto(s().MemoFind, search);
        TypeInto(s().MemoReplace, replacement);
    }
};

} // namespace

TEST_F(ReplaceTest, RunsOverTheChosenScope)
{
    enum Scope { Selected, All };
    struct Case
    {
        const char* name;
        QString text;
        QString search;
        QString replacement;
        Scope scope;
        int start; // the document's selection before the run
        int length;
        QString result;
        Selection selection;
        bool modified;
    };
    // "only the original text is replaced": "aba" occurs at 0 and 3 of "abaaba", giving "ab"+"ab".
    // An "ab" followed by the next "a" in the new text is not searched again. "in a backward
    // selection" must give the same result as selecting 2..4 forward.
    const Case cases[] = {
        {"whole text", u"aXbXc"_s, u"X"_s, u"--"_s, All, 0, 0, u"a--b--c"_s, {0, 7, true}, true},
        {"replacement holds the search text", u"a a"_s, u"a"_s, u"aa"_s, All, 0, 0, u"aa aa"_s,
            {0, 5, true}, true},
        {"empty replacement", u"abab"_s, u"ab"_s, QString(), All, 0, 0, QString(), {0, 0, false},
            true},
        {"nothing found selects the whole text", u"abc"_s, u"x"_s, u"y"_s, All, 1, 0, u"abc"_s,
            {0, 3, true}, false},
        {"in a selection", u"x1x1x1"_s, u"x"_s, u"yy"_s, Selected, 2, 2, u"x1yy1x1"_s, {2, 5, true},
            true},
        {"in a backward selection", u"x1x1x1"_s, u"x"_s, u"yy"_s, Selected, 4, -2, u"x1yy1x1"_s,
            {2, 5, true}, true},
        {"an occurrence past the selection stays", u"abab"_s, u"ab"_s, u"Z"_s, Selected, 0, 3,
            u"Zab"_s, {0, 2, true}, true},
        {"an occurrence from before the selection stays", u"abcd"_s, u"bc"_s, u"Z"_s, Selected, 2,
            2, u"abcd"_s, {2, 4, true}, false},
        {"kana by a longer word inside a selection", u"あxあxあ"_s, u"あ"_s, u"abc"_s, Selected, 0,
            3, u"abcxabcxあ"_s, {0, 7, true}, true},
        {"a two-line search text", u"a\nb a b"_s, u"a\nb"_s, u"-"_s, All, 0, 0, u"- a b"_s,
            {0, 5, true}, true},
        {"only the original text is replaced", u"abaaba"_s, u"aba"_s, u"ab"_s, All, 0, 0, u"abab"_s,
            {0, 4, true}, true},
    };
    OpenPanel();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case resets the text and clears the modified mark, so the mark reflects only this
        // run.
        memo()->SetText(c.text);
        docs().SetModifiedMark(0, false);
        Fill(c.search, c.replacement);
        Click(c.scope == All ? s().BtnRAll : s().BtnRSel);
        Select(c.start, c.length);
        Click(s().BtnReplace);
        EXPECT_EQ(memo()->Text(), c.result);
        EXPECT_EQ(SelectionOf(memo()), c.selection);
        // Stays false where nothing was replaced, as in the two cases whose text is unchanged.
        EXPECT_EQ(docs().IsModified(0), c.modified);
        // After a run, focus is back in the editor.
        EXPECT_TRUE(memo()->hasFocus());
    }
}

// A replacement never leaves half of a character beyond the BMP behind.
TEST_F(ReplaceTest, AWildcardReplacesWholeCharactersBeyondTheBmp)
{
    // 𠮷 and 😀 are both surrogate pairs; "*" must take each whole. The selection {0, 7} spans the
    // seven UTF-16 units of the result.
    memo()->SetText(u"𠮷野家と😀野家"_s);
    OpenPanel();
    Click(s().BtnWildCard);
    Fill(u"*野家"_s, u"吉野家"_s);
    Click(s().BtnRAll);
    Click(s().BtnReplace);
    EXPECT_EQ(memo()->Text(), u"吉野家と吉野家"_s);
    EXPECT_EQ(SelectionOf(memo()), (Selection {0, 7, true}));
    // One Ctrl+Z restores both pairs at once.
    QTest::keyClick(memo(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(memo()->Text(), u"𠮷野家と😀野家"_s);
}

TEST_F(ReplaceTest, ARegularExpressionReplacesWithItsGroupsInOneUndoStep)
{
    const QString text = u"ann@example\nbob@test"_s;
    memo()->SetText(text);
    OpenPanel();
    Click(s().BtnRegex);
    // ^ and $ match at each line, so both lines are rewritten in one run with the groups swapped.
    Fill(u"^(\\w+)@(\\w+)$"_s, u"\\2: \\1"_s);
    Click(s().BtnRAll);
    Click(s().BtnReplace);
    EXPECT_EQ(memo()->Text(), u"example: ann\ntest: bob"_s);
    EXPECT_EQ(Status(), StatusOf(u"Search - 1 : 1"_s));
    EXPECT_TRUE(docs().IsModified(0));
    QTest::keyClick(memo(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(memo()->Text(), text);
}

TEST_F(ReplaceTest, ABadPatternChangesNothingAndSaysWhere)
{
    memo()->SetText(u"abc abc"_s);
    docs().SetModifiedMark(0, false);
    OpenPanel();
    Click(s().BtnRegex);
    Fill(u"(abc"_s, u"x"_s);
    Click(s().BtnRAll);
    // The selection is kept as it was, and the modified mark stays off.
    Select(2, 1);
    Click(s().BtnReplace);
    EXPECT_EQ(memo()->Text(), u"abc abc"_s);
    EXPECT_EQ(SelectionOf(memo()), (Selection {2, 3, false}));
    EXPECT_FALSE(docs().IsModified(0));
    EXPECT_EQ(Status(), StatusOf(u"! bad pattern: missing closing parenthesis at 4"_s));
}

TEST_F(ReplaceTest, SelectedScopeWithoutSelectionDoesNothing)
{
    // No scope is clicked, so the default scope (BtnRSel, down when the panel opens) applies. An
    // empty selection then leaves the text alone and focus in the replacement field.
    memo()->SetText(u"aaa"_s);
    OpenPanel();
    Fill(u"a"_s, u"b"_s);
    Select(1, 0);
    Click(s().BtnReplace);
    EXPECT_EQ(memo()->Text(), u"aaa"_s);
    EXPECT_EQ(SelectionOf(memo()), (Selection {1, 1, false}));
    EXPECT_TRUE(s().MemoReplace->hasFocus()) << "the focus stays";
}

TEST_F(ReplaceTest, OneUndoBringsTheWholeTextBack)
{
    QString text;
    // 300 occurrences, all undone by a single Ctrl+Z. The expected text drops the final line break
    // of the text that was set.
    for (int i = 0; i < 300; ++i)
        text += u"word other\n"_s;
    memo()->SetText(text);
    OpenPanel();
    Fill(u"word"_s, u"W"_s);
    Click(s().BtnRAll);
    Click(s().BtnReplace);
    ASSERT_FALSE(memo()->Text().contains(u"word"_s));
    EXPECT_EQ(Status(), StatusOf(u"Search - 1 : 1"_s));
    QTest::keyClick(memo(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(memo()->Text(), text.chopped(1));
}

TEST_F(ReplaceTest, AllFilesChangesOnlyTheDocumentsWithTheText)
{
    const QStringList texts = {u"nothing here"_s, u"one cat, two cats"_s, u"dog"_s};
    memo()->SetText(texts[0]);
    // Adds two more documents, so only the middle one holds "cat".
    for (int i = 1; i < texts.size(); ++i) {
        docs().AddTab(kUntitledCaption);
        docs().MemoCreate(i);
        docs().Editor(i)->SetText(texts[i]);
    }
    docs().TabChange(0);
    OpenPanel();
    Fill(u"cat"_s, u"bird"_s);
    Click(s().BtnRAllFiles);
    Click(s().BtnReplace);
    EXPECT_EQ(docs().Editor(0)->Text(), texts[0]);
    EXPECT_EQ(docs().Editor(1)->Text(), u"one bird, two birds"_s);
    EXPECT_EQ(docs().Editor(2)->Text(), texts[2]);
    // Only the changed document gains the modified mark.
    EXPECT_EQ(Captions(),
        (QStringList {kUntitledCaption, kModifiedMark + kUntitledCaption, kUntitledCaption}));
    // The run ends on the last document. Its status reports none found, since "dog" holds no cat.
    EXPECT_EQ(docs().CurrentIndex(), 2);
    EXPECT_EQ(Status(), StatusOf(u"Search - 0 : 0"_s)) << "the last document has none";
}

TEST_F(ReplaceTest, ScopeButtonsKeepExactlyOneDown)
{
    OpenPanel();
    EXPECT_TRUE(s().BtnRSel->isDown());
    const QList<TKivoMenuButton*> scopes = {s().BtnRSel, s().BtnRAll, s().BtnRAllFiles};
    // BtnRAll is clicked twice in a row: clicking the button already down must keep it down and
    // the others up.
    for (TKivoMenuButton* chosen : {s().BtnRAllFiles, s().BtnRAll, s().BtnRAll, s().BtnRSel}) {
        Click(chosen);
        for (TKivoMenuButton* b : scopes)
            EXPECT_EQ(b->isDown(), b == chosen) << b->objectName().toStdString();
    }
}
