#pragma once

#include "window/PanelLayout.h"
#include "window/TopSplitter.h"
#include "app/WindowFixture.h"
#include "window/WindowTree.h"
#include "controls/KivoMenuButton.h"
#include "search/SearchPanel.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

// An editor's selection as its left and right ends and whether its start
// (the fixed end) is the right one.
struct Selection
{
    int from;
    int to;
    bool fromRight;
    bool operator==(const Selection&) const = default;
};

inline void PrintTo(const Selection& s, std::ostream* os)
{
    *os << s.from << ".." << s.to << (s.fromRight ? " from its right end" : "");
}

// The real window with its Search/Replace panel, driven by keys and clicks.
class SearchFixture : public WindowFixture
{
protected:
    const WindowTree& t() { return form->ui(); }
    SearchPanel& search() { return form->search(); }
    const SearchPanelWidgets& s() { return form->search().ui(); }
    QString Status() { return form->windowTitle(); }
    static QString StatusOf(const QString& message) { return u" !KivoEditorPro - "_s + message; }

    void Click(TKivoMenuButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    // Ctrl+F in the document, as the user opens the panel.
    void OpenPanel()
    {
        memo()->setFocus();
        QTest::keyClick(memo(), Qt::Key_F, Qt::ControlModifier);
        ASSERT_TRUE(s().MemoFind->isVisible());
    }

    // Clicks into `box`, selects all with Ctrl+A and types `text` over it,
    // one key event per character.
    void TypeInto(MemoEditor* box, const QString& text)
    {
        QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        if (text.isEmpty())
            QTest::keyClick(box, Qt::Key_Delete);
        for (const QChar ch : text) {
            if (ch == QLatin1Char('\n')) {
                QTest::keyClick(box, Qt::Key_Return);
                continue;
            }
            const int key
                = ch.unicode() < 0x80 ? QKeySequence(QString(ch))[0].key() : int(Qt::Key_unknown);
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(box, &press);
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(box, &release);
        }
    }

    Selection SelectionOf(MemoEditor* editor)
    {
        const int start = editor->SelectionStart();
        const int length = editor->SelectionLength();
        return {std::min(start, start + length), std::max(start, start + length), length < 0};
    }

    // Drags the splitter below the panel by `dy` pixels.
    void DragSplitter(int dy)
    {
        QWidget* splitter = t().spltTop;
        const QPoint start = splitter->mapToGlobal(QPoint(10, 1));
        const auto at = [&](int y) { return splitter->mapFromGlobal(start + QPoint(0, y)); };
        QTest::mousePress(splitter, Qt::LeftButton, {}, at(0));
        QTest::mouseMove(splitter, at(dy));
        QTest::mouseRelease(splitter, Qt::LeftButton, {}, at(dy));
    }

    void Select(int start, int length)
    {
        memo()->SetSelectionStart(start);
        memo()->SetSelectionLength(length);
    }
};
