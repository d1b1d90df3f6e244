/*
 * Builds the main window's controls inside the form and returns pointers to them in a WindowTree.
 * The form gets a vertical root layout that stacks a view bar, a thin bevel and the tab panel. The
 * tab panel holds the tab bar above the client page, and the client page holds a hidden top
 * splitter above the editor side panel. BuildEditorPanel fills that side panel with a command
 * strip of flat buttons and the memo panel, and BuildPopup then attaches a popup of entries to
 * three of the strip's buttons. Every widget is parented inside the form, so the pointers stay
 * valid as long as the form lives.
 */
#include "app/WindowTree.h"

#include "app/FlatButtons.h"
#include "app/PopupMenuPanel.h"
#include "app/SidePanel.h"
#include "documents/DocumentTabBar.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Makes the widget paint its palette's window colour instead of letting its parent show through,
// and returns the same pointer so it can wrap a `new` expression.
QWidget* Filled(QWidget* widget)
{
    widget->setAutoFillBackground(true);
    return widget;
}

// Needs `t.PnlClient` already built, since the side panel is parented to it; fills every editor
// field of `t`.
void BuildEditorPanel(WindowTree& t)
{
    t.pnlEditor = new SidePanel(QStringLiteral("エディタ"), 84, t.PnlClient);
    t.pnlEditor->setObjectName(QStringLiteral("pnlEditor"));
    t.pnlEditor->setMinimumHeight(100);
    // Children go into the panel's body widget, not into the SidePanel itself.
    t.pnlEditorSub = t.pnlEditor->Body();

    auto* body = new QVBoxLayout(t.pnlEditorSub);
    body->setContentsMargins(1, 1, 1, 1);
    body->setSpacing(1);

    // Command strip: 20 high, buttons on a strip-coloured background.
    t.lbl4 = Filled(new QWidget(t.pnlEditorSub));
    t.lbl4->setFixedHeight(20);
    body->addWidget(t.lbl4);
    // The strip has no layout, so each button is placed by hand: 60 wide with a 1-pixel gap, at x
    // = 0, 61, 122, 183 and 244, so the last one ends at 304.
    struct StripButton
    {
        QAbstractButton** slot;
        const char* caption;
        const char* hint;
        bool toggle;
        int x;
        int width;
    };
    const StripButton strip[] = {
        {&t.BtnNew, "新規", "New : Ctrl+N", false, 0, 60},
        {&t.BtnMenuSave, "保存", "Save", false, 61, 60},
        {&t.BtnMenuClose, "閉じる", "Close", false, 122, 60},
        {&t.btnMenuEncoding, "SJIS", "Encoding", false, 183, 60},
        {&t.BtnWordWrap, "折る", "Word Wrap : Ctrl+W", true, 244, 60},
    };
    // Each button is stored through its slot, so the window later finds it by its WindowTree
    // field.
    for (const StripButton& b : strip) {
        *b.slot = MakeFlatButton(
            t.lbl4, QString::fromUtf8(b.caption), QString::fromUtf8(b.hint), b.toggle);
        (*b.slot)->setGeometry(b.x, 0, b.width, 20);
    }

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
    // Stretch 1 gives the memo panel all the height the 20-pixel strip leaves.
    body->addWidget(t.PnlMemo, 1);
    auto* memoLayout = new QVBoxLayout(t.PnlMemo);
    memoLayout->setContentsMargins(0, 0, 0, 0);
    memoLayout->setSpacing(0);
    // The grid has no cells yet; its zero margins keep whatever goes into it flush with the memo
    // panel.
    t.memoArea = new QWidget(t.PnlMemo);
    auto* grid = new QGridLayout(t.memoArea);
    grid->setContentsMargins(0, 0, 0, 0);
    memoLayout->addWidget(t.memoArea, 1);
    t.memoStatus = new QLabel(t.PnlMemo);
    t.memoStatus->setObjectName(QStringLiteral("memoStatus"));
    t.memoStatus->setAutoFillBackground(true);
    t.memoStatus->setFixedHeight(17);
    memoLayout->addWidget(t.memoStatus);
}

// Creates a popup on the form, ties it to its opener button, and adds one flat button per entry in
// the order given. Each button is stored through its slot, and its action is left null here.
PopupMenuPanel* BuildPopup(QWidget* form, QAbstractButton* opener,
    std::initializer_list<std::tuple<QAbstractButton**, const char*, const char*>> entries)
{
    auto* popup = new PopupMenuPanel(form, 92);
    popup->AttachOpener(opener);
    for (const auto& [slot, caption, hint] : entries) {
        *slot = MakeFlatButton(popup, QString::fromUtf8(caption), QString::fromUtf8(hint));
        popup->AddEntry(*slot, nullptr);
    }
    return popup;
}

} // namespace

// Widgets are stacked top to bottom in the order they are added to the root layout, so the order
// of these blocks is the window's order.
WindowTree BuildWindowTree(QWidget* form)
{
    WindowTree t;
    auto* root = new QVBoxLayout(form);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    t.pnlView = Filled(new QWidget(form));
    t.pnlView->setObjectName(QStringLiteral("pnlView"));
    t.pnlView->setFixedHeight(18);
    auto* viewLayout = new QVBoxLayout(t.pnlView);
    viewLayout->setContentsMargins(1, 1, 1, 1);
    t.lblView = new QLabel(t.pnlView);
    t.lblView->setAutoFillBackground(true);
    viewLayout->addWidget(t.lblView);
    root->addWidget(t.pnlView);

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
    t.PnlClient = new QWidget(t.tcPanel);
    t.PnlClient->setObjectName(QStringLiteral("PnlClient"));
    tcLayout->addWidget(t.PnlClient, 1);
    // Stretch 1 gives the tab panel every pixel below the fixed-height view bar and bevel.
    root->addWidget(t.tcPanel, 1);

    t.clientLayout = new QVBoxLayout(t.PnlClient);
    t.clientLayout->setContentsMargins(0, 0, 0, 0);
    t.clientLayout->setSpacing(0);
    t.spltTop = new QWidget(t.PnlClient);
    t.spltTop->setFixedHeight(3);
    t.spltTop->hide();
    t.clientLayout->addWidget(t.spltTop);
    // Must follow the creation of `PnlClient`, which the editor panel is parented to.
    BuildEditorPanel(t);
    t.clientLayout->addWidget(t.pnlEditor, 1);

    t.pnlMenu = new QWidget(t.tcPanel);
    t.pnlMenu->setFixedWidth(95);
    t.pnlMenu->hide();
    t.BtnURL = MakeFlatButton(t.pnlMenu, QStringLiteral("URL"), QString(), true);

    // The popups need their openers, which BuildEditorPanel created; built any earlier, they would
    // be attached to null buttons.
    t.PnlMenuSave = BuildPopup(form, t.BtnMenuSave,
        {{&t.BtnSave, "保存", "Save : Ctrl+S"}, {&t.BtnSaveAs, "で保存", "Save As : Shift+Ctrl+S"},
            {&t.BtnSaveAll, "全て保存", "Save All : Shift+Ctrl+A"}});
    t.BtnSave->setEnabled(false); // enabled while the current document is modified
    t.PnlMenuClose = BuildPopup(form, t.BtnMenuClose,
        {{&t.BtnClose, "閉じる", "Close : Ctrl+Q"},
            {&t.BtnCloseAll, "全て閉じる", "Close All : Shift+Ctrl+Q"}});
    t.pnlMenuEncoding = BuildPopup(form, t.btnMenuEncoding,
        {{&t.BtnSJIS, "SJIS", "Shift_JIS"}, {&t.BtnJIS, "JIS", "7-bit JIS (ISO-2022-JP)"},
            {&t.BtnEUC, "EUC", "EUC-JP"}, {&t.BtnUTF8, "UTF8", "UTF-8"}});
    return t;
}
