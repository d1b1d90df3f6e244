#pragma once

#include "window/WindowTree.h"

#include <QObject>
#include <QString>
#include <functional>

class ClientDock;
class Documents;
struct LayoutColours;

// The arrangement and switching of the window's panels: at most one side
// panel (Files, Search/Replace, Browser, Options) docked at the top of the
// client panel with the splitter below it and the editor filling the rest;
// the view bar's handlers; the hints on the status line; the layout colours.
class PanelLayout : public QObject
{
    Q_OBJECT
public:
    PanelLayout(const WindowTree& tree, Documents& docs, QWidget* window);

    // Heights the Files and Search/Replace panels show at (settings). Each
    // follows its panel's height while the panel is resized.
    int FPnlFLHeight = 300;
    int FPnlFRHeight = 100;

    // A panel's own steps within its show routine, run while the window's
    // drawing is suspended: before it is docked, and after it and the
    // splitter show (filling controls, focus, status message).
    struct PanelSteps
    {
        std::function<void()> BeforeDock;
        std::function<void()> AfterDock;
    };
    PanelSteps FLSteps; // Files
    PanelSteps FRSteps; // Search/Replace, after its halves are split
    // Splits the Search/Replace body between search and replacement.
    std::function<void()> FRSplit;
    // The preview follows a file while the Browser view is on.
    std::function<void(const QString&)> IE;
    // The Browser strip's refresh button.
    std::function<void(bool)> SetRefreshEnabled;

    void FillWithEditor(); // the editor panel fills the client panel
    // The Browser panel starts at half the client panel's height.
    void PresetBrowserHeight();

    void HideAll();
    void OpShow();
    void FLShow();
    void FRShow();
    void IEShow();
    void IEHide();
    void btnEditorClick();
    void btnIEClick();
    void spltTopMoved();
    void FRResize();
    void MenusHide();
    void BtnMouseMove(const QObject* sender);
    void TCMouseMove();
    void MouseMoveFocus(QWidget* sender);
    void UpdateLabelColors(const LayoutColours& colours);

    // Every flat button inside `container` shows its hint on the status line
    // and closes the Save and Close popups when the pointer moves over it.
    void WatchButtons(QWidget* container);
    // `widget` takes the focus when the pointer moves over it (MouseMoveFocus).
    void WatchMouseFocus(QWidget* widget);

    // Whether a panel is set to show (it may still wait for its window).
    static bool Showing(const QWidget* panel);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowTop(SidePanel* panel, int height, const PanelSteps& steps);
    void DockTopWithSplitter(SidePanel* panel);

    const WindowTree& t;
    Documents& docs;
    QWidget* window;
    ClientDock* dock;
};
