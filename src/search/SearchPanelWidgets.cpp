/*
 * Builds the Search/Replace panel's body as two halves stacked top to bottom, each a MemoEditor
 * box over a fixed-height strip of buttons. BuildHalf makes one half and returns its box and strip
 * through out-parameters. AddStripButtons then places that half's buttons; each StripButton entry
 * carries the address of the SearchPanelWidgets field meant for that button. The returned struct
 * holds only pointers, because Qt parenting makes `body` own every widget. The three replace-scope
 * buttons are set to keep one of them down, and the selection scope starts chosen.
 */
#include "search/SearchPanelWidgets.h"

#include "window/FlatButtons.h"
#include "window/SidePanel.h"
#include "controls/KivoMenuButton.h"
#include "documents/MemoEditor.h"

#include <QVBoxLayout>

namespace {

// Toggle groups: the two search options each alone, the scope buttons
// together with exactly one of them down.
constexpr int kCaseGroup = 21;
constexpr int kWildCardGroup = 22;
constexpr int kScopeGroup = 23;
// Regex has a group of its own, apart from the wild card's, so both can be down together; the
// tooltip below says which one wins then.
constexpr int kRegexGroup = 24;

// A box above a strip of buttons, the whole half named `name`.
QWidget* BuildHalf(QWidget* body, const char* name, const char* boxName, MemoEditor** box,
    const char* stripName, QWidget** strip, std::initializer_list<StripButton> buttons)
{
    // Every widget is created with a parent, so nothing here needs deleting by hand. The minimum
    // height keeps a half from being squeezed to nothing when the panel is short.
    auto* half = new QWidget(body);
    half->setObjectName(QString::fromLatin1(name));
    half->setMinimumHeight(kSearchHalfMin);
    auto* layout = new QVBoxLayout(half);
    // No margins inside a half; the outer layout alone supplies the border around the body.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    *box = new MemoEditor(half);
    (*box)->setObjectName(QString::fromLatin1(boxName));
    // Stretch 1 hands all spare height to the box, while the strip stays at kStripHeight.
    layout->addWidget(*box, 1);
    *strip = new QWidget(half);
    (*strip)->setObjectName(QString::fromLatin1(stripName));
    (*strip)->setAutoFillBackground(true);
    (*strip)->setFixedHeight(kStripHeight);
    layout->addWidget(*strip);
    AddStripButtons(*strip, buttons);
    return half;
}

} // namespace

// The struct starts with every pointer null, and the two BuildHalf calls fill all of them.
// Constructing a QVBoxLayout on `body` installs it as the body's layout, so `body` must not
// already have one.
SearchPanelWidgets BuildSearchPanel(QWidget* body)
{
    SearchPanelWidgets w;
    auto* layout = new QVBoxLayout(body);
    const int border = SidePanel::kBorder;
    layout->setContentsMargins(border, border, border, border);
    layout->setSpacing(1);

    w.PnlFind = BuildHalf(body, "PnlFind", "MemoFind", &w.MemoFind, "Lbl2", &w.Lbl2,
        {
            {&w.BtnCS, "BtnCS", "大小区別", "Case sensitive search", 0, 70, kCaseGroup},
            {&w.BtnWildCard, "BtnWildCard", "変数使用", "Use * as wild card (any one character)",
                71, 70, kWildCardGroup},
            {&w.BtnFindL, "BtnFindL", "左に検索", "Find Left : Ctrl+Left", 152, 70},
            {&w.BtnFindR, "BtnFindR", "右に検索", "Find Right : Ctrl+Right", 223, 70},
            {&w.BtnRegex, "BtnRegex", "正規表現",
                "Regular expression (wins over the wild card when both are down)", 294, 70,
                kRegexGroup},
            {&w.BtnFolderSearch, "BtnFolderSearch", "フォルダ検索",
                "Search every file in the Files panel's folder (again or Esc: cancel)", 365, 80},
        });
    w.PnlReplace = BuildHalf(body, "PnlReplace", "MemoReplace", &w.MemoReplace, "Lbl3", &w.Lbl3,
        {
            {&w.BtnRSel, "BtnRSel", "選択範囲", "Replace in selected area only", 0, 70,
                kScopeGroup},
            {&w.BtnRAll, "BtnRAll", "全文", "Replace in all text", 71, 70, kScopeGroup},
            {&w.BtnRAllFiles, "BtnRAllFiles", "全ファイル", "Replace in all open files", 142, 70,
                kScopeGroup},
            {&w.BtnReplace, "BtnReplace", "置換を実行", "Execute Find and Replace", 223, 80},
        });
    layout->addWidget(w.PnlFind);
    // Only the replace half has stretch, so extra height goes below and the search half stays near
    // its own size.
    layout->addWidget(w.PnlReplace, 1);

    // Exactly one scope is chosen at any time.
    for (TKivoMenuButton* b : {w.BtnRSel, w.BtnRAll, w.BtnRAllFiles})
        b->setAllowAllUp(false);
    // The panel opens with replacement limited to the selection.
    w.BtnRSel->setDown(true);
    return w;
}
