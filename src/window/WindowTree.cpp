/*
 * Builds the main window's widgets inside a form and returns a WindowTree holding a pointer to
 * each named control. BuildWindowTree stacks, from top to bottom, the view bar, a 3-pixel spacer
 * and the tab panel, which holds the document tab bar above the client panel. The client panel
 * receives the editor panel, four hidden side panels and a hidden splitter, and none of them is
 * put into a layout here. The helpers write into the same WindowTree by reference, so each field
 * stays null until its builder has run. BuildPopups has to come last because it reads
 * command-strip buttons that BuildEditorPanel creates.
 */
#include "window/WindowTree.h"

#include "window/FlatButtons.h"
#include "window/PopupMenuPanel.h"
#include "window/SidePanel.h"
#include "window/TopSplitter.h"
#include "controls/KivoMenuButton.h"
#include "controls/KivoMenuLabel.h"
#include "documents/DocumentTabBar.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Turns on background filling so the widget paints its palette's Window colour instead of letting
// its parent show through. It returns the same pointer so that it can wrap a `new` expression in
// place.
QWidget* Filled(QWidget* widget)
{
    widget->setAutoFillBackground(true);
    return widget;
}

// Toggle groups of the window's buttons.
constexpr int kEditorViewGroup = 996;
constexpr int kSideViewGroup = 998;
constexpr int kWordWrapGroup = 11;
constexpr int kLinkGroup = 12;

// Builds the 18-pixel view bar with five 79-by-16 toggles at fixed x positions. The editor toggle
// has a group of its own, and the other four share one group.
void BuildViewBar(WindowTree& t, QWidget* form)
{
    t.pnlView = Filled(new QWidget(form));
    t.pnlView->setObjectName(QStringLiteral("pnlView"));
    t.pnlView->setFixedHeight(18);
    auto* layout = new QVBoxLayout(t.pnlView);
    layout->setContentsMargins(1, 1, 1, 1);
    t.lblView = Filled(new QWidget(t.pnlView));
    t.lblView->setObjectName(QStringLiteral("lblView"));
    layout->addWidget(t.lblView);

    // `slot` is the WindowTree field that receives the created button, which lets one loop fill
    // five different fields.
    struct ViewButton
    {
        TKivoMenuButton** slot;
        const char* name;
        const char* caption;
        int x;
        int group;
    };
    const ViewButton buttons[] = {
        {&t.btnEditor, "btnEditor", "エディタ", 1, kEditorViewGroup},
        {&t.KivoMenuButton8, "KivoMenuButton8", "ファイル", 85, kSideViewGroup},
        {&t.KivoMenuButton18, "KivoMenuButton18", "検索・置換", 165, kSideViewGroup},
        {&t.btnIE, "btnIE", "ブラウザ", 245, kSideViewGroup},
        {&t.KivoMenuButton1, "KivoMenuButton1", "設定", 329, kSideViewGroup},
    };
    // The buttons are placed by absolute geometry rather than by the bar's layout, which holds
    // only lblView. They are created after lblView, so they are stacked above it.
    for (const ViewButton& b : buttons) {
        auto* button = MakeFlatButton(t.pnlView, QString::fromUtf8(b.caption), QString(), b.group);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setGlyphLayout(GlyphLayout::Bottom);
        button->setGeometry(b.x, 1, 79, 16);
        *b.slot = button;
    }
    // The editor view starts as the pressed toggle.
    t.btnEditor->setDown(true);
}

// Must run after t.PnlClient exists, because the panel is created as its child. The body stacks a
// fixed 20-pixel command strip above PnlMemo, and PnlMemo in turn stacks the editor area above a
// fixed 17-pixel status line.
void BuildEditorPanel(WindowTree& t)
{
    t.pnlEditor = new SidePanel(QStringLiteral("エディタ"), 84, t.PnlClient);
    t.pnlEditor->setObjectName(QStringLiteral("pnlEditor"));
    t.pnlEditor->Caption()->setObjectName(QStringLiteral("KivoMenuLabel1"));
    t.pnlEditor->setMinimumHeight(PanelSizes::kEditorMin);
    t.pnlEditorSub = t.pnlEditor->Body();
    t.pnlEditorSub->setObjectName(QStringLiteral("pnlEditorSub"));

    auto* body = new QVBoxLayout(t.pnlEditorSub);
    const int border = SidePanel::kBorder;
    body->setContentsMargins(border, border, border, border);
    body->setSpacing(1);

    // Command strip: 20 high, buttons on a strip-coloured background.
    t.lbl4 = Filled(new QWidget(t.pnlEditorSub));
    t.lbl4->setObjectName(QStringLiteral("lbl4"));
    t.lbl4->setFixedHeight(20);
    body->addWidget(t.lbl4);
    // Each entry gives the field, object name, caption, hint, x and width. The 60-wide buttons
    // start 61 apart (0, 61, 122, 183, 244), which leaves a one-pixel gap between neighbours, and
    // only the word-wrap entry carries a toggle group.
    AddStripButtons(t.lbl4,
        {
            {&t.BtnNew, "BtnNew", "新規", "New : Ctrl+N", 0, 60},
            {&t.BtnMenuSave, "BtnMenuSave", "保存", "Save", 61, 60},
            {&t.BtnMenuClose, "BtnMenuClose", "閉じる", "Close", 122, 60},
            {&t.btnMenuEncoding, "btnMenuEncoding", "SJIS", "Encoding", 183, 60},
            {&t.BtnWordWrap, "BtnWordWrap", "折る", "Word Wrap : Ctrl+W", 244, 60, kWordWrapGroup},
        });

    // The editors' panel with the status text at its bottom.
    t.PnlMemo = Filled(new QWidget(t.pnlEditorSub));
    t.PnlMemo->setObjectName(QStringLiteral("PnlMemo"));
    t.PnlMemo->setMinimumHeight(30);
    // Every editor takes its colours and font from this panel: black on
    // white, "MS UI Gothic" 13 pixels high.
    QPalette look = t.PnlMemo->palette();
    look.setColor(QPalette::Window, Qt::white);
    look.setColor(QPalette::Base, Qt::white);
    look.setColor(QPalette::WindowText, Qt::black);
    look.setColor(QPalette::Text, Qt::black);
    t.PnlMemo->setPalette(look);
    QFont font = t.PnlMemo->font();
    font.setFamily(QStringLiteral("MS UI Gothic"));
    font.setPixelSize(13);
    t.PnlMemo->setFont(font);
    // Stretch 1 gives the memo panel all the height left over after the 20-pixel strip and the
    // 1-pixel spacing.
    body->addWidget(t.PnlMemo, 1);
    auto* memoLayout = new QVBoxLayout(t.PnlMemo);
    memoLayout->setContentsMargins(0, 0, 0, 0);
    memoLayout->setSpacing(0);
    // The grid starts empty. With stretch 1 the area fills everything in PnlMemo above the status
    // line.
    t.memoArea = new QWidget(t.PnlMemo);
    auto* grid = new QGridLayout(t.memoArea);
    grid->setContentsMargins(0, 0, 0, 0);
    memoLayout->addWidget(t.memoArea, 1);
    t.memoStatus = new QLabel(t.PnlMemo);
    t.memoStatus->setObjectName(QStringLiteral("memoStatus"));
    t.memoStatus->setAutoFillBackground(true);
    t.memoStatus->setFixedHeight(17);
    // The status line keeps the designed font and black text: the editor
    // font and colours chosen for the documents would not fit its 17 pixels
    // or could vanish on its strip colour.
    t.memoStatus->setFont(font);
    QPalette status = t.memoStatus->palette();
    status.setColor(QPalette::WindowText, Qt::black);
    t.memoStatus->setPalette(status);
    memoLayout->addWidget(t.memoStatus);
}

// A side panel that starts hidden; its body is filled by its subsystem.
SidePanel* BuildSidePanel(QWidget* client, const char* name, const char* caption, int captionWidth,
    const char* labelName, const char* bodyName, QWidget** body)
{
    // The panel, its caption and its body each get an object name so they can be looked up by
    // name. The panel is hidden here, and the caller receives the body through the out-parameter.
    auto* panel = new SidePanel(QString::fromUtf8(caption), captionWidth, client);
    panel->setObjectName(QString::fromLatin1(name));
    panel->Caption()->setObjectName(QString::fromLatin1(labelName));
    panel->Body()->setObjectName(QString::fromLatin1(bodyName));
    panel->hide();
    *body = panel->Body();
    return panel;
}

// Only the files and search panels get minimum heights, set on both the panel and its body. The
// browser and options panels are left at their defaults.
void BuildSidePanels(WindowTree& t)
{
    t.pnlFL = BuildSidePanel(
        t.PnlClient, "pnlFL", "ファイル", 85, "KivoMenuLabel3", "PnlFLSub", &t.PnlFLSub);
    t.pnlFL->setMinimumHeight(PanelSizes::kFilesMin);
    t.PnlFLSub->setMinimumHeight(PanelSizes::kFilesBodyMin);
    t.pnlFR = BuildSidePanel(
        t.PnlClient, "pnlFR", "検索", 68, "KivoMenuLabel2", "PnlFRSub", &t.PnlFRSub);
    t.pnlFR->setMinimumHeight(PanelSizes::kSearchMin);
    t.PnlFRSub->setMinimumHeight(PanelSizes::kSearchBodyMin);
    t.pnlIE = BuildSidePanel(
        t.PnlClient, "pnlIE", "ブラウザ", 84, "KivoMenuLabel4", "PnlIESub", &t.PnlIESub);
    t.pnlOp = BuildSidePanel(
        t.PnlClient, "pnlOp", "設定", 68, "KivoMenuLabel5", "pnlOpSub", &t.pnlOpSub);
}

// AttachOpener ties the popup to its strip button. Each tuple then creates a flat button with its
// caption and hint, stores it in the given field and adds it as an entry, in list order.
PopupMenuPanel* BuildPopup(QWidget* form, const char* name, TKivoMenuButton* opener,
    std::initializer_list<std::tuple<TKivoMenuButton**, const char*, const char*, const char*>>
        entries)
{
    auto* popup = new PopupMenuPanel(form, 92);
    popup->setObjectName(QString::fromLatin1(name));
    popup->AttachOpener(opener);
    for (const auto& [slot, entryName, caption, hint] : entries) {
        *slot = MakeFlatButton(popup, QString::fromUtf8(caption), QString::fromUtf8(hint));
        (*slot)->setObjectName(QString::fromLatin1(entryName));
        popup->AddEntry(*slot);
    }
    return popup;
}

// Reads t.BtnMenuSave, t.BtnMenuClose and t.btnMenuEncoding, so it must run after BuildEditorPanel
// has set them.
void BuildPopups(WindowTree& t, QWidget* form)
{
    t.PnlMenuSave = BuildPopup(form, "PnlMenuSave", t.BtnMenuSave,
        {{&t.BtnSave, "BtnSave", "保存", "Save : Ctrl+S"},
            {&t.BtnSaveAs, "BtnSaveAs", "で保存", "Save As : Shift+Ctrl+S"},
            {&t.BtnSaveAll, "BtnSaveAll", "全て保存", "Save All : Shift+Ctrl+A"}});
    t.BtnSave->setEnabled(false); // enabled while the current document is modified
    t.PnlMenuClose = BuildPopup(form, "PnlMenuClose", t.BtnMenuClose,
        {{&t.BtnClose, "BtnClose", "閉じる", "Close : Ctrl+Q"},
            {&t.BtnCloseAll, "BtnCloseAll", "全て閉じる", "Close All : Shift+Ctrl+Q"}});
    t.pnlMenuEncoding = BuildPopup(form, "pnlMenuEncoding", t.btnMenuEncoding,
        {{&t.BtnSJIS, "BtnSJIS", "SJIS", "Shift_JIS"},
            {&t.BtnJIS, "BtnJIS", "JIS", "7-bit JIS (ISO-2022-JP)"},
            {&t.BtnEUC, "BtnEUC", "EUC", "EUC-JP"}, {&t.BtnUTF8, "BtnUTF8", "UTF8", "UTF-8"}});
}

} // namespace

// The order of the root addWidget calls sets the vertical order. Stretch 1 on tcPanel hands it all
// the height below the fixed 18-pixel bar and the 3-pixel spacer.
WindowTree BuildWindowTree(QWidget* form)
{
    WindowTree t;
    auto* root = new QVBoxLayout(form);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    BuildViewBar(t, form);
    root->addWidget(t.pnlView);

    // A plain 3-pixel spacer between the view bar and the tab panel.
    t.Bevel1 = new QWidget(form);
    t.Bevel1->setFixedHeight(3);
    root->addWidget(t.Bevel1);

    t.tcPanel = new QWidget(form);
    auto* tcLayout = new QVBoxLayout(t.tcPanel);
    tcLayout->setContentsMargins(0, 0, 0, 0);
    tcLayout->setSpacing(0);
    t.TC = new DocumentTabBar(t.tcPanel);
    t.TC->setObjectName(QStringLiteral("TC"));
    tcLayout->addWidget(t.TC);
    // Stretch 1 lets the client panel take everything below the tab bar.
    t.PnlClient = new QWidget(t.tcPanel);
    t.PnlClient->setObjectName(QStringLiteral("PnlClient"));
    tcLayout->addWidget(t.PnlClient, 1);
    root->addWidget(t.tcPanel, 1);

    // Children of the client panel are placed by the panel layout's dock.
    BuildEditorPanel(t);
    BuildSidePanels(t);
    // Created hidden as a child of the client panel, like the side panels it sits between.
    t.spltTop = new TopSplitter(t.PnlClient);
    t.spltTop->setObjectName(QStringLiteral("spltTop"));
    t.spltTop->hide();

    // A child of tcPanel but never added to tcLayout, and hidden, so its fixed 95-pixel width does
    // not affect the visible layout.
    t.pnlMenu = new QWidget(t.tcPanel);
    t.pnlMenu->setObjectName(QStringLiteral("pnlMenu"));
    t.pnlMenu->setFixedWidth(95);
    t.pnlMenu->hide();
    t.BtnURL = MakeFlatButton(t.pnlMenu, QStringLiteral("Links"), QString(), kLinkGroup);
    t.BtnURL->setObjectName(QStringLiteral("BtnURL"));

    // Must stay after BuildEditorPanel; called any earlier, the popups would be given null
    // openers.
    BuildPopups(t, form);
    // Every widget was created with form or one of its descendants as parent, so Qt's parent chain
    // owns them. The returned struct only copies raw pointers.
    return t;
}
