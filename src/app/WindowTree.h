#pragma once

class DocumentTabBar;
class PopupMenuPanel;
class QAbstractButton;
class QLabel;
class QVBoxLayout;
class QWidget;
class SidePanel;

// The controls of the main window, by their names. Built once by
// BuildWindowTree; the window and its subsystems keep these pointers.
struct WindowTree
{
    QWidget* pnlView = nullptr; // the view bar
    QLabel* lblView = nullptr;
    QWidget* Bevel1 = nullptr;
    QWidget* tcPanel = nullptr; // the tab control: tabs above, page below
    DocumentTabBar* TC = nullptr;
    QWidget* PnlClient = nullptr;
    QVBoxLayout* clientLayout = nullptr; // top-docked panel, splitter, editor
    QWidget* spltTop = nullptr;

    SidePanel* pnlEditor = nullptr;
    QWidget* pnlEditorSub = nullptr;
    QWidget* lbl4 = nullptr; // the editor's command strip
    QAbstractButton* BtnNew = nullptr;
    QAbstractButton* BtnMenuSave = nullptr;
    QAbstractButton* BtnMenuClose = nullptr;
    QAbstractButton* btnMenuEncoding = nullptr;
    QAbstractButton* BtnWordWrap = nullptr;
    QWidget* PnlMemo = nullptr;
    QWidget* memoArea = nullptr; // where the document editors sit
    QLabel* memoStatus = nullptr;

    QWidget* pnlMenu = nullptr; // hidden column of state-only controls
    QAbstractButton* BtnURL = nullptr;

    PopupMenuPanel* PnlMenuSave = nullptr;
    QAbstractButton* BtnSave = nullptr;
    QAbstractButton* BtnSaveAs = nullptr;
    QAbstractButton* BtnSaveAll = nullptr;
    PopupMenuPanel* PnlMenuClose = nullptr;
    QAbstractButton* BtnClose = nullptr;
    QAbstractButton* BtnCloseAll = nullptr;
    PopupMenuPanel* pnlMenuEncoding = nullptr;
    QAbstractButton* BtnSJIS = nullptr;
    QAbstractButton* BtnJIS = nullptr;
    QAbstractButton* BtnEUC = nullptr;
    QAbstractButton* BtnUTF8 = nullptr;
};

// Builds the controls inside `form`. Entry actions are bound by the window.
WindowTree BuildWindowTree(QWidget* form);
