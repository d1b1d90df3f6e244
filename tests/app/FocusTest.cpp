// Where the keyboard goes. These tests never focus an editor by hand: keys
// go to whatever has the focus, as a user's keyboard does.
#include "WindowFixture.h"

#include "window/PanelLayout.h"
#include "window/SidePanel.h"
#include "documents/DocumentTabBar.h"
#include "documents/Prompts.h"

#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

namespace {

// Types as the keyboard does: into the focus widget, or the window when
// nothing has the focus (where the keys are lost).
void TypeAtFocus(QWidget* window, const QString& text)
{
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window;
    QTest::keyClicks(target, text);
}

} // namespace

class Focus : public WindowFixture
{
protected:
    QStringList Arguments() const override
    {
        if (!withFile)
            return {};
        const QString path = fileDir.filePath(QStringLiteral("start.txt"));
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write("start\n");
        return {path};
    }
    static inline bool withFile = false;
    static inline QTemporaryDir fileDir;
};

// After each of these steps the current document's editor has the focus.
TEST_F(Focus, TheCurrentEditorHasTheKeyboardAfterEveryDocumentStep)
{
    struct Step
    {
        const char* what;
        std::function<void()> act;
    };
    const Step steps[] = {{"start-up", [] {}},
        {"a new document (Ctrl+N)", [this] { Press(Qt::CTRL | Qt::Key_N); }},
        {"the next tab (Ctrl+Tab)", [this] { Press(Qt::CTRL | Qt::Key_Tab); }},
        {"the Search/Replace panel hidden again (Ctrl+F twice)",
            [this] {
                Press(Qt::CTRL | Qt::Key_F);
                Press(Qt::CTRL | Qt::Key_F);
            }},
        {"the Files panel hidden again (Ctrl+O twice)",
            [this] {
                Press(Qt::CTRL | Qt::Key_O);
                Press(Qt::CTRL | Qt::Key_O);
            }},
        {"a tab closed with the right button",
            [this] {
                Press(Qt::CTRL | Qt::Key_N);
                DocumentTabBar* tabs = form->ui().TC;
                const QPoint at = tabs->tabRect(docs().CurrentIndex()).center();
                QTest::mousePress(tabs, Qt::RightButton, Qt::NoModifier, at);
                QTest::mouseRelease(tabs, Qt::RightButton, Qt::NoModifier, at);
            }},
        {"a file opened", [this] {
             const QString path = fileDir.filePath(QStringLiteral("opened.txt"));
             QFile f(path);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("opened\n");
             f.close();
             form->commands().AddFile(path);
         }}};
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(QApplication::focusWidget(), memo()) << "after " << step.what;
    }
}

TEST_F(Focus, TypingRightAfterStartUpReachesTheDocument)
{
    TypeAtFocus(form.get(), QStringLiteral("typed at once"));
    EXPECT_EQ(memo()->Text(), QStringLiteral("typed at once"));
}

class FocusWithFile : public Focus
{
protected:
    void SetUp() override
    {
        withFile = true;
        Focus::SetUp();
    }
    void TearDown() override
    {
        Focus::TearDown();
        withFile = false;
    }
};

TEST_F(FocusWithFile, TypingRightAfterStartingWithAFileReachesIt)
{
    ASSERT_EQ(docs().Caption(0), QStringLiteral("start.txt"));
    EXPECT_EQ(QApplication::focusWidget(), memo());
    TypeAtFocus(form.get(), QStringLiteral("x"));
    EXPECT_EQ(memo()->Text(), QStringLiteral("xstart"));
}

// The real question box, answered with its No button: while it goes away the
// window is not active, and the next keys must still reach a document.
TEST_F(Focus, KeysAfterAnsweringACloseQuestionReachTheNextDocument)
{
    form->commands().prompts = Prompts::Dialogs(form.get());
    Press(Qt::CTRL | Qt::Key_N);
    TypeAtFocus(form.get(), QStringLiteral("draft"));
    ASSERT_TRUE(docs().IsModified(1));

    bool answered = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
        answered = true;
    });
    Press(Qt::CTRL | Qt::Key_Q);
    ASSERT_TRUE(answered);
    ASSERT_EQ(docs().Count(), 1);
    EXPECT_EQ(form->focusWidget(), memo()) << "the window gives it the keyboard when active";
    form->activateWindow(); // what the window manager does once the box is gone
    EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
    TypeAtFocus(form.get(), QStringLiteral("next"));
    EXPECT_EQ(memo()->Text(), QStringLiteral("next"));
}

TEST_F(Focus, TheSearchPanelKeepsTheFocusItTookAcrossTabChanges)
{
    Press(Qt::CTRL | Qt::Key_N);
    Press(Qt::CTRL | Qt::Key_F);
    auto* panelControl = new QLineEdit(form->ui().pnlFR); // stands for a search box
    panelControl->show();
    panelControl->setFocus();
    docs().TabChange(0);
    EXPECT_EQ(QApplication::focusWidget(), panelControl)
        << "a control of a shown side panel keeps the keyboard";
}

// A Yes at window close that does not save keeps the window and says why.
TEST_F(Focus, AWindowCloseStoppedByAnUnsavedDocumentSaysSo)
{
    TypeAtFocus(form.get(), QStringLiteral("draft"));
    answers = {QMessageBox::Yes};
    savePath.clear(); // the save dialog is cancelled
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->windowTitle(),
        QStringLiteral(" !KivoEditorPro - ! not closed: \"new and untitled file\" was not saved"));
}
