/*
 * Gives every Files panel test the same starting point. The window fixture's setup runs first.
 * Then a temporary "site" folder gets an "img" subfolder and two files, Ctrl+O shows the panel,
 * and the list is pointed at "site". The helpers reach the list and the name box through the panel
 * and find rows by their text. They drive the list with real mouse and key events on its viewport,
 * so each test acts as a user would.
 */
#pragma once

#include "FileTestHelpers.h"
#include "WindowFixture.h"
#include "window/SidePanel.h"
#include "window/StatusLine.h"
#include "controls/KivoMenuButton.h"
#include "files/FilesPanel.h"
#include "files/TKivoFileListBox.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QTemporaryDir>

// The real window with the Files panel shown by Ctrl+O, its list in a
// temporary folder "site" holding a subfolder and a few files.
class FilesPanelFixture : public WindowFixture
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        ASSERT_TRUE(tmp.isValid());
        // canonicalFilePath resolves symbolic links, so root and site hold one fixed spelling of
        // the folder for every comparison with Folder() below.
        root = QFileInfo(tmp.path()).canonicalFilePath();
        site = root + QStringLiteral("/site");
        MakeFolder(site + QStringLiteral("/img"));
        WriteFileBytes(Site("index.html"), "<html>");
        WriteFileBytes(Site("style.css"), "body {}");
        Press(Qt::CTRL | Qt::Key_O);
        ASSERT_TRUE(form->ui().pnlFL->isVisible());
        FL()->SetFolder(site);
        ASSERT_EQ(FL()->Folder(), site);
    }

    FilesPanel& panel() { return form->files(); }
    TKivoFileListBox* FL() { return panel().FL; }
    QLineEdit* NameBox() { return panel().EdtName; }
    QString Site(const char* name) const
    {
        return site + QLatin1Char('/') + QString::fromUtf8(name);
    }
    // The status line without its prefix.
    QString Status() const { return form->windowTitle().mid(kStatusPrefix.size()); }
    int Row(const char* text) { return FL()->FindRow(QString::fromUtf8(text)); }

    void ClickRow(int row, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {})
    {
        // The fatal assertion sits inside a helper, so it ends only this function and not the
        // calling test; the failure is still recorded.
        ASSERT_GE(row, 0);
        QTest::mouseClick(FL()->viewport(), button, mods, FL()->RowRect(row).center());
    }
    void DoubleClickRow(int row)
    {
        // A single click comes before the double click and a release after it, so the list gets a
        // whole press and release sequence around the double-click event.
        const QPoint at = FL()->RowRect(row).center();
        QTest::mouseClick(FL()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(FL()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(FL()->viewport(), Qt::LeftButton, {}, at);
    }
    // The pointer moves over a row without a button.
    void HoverRow(int row)
    {
        const QPoint at = FL()->RowRect(row).center();
        // The move event is built by hand with no button held and sent synchronously, so the list
        // reacts before the helper returns.
        QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(FL()->viewport()->mapToGlobal(at)),
            Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(FL()->viewport(), &move);
    }
    void Click(TKivoMenuButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    void ListKey(Qt::Key key, Qt::KeyboardModifiers mods = {}) { QTest::keyClick(FL(), key, mods); }
    void NameKey(Qt::Key key) { QTest::keyClick(NameBox(), key); }
    void TypeName(const QString& text) { QTest::keyClicks(NameBox(), text); }
    void SetSelectMode(bool on)
    {
        // The button's down state mirrors the mode, so it is clicked only when the two differ;
        // clicking it unconditionally would turn the mode off again.
        if (panel().BtnFLSelect->isDown() != on)
            Click(panel().BtnFLSelect);
        ASSERT_EQ(FL()->SelectMode, on);
    }

    QTemporaryDir tmp;
    QString root;
    QString site;
};
