/*
 * Carries the settings file onto the main window and back. INILoad seeds the values with the
 * window's bounds, reads the file, and applies each step the reading reports through Apply. It
 * then snapshots the editor panel's font and colours. An event filter on the window keeps the last
 * normal-state bounds, so INISave stores the normal position and size even when the window is
 * maximized. INISave gathers the widgets' states and writes them, replacing the font and colours
 * only when they differ from the snapshot; INILoad must therefore run first.
 */
#include "app/WindowSettings.h"

#include "window/PanelLayout.h"
#include "settings/SettingsMapping.h"
#include "app/TForm1.h"
#include "app/options/OptionsPanel.h"
#include "settings/SettingsFile.h"
#include "controls/KivoMenuButton.h"
#include "documents/Documents.h"
#include "editing/EditorKeys.h"
#include "files/FilesPanel.h"
#include "files/TKivoFileListBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QLineEdit>
#include <QScreen>
#include <QWindowStateChangeEvent>

namespace {

// States in which the window's position and size are not its normal bounds.
constexpr Qt::WindowStates kNotNormal
    = Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen;

// The available area of the virtual desktop of the window's screen, or else of the primary screen;
// an empty size when there is no screen.
QSize DesktopSize(const QWidget& form)
{
    const QScreen* screen = form.screen() ? form.screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableVirtualGeometry().size() : QSize();
}

} // namespace

void WindowSettings::INILoad(TForm1& form)
{
    m_values.Left = form.x();
    m_values.Top = form.y();
    m_values.Width = form.width();
    m_values.Height = form.height();
    // The size the constructor gave, passed to FitWindowSize whenever a stored width or height is
    // applied.
    m_designedSize = form.size();
    RememberNormalBounds(form);

    const SettingsReadResult read = LoadSettingsFile(m_values);
    for (const SettingsReadStep& step : read.doneSteps())
        Apply(form, step);

    // A window the file maximized now has maximized bounds, so the ones captured at ApplyReadFlags
    // are kept.
    m_boundsStale = form.windowState() & kNotNormal;
    if (!m_boundsStale)
        RememberNormalBounds(form);
    // Taken after every step, so INISave compares against the look the file produced.
    TakeEditorLook(form);
    // From here on, moves, resizes and state changes update the normal bounds.
    form.installEventFilter(this);
}

void WindowSettings::Apply(TForm1& form, const SettingsReadStep& step)
{
    const WindowTree& t = form.ui();
    const OptionsPanelWidgets& op = form.options().widgets();
    switch (step.kind) {
    case SettingsReadStep::ApplyReadFlags:
        RememberNormalBounds(form); // before the window leaves the normal state
        if (m_values.Max)
            form.setWindowState(form.windowState() | Qt::WindowMaximized);
        // MHintsClick copies the hints button's state, which the ShowHints key sets, into the
        // window.
        if (!m_values.ShowHints)
            form.MHintsClick();
        op.CbAC->setChecked(m_values.AutoComplete);
        // The colour buttons are given the colours read once reading is
        // over (OptionsPanel::ShowColours), the schemes built from them.
        return;
    case SettingsReadStep::ColumnWidthText:
        // Skipped when the Files panel has no column-width box.
        if (QLineEdit* box = form.files().EdtColwidth)
            box->setText(QString::number(m_values.FFLColumnWidth));
        return;
    case SettingsReadStep::Key:
        break;
    }

    switch (step.key) {
    case SettingKey::BgColor:
    case SettingKey::FgColor:
    case SettingKey::EditorFontSize:
    case SettingKey::EditorFont:
        ApplyEditorLook(form, step.key);
        break;
    case SettingKey::EditorFontStyle:
        ApplyEditorLook(form, step.key);
        // The style's boxes are ticked for what it names, never unticked.
        if (m_values.EditorFontStyle.bold)
            op.CbBoldRE->setChecked(true);
        if (m_values.EditorFontStyle.italic)
            op.CbItalicRE->setChecked(true);
        break;
    case SettingKey::Left:
        // Each coordinate is applied on its own, and the other keeps its current value.
        form.move(m_values.Left, form.y());
        break;
    case SettingKey::Top:
        form.move(form.x(), m_values.Top);
        break;
    case SettingKey::Width:
        // The stored width passes through FitWindowSize with the desktop and designed sizes, and
        // the current height is kept.
        form.resize(
            FitWindowSize({m_values.Width, form.height()}, DesktopSize(form), m_designedSize));
        break;
    case SettingKey::Height:
        form.resize(
            FitWindowSize({form.width(), m_values.Height}, DesktopSize(form), m_designedSize));
        break;
    case SettingKey::AutoComplete:
        form.keys().switches.AutoComplete = m_values.AutoComplete;
        break;
    case SettingKey::ShowHints:
        op.BtnHints->setDown(m_values.ShowHints);
        break;
    case SettingKey::TabSpaces:
        op.EdtIndent->setText(m_values.TabSpaces);
        form.options().EdtIndentExit();
        break;
    case SettingKey::SmartIndent:
        op.CbIndent->setChecked(m_values.SmartIndent);
        break;
    case SettingKey::URL:
        t.BtnURL->setDown(m_values.URL);
        break;
    case SettingKey::FWordWrap:
        t.BtnWordWrap->setDown(m_values.FWordWrap);
        // Applies the button's new state to the current editor.
        form.BtnWordWrapClick();
        break;
    case SettingKey::FMouseFocus:
        // The documents' switch and the Options box both take the value.
        form.docs().FMouseFocus = m_values.FMouseFocus;
        op.CbMouseFocus->setChecked(m_values.FMouseFocus);
        break;
    case SettingKey::CurDir:
        // A folder that cannot be entered leaves the list where it is.
        form.files().FL->SetFolder(m_values.CurDir);
        break;
    case SettingKey::FFLSelectMode:
        form.files().SetSelectMode(m_values.FFLSelectMode);
        break;
    case SettingKey::FPnlFLHeight:
        form.panels().FPnlFLHeight = m_values.FPnlFLHeight;
        break;
    case SettingKey::FPnlFRHeight:
        form.panels().FPnlFRHeight = m_values.FPnlFRHeight;
        break;
    default:
        break; // kept here for the parts of the window that read them
    }
}

// Colour keys go to SetEditorPanelColour and return. Font keys change a copy of the panel's font,
// which is set once at the end. Any other key changes nothing. Colour values are read against the
// system palette.
void WindowSettings::ApplyEditorLook(TForm1& form, SettingKey key)
{
    QWidget* panel = form.ui().PnlMemo;
    const QPalette system = QApplication::palette();
    QFont font = panel->font();
    switch (key) {
    case SettingKey::BgColor:
        SetEditorPanelColour(panel, true, ColourOfValue(m_values.BgColor, system));
        return;
    case SettingKey::FgColor:
        SetEditorPanelColour(panel, false, ColourOfValue(m_values.FgColor, system));
        return;
    case SettingKey::EditorFontSize:
        SetFontSize(font, m_values.EditorFontSize);
        break;
    case SettingKey::EditorFont:
        font.setFamily(m_values.EditorFont);
        break;
    case SettingKey::EditorFontStyle:
        SetFontStyle(font, m_values.EditorFontStyle);
        break;
    default:
        return;
    }
    panel->setFont(font);
}

// Records the panel's font and its Window and WindowText colours, the baseline INISave compares
// with.
void WindowSettings::TakeEditorLook(const TForm1& form)
{
    const QWidget* panel = form.ui().PnlMemo;
    m_loadedFont = panel->font();
    m_loadedBackground = panel->palette().color(QPalette::Window);
    m_loadedText = panel->palette().color(QPalette::WindowText);
}

void WindowSettings::RememberNormalBounds(const QWidget& form)
{
    m_normalPos = form.pos();
    m_normalSize = form.size();
}

// Never consumes an event. Example: a normal window moved to (100, 50) records that position.
// Maximizing records it once more and marks the bounds stale, and resizes while maximized are
// ignored. After restoring, the bounds stay stale until the next move or resize in the normal
// state replaces them.
bool WindowSettings::eventFilter(QObject* watched, QEvent* event)
{
    if (!watched->isWidgetType())
        return false;
    const QWidget& form = *static_cast<QWidget*>(watched);
    const bool normal = !(form.windowState() & kNotNormal);
    if (event->type() == QEvent::WindowStateChange) {
        const auto* change = static_cast<QWindowStateChangeEvent*>(event);
        const bool wasNormal = !(change->oldState() & kNotNormal);
        // Leaving the normal state: the bounds are still the normal ones.
        if (wasNormal && !normal && !m_boundsStale)
            RememberNormalBounds(form);
        // Back in the normal state, the bounds are those of the other state
        // until the window reports its new ones.
        m_boundsStale = !normal || !wasNormal;
    } else if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && normal) {
        RememberNormalBounds(form);
        m_boundsStale = false;
    }
    return false;
}

void WindowSettings::INISave(TForm1& form)
{
    const WindowTree& t = form.ui();
    // Current bounds are taken unless they are stale; a stale window stores the remembered normal
    // ones.
    if (!m_boundsStale)
        RememberNormalBounds(form);
    m_values.Left = m_normalPos.x();
    m_values.Top = m_normalPos.y();
    m_values.Width = m_normalSize.width();
    m_values.Height = m_normalSize.height();
    m_values.FWordWrap = t.BtnWordWrap->isDown();
    m_values.URL = t.BtnURL->isDown();
    m_values.FPnlFLHeight = form.panels().FPnlFLHeight;
    m_values.FPnlFRHeight = form.panels().FPnlFRHeight;
    m_values.ShowHints = form.HintsShown();
    m_values.CurDir = form.files().FL->Folder();
    const OptionsPanelWidgets& op = form.options().widgets();
    m_values.TabSpaces = op.EdtIndent->text();
    m_values.SmartIndent = op.CbIndent->isChecked();
    m_values.AutoComplete = op.CbAC->isChecked();
    // The switch itself is off while the program is inactive; its box
    // says what the user chose.
    m_values.FMouseFocus = op.CbMouseFocus->isChecked();
    if (const QLineEdit* box = form.files().EdtColwidth)
        m_values.FilesColWidth = box->text();

    const QWidget* panel = t.PnlMemo;
    const QFont font = panel->font();
    // An unchanged font leaves the family, size and style read from the file in place.
    if (font != m_loadedFont) {
        m_values.EditorFont = font.family();
        // Converted to points using the panel's logical vertical DPI.
        m_values.EditorFontSize = FontSizeInPoints(font, panel->logicalDpiY());
        m_values.EditorFontStyle = FontStyleOf(font);
    }
    const QColor background = panel->palette().color(QPalette::Window);
    // Colours, too, are written only when they differ from the snapshot.
    if (background != m_loadedBackground)
        m_values.BgColor = ValueOfColour(background);
    const QColor text = panel->palette().color(QPalette::WindowText);
    if (text != m_loadedText)
        m_values.FgColor = ValueOfColour(text);

    SaveSettingsFile(m_values);
}
