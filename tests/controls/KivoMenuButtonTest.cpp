/*
 * Tests the mouse, group, signal and accelerator behaviour of TKivoMenuButton without looking at
 * pixels. addButton creates flat buttons side by side in a shown host window; group index 0 makes
 * a plain push button, and a nonzero index makes a toggle. Buttons with the same index under the
 * same parent act as one group that shares allowAllUp, and only one of them can be down. Tests
 * drive events through QTest and read state(), isDown() and the emitted signals through QSignalSpy
 * or lambdas that record order. Buttons created in a loop are deleted at the end of each case, so
 * the next case starts with a fresh group.
 */
#include "controls/KivoMenuButton.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

class KivoMenuButtonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Parks the pointer outside the host, so no button starts hovered.
        QCursor::setPos(QPoint(0, 0));
        host.setGeometry(100, 100, 400, 200);
        host.show();
    }

    TKivoMenuButton* addButton(int groupIndex = 0, bool allowAllUp = false)
    {
        auto* button = new TKivoMenuButton(&host);
        // The new button is already one of the host's children, so the first button gets x 1, the
        // second x 81, and so on. Being 79 wide leaves a one-pixel gap between them. Other
        // children, such as a popup, also take up slots.
        button->setGeometry(1 + 80 * int(host.children().size() - 1), 1, 79, 16);
        button->setFlat(true);
        button->setGroupIndex(groupIndex);
        button->setAllowAllUp(allowAllUp);
        button->show();
        return button;
    }

    static void clickOn(TKivoMenuButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    QWidget host;
};

} // namespace

TEST_F(KivoMenuButtonTest, PressMoveOffReleaseGivesNoClick)
{
    struct Case
    {
        const char* name;
        int groupIndex;
        bool downBefore;
        // The state expected while the pointer is off the button but the button is still held.
        ButtonState stateOff;
    };
    const Case cases[] = {
        {"push button", 0, false, ButtonState::Up},
        {"toggle up", 7, false, ButtonState::Up},
        {"toggle down", 7, true, ButtonState::Down},
    };
    for (const Case& c : cases) {
        // allowAllUp is true, so a down toggle could rise; the test checks that dragging off still
        // changes nothing.
        TKivoMenuButton* button = addButton(c.groupIndex, true);
        button->setDown(c.downBefore);
        QSignalSpy clicks(button, &TKivoMenuButton::clicked);

        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
        // A toggle that is already down shows Down while held, not Pressed.
        EXPECT_EQ(button->state(), c.downBefore ? ButtonState::Down : ButtonState::Pressed)
            << c.name;
        QTest::mouseMove(button, QPoint(button->width() + 5, 5));
        EXPECT_EQ(button->state(), c.stateOff) << c.name;
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(button->width() + 5, 5));

        EXPECT_EQ(clicks.count(), 0) << c.name;
        EXPECT_EQ(button->isDown(), c.downBefore) << c.name;
        EXPECT_EQ(button->state(), c.stateOff) << c.name;
        // Deleting the button removes it from the host's children, so the next case's button takes
        // the same slot.
        delete button;
    }
}

TEST_F(KivoMenuButtonTest, ReleaseOnTheBottomEdgeStillClicks)
{
    TKivoMenuButton* button = addButton();
    QSignalSpy clicks(button, &TKivoMenuButton::clicked);
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
    // A release at y == height, one row below the button, still counts as a click.
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(5, button->height()));
    EXPECT_EQ(clicks.count(), 1);
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
    // A release at x == width does not count as a click, so the right edge is treated differently
    // from the bottom edge.
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(button->width(), 5));
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(KivoMenuButtonTest, GroupClicks)
{
    struct Case
    {
        const char* name;
        int buttons;
        bool allowAllUp;
        std::vector<int> clicks; // index of the button clicked, in order
        std::vector<bool> downAfter; // down state of each button at the end
    };
    const Case cases[] = {
        {"another button takes over", 3, true, {0, 1}, {false, true, false}},
        {"all up allowed: the down button rises", 3, true, {0, 2, 2}, {false, false, false}},
        {"all up refused: the down button stays", 3, false, {1, 1}, {false, true, false}},
        {"alone in its group it toggles", 1, true, {0, 0, 0}, {true}},
        {"alone without all up it stays down", 1, false, {0, 0}, {true}},
    };
    for (const Case& c : cases) {
        // The unique_ptr vector deletes this case's buttons at the end of each iteration, before
        // the next case builds a new group with the same index 998.
        std::vector<std::unique_ptr<TKivoMenuButton>> buttons;
        for (int i = 0; i < c.buttons; ++i)
            buttons.emplace_back(addButton(998, c.allowAllUp));
        // Counts clicked from every button. A click still counts when it leaves the down state
        // unchanged, as in "all up refused" clicking button 1 twice.
        int clickCount = 0;
        for (auto& b : buttons)
            QObject::connect(b.get(), &TKivoMenuButton::clicked, [&] { ++clickCount; });

        for (int index : c.clicks)
            clickOn(buttons[index].get());

        EXPECT_EQ(clickCount, int(c.clicks.size())) << c.name;
        for (int i = 0; i < c.buttons; ++i) {
            EXPECT_EQ(buttons[i]->isDown(), c.downAfter[i]) << c.name << " button " << i;
            // After a click, state() follows isDown(): Down or Up, never Pressed.
            EXPECT_EQ(buttons[i]->state(), c.downAfter[i] ? ButtonState::Down : ButtonState::Up)
                << c.name << " button " << i;
        }
    }
}

TEST_F(KivoMenuButtonTest, GroupSharesAllowAllUpAndSetDownRaisesTheOthers)
{
    TKivoMenuButton* a = addButton(5);
    TKivoMenuButton* b = addButton(5);
    TKivoMenuButton* other = addButton(6);
    QWidget elsewhere;
    // Same group index as a and b but under a different parent, so it belongs to another group.
    TKivoMenuButton stranger(&elsewhere);
    stranger.setGroupIndex(5);
    stranger.setDown(true);

    // Setting allowAllUp on one member spreads to every button with the same index under the same
    // parent, and to no other button.
    a->setAllowAllUp(true);
    EXPECT_TRUE(b->allowAllUp());
    EXPECT_FALSE(other->allowAllUp());
    EXPECT_FALSE(stranger.allowAllUp());

    a->setDown(true);
    // Putting b down raises a, the other member of group 5.
    b->setDown(true);
    EXPECT_FALSE(a->isDown());
    EXPECT_TRUE(b->isDown());
    EXPECT_TRUE(stranger.isDown()) << "other parents form other groups";

    b->setAllowAllUp(false);
    EXPECT_FALSE(a->allowAllUp());
    b->setDown(false);
    // b is the only down button and all up is no longer allowed, so setDown(false) is ignored.
    EXPECT_TRUE(b->isDown()) << "raising refused without all up";

    TKivoMenuButton* push = addButton(0);
    // A group-0 push button cannot be set down.
    push->setDown(true);
    EXPECT_FALSE(push->isDown());

    // Leaving the groups raises a button that was down.
    b->setGroupIndex(0);
    EXPECT_FALSE(b->isDown());
}

TEST_F(KivoMenuButtonTest, DownChangesBeforeTheClickHandler)
{
    // allowAllUp is true, so the second click raises the button again.
    TKivoMenuButton* button = addButton(996, true);
    std::vector<bool> seen;
    QObject::connect(button, &TKivoMenuButton::clicked, [&] { seen.push_back(button->isDown()); });
    clickOn(button);
    clickOn(button);
    // The handler already sees the new down state: down after the first click, up after the
    // second.
    EXPECT_EQ(seen, std::vector<bool>({true, false}));
}

TEST_F(KivoMenuButtonTest, DoubleClickOnlyOnADownButton)
{
    struct Case
    {
        const char* name;
        int groupIndex;
        bool allowAllUp;
        int doubleClicks;
        bool downAfter;
    };
    const Case cases[] = {
        {"push button", 0, false, 0, false},
        {"toggle that rises again", 3, true, 1, false},
        {"toggle that stays down", 3, false, 1, true},
    };
    for (const Case& c : cases) {
        TKivoMenuButton* button = addButton(c.groupIndex, c.allowAllUp);
        QSignalSpy clicks(button, &TKivoMenuButton::clicked);
        QSignalSpy doubles(button, &TKivoMenuButton::doubleClicked);
        QSignalSpy presses(button, &TKivoMenuButton::mousePressed);

        const QPoint at(5, 5);
        QTest::mousePress(button, Qt::LeftButton, {}, at);
        QTest::mouseRelease(button, Qt::LeftButton, {}, at);
        QTest::mouseDClick(button, Qt::LeftButton, {}, at);
        QTest::mouseRelease(button, Qt::LeftButton, {}, at);

        EXPECT_EQ(clicks.count(), 2) << c.name;
        EXPECT_EQ(presses.count(), 2) << c.name;
        // The press, release and double-click sequence gives two clicks and two presses in every
        // case. doubleClicked fires only for the toggles, which the first click has put down; the
        // push button never fires it.
        EXPECT_EQ(doubles.count(), c.doubleClicks) << c.name;
        EXPECT_EQ(button->isDown(), c.downAfter) << c.name;
        delete button;
    }
}

TEST_F(KivoMenuButtonTest, MouseEventsReachTheWindowFirst)
{
    TKivoMenuButton* button = addButton();
    std::vector<std::string> order;
    QObject::connect(button, &TKivoMenuButton::mousePressed,
        [&](Qt::MouseButton b, Qt::KeyboardModifiers m, int x, int y) {
            EXPECT_EQ(b, Qt::LeftButton);
            EXPECT_EQ(m, Qt::ShiftModifier);
            // Signal coordinates are in button coordinates, exactly as passed to QTest.
            EXPECT_EQ(QPoint(x, y), QPoint(4, 6));
            order.push_back("press");
        });
    QObject::connect(
        button, &TKivoMenuButton::mouseMoved, [&](Qt::KeyboardModifiers, int x, int y) {
            order.push_back("move " + std::to_string(x) + "," + std::to_string(y));
        });
    QObject::connect(button, &TKivoMenuButton::mouseReleased,
        [&](Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
            // mouseReleased is emitted while the button still shows Pressed, before it handles the
            // release.
            EXPECT_EQ(button->state(), ButtonState::Pressed) << "event before the button reacts";
            order.push_back("release");
        });
    QObject::connect(button, &TKivoMenuButton::clicked, [&] { order.push_back("click"); });
    QObject::connect(button, &TKivoMenuButton::mouseReleasedOver,
        [&](Qt::MouseButton) { order.push_back("over"); });

    QTest::mousePress(button, Qt::LeftButton, Qt::ShiftModifier, QPoint(4, 6));
    QTest::mouseMove(button, QPoint(7, 8));
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(7, 8));
    // Expected order: press, move, release, then clicked and finally mouseReleasedOver.
    EXPECT_EQ(order, std::vector<std::string>({"press", "move 7,8", "release", "click", "over"}));
}

// A bar button opening a popup of entries over itself on mouse down: the
// press is passed on, hovering an entry makes it the down one and the
// release runs the entry under the pointer once.
TEST_F(KivoMenuButtonTest, PressPassedOnToAPopupEntry)
{
    TKivoMenuButton* opener = addButton();
    // The popup is a hidden child of the host, shown only by the opener's press handler.
    auto* popup = new QWidget(&host);
    popup->setGeometry(0, 0, 92, 62);
    popup->hide();
    TKivoMenuButton* entries[3];
    int runs[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        entries[i] = new TKivoMenuButton(popup);
        // Entries are stacked 20 pixels apart from y 1 and share group 1, so only one of them is
        // down at a time.
        entries[i]->setGeometry(1, 1 + 20 * i, 90, 20);
        entries[i]->setFlat(true);
        entries[i]->setGroupIndex(1);
        QObject::connect(entries[i], &TKivoMenuButton::mouseMoved,
            [e = entries[i]](Qt::KeyboardModifiers, int, int) { e->setDown(true); });
        QObject::connect(entries[i], &TKivoMenuButton::mouseReleasedOver,
            [&runs, i](Qt::MouseButton) { ++runs[i]; });
    }
    entries[0]->setDown(true);
    QObject::connect(opener, &TKivoMenuButton::mousePressed, [&] {
        // Moves the popup one pixel up and left of the opener, so positions in the opener's
        // coordinates fall onto the entries as the following comment describes.
        popup->move(opener->pos() - QPoint(1, 1));
        popup->show();
        popup->raise();
        // From here on, the rest of this press produces no clicked and no mouseMoved on the
        // opener, yet the opener keeps its Pressed look.
        opener->releaseMouseCapture();
    });
    QSignalSpy openerClicks(opener, &TKivoMenuButton::clicked);
    QSignalSpy openerMoves(opener, &TKivoMenuButton::mouseMoved);

    // The opener keeps receiving the press's events; their positions are
    // its own coordinates. The second entry lies 21..40 pixels down.
    QTest::mousePress(opener, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(opener->state(), ButtonState::Pressed) << "keeps its pressed look";
    QTest::mouseMove(opener, QPoint(10, 30));
    EXPECT_TRUE(entries[1]->isDown());
    EXPECT_FALSE(entries[0]->isDown());
    QTest::mouseRelease(opener, Qt::LeftButton, {}, QPoint(10, 30));

    EXPECT_EQ(runs[0], 0);
    EXPECT_EQ(runs[1], 1);
    EXPECT_EQ(runs[2], 0);
    EXPECT_EQ(openerClicks.count(), 0);
    EXPECT_EQ(openerMoves.count(), 0);

    // Disabling and enabling the opener clears its pressed look.
    opener->setEnabled(false);
    opener->setEnabled(true);
    EXPECT_EQ(opener->state(), ButtonState::Up);

    // A press that begins on an entry runs it once as well; the opener's
    // next press is its own again.
    QTest::mouseClick(entries[2], Qt::LeftButton);
    EXPECT_EQ(runs[2], 1);
    popup->hide();
    QTest::mouseClick(opener, Qt::LeftButton);
    EXPECT_EQ(openerClicks.count(), 0) << "the mouse-down handler passes every press on";
}

TEST_F(KivoMenuButtonTest, AcceleratorClicksAnEnabledVisibleButton)
{
    // The host must be the active window for Alt key presses to reach the button's accelerator.
    host.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    TKivoMenuButton* button = addButton(4, true);
    button->setCaption("&Save");
    QSignalSpy clicks(button, &TKivoMenuButton::clicked);

    QTest::keyClick(&host, Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(clicks.count(), 1);
    // The button is a group-4 toggle, yet the accelerator leaves it up.
    EXPECT_FALSE(button->isDown()) << "the accelerator only clicks";

    button->setEnabled(false);
    QTest::keyClick(&host, Qt::Key_S, Qt::AltModifier);
    button->setEnabled(true);
    button->hide();
    QTest::keyClick(&host, Qt::Key_S, Qt::AltModifier);
    // The disabled and the hidden attempts both leave the count at 1.
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(KivoMenuButtonTest, NeverTakesTheFocus)
{
    TKivoMenuButton* button = addButton();
    EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
    button->setHint("Save : Ctrl+S");
    EXPECT_EQ(button->hint(), "Save : Ctrl+S");
    // A button built without a parent still has its default size of 22 x 23.
    EXPECT_EQ(TKivoMenuButton().size(), QSize(22, 23));
}
