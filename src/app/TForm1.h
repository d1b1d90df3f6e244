/*
 * Declares the main window, which owns the editor's subsystems through unique pointers and lends
 * them to one another by reference as the constructor builds them. The constructor creates the
 * widget tree and the subsystems and wires their callbacks. It then runs FormCreate, which loads
 * settings, opens the files named in the arguments and sets the colours. The accessors let other
 * parts reach each subsystem through the window, and application-wide key, mouse and tooltip
 * events pass through its event filter.
 */
#pragma once

#include "window/LayoutColours.h"
#include "window/WindowTree.h"

#include <QHash>
#include <QStringList>
#include <QWidget>
#include <memory>

class AppMessageHook;
class ColourSchemes;
class CompletionCommands;
class DocumentCommands;
class Documents;
class EditorKeys;
class OptionsPanel;
class FilesPanel;
class FolderSearchCommand;
class GoToLineBox;
class PanelLayout;
class PreviewPanel;
class QAction;
class TKivoAutoComplete;
class RecoveryWriter;
class SearchPanel;
class WindowSettings;
struct Settings;

// The main window. It assembles the panels and owns the state they share;
// each subsystem's handlers live with that subsystem.
class TForm1 : public QWidget
{
    Q_OBJECT
public:
    explicit TForm1(const QStringList& arguments = {}, QWidget* parent = nullptr);
    ~TForm1() override;

    const WindowTree& ui() const { return t; }
    Documents& docs() const { return *m_docs; }
    DocumentCommands& commands() const { return *m_commands; }
    PanelLayout& panels() const { return *m_panels; }
    RecoveryWriter& recovery() const { return *m_recovery; }
    SearchPanel& search() const { return *m_search; }
    FilesPanel& files() const { return *m_files; }
    FolderSearchCommand& folderSearch() const { return *m_folderSearch; }
    AppMessageHook& hook() const { return *m_hook; }
    ColourSchemes& schemes() const { return *m_schemes; }
    PreviewPanel& preview() const { return *m_preview; }
    EditorKeys& keys() const { return *m_keys; }
    OptionsPanel& options() const { return *m_options; }
    TKivoAutoComplete& completion() const { return *m_completion; }
    CompletionCommands& completionCommands() const { return *m_completionCommands; }
    // Null for a name that no keyboard action was created with.
    QAction* Action(const QString& name) const { return m_actions.value(name); }
    const LayoutColours& Colours() const { return m_colours; }
    const Settings& settings() const;

    // The tag names that never get a closing tag, filled during start-up and handed to the editor
    // keys.
    QStringList NoEndTagList;
    // Cleared whenever the application becomes active; the message hook and the Files panel read
    // it.
    bool CtrlHeld = false;
    bool ShiftHeld = false;

    void FormShow();
    bool FormClose(); // true when the window may close
    void AppActivate();
    void AppDeactivate();
    void FormResize();
    void INILoad();
    void INISave();

    void DropFiles(const QStringList& paths);
    void BtnWordWrapClick();
    void MToolBarClick();
    void ActMenuExecute();
    void UpdateLabelColors();
    // The window's hints follow the Options panel's hidden hints toggle.
    void MHintsClick();
    // Read when settings are saved, to store whether hints are shown.
    bool HintsShown() const { return m_hintsShown; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Runs once, at the end of the constructor, after every owned subsystem exists.
    void FormCreate(const QStringList& arguments);
    void CreateActions();
    void BindCommandStrip();
    void BuildFilesPanel();

    WindowTree t;
    std::unique_ptr<Documents> m_docs;
    std::unique_ptr<DocumentCommands> m_commands;
    std::unique_ptr<TKivoAutoComplete> m_completion;
    std::unique_ptr<RecoveryWriter> m_recovery; // destroyed before the documents
    std::unique_ptr<EditorKeys> m_keys;
    std::unique_ptr<CompletionCommands> m_completionCommands;
    std::unique_ptr<PanelLayout> m_panels;
    std::unique_ptr<SearchPanel> m_search;
    std::unique_ptr<OptionsPanel> m_options;
    std::unique_ptr<FilesPanel> m_files;
    std::unique_ptr<FolderSearchCommand> m_folderSearch;
    std::unique_ptr<AppMessageHook> m_hook;
    std::unique_ptr<PreviewPanel> m_preview;
    std::unique_ptr<WindowSettings> m_settings;
    std::unique_ptr<ColourSchemes> m_schemes;
    GoToLineBox* m_goToLine = nullptr; // a child of the editor area
    QHash<QString, QAction*> m_actions;
    LayoutColours m_colours;
    // Makes FormShow run only for the first show of the window.
    bool m_shown = false;
    // Set by an Alt press and cleared by any other key press or by a mouse press; an Alt release
    // while it is set triggers ActMenu.
    bool m_altAlone = false;
    // When false, the event filter swallows tooltip events for this window's widgets.
    bool m_hintsShown = true;
};
