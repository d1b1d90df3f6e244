#pragma once

class MemoEditor;
class QWidget;
class TKivoMenuButton;

// The controls of the Search/Replace panel's body, by their names: the
// search half above, the replacement half below, each a box over a strip
// of buttons.
struct SearchPanelWidgets
{
    QWidget* PnlFind = nullptr;
    MemoEditor* MemoFind = nullptr;
    QWidget* Lbl2 = nullptr; // search strip
    TKivoMenuButton* BtnCS = nullptr;
    TKivoMenuButton* BtnWildCard = nullptr;
    TKivoMenuButton* BtnFindL = nullptr;
    TKivoMenuButton* BtnFindR = nullptr;
    TKivoMenuButton* BtnRegex = nullptr;
    TKivoMenuButton* BtnFolderSearch = nullptr;

    QWidget* PnlReplace = nullptr;
    MemoEditor* MemoReplace = nullptr;
    QWidget* Lbl3 = nullptr; // replace strip
    TKivoMenuButton* BtnRSel = nullptr;
    TKivoMenuButton* BtnRAll = nullptr;
    TKivoMenuButton* BtnRAllFiles = nullptr;
    TKivoMenuButton* BtnReplace = nullptr;
};

// Minimum heights of the two halves.
constexpr int kSearchHalfMin = 55;

// Builds the controls inside the panel body `body` (PnlFRSub).
SearchPanelWidgets BuildSearchPanel(QWidget* body);
