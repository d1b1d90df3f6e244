/*
 * Builds every Options control at fixed pixel places on a fixed-size white area inside a frameless
 * scroll area that fills the given body. It returns plain pointers to them in an
 * OptionsPanelWidgets value. Small helpers each create one kind of control, name it through Named,
 * and set its caption, place and tooltip. ColourColumn stacks colour buttons and stores each one
 * in the struct field it is given. Every control has the area or a group box as its Qt parent,
 * which owns it; the struct only points at them, and some controls are created only to be hidden.
 */
#include "app/options/OptionsPanelWidgets.h"

#include "window/SidePanel.h"
#include "app/options/OptionValues.h"
#include "colour/KivoColorButton.h"
#include "controls/KivoMenuButton.h"
#include "controls/KivoMenuLabel.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// Returns the same pointer after naming it, so creating, naming and storing a control fit in one
// expression.
template <class T> T* Named(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QLabel* Label(QWidget* parent, const char* name, const char* text, int x, int y)
{
    auto* label = Named(new QLabel(QString::fromUtf8(text), parent), name);
    label->move(x, y);
    // Labels are placed only by move, so adjustSize gives them the size of their text.
    label->adjustSize();
    return label;
}

TKivoMenuButton* Button(
    QWidget* parent, const char* name, const char* caption, int x, int y, int w, int h)
{
    auto* button = Named(new TKivoMenuButton(QString::fromUtf8(caption), parent), name);
    button->setGeometry(x, y, w, h);
    return button;
}

QCheckBox* CheckBox(QWidget* parent, const char* name, const char* caption, int x, int y,
    const char* hint = nullptr)
{
    auto* box = Named(new QCheckBox(QString::fromUtf8(caption), parent), name);
    // Every check box starts ticked; callers untick the ones that should start clear, as with bold
    // and italic below.
    box->setChecked(true);
    box->move(x, y);
    box->adjustSize();
    if (hint)
        box->setToolTip(QString::fromUtf8(hint));
    return box;
}

QLineEdit* Edit(QWidget* parent, const char* name, const char* text, QRect bounds, const char* hint)
{
    auto* edit = Named(new QLineEdit(QString::fromLatin1(text), parent), name);
    edit->setGeometry(bounds);
    edit->setToolTip(QString::fromUtf8(hint));
    // A 1-px margin on each side keeps the digits off the frame of these narrow boxes.
    edit->setTextMargins(1, 0, 1, 0);
    return edit;
}

QGroupBox* Group(QWidget* parent, const char* name, const char* title, QRect bounds)
{
    auto* group = Named(new QGroupBox(QString::fromUtf8(title), parent), name);
    group->setGeometry(bounds);
    return group;
}

TKivoMenuLabel* Caption(QWidget* parent, const char* name, const char* caption, int x, int y)
{
    auto* label = Named(new TKivoMenuLabel(QString::fromUtf8(caption), parent), name);
    label->setGeometry(x, y, 500, 16);
    // Captions get a fixed 500 x 16 box and are set active at creation.
    label->setActive(true);
    return label;
}

QListWidget* List(QWidget* parent, const char* name, QRect bounds, const char* hint)
{
    auto* list = Named(new QListWidget(parent), name);
    list->setGeometry(bounds);
    list->setToolTip(QString::fromUtf8(hint));
    list->setUniformItemSizes(true);
    // Single selection means SelectedText in the panel sees at most one row; horizontal scrolling
    // is off, so long names are cut at the list's edge.
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return list;
}

struct ColourEntry
{
    TKivoColorButton** slot;
    const char* name;
    const char* caption;
};

// A column of colour buttons inside a group box, below its title.
void ColourColumn(QGroupBox* group, int width, std::initializer_list<ColourEntry> entries)
{
    // Starting at 18 clears the group's title; each 24 px button plus a 3 px gap makes the 27 px
    // step. Five buttons end at 18 + 4 * 27 + 24 = 150, inside the 161 px HTML group.
    int y = 18;
    for (const ColourEntry& e : entries) {
        *e.slot = Named(new TKivoColorButton(QString::fromUtf8(e.caption), group), e.name);
        (*e.slot)->setGeometry(8, y, width, 24);
        y += 27;
    }
}

} // namespace

OptionsPanelWidgets BuildOptionsPanel(QWidget* body)
{
    OptionsPanelWidgets w;
    auto* layout = new QVBoxLayout(body);
    const int border = SidePanel::kBorder;
    layout->setContentsMargins(border, border, border, border);

    w.sbOptions = Named(new QScrollArea(body), "sbOptions");
    w.sbOptions->setFrameShape(QFrame::NoFrame);
    // Base is both the background role and white in the palette, so the viewport behind the area
    // paints white.
    w.sbOptions->setBackgroundRole(QPalette::Base);
    QPalette white = w.sbOptions->palette();
    white.setColor(QPalette::Base, Qt::white);
    white.setColor(QPalette::Window, Qt::white);
    w.sbOptions->setPalette(white);
    // Small steps, so that the wheel and the arrows move the area smoothly.
    w.sbOptions->verticalScrollBar()->setSingleStep(8);
    layout->addWidget(w.sbOptions);

    // The area is created without a parent; setWidget at the end reparents it to the scroll area,
    // which then owns it.
    QWidget* a = w.area = Named(new QWidget, "sbOptionsArea");
    // The fixed 620 x 770 size is what gives the scroll area its scroll range.
    a->setFixedSize(OptionsPanelWidgets::kAreaWidth, OptionsPanelWidgets::kAreaHeight);
    a->setAutoFillBackground(true);
    a->setPalette(white);
    QFont font = a->font();
    // Controls created on the area inherit this 12-pixel font.
    font.setPixelSize(12);
    a->setFont(font);

    w.ImgLogo = Named(new QLabel(a), "ImgLogo");
    // The label starts empty; OptionsPanel sets its picture when it is first shown, sized to this
    // 599 x 490 box.
    w.ImgLogo->setGeometry(0, 0, 599, 490); // its picture: OptionsBackground

    w.Label2 = Label(a, "Label2", "Name: !KivoEditorPro", 104, 151);
    w.Label3 = Label(a, "Label3", "Version: ", 104, 167);
    w.KivoMenuButton14 = Button(a, "KivoMenuButton14", "公式ホームページ", 114, 228, 127, 22);
    w.KivoMenuButton17 = Button(a, "KivoMenuButton17", "専用掲示板", 242, 228, 127, 22);

    w.tabOp1 = Caption(a, "tabOp1", "     General Options", 46, 277);
    w.CbIndent = CheckBox(a, "CbIndent", "タブにスペースを使う", 88, 312);
    w.BtnAssociate = Button(a, "BtnAssociate", ".txt ファイルを関連付ける", 322, 312, 183, 22);
    w.EdtIndent = Edit(a, "EdtIndent", "3", {106, 340, 33, 18}, "Tab key indent width");
    w.Label4 = Label(a, "Label4", ": spaces per tab", 142, 343);
    w.KivoMenuButton4 = Button(a, "KivoMenuButton4", "自動入力データの編集", 322, 334, 183, 22);
    w.CbMouseFocus = CheckBox(a, "CbMouseFocus", "マウスフォーカス", 88, 368);
    w.CbAC = CheckBox(a, "CbAC", "自動入力", 88, 392, "for HTML tag input assistance");
    w.EdtColwidth
        = Edit(a, "EdtColwidth", "120", {88, 416, 41, 18}, "min width of files in Files panel");
    // Three characters cap the column width box at 999.
    w.EdtColwidth->setMaxLength(3);
    w.Label1 = Label(a, "Label1", ": ファイルリストの縦欄の幅 (pixels)", 132, 419);

    w.tabOp2 = Caption(a, "tabOp2", "     Fonts and Colors", 46, 461);
    w.GbREFont = Group(a, "GbREFont", " エディタ", {61, 493, 284, 179});
    w.LstFontRE = List(w.GbREFont, "LstFontRE", {8, 16, 161, 153}, "Font name");
    w.LstFontSize = List(w.GbREFont, "LstFontSize", {176, 16, 30, 153}, "Font size");
    // The size list, 30 px wide, has no room for a scroll bar, so it relies on the wheel and keys.
    w.LstFontSize->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    w.LstFontSize->addItems(FontSizeEntries());
    w.ClBtnFG = Named(new TKivoColorButton(QStringLiteral("FG"), w.GbREFont), "ClBtnFG");
    w.ClBtnFG->setGeometry(210, 17, 55, 24);
    w.ClBtnBG = Named(new TKivoColorButton(QStringLiteral("BG"), w.GbREFont), "ClBtnBG");
    w.ClBtnBG->setGeometry(210, 41, 55, 24);
    w.CbBoldRE = CheckBox(w.GbREFont, "CbBoldRE", "bold", 216, 72);
    w.CbItalicRE = CheckBox(w.GbREFont, "CbItalicRE", "italic", 216, 88);
    // Bold and italic start clear, unlike every other check box.
    w.CbBoldRE->setChecked(false);
    w.CbItalicRE->setChecked(false);

    w.GroupBox1 = Group(a, "GroupBox1", " HTML ", {352, 493, 121, 161});
    ColourColumn(w.GroupBox1, 105,
        {
            {&w.ClBtnBracket, "ClBtnBracket", "タグ"},
            {&w.ClBtnAttribute, "ClBtnAttribute", "タグ内容"},
            {&w.ClBtnValue, "ClBtnValue", "値"},
            {&w.ClBtnComment, "ClBtnComment", "コメント"},
            {&w.ClBtnEscChar, "ClBtnEscChar", "特殊文字"},
        });
    w.GroupBox3 = Group(a, "GroupBox3", " Perl, PHP ", {479, 493, 126, 160});
    ColourColumn(w.GroupBox3, 110,
        {
            {&w.clBtnCodeQuote, "clBtnCodeQuote", "文字列"},
            {&w.clBtnCodeSymbol, "clBtnCodeSymbol", "記号"},
            {&w.clBtnCodeReserved, "clBtnCodeReserved", "予約語・関数"},
            {&w.clBtnCodeOperators, "clBtnCodeOperators", "演算子"},
            {&w.clBtnCodeComment, "clBtnCodeComment", "コメント"},
        });

    // These controls are built and then hidden, so their pointers and states exist though the user
    // never sees them.
    w.CbAssociate = CheckBox(a, "CbAssociate", "Associate .txt files", 88, 700);
    w.CbAssociate->hide();
    w.GroupBox2 = Group(a, "GroupBox2", " Link Color ", {61, 690, 121, 50});
    ColourColumn(w.GroupBox2, 105, {{&w.clBtnLink, "clBtnLink", "Link"}});
    w.GroupBox2->hide();
    w.BtnHints = Button(a, "BtnHints", "ヒントを表示する", 200, 700, 120, 22);
    w.BtnHints->setGroupIndex(15);
    w.BtnHints->setAllowAllUp(true);
    // The hints button starts down; a group index with all-up allowed lets it also be released.
    w.BtnHints->setDown(true);
    w.BtnHints->hide();

    // The area is handed over only after all its children exist.
    w.sbOptions->setWidget(a);
    // Returning by value copies only pointers; the widgets themselves stay owned by their Qt
    // parents.
    return w;
}
