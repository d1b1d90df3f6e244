#pragma once

#include <QObject>
#include <QStringList>
#include <functional>

class DocumentCommands;
class Documents;
class PanelLayout;
class QLineEdit;
class QWidget;
class TKivoFileListBox;
class TKivoFilterComboBox;
class TKivoMenuButton;
struct WindowTree;

// The Files panel: the folder list under a strip of command buttons, and
// the commands on it: opening files into documents, naming new folders
// and files in place, renaming, copying, moving and deleting to the trash.
class FilesPanel : public QObject
{
    Q_OBJECT
public:
    FilesPanel(const WindowTree& tree, Documents& docs, DocumentCommands& commands,
        PanelLayout& panels, QWidget* window);

    // Controls of the body PnlFLSub, top to bottom.
    QWidget* PnlMenuOpen = nullptr; // the command strip
    QWidget* Lbl1 = nullptr; // its background
    TKivoMenuButton* BtnFLSelect = nullptr;
    TKivoMenuButton* BtnHome = nullptr;
    TKivoMenuButton* BtnMkDir = nullptr;
    TKivoMenuButton* BtnMkFile = nullptr;
    TKivoMenuButton* BtnRename = nullptr;
    QWidget* Label7 = nullptr; // the white line under the strip
    TKivoFileListBox* FL = nullptr;
    QLineEdit* EdtName = nullptr; // the name box laid over a row
    TKivoFilterComboBox* FilterBox = nullptr; // hidden, not linked
    // The column-width box of the Options panel.
    QLineEdit* EdtColwidth = nullptr;

    enum NameEditModes { MakeFolderMode = 1, MakeFileMode = 2, RenameMode = 3 };
    int NameEditMode = MakeFolderMode;
    QString RenameSource;
    QStringList CollectedFiles;
    bool FFLSelectMode = true;

    // Whether Ctrl is held (tracked by the application's key watch).
    std::function<bool()> CtrlHeld;
    // Hands a path to the desktop's default handler.
    std::function<void(const QString&)> Execute;

    void FLShowSteps(); // the panel's own steps after it is docked
    void FLDblClick();
    void FLKeyDown(int& key, Qt::KeyboardModifiers shift);
    void FLKeyUp(int& key, Qt::KeyboardModifiers shift);
    void FLMouseMove();
    void FLMouseUp(Qt::MouseButton button);
    void FLSayStatus();

    void BtnFLSelectClick();
    void BtnHomeClick();
    void BtnMkDirClick();
    void BtnMkFileClick();
    void BtnRenameClick();
    void Mk();
    bool MkLocal(const QString& name);
    void EdtNameExit();
    void EdtNameKeyDown(int key);
    bool NameBoxShowing() const;

    void UpdateFFiles();
    // False when the paste failed or was cancelled (the reason is on the
    // status line).
    bool PasteFiles(bool move);
    bool DeleteSelectedFiles(); // true when the deletion went ahead
    void EdtColwidthExit();
    // The list's columns for a width: width / column width (FormResize).
    void SetColumnsFor(int width);
    void SetSelectMode(bool on); // the setting, the button and the list

    bool ListHasFocus() const;
    // True while a paste runs (its window's events keep going meanwhile).
    bool Pasting() const { return m_pasting; }
    // How long a paste runs before its progress window shows.
    int ProgressDelayMs = 500;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildBody(PanelLayout& panels);
    void LayoutBody();
    void SayStatus(const QString& message) const;
    int ColumnWidth() const;
    void RemovePlaceholder();
    void FollowRename(const QString& from, const QString& to);
    bool FolderHasEntry(const QString& name) const;
    void OpenSelectedFile(bool addFile);
    QString PlaceholderPath() const;

    const WindowTree& t;
    Documents& docs;
    DocumentCommands& commands;
    QWidget* window;
    // The placeholder this naming made, removed again when naming ends.
    bool m_placeholderMade = false;
    // The Enter that ended a naming is still to be released.
    bool m_keepNamingStatus = false;
    bool m_pasting = false;
};
