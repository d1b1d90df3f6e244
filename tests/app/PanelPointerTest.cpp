// What the pointer does over the window: hints on the status line, the
// popups of the editor's command strip, focus following the pointer.
#include "WindowFixture.h"

#include "window/PanelLayout.h"
#include "window/PopupMenuPanel.h"
#include "window/SidePanel.h"
#include "controls/KivoMenuButton.h"
#include "documents/DocumentTabBar.h"

#include <QLineEdit>

namespace {

class Pointer : public WindowFixture
{
protected:
    const WindowTree& t() { return form->ui(); }

    static QPoint Centre(QWidget* widget) { return widget->mapToGlobal(widget->rect().center()); }
    // Moves the pointer over `widget` while the button pressed on `pressed`
    // is held: `pressed` keeps receiving the events.
    static void DragOver(QWidget* pressed, QWidget* widget)
    {
        QTest::mouseMove(pressed, pressed->mapFromGlobal(Centre(widget)));
    }
    static void ReleaseOver(QWidget* pressed, QWidget* widget)
    {
        QTest::mouseRelease(pressed, Qt::LeftButton, {}, pressed->mapFromGlobal(Centre(widget)));
    }
};

} // namespace

TEST_F(Pointer, FlatButtonsShowTheirHintOnTheStatusLine)
{
    QTest::mouseMove(t().BtnWordWrap);
    EXPECT_EQ(form->windowTitle(), QStringLiteral(" !KivoEditorPro - Word Wrap : Ctrl+W"));

    // A strip of a later panel, watched the same way; one button has no hint.
    QTest::mouseClick(t().KivoMenuButton1, Qt::LeftButton);
    auto* strip = new QWidget(t().pnlOpSub);
    strip->setGeometry(1, 1, 200, 20);
    auto* hinted = new TKivoMenuButton(QStringLiteral("a"), strip);
    hinted->setHint(QStringLiteral("Hinted"));
    hinted->setGeometry(0, 0, 79, 20);
    auto* bare = new TKivoMenuButton(QStringLiteral("b"), strip);
    bare->setGeometry(80, 0, 79, 20);
    strip->show();
    form->panels().WatchButtons(strip);

    QTest::mouseMove(hinted);
    EXPECT_EQ(form->windowTitle(), QStringLiteral(" !KivoEditorPro - Hinted"));
    QTest::mouseMove(bare);
    EXPECT_EQ(form->windowTitle(), QStringLiteral(" !KivoEditorPro - "));

    // The view bar's buttons have no hints of their own to show.
    QTest::mouseMove(t().btnEditor);
    EXPECT_EQ(form->windowTitle(), QStringLiteral(" !KivoEditorPro - "));
}

TEST_F(Pointer, TheTabsExplainThemselves)
{
    QTest::mouseMove(t().TC, QPoint(t().TC->width() - 5, 3));
    EXPECT_EQ(form->windowTitle(),
        QStringLiteral(
            " !KivoEditorPro - right click to close tab, Ctrl + Tab to switch between tabs"));
}

TEST_F(Pointer, MovingOverTheStripClosesTheSavePopupButNotTheEncodingPopup)
{
    // The save popup opens on the press; the pointer goes on to "新規".
    QTest::mousePress(t().BtnMenuSave, Qt::LeftButton);
    ASSERT_TRUE(t().PnlMenuSave->isVisible());
    EXPECT_TRUE(t().PnlMenuSave->hasFocus());
    DragOver(t().BtnMenuSave, t().BtnNew);
    EXPECT_FALSE(t().PnlMenuSave->isVisible());
    EXPECT_EQ(t().BtnMenuSave->state(), ButtonState::Up) << "back to its plain look";
    ReleaseOver(t().BtnMenuSave, t().BtnNew);
    EXPECT_EQ(docs().Count(), 1) << "a release after a press elsewhere is no click";

    QTest::mousePress(t().btnMenuEncoding, Qt::LeftButton);
    ASSERT_TRUE(t().pnlMenuEncoding->isVisible());
    DragOver(t().btnMenuEncoding, t().BtnNew);
    ReleaseOver(t().btnMenuEncoding, t().BtnNew);
    EXPECT_TRUE(t().pnlMenuEncoding->isVisible());
    EXPECT_EQ(t().btnMenuEncoding->state(), ButtonState::Pressed);

    // Losing the focus closes it.
    QTest::mouseClick(memo()->viewport(), Qt::LeftButton);
    EXPECT_FALSE(t().pnlMenuEncoding->isVisible());
    EXPECT_EQ(t().btnMenuEncoding->state(), ButtonState::Up);
}

TEST_F(Pointer, PopupEntriesHighlightUnderThePointerAndRunOnRelease)
{
    PopupMenuPanel* popup = t().pnlMenuEncoding;
    EXPECT_EQ(popup->size(), QSize(92, 82));
    EXPECT_TRUE(t().BtnSJIS->isDown()) << "the first entry is down at start";
    for (int i = 0; i < popup->Entries().size(); ++i)
        EXPECT_EQ(popup->Entries().at(i)->geometry(), QRect(1, 1 + 20 * i, 90, 20));

    QTest::mousePress(t().btnMenuEncoding, Qt::LeftButton);
    DragOver(t().btnMenuEncoding, t().BtnJIS);
    EXPECT_TRUE(t().BtnJIS->isDown());
    EXPECT_FALSE(t().BtnSJIS->isDown());
    EXPECT_EQ(form->windowTitle(), QStringLiteral(" !KivoEditorPro - 7-bit JIS (ISO-2022-JP)"));
    ReleaseOver(t().btnMenuEncoding, t().BtnJIS);
    EXPECT_EQ(docs().curEncoding(), QStringLiteral("JIS"));
    EXPECT_FALSE(popup->isVisible());

    // A press that begins on an entry of the open popup runs it once.
    QTest::mousePress(t().BtnMenuClose, Qt::LeftButton);
    DragOver(t().BtnMenuClose, t().lblView);
    ReleaseOver(t().BtnMenuClose, t().lblView);
    ASSERT_TRUE(t().PnlMenuClose->isVisible()) << "released away from the popup";
    answers = {QMessageBox::No};
    QTest::mouseClick(t().BtnCloseAll, Qt::LeftButton);
    EXPECT_EQ(questions.size(), 1);
    EXPECT_EQ(docs().curEncoding(), QStringLiteral("none")) << "closed and reset";
    EXPECT_FALSE(t().PnlMenuClose->isVisible());
}

TEST_F(Pointer, ReleasingOverTheSavePopupOutsideAnEntryClosesIt)
{
    // Nothing to save: the entry under the pointer is disabled, so the
    // release lands on the popup itself.
    ASSERT_FALSE(t().BtnSave->isEnabled());
    QTest::mouseClick(t().BtnMenuSave, Qt::LeftButton);
    EXPECT_FALSE(t().PnlMenuSave->isVisible());
    EXPECT_EQ(t().BtnMenuSave->state(), ButtonState::Up);
}

TEST_F(Pointer, FocusFollowsThePointerOnlyWhenSwitchedOn)
{
    QTest::mouseClick(t().KivoMenuButton18, Qt::LeftButton);
    auto* box = new QLineEdit(t().PnlFRSub);
    box->setGeometry(1, 1, 100, 20);
    box->show();
    form->panels().WatchMouseFocus(box);

    docs().FMouseFocus = false;
    memo()->setFocus();
    QTest::mouseMove(box, QPoint(5, 5));
    EXPECT_FALSE(box->hasFocus());

    docs().FMouseFocus = true;
    QTest::mouseMove(box, QPoint(10, 10));
    EXPECT_TRUE(box->hasFocus());
}
