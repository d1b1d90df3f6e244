#pragma once

#include <QObject>
#include <QPoint>
#include <functional>

class Documents;
class QMenu;

// The editor's context menu: cut, copy, paste and adding the selection to
// the completion entries, acting on the current document.
class MemoContextMenu : public QObject
{
    Q_OBJECT
public:
    explicit MemoContextMenu(Documents& docs, QObject* parent = nullptr);
    ~MemoContextMenu() override;

    // The menu's distance from the pointer that opened it: left and up.
    static constexpr QPoint kOffset {20, 10};

    // "4. 自動入力に登録": the selection becomes a completion entry.
    std::function<void()> KivoMenuButton15Click;

    void N2Click(); // cut
    void N1Click(); // copy
    void N3Click(); // paste
    // Opens the menu for a pointer at `pointer` (screen coordinates).
    void PopupAt(QPoint pointer);
    QMenu* Menu() const { return m_menu; }

private:
    Documents& docs;
    QMenu* m_menu;
};
