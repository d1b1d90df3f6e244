/*
 * Wires the view bar's buttons to show routines that dock one side panel at a time through a
 * ClientDock. Side panels go through ShowTop, which freezes drawing, toggles the panel off when it
 * already shows, hides every panel, runs the panel's own steps around docking and puts the
 * splitter below the panel. The remembered Files and Search/Replace heights are updated from
 * resizes and splitter drags. An event filter also moves the focus under the pointer, and
 * UpdateLabelColors repaints labels, strips and panel bodies.
 */
#include "window/PanelLayout.h"

#include "window/ClientDock.h"
#include "window/LayoutColours.h"
#include "window/PopupMenuPanel.h"
#include "window/SidePanel.h"
#include "window/StatusLine.h"
#include "window/TopSplitter.h"
#include "controls/ButtonColors.h"
#include "controls/KivoMenuButton.h"
#include "controls/KivoMenuLabel.h"
#include "documents/DocumentTabBar.h"
#include "documents/Documents.h"
#include "documents/MemoEditor.h"

#include <QApplication>
#include <QEvent>
#include <QLayout>

namespace {

// Suspends the window's drawing for a scope, so that panels do not flicker
// while they are rearranged. Nested scopes resume only at the outermost.
class FreezeDrawing
{
public:
    explicit FreezeDrawing(QWidget* window)
        : m_window(window)
        , m_wasEnabled(window->updatesEnabled())
    {
        m_window->setUpdatesEnabled(false);
    }
    ~FreezeDrawing()
    {
        if (m_wasEnabled)
            m_window->setUpdatesEnabled(true);
    }

private:
    QWidget* m_window;
    bool m_wasEnabled;
};

void Paint(QWidget* widget, const QColor& colour)
{
    if (!widget)
        return;
    QPalette p = widget->palette();
    p.setColor(QPalette::Window, colour);
    widget->setPalette(p);
    // Without auto-fill the Window colour set above would not be painted behind the widget.
    widget->setAutoFillBackground(true);
}

const QString kTabsHint
    = QStringLiteral("right click to close tab, Ctrl + Tab to switch between tabs");

} // namespace

PanelLayout::PanelLayout(const WindowTree& tree, Documents& documents, QWidget* form)
    : t(tree)
    , docs(documents)
    , window(form)
    , dock(new ClientDock(tree.PnlClient))
{
    connect(t.btnEditor, &TKivoMenuButton::clicked, this, &PanelLayout::btnEditorClick);
    connect(t.KivoMenuButton8, &TKivoMenuButton::clicked, this, &PanelLayout::FLShow);
    connect(t.KivoMenuButton18, &TKivoMenuButton::clicked, this, &PanelLayout::FRShow);
    connect(t.btnIE, &TKivoMenuButton::clicked, this, &PanelLayout::btnIEClick);
    connect(t.KivoMenuButton1, &TKivoMenuButton::clicked, this, &PanelLayout::OpShow);
    connect(t.spltTop, &TopSplitter::moved, this, &PanelLayout::spltTopMoved);
    connect(t.TC, &DocumentTabBar::mouseMoved, this, &PanelLayout::TCMouseMove);
    WatchButtons(t.lbl4);
    // A height below a panel's minimum is raised to that minimum by resize.
    t.pnlFL->resize(t.pnlFL->width(), FPnlFLHeight);
    t.pnlFR->resize(t.pnlFR->width(), FPnlFRHeight);
    // From now on the Files panel remembers its height whenever its body
    // is resized.
    t.PnlFLSub->installEventFilter(this);
}

bool PanelLayout::Showing(const QWidget* panel)
{
    return panel && !panel->isHidden();
}

void PanelLayout::FillWithEditor()
{
    dock->DockFill(t.pnlEditor);
    t.pnlEditor->show();
    // DockFill arranged while the editor was still hidden, and hidden widgets are skipped, so it
    // is arranged again once shown.
    dock->Arrange();
}

void PanelLayout::PresetBrowserHeight()
{
    // Before the window first shows, its layouts are settled by hand, from
    // the outside in, so that the client panel has its real height.
    for (QWidget* w : {window, t.tcPanel}) {
        if (w->layout())
            w->layout()->activate();
    }
    // With a client panel 600 pixels high, the Browser starts 300 high.
    t.pnlIE->resize(t.pnlIE->width(), t.PnlClient->height() / 2);
}

// ---------------------------------------------------------------- showing

void PanelLayout::HideAll()
{
    t.spltTop->hide();
    IEHide();
    // The editor stays docked to fill; only the side panels leave the top list.
    for (SidePanel* panel : {t.pnlFL, t.pnlFR, t.pnlOp}) {
        dock->Undock(panel);
        panel->hide();
    }
    docs.MemoSayStatus();
    if (MemoEditor* memo = docs.CurrentEditor())
        memo->repaint();
    // With every side panel gone, typing goes to the document again.
    docs.FocusCurrentEditor();
}

void PanelLayout::DockTopWithSplitter(SidePanel* panel)
{
    // The splitter stays in the top list across HideAll; docking it again below takes it out and
    // appends it after this panel.
    dock->DockTop(panel);
    panel->show();
    // Docked after the panel, the splitter lies directly below it.
    t.spltTop->SetPanels(panel, t.pnlEditor);
    dock->DockTop(t.spltTop);
    t.spltTop->show();
    dock->Arrange();
}

void PanelLayout::ShowTop(SidePanel* panel, int height, const PanelSteps& steps)
{
    FreezeDrawing freeze(window);
    // Pressing the button of the panel that is already showing hides it.
    if (Showing(panel)) {
        HideAll();
        return;
    }
    // Hiding everything first keeps at most one side panel docked at the top.
    HideAll();
    if (steps.BeforeDock)
        steps.BeforeDock();
    panel->resize(panel->width(), height); // a height below the minimum gets the minimum
    DockTopWithSplitter(panel);
    if (steps.AfterDock)
        steps.AfterDock();
}

void PanelLayout::OpShow()
{
    // The Options panel is not remembered: each time it opens at half the client panel's current
    // height.
    ShowTop(t.pnlOp, t.PnlClient->height() / 2, {});
}

void PanelLayout::FLShow()
{
    ShowTop(t.pnlFL, FPnlFLHeight, FLSteps);
}

void PanelLayout::FRShow()
{
    // FRResize runs before the panel's own AfterDock, so the halves are split and the height
    // recorded, possibly raised to the minimum, before controls are filled.
    const PanelSteps steps {FRSteps.BeforeDock, [this] {
                                FRResize();
                                if (FRSteps.AfterDock)
                                    FRSteps.AfterDock();
                            }};
    ShowTop(t.pnlFR, FPnlFRHeight, steps);
}

void PanelLayout::FRResize()
{
    if (FRSplit)
        FRSplit();
    // Recording the height after a splitter drag makes the next FRShow open at the dragged height.
    FPnlFRHeight = t.pnlFR->height();
}

// The Browser panel is docked at the top like the others while the editor
// is on; with the editor off it takes the whole client panel.
void PanelLayout::IEShow()
{
    // Reads the button's state, so this runs after the click has toggled it; a raised button hides
    // the Browser.
    if (!t.btnIE->isDown()) {
        IEHide();
        return;
    }
    if (t.btnEditor->isDown()) {
        // The preview is pointed at the current document before the panels are rearranged.
        if (IE)
            IE(docs.curFile());
        HideAll();
        DockTopWithSplitter(t.pnlIE);
    } else {
        HideAll();
        dock->DockFill(t.pnlIE);
        t.pnlIE->show();
        dock->Arrange();
    }
    if (SetRefreshEnabled)
        SetRefreshEnabled(true);
}

void PanelLayout::IEHide()
{
    // Returning early leaves the refresh button alone when the Browser was not showing.
    if (!Showing(t.pnlIE))
        return;
    t.pnlIE->hide();
    dock->Undock(t.pnlIE);
    t.spltTop->hide();
    if (SetRefreshEnabled)
        SetRefreshEnabled(false);
}

void PanelLayout::btnEditorClick()
{
    if (t.btnEditor->isDown()) {
        dock->DockFill(t.pnlEditor);
        t.pnlEditor->show();
        // Arranged after showing, for the same reason as in FillWithEditor.
        dock->Arrange();
    } else {
        t.pnlEditor->hide();
        dock->Undock(t.pnlEditor);
    }
}

void PanelLayout::btnIEClick()
{
    IEShow();
}

void PanelLayout::spltTopMoved()
{
    // Only Search/Replace is followed here; the Files height is tracked from its body's Resize in
    // eventFilter.
    if (Showing(t.pnlFR))
        FRResize();
}

// ---------------------------------------------------------------- pointer

void PanelLayout::MenusHide()
{
    // Close does nothing on a hidden popup, so this runs on every pointer move without effect most
    // of the time.
    t.PnlMenuSave->Close();
    t.PnlMenuClose->Close();
}

void PanelLayout::BtnMouseMove(const QObject* sender)
{
    const auto* button = qobject_cast<const TKivoMenuButton*>(sender);
    // A sender that is not a flat button says an empty message, which leaves just the prefix and
    // any lasting notice.
    SayStatus(window, button ? button->hint() : QString());
    MenusHide();
}

void PanelLayout::TCMouseMove()
{
    SayStatus(window, kTabsHint);
}

void PanelLayout::MouseMoveFocus(QWidget* sender)
{
    // Focus follows the pointer only while one of the application's windows is active and the
    // documents' mouse-focus setting is on.
    if (QApplication::activeWindow() && docs.FMouseFocus)
        sender->setFocus(Qt::MouseFocusReason);
}

void PanelLayout::WatchButtons(QWidget* container)
{
    // Only buttons already inside the container are watched; buttons added later are not.
    for (TKivoMenuButton* button : container->findChildren<TKivoMenuButton*>()) {
        connect(
            button, &TKivoMenuButton::mouseMoved, this, [this, button] { BtnMouseMove(button); });
    }
}

void PanelLayout::WatchMouseFocus(QWidget* widget)
{
    widget->setMouseTracking(true);
    widget->installEventFilter(this);
}

bool PanelLayout::eventFilter(QObject* watched, QEvent* event)
{
    // The Files body is watched for its size only, so pointer moves over it do not reach
    // MouseMoveFocus.
    if (watched == t.PnlFLSub) {
        if (event->type() == QEvent::Resize)
            FPnlFLHeight = t.pnlFL->height();
    } else if (event->type() == QEvent::MouseMove && watched->isWidgetType()) {
        MouseMoveFocus(static_cast<QWidget*>(watched));
    }
    // Events are passed on, never consumed.
    return QObject::eventFilter(watched, event);
}

// ---------------------------------------------------------------- colours

void PanelLayout::UpdateLabelColors(const LayoutColours& c)
{
    for (TKivoMenuLabel* label : window->findChildren<TKivoMenuLabel*>()) {
        label->setColor(c.StripColor);
        label->setFontColor(c.InactiveCaptionTextColor);
        label->setActiveColor(c.FrameColor);
        label->setActiveFontColor(c.CaptionTextColor);
    }
    Paint(t.pnlView, c.FrameColor);
    Paint(t.lblView, c.StripColor);
    // Strips of later panels are found by their names.
    for (const char* strip : {"Lbl1", "Lbl2", "Lbl3", "lbl4", "lbl5", "memoStatus"})
        Paint(window->findChild<QWidget*>(QString::fromLatin1(strip)), c.StripColor);
    for (QWidget* body : {t.PnlFLSub, t.pnlEditorSub, t.pnlOpSub, t.PnlFRSub})
        Paint(body, c.FrameColor);
    // The Browser body alone takes the system button-shadow colour instead of the frame colour.
    Paint(t.PnlIESub, SystemButtonShadow());
}
