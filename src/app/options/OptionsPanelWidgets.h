#pragma once

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QScrollArea;
class QWidget;
class TKivoColorButton;
class TKivoMenuButton;
class TKivoMenuLabel;

// The controls of the Options panel, laid out at fixed places on a white
// scrollable area of kAreaWidth x kAreaHeight pixels.
struct OptionsPanelWidgets
{
    static constexpr int kAreaWidth = 620;
    static constexpr int kAreaHeight = 770;

    QScrollArea* sbOptions = nullptr;
    QWidget* area = nullptr; // the scrolled area the controls sit on
    QLabel* ImgLogo = nullptr;
    QLabel* Label2 = nullptr; // the program's name
    QLabel* Label3 = nullptr; // its version
    TKivoMenuButton* KivoMenuButton14 = nullptr; // home page
    TKivoMenuButton* KivoMenuButton17 = nullptr; // user forum
    TKivoMenuLabel* tabOp1 = nullptr;
    QCheckBox* CbIndent = nullptr;
    TKivoMenuButton* BtnAssociate = nullptr;
    QLineEdit* EdtIndent = nullptr;
    QLabel* Label4 = nullptr;
    TKivoMenuButton* KivoMenuButton4 = nullptr; // edit the completion data
    QCheckBox* CbMouseFocus = nullptr;
    QCheckBox* CbAC = nullptr;
    QLineEdit* EdtColwidth = nullptr;
    QLabel* Label1 = nullptr;
    TKivoMenuLabel* tabOp2 = nullptr;

    QGroupBox* GbREFont = nullptr;
    QListWidget* LstFontRE = nullptr;
    QListWidget* LstFontSize = nullptr;
    TKivoColorButton* ClBtnFG = nullptr;
    TKivoColorButton* ClBtnBG = nullptr;
    QCheckBox* CbBoldRE = nullptr;
    QCheckBox* CbItalicRE = nullptr;

    QGroupBox* GroupBox1 = nullptr; // HTML colours
    TKivoColorButton* ClBtnBracket = nullptr;
    TKivoColorButton* ClBtnAttribute = nullptr;
    TKivoColorButton* ClBtnValue = nullptr;
    TKivoColorButton* ClBtnComment = nullptr;
    TKivoColorButton* ClBtnEscChar = nullptr;

    QGroupBox* GroupBox3 = nullptr; // Perl and PHP colours
    TKivoColorButton* clBtnCodeQuote = nullptr;
    TKivoColorButton* clBtnCodeSymbol = nullptr;
    TKivoColorButton* clBtnCodeReserved = nullptr;
    TKivoColorButton* clBtnCodeOperators = nullptr;
    TKivoColorButton* clBtnCodeComment = nullptr;

    // Never shown: kept for the settings they carry.
    QCheckBox* CbAssociate = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    TKivoColorButton* clBtnLink = nullptr;
    TKivoMenuButton* BtnHints = nullptr; // down while the window shows hints
};

// Builds the panel's controls into `body`, which the scroll box fills.
// Check boxes start ticked, the tab width "3", the column width "120".
OptionsPanelWidgets BuildOptionsPanel(QWidget* body);
