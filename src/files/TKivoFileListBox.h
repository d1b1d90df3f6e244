#pragma once

#include "files/FileTypeIcons.h"
#include "files/FolderPictures.h"
#include "files/FolderRows.h"

#include <QListView>
#include <functional>

class FileRowsModel;

// A folder browser in one owner-drawn, multi-select list: the folders from
// "/" down to the folder shown (path rows), that folder (the current-folder
// row), its subfolders and its files; or, instead, the mounted volumes.
// Clicks and Enter move through folders and volumes inside the list; what
// happens to files is left to the owner through the On... events, which
// run before the list's own handling.
//
// The list keeps the process's current directory equal to its folder.
class TKivoFileListBox : public QListView
{
    Q_OBJECT
public:
    enum class RowKind { None, Path, Current, Subfolder, File, Drive };

    explicit TKivoFileListBox(QWidget* parent = nullptr);
    ~TKivoFileListBox() override;

    QString Folder() const { return m_folder; }
    QString Mask() const { return m_mask; }
    void SetMask(const QString& mask); // a different mask reloads
    bool SelectMode = false; // one click on a subfolder or file only selects it

    void SetFolder(const QString& path);
    void Reload();
    void ShowDrives();
    void GoUp();
    void OpenRow();
    QString RowPath(int index) const;
    QString SelectedFilePath() const;
    void SelectContents();

    RowKind KindOf(int row) const;
    bool IsPathRow() const { return KindOf(SelectedRow()) == RowKind::Path; }
    bool IsCurrentRow() const { return KindOf(SelectedRow()) == RowKind::Current; }
    bool IsSubfolderRow() const { return KindOf(SelectedRow()) == RowKind::Subfolder; }
    bool IsFileRow() const { return KindOf(SelectedRow()) == RowKind::File; }
    bool IsDriveRow() const { return KindOf(SelectedRow()) == RowKind::Drive; }
    bool ShowingDrives() const { return m_showingDrives; }

    // The row that has the list's focus mark (-1: none). It stays the
    // selected row for commands even when it was deselected.
    int SelectedRow() const;
    int CurrentFolderRow() const; // -1 in the volume list
    int RowCount() const;
    QString RowText(int row) const;
    // The first row whose text equals `text`, letter case ignored; -1.
    int FindRow(const QString& text) const;
    void SelectRow(int row); // focus mark and selection on that row alone; -1: none
    void SetRowSelected(int row, bool selected);
    bool IsRowSelected(int row) const;
    QList<int> SelectedRows() const; // in row order
    QRect RowRect(int row) const; // in the viewport's coordinates

    // Rows flow top to bottom in `count` columns sharing the width; 0 or 1
    // is one column.
    void SetColumns(int count);
    int Columns() const { return m_columns; }

    // Names are drawn in lower case on volumes that neither keep nor
    // respect letter case.
    bool DrawsLowerCase() const { return !m_case.keepsCase && !m_case.caseSensitive; }
    const FolderPictures& Pictures() const { return m_pictures; }
    void SetPictures(const FolderPictures& pictures);
    FileTypeIcons& Icons() { return m_icons; }

    // The owner's events; a key set to 0 is consumed.
    std::function<void(int& key, Qt::KeyboardModifiers)> OnKeyDown;
    std::function<void(int& key, Qt::KeyboardModifiers)> OnKeyUp;
    std::function<void(Qt::MouseButton, QPoint)> OnMouseUp;
    std::function<void(Qt::MouseButtons, QPoint)> OnMouseMove;
    std::function<void()> OnDblClick;

signals:
    // After every rebuild and after switching to the volume list.
    void changed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FillRows(const QStringList& rows);
    void UpdateGrid();
    bool InsideSelectedRow(QPoint point) const;
    bool SameFolder(const QString& a, const QString& b) const;

    FileRowsModel* m_model;
    QString m_folder;
    QString m_mask = QStringLiteral("*.*");
    VolumeCase m_case;
    bool m_showingDrives = false;
    int m_pathRows = 0; // rows before the current-folder row
    int m_folderRows = 0; // subfolder rows
    QStringList m_mountPoints; // of the volume rows, in row order
    int m_columns = 0;
    QPoint m_downPoint;
    bool m_ignoreRelease = false;
    FolderPictures m_pictures;
    FileTypeIcons m_icons;
};
