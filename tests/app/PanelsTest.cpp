// The view bar and the side panels of the real window: which panel shows,
// where, at what height, and what the splitter does.
#include "WindowFixture.h"

#include "window/PanelLayout.h"
#include "window/SidePanel.h"
#include "window/TopSplitter.h"
#include "controls/KivoMenuButton.h"
#include "controls/KivoMenuLabel.h"
#include "documents/DocumentTabBar.h"

namespace {

// Fixture over the real window: tests reach its widgets through t(), replace the layout's hooks
// through panels(), and check the resulting geometry with ExpectStack.
class Panels : public WindowFixture
{
protected:
    const WindowTree& t() { return form->ui(); }
    PanelLayout& panels() { return form->panels(); }
    // QTest presses and releases at the centre of the button, so the click goes through the
    // button's own mouse handling and its group logic.
    void Click(TKivoMenuButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    // The side panels that dock at the top, by their view buttons.
    QList<SidePanel*> TopPanels() { return {t().pnlFL, t().pnlFR, t().pnlIE, t().pnlOp}; }

    // Only `shown` of the top panels shows, at the top of the client panel
    // with the splitter directly below it and the editor (when on) filling
    // the rest; with none shown the editor covers the whole client panel.
    void ExpectStack(SidePanel* shown, bool editorOn = true)
    {
        // Each top panel must be visible exactly when it is `shown`; the object name tells which
        // panel failed.
        for (SidePanel* p : TopPanels())
            EXPECT_EQ(p->isVisible(), p == shown) << p->objectName().toStdString();
        const int width = t().PnlClient->width();
        const int bottom = t().PnlClient->height();
        int top = 0;
        // The splitter appears only with a shown panel. For example, a panel 300 high puts the
        // splitter at y 300, 3 pixels high, so the editor starts at y 303.
        EXPECT_EQ(t().spltTop->isVisible(), shown != nullptr);
        if (shown) {
            EXPECT_EQ(shown->geometry(), QRect(0, 0, width, shown->height()));
            EXPECT_EQ(shown->Body()->geometry(), QRect(0, 16, width, shown->height() - 16))
                << "the body covers the label's last row and the rest of the panel";
            EXPECT_EQ(t().spltTop->geometry(), QRect(0, shown->height(), width, 3));
            top = shown->height() + 3;
        }
        EXPECT_EQ(t().pnlEditor->isVisible(), editorOn);
        if (editorOn) {
            // The editor fills from `top` to the client's bottom: with a client 600 high and a
            // shown panel of 300, it gets y 303 and height 297.
            EXPECT_EQ(t().pnlEditor->geometry(), QRect(0, top, width, bottom - top));
        }
    }

    // Drags the splitter by `dy` pixels with the left button.
    void DragSplitter(int dy)
    {
        TopSplitter* s = t().spltTop;
        // Ten pixels in and one down lands inside the 3-pixel splitter. The point is kept in
        // global coordinates so every later offset is measured from the same place on screen.
        const QPoint start = s->mapToGlobal(QPoint(10, 1));
        // The splitter moves with the panel: each position is mapped anew.
        const auto at = [&](int y) { return s->mapFromGlobal(start + QPoint(0, y)); };
        QTest::mousePress(s, Qt::LeftButton, {}, at(0));
        // The move at half the distance makes the drag pass through a middle position before the
        // final one, as a real drag would.
        QTest::mouseMove(s, at(dy / 2));
        QTest::mouseMove(s, at(dy));
        QTest::mouseRelease(s, Qt::LeftButton, {}, at(dy));
    }
};

} // namespace

// Checks the view bar's five buttons as the window starts: parent, caption, position, group,
// pressed state.
TEST_F(Panels, ViewButtonsAtStart)
{
    struct Case
    {
        TKivoMenuButton* button;
        QString caption;
        int x;
        int group;
        bool down;
    };
    // The editor button has a group of its own (996) and is the only one down at start. The four
    // panel buttons share group 998, so pressing one raises the others.
    const Case cases[] = {
        {t().btnEditor, QStringLiteral("エディタ"), 1, 996, true},
        {t().KivoMenuButton8, QStringLiteral("ファイル"), 85, 998, false},
        {t().KivoMenuButton18, QStringLiteral("検索・置換"), 165, 998, false},
        {t().btnIE, QStringLiteral("ブラウザ"), 245, 998, false},
        {t().KivoMenuButton1, QStringLiteral("設定"), 329, 998, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        EXPECT_EQ(c.button->parentWidget(), t().pnlView);
        EXPECT_EQ(c.button->caption(), c.caption);
        EXPECT_EQ(c.button->geometry(), QRect(c.x, 1, 79, 16));
        EXPECT_EQ(c.button->groupIndex(), c.group);
        EXPECT_EQ(c.button->isDown(), c.down);
        EXPECT_TRUE(c.button->allowAllUp()) << "every view button may be raised";
    }
    EXPECT_EQ(t().pnlView->height(), 18);
    EXPECT_EQ(t().pnlView->y(), 0);
    // TC's top in the form is 21: the 18-pixel view bar at y 0 plus the bevel below it.
    EXPECT_EQ(t().TC->mapTo(form.get(), QPoint(0, 0)).y(), 18 + 3) << "below the 3-pixel bevel";
}

TEST_F(Panels, SidePanelsAtStart)
{
    struct Case
    {
        SidePanel* panel;
        QString caption;
        int labelWidth;
        int minHeight;
        int bodyMinHeight;
    };
    // The minimums differ per panel. Search is the largest at 140 with a 110 body, while Browser
    // and Options have none at either level.
    const Case cases[] = {
        {t().pnlEditor, QStringLiteral("エディタ"), 84, 100, 0},
        {t().pnlFL, QStringLiteral("ファイル"), 85, 100, 50},
        {t().pnlFR, QStringLiteral("検索"), 68, 140, 110},
        {t().pnlIE, QStringLiteral("ブラウザ"), 84, 0, 0},
        {t().pnlOp, QStringLiteral("設定"), 68, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        TKivoMenuLabel* label = c.panel->Caption();
        EXPECT_EQ(label->caption(), c.caption);
        EXPECT_EQ(label->geometry(), QRect(0, 0, c.labelWidth, 17));
        EXPECT_EQ(label->alignment(), LabelAlignment::Center);
        EXPECT_TRUE(label->isActive());
        EXPECT_EQ(c.panel->minimumHeight(), c.minHeight);
        EXPECT_EQ(c.panel->Body()->minimumHeight(), c.bodyMinHeight);
    }
    // At start no top panel shows, so there is no splitter and the editor covers the client panel.
    ExpectStack(nullptr);
    EXPECT_FALSE(t().pnlMenu->isVisible());
    EXPECT_EQ(t().pnlMenu->width(), 95);
    EXPECT_EQ(t().BtnURL->parentWidget(), t().pnlMenu);
}

TEST_F(Panels, OptionsTwiceShowsAtHalfTheClientThenHides)
{
    // The half is taken before the first click; the second round below recomputes it from the
    // smaller client.
    const int half = t().PnlClient->height() / 2;
    Click(t().KivoMenuButton1);
    EXPECT_TRUE(t().KivoMenuButton1->isDown());
    EXPECT_EQ(t().pnlOp->height(), half);
    ExpectStack(t().pnlOp);

    Click(t().KivoMenuButton1);
    EXPECT_FALSE(t().KivoMenuButton1->isDown());
    ExpectStack(nullptr);

    // Half of the client panel as it is when the panel is shown.
    form->resize(form->width(), form->height() - 100);
    Click(t().KivoMenuButton1);
    EXPECT_EQ(t().pnlOp->height(), t().PnlClient->height() / 2);
    ExpectStack(t().pnlOp);
}

TEST_F(Panels, OptionsReplacesFilesAndRaisesItsButton)
{
    Click(t().KivoMenuButton8);
    // Files does not open at half the client like Options: it uses the stored height.
    EXPECT_EQ(t().pnlFL->height(), 300) << "the Files panel's height setting";
    ExpectStack(t().pnlFL);

    Click(t().KivoMenuButton1);
    ExpectStack(t().pnlOp);
    // Both buttons are in group 998, so pressing Options raises Files without any test code
    // touching it.
    EXPECT_FALSE(t().KivoMenuButton8->isDown()) << "raised by the group";
    EXPECT_TRUE(t().KivoMenuButton1->isDown());
}

TEST_F(Panels, KeyboardRoutesLeaveTheButtonsAsTheyWere)
{
    Click(t().KivoMenuButton8);
    Press(Qt::CTRL | Qt::Key_F);
    ExpectStack(t().pnlFR);
    // Ctrl+F shows Search but leaves the buttons alone: Files stays down and Search stays up
    // although Search is what shows.
    EXPECT_TRUE(t().KivoMenuButton8->isDown()) << "no routine sets a view button";
    EXPECT_FALSE(t().KivoMenuButton18->isDown());

    // The Files routine decides by its panel, not by the button.
    Click(t().KivoMenuButton8);
    // The click raises the Files button, yet the panel shows, because the routine toggles on
    // whether pnlFL is visible (hidden here, Search being shown).
    EXPECT_FALSE(t().KivoMenuButton8->isDown());
    ExpectStack(t().pnlFL);

    // Ctrl+O toggles Files: the first press hides it, the second shows it again.
    Press(Qt::CTRL | Qt::Key_O);
    ExpectStack(nullptr);
    Press(Qt::CTRL | Qt::Key_O);
    ExpectStack(t().pnlFL);
}

TEST_F(Panels, TheEditorCanBeRaisedUnderASidePanel)
{
    Click(t().KivoMenuButton1);
    Click(t().btnEditor);
    // Raising the editor button hides the editor but leaves Options and its splitter in place.
    EXPECT_FALSE(t().btnEditor->isDown());
    ExpectStack(t().pnlOp, false);
    const QPoint below(t().PnlClient->width() / 2, t().PnlClient->height() - 5);
    // A point 5 pixels above the client's bottom hits no widget, since nothing fills the space the
    // editor left.
    EXPECT_EQ(t().PnlClient->childAt(below), nullptr) << "an empty area below the splitter";

    Click(t().btnEditor);
    EXPECT_TRUE(t().btnEditor->isDown());
    ExpectStack(t().pnlOp);
    EXPECT_TRUE(memo()->isVisible());
}

TEST_F(Panels, TheBrowserDocksAboveTheEditorOrFillsWithoutIt)
{
    QStringList previewed;
    QList<bool> refresh;
    // The hooks record each preview request and each change of the refresh state instead of acting
    // on them.
    panels().IE = [&](const QString& path) { previewed << path; };
    panels().SetRefreshEnabled = [&](bool on) { refresh << on; };
    const int half = t().PnlClient->height() / 2;

    Click(t().btnIE);
    EXPECT_EQ(t().pnlIE->height(), half) << "preset at start-up";
    ExpectStack(t().pnlIE);
    EXPECT_EQ(previewed, QStringList {QStringLiteral("new and untitled file")});

    // Dragging up by 40 shrinks the Browser from `half` to `half - 40`, and hiding it keeps that
    // height.
    DragSplitter(-40);
    Click(t().btnIE);
    ExpectStack(nullptr);
    Click(t().btnIE);
    EXPECT_EQ(t().pnlIE->height(), half - 40) << "keeps what the splitter left";

    // Without the editor the Browser takes the whole client panel.
    Click(t().btnIE);
    Click(t().btnEditor);
    Click(t().btnIE);
    EXPECT_EQ(t().pnlIE->geometry(), t().PnlClient->rect());
    EXPECT_FALSE(t().spltTop->isVisible());
    EXPECT_EQ(previewed.size(), 2) << "not navigated without the editor";
    // One entry per Browser click: shown, hidden, shown, hidden, then shown without the editor.
    // The refresh state follows the panel even when no preview is made.
    EXPECT_EQ(refresh, (QList<bool> {true, false, true, false, true}));
}

TEST_F(Panels, OpeningAnotherPanelOrClosingTheWindowHidesAll)
{
    // Files, then Search, then Browser: each click replaces the previous panel, so only Browser
    // remains.
    for (TKivoMenuButton* b : {t().KivoMenuButton8, t().KivoMenuButton18, t().btnIE})
        Click(b);
    ExpectStack(t().pnlIE);
    Click(t().KivoMenuButton18);
    ExpectStack(t().pnlFR);
    // close() returns true here, with nothing modified to ask about, and the panels and splitter
    // are hidden as the window closes.
    EXPECT_TRUE(form->close());
    for (SidePanel* p : TopPanels())
        EXPECT_TRUE(p->isHidden());
    EXPECT_TRUE(t().spltTop->isHidden());
}

TEST_F(Panels, SplitterDragChangesThePanelWithinTheMinimumHeights)
{
    struct Case
    {
        const char* name;
        std::function<void()> show;
        SidePanel* panel;
        int minHeight;
        int* setting; // follows the panel's height, when there is one
        int splits; // the Search/Replace halves are re-split per drag
    };
    const Case cases[] = {
        {"search", [&] { Press(Qt::CTRL | Qt::Key_F); }, t().pnlFR, 140, &panels().FPnlFRHeight, 1},
        {"files", [&] { Press(Qt::CTRL | Qt::Key_O); }, t().pnlFL, 100, &panels().FPnlFLHeight, 0},
        {"options", [&] { Click(t().KivoMenuButton1); }, t().pnlOp, TopSplitter::kMinSize, nullptr,
            0},
    };
    // The FRSplit hook counts re-splits; each case resets the count before its first drag.
    int splits = 0;
    panels().FRSplit = [&] { ++splits; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // HideAll clears what the previous case left shown, so every case starts from an empty
        // stack.
        panels().HideAll();
        c.show();
        ExpectStack(c.panel);
        // The drag stops where the editor keeps its own minimum: a client 600 high gives 600 - 3 -
        // 100 = 497.
        const int maxHeight = t().PnlClient->height() - 3 - t().pnlEditor->minimumHeight();
        const int start = c.panel->height();
        splits = 0;

        DragSplitter(50);
        EXPECT_EQ(c.panel->height(), start + 50);
        ExpectStack(c.panel);
        if (c.setting) {
            EXPECT_EQ(*c.setting, start + 50);
        }
        // Only Search re-splits its halves on a drag; Files and Options must leave the counter at
        // zero.
        EXPECT_EQ(splits > 0, c.splits > 0);

        DragSplitter(-2000);
        // A 2000-pixel drag up is clamped to the panel's floor. Options has no panel minimum, so
        // its floor is the splitter's kMinSize.
        EXPECT_EQ(c.panel->height(), c.minHeight);
        DragSplitter(2000);
        EXPECT_EQ(c.panel->height(), maxHeight) << "the editor keeps its minimum";
        ExpectStack(c.panel);
    }
}

TEST_F(Panels, TheSearchPanelShowsAtItsSettingWithinItsMinimum)
{
    std::vector<std::string> steps;
    // Each hook records whether pnlFR is visible at that moment, which shows the order of docking
    // and splitting.
    panels().FRSteps.BeforeDock
        = [&] { steps.push_back(t().pnlFR->isVisible() ? "before: visible" : "before: hidden"); };
    panels().FRSplit = [&] { steps.push_back("split"); };
    panels().FRSteps.AfterDock
        = [&] { steps.push_back(t().pnlFR->isVisible() ? "after: visible" : "after: hidden"); };
    panels().FPnlFRHeight = 200;
    Press(Qt::CTRL | Qt::Key_F);
    EXPECT_EQ(t().pnlFR->height(), 200);
    // Before docking the panel is still hidden; the split runs between the two steps, and
    // afterwards it is visible.
    EXPECT_EQ(steps, (std::vector<std::string> {"before: hidden", "split", "after: visible"}));

    // This second Ctrl+F hides Search, so the next press shows it again with the new setting.
    Press(Qt::CTRL | Qt::Key_F);
    panels().FPnlFRHeight = 100;
    Press(Qt::CTRL | Qt::Key_F);
    // The setting of 100 is below the 140 minimum, so the panel shows at 140, and the split writes
    // 140 back into FPnlFRHeight.
    EXPECT_EQ(t().pnlFR->height(), 140) << "a height below the minimum gets the minimum";
    EXPECT_EQ(panels().FPnlFRHeight, 140) << "stored when the panel is split";
}
