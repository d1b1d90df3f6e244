#pragma once

class DocumentTabBar;
class PopupMenuPanel;
class QLabel;
class QWidget;
class SidePanel;
class TKivoMenuButton;
class TopSplitter;

// The controls of the main window, by their names. Built once by
// BuildWindowTree; the window and its subsystems keep these pointers.
struct WindowTree
{
    // The view bar: one toggle per panel.
    QWidget* pnlView = nullptr;
    QWidget* lblView = nullptr;
    TKivoMenuButton* btnEditor = nullptr; // "エディタ", group 996
    TKivoMenuButton* KivoMenuButton8 = nullptr; // "ファイル", group 998
    TKivoMenuButton* KivoMenuButton18 = nullptr; // "検索・置換", group 998
    TKivoMenuButton* btnIE = nullptr; // "ブラウザ", group 998
    TKivoMenuButton* KivoMenuButton1 = nullptr; // "設定", group 998
    QWidget* Bevel1 = nullptr;

    QWidget* tcPanel = nullptr; // the tab control: tabs above, page below
    DocumentTabBar* TC = nullptr;
    QWidget* PnlClient = nullptr; // side panels, splitter and editor
    TopSplitter* spltTop = nullptr;

    SidePanel* pnlEditor = nullptr;
    QWidget* pnlEditorSub = nullptr;
    QWidget* lbl4 = nullptr; // the editor's command strip
    TKivoMenuButton* BtnNew = nullptr;
    TKivoMenuButton* BtnMenuSave = nullptr;
    TKivoMenuButton* BtnMenuClose = nullptr;
    TKivoMenuButton* btnMenuEncoding = nullptr;
    TKivoMenuButton* BtnWordWrap = nullptr;
    QWidget* PnlMemo = nullptr;
    QWidget* memoArea = nullptr; // where the document editors sit
    QLabel* memoStatus = nullptr;

    // The side panels shown one at a time above the editor. Their bodies
    // are filled by the panels' own subsystems.
    SidePanel* pnlFL = nullptr; // Files
    QWidget* PnlFLSub = nullptr;
    SidePanel* pnlFR = nullptr; // Search/Replace
    QWidget* PnlFRSub = nullptr;
    SidePanel* pnlIE = nullptr; // Browser
    QWidget* PnlIESub = nullptr;
    SidePanel* pnlOp = nullptr; // Options
    QWidget* pnlOpSub = nullptr;

    QWidget* pnlMenu = nullptr; // hidden column of state-only controls
    TKivoMenuButton* BtnURL = nullptr;

    PopupMenuPanel* PnlMenuSave = nullptr;
    TKivoMenuButton* BtnSave = nullptr;
    TKivoMenuButton* BtnSaveAs = nullptr;
    TKivoMenuButton* BtnSaveAll = nullptr;
    PopupMenuPanel* PnlMenuClose = nullptr;
    TKivoMenuButton* BtnClose = nullptr;
    TKivoMenuButton* BtnCloseAll = nullptr;
    PopupMenuPanel* pnlMenuEncoding = nullptr;
    TKivoMenuButton* BtnSJIS = nullptr;
    TKivoMenuButton* BtnJIS = nullptr;
    TKivoMenuButton* BtnEUC = nullptr;
    TKivoMenuButton* BtnUTF8 = nullptr;
};

// Builds the controls inside `form`. Handlers are bound by the window and
// the panel layout.
WindowTree BuildWindowTree(QWidget* form);

// Minimum heights of the side panels and of their bodies.
namespace PanelSizes {
constexpr int kEditorMin = 100;
constexpr int kFilesMin = 100;
constexpr int kFilesBodyMin = 50;
constexpr int kSearchMin = 140;
constexpr int kSearchBodyMin = 110;
} // namespace PanelSizes
