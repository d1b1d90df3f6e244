#include "files/FilesPanel.h"

#include "window/FlatButtons.h"
#include "window/PanelLayout.h"
#include "window/StatusLine.h"
#include "window/WindowTree.h"
#include "controls/KivoMenuButton.h"
#include "documents/DocumentCommands.h"
#include "documents/Documents.h"
#include "documents/FileIdentity.h"
#include "documents/MemoEditor.h"
#include "documents/PathNames.h"
#include "files/FileRemoval.h"
#include "files/FileTexts.h"
#include "files/FileTransfer.h"
#include "files/FolderRows.h"
#include "files/PasteRun.h"
#include "files/TKivoFileListBox.h"
#include "files/TKivoFilterComboBox.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QUrl>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>

namespace {

// Toggle groups of the strip: each toggle alone in its group.
constexpr int kSelectGroup = 71;
// Each value is a separate group id, so toggling one strip button never releases another.
constexpr int kMkDirGroup = 72;
constexpr int kMkFileGroup = 73;
constexpr int kRenameGroup = 74;

constexpr int kOpenStripHeight = 21;
// 24 = 1 pixel of border + 21 for the strip + 2 for the white line (Label7) under it.
constexpr int kListTop = 24;

// Renames without ever replacing what is at the new name, even when the
// list is out of date.
bool RenameNoReplace(const QString& from, const QString& to)
{
    // With RENAME_NOREPLACE the call fails when the new name is taken.
    const QByteArray a = QFile::encodeName(from);
    const QByteArray b = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // EINVAL or ENOSYS means the file system or kernel lacks the flag; any other error is a real
    // failure.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the flag: check, then rename.
    if (QFileInfo::exists(to) || QFileInfo(to).isSymLink())
        return false;
    return ::rename(a.constData(), b.constData()) == 0;
}

// A name the file system holds that is not valid UTF-8 reaches the list
// with replacement characters, which name no file.
bool NameIsNotUtf8(const QString& path)
{
    // A real file whose name contains U+FFFD still exists at the path, so it is not refused.
    return ExtractName(path).contains(QChar::ReplacementCharacter) && !QFileInfo::exists(path)
        && !QFileInfo(path).isSymLink();
}

} // namespace

FilesPanel::FilesPanel(const WindowTree& tree, Documents& documents,
    DocumentCommands& documentCommands, PanelLayout& panels, QWidget* form)
    : t(tree)
    , docs(documents)
    , commands(documentCommands)
    , window(form)
{
    // By default a file is run with the desktop's handler for it; the member can be replaced.
    Execute = [](const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    BuildBody(panels);
    // Comes after BuildBody because SetSelectMode uses BtnFLSelect and FL.
    SetSelectMode(FFLSelectMode);
}

void FilesPanel::BuildBody(PanelLayout& panels)
{
    QWidget* body = t.PnlFLSub;
    PnlMenuOpen = new QWidget(body);
    PnlMenuOpen->setObjectName(QStringLiteral("PnlMenuOpen"));
    Lbl1 = new QWidget(PnlMenuOpen);
    Lbl1->setObjectName(QStringLiteral("Lbl1"));
    Lbl1->setAutoFillBackground(true);
    AddStripButtons(Lbl1,
        {
            {&BtnFLSelect, "BtnFLSelect", "選択", "Select Mode", 0, 59, kSelectGroup},
            {&BtnHome, "BtnHome", "ホーム", "Jump to location of currently open file", 60, 69},
            {&BtnMkDir, "BtnMkDir", "新規フォルダ", "Create New Folder", 130, 99, kMkDirGroup},
            {&BtnMkFile, "BtnMkFile", "新規ファイル", "Create New File", 230, 99, kMkFileGroup},
            {&BtnRename, "BtnRename", "名前変更", "Rename File/Folder", 330, 79, kRenameGroup},
        });
    BtnFLSelect->setDown(true);
    panels.WatchButtons(Lbl1);
    connect(BtnFLSelect, &TKivoMenuButton::clicked, this, &FilesPanel::BtnFLSelectClick);
    connect(BtnHome, &TKivoMenuButton::clicked, this, &FilesPanel::BtnHomeClick);
    connect(BtnMkDir, &TKivoMenuButton::clicked, this, &FilesPanel::BtnMkDirClick);
    connect(BtnMkFile, &TKivoMenuButton::clicked, this, &FilesPanel::BtnMkFileClick);
    connect(BtnRename, &TKivoMenuButton::clicked, this, &FilesPanel::BtnRenameClick);

    Label7 = new QWidget(body);
    Label7->setObjectName(QStringLiteral("Label7"));
    Label7->setAutoFillBackground(true);
    QPalette white = Label7->palette();
    white.setColor(QPalette::Window, Qt::white);
    Label7->setPalette(white);

    FL = new TKivoFileListBox(body);
    FL->setObjectName(QStringLiteral("FL"));
    FL->setFrameShape(QFrame::NoFrame);
    // The list calls back through these hooks instead of signals; key codes are passed by
    // reference so a handler can swallow them.
    FL->OnDblClick = [this] { FLDblClick(); };
    FL->OnKeyDown = [this](int& key, Qt::KeyboardModifiers shift) { FLKeyDown(key, shift); };
    FL->OnKeyUp = [this](int& key, Qt::KeyboardModifiers shift) { FLKeyUp(key, shift); };
    FL->OnMouseMove = [this](Qt::MouseButtons, QPoint) { FLMouseMove(); };
    FL->OnMouseUp = [this](Qt::MouseButton button, QPoint) { FLMouseUp(button); };

    EdtName = new QLineEdit(body);
    EdtName->setObjectName(QStringLiteral("EdtName"));
    EdtName->setFrame(false);
    // Tab skips the name box, so focus stays on the list while the user moves around.
    EdtName->setFocusPolicy(Qt::ClickFocus); // skipped by Tab
    QPalette maroon = EdtName->palette();
    maroon.setColor(QPalette::Text, QColor(128, 0, 0));
    // The selection stays visible while the box is not focused.
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        maroon.setColor(QPalette::Inactive, role, maroon.color(QPalette::Active, role));
    EdtName->setPalette(maroon);
    EdtName->hide();
    // Lets eventFilter catch the keys and right click that end a naming before the line edit sees
    // them.
    EdtName->installEventFilter(this);
    panels.WatchMouseFocus(EdtName);

    FilterBox = new TKivoFilterComboBox(body);
    FilterBox->setObjectName(QStringLiteral("FilterBox"));
    FilterBox->hide();

    // The filter on the body drives LayoutBody on each resize.
    body->installEventFilter(this);
    LayoutBody();
}

void FilesPanel::LayoutBody()
{
    QWidget* body = t.PnlFLSub;
    // Leaves a 1-pixel border on each side. The clamps keep sizes from going negative while the
    // body is tiny.
    const int inner = std::max(0, body->width() - 2);
    PnlMenuOpen->setGeometry(1, 1, inner, kOpenStripHeight);
    Lbl1->setGeometry(0, 0, inner, kOpenStripHeight);
    Label7->setGeometry(1, 1 + kOpenStripHeight, inner, 2);
    FL->setGeometry(1, kListTop, inner, std::max(0, body->height() - kListTop - 1));
}

bool FilesPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == t.PnlFLSub && event->type() == QEvent::Resize) {
        LayoutBody();
    } else if (watched == EdtName && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape || key == Qt::Key_F2 || key == Qt::Key_Return
            || key == Qt::Key_Enter) {
            EdtNameKeyDown(key);
            return true;
        }
    } else if (watched == EdtName && event->type() == QEvent::MouseButtonPress) {
        // A right click ends the naming without making or renaming anything.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            EdtNameExit();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void FilesPanel::SayStatus(const QString& message) const
{
    ::SayStatus(window, message);
}

bool FilesPanel::ListHasFocus() const
{
    return FL->hasFocus();
}

bool FilesPanel::NameBoxShowing() const
{
    return !EdtName->isHidden();
}

// ---------------------------------------------------------------- showing

int FilesPanel::ColumnWidth() const
{
    bool ok = false;
    // Without EdtColwidth the width is 120. With it, text that is not a number gives 0, for
    // example "abc".
    const int width = EdtColwidth ? EdtColwidth->text().toInt(&ok) : 120;
    return ok || !EdtColwidth ? width : 0;
}

void FilesPanel::SetColumnsFor(int width)
{
    const int columnWidth = ColumnWidth();
    // A panel 500 wide with 120-pixel columns gets 4 columns; an unknown width gives 0.
    FL->SetColumns(columnWidth > 0 ? width / columnWidth : 0);
}

void FilesPanel::FLShowSteps()
{
    SetColumnsFor(FL->width());
    FL->setFocus(Qt::OtherFocusReason);
    SayStatus(QStringLiteral("Ctrl + O = OPEN"));
}

void FilesPanel::SetSelectMode(bool on)
{
    FFLSelectMode = on;
    BtnFLSelect->setDown(on);
    FL->SelectMode = on;
}

// ---------------------------------------------------------------- opening

void FilesPanel::FLMouseUp(Qt::MouseButton button)
{
    if (NameBoxShowing()) {
        EdtNameExit();
        return;
    }
    if (button == Qt::LeftButton) {
        if (!FFLSelectMode && FL->hasFocus() && FL->IsFileRow())
            OpenSelectedFile(true);
    } else if (button == Qt::RightButton) {
        FL->setFocus(Qt::MouseFocusReason);
    }
}

void FilesPanel::FLDblClick()
{
    const QString text = FL->RowText(FL->SelectedRow());
    // Files ending in exe are run through Execute; other file rows are added as documents.
    if (FL->IsFileRow()
        && ExtractExtension(text).compare(QLatin1String("exe"), Qt::CaseInsensitive) == 0) {
        if (Execute)
            Execute(JoinPath(FL->Folder(), text));
    } else if (FL->IsFileRow()) {
        OpenSelectedFile(true);
    }
}

void FilesPanel::FLKeyDown(int& key, Qt::KeyboardModifiers)
{
    if (!FFLSelectMode && FL->IsFileRow()) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            OpenSelectedFile(true);
            FL->setFocus(Qt::OtherFocusReason);
        } else if (key == Qt::Key_Space) {
            // Space opens the file without adding it, unlike Enter, which uses AddFile.
            OpenSelectedFile(false);
        }
    }
    // Only an Enter keeps what the naming wrote on the status line; any other key lets the next
    // status replace it.
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        m_keepNamingStatus = false;
    if (key == Qt::Key_F2) {
        if (BtnRename->isDown()) {
            BtnRename->setDown(false);
            EdtNameExit();
        } else {
            BtnRename->setDown(true);
            BtnRenameClick();
        }
    } else if (key == Qt::Key_Control) {
        // Clearing the code through the reference stops the list from acting on Ctrl.
        key = 0;
    }
}

void FilesPanel::FLKeyUp(int& key, Qt::KeyboardModifiers shift)
{
    // The key itself tells when Ctrl is down: the tracked state starts over
    // when the window is activated again, as after a paste's progress window.
    const bool ctrl = (CtrlHeld && CtrlHeld()) || shift.testFlag(Qt::ControlModifier);
    // The release of the Enter that ended a naming keeps what the naming
    // said on the status line.
    const bool namingEnter = m_keepNamingStatus && (key == Qt::Key_Return || key == Qt::Key_Enter);
    m_keepNamingStatus = false;
    if (key != Qt::Key_Control && !ctrl && !namingEnter)
        FLSayStatus();
    // The selection is collected first, so the delete acts on what is selected now.
    if (key == Qt::Key_Delete) {
        UpdateFFiles();
        if (DeleteSelectedFiles())
            SayStatus(QStringLiteral("! deleted"));
    } else if (key == Qt::Key_Backspace) {
        FL->GoUp();
    }
}

void FilesPanel::OpenSelectedFile(bool addFile)
{
    const QString path = FL->SelectedFilePath();
    if (NameIsNotUtf8(path)) {
        SayStatus(QStringLiteral("! name is not valid UTF-8 (") + FL->RowText(FL->SelectedRow())
            + QLatin1Char(')'));
        return;
    }
    if (addFile)
        commands.AddFile(path);
    else
        commands.OpenFile(path);
}

void FilesPanel::FLMouseMove()
{
    if (!(CtrlHeld && CtrlHeld()))
        FLSayStatus();
}

// Rows before CurrentFolderRow lead up to the folder, that row is the folder itself, and rows
// after it are its entries. A subfolder is reported with size 0, so it shows "0KB".
void FilesPanel::FLSayStatus()
{
    if (docs.FMouseFocus) {
        if (NameBoxShowing())
            EdtName->setFocus(Qt::MouseFocusReason);
        else
            FL->setFocus(Qt::MouseFocusReason);
    }
    const int i = FL->SelectedRow();
    if (i < 0)
        return;
    const QString text = FL->RowText(i);
    if (FL->IsDriveRow()) {
        SayStatus(DriveRowStatus(text));
        return;
    }
    const int c = FL->CurrentFolderRow();
    if (i > c) {
        const QFileInfo info(JoinPath(FL->Folder(), text));
        SayStatus(FileRowStatus(info.lastModified(), info.isDir() ? 0 : info.size(), text));
    } else if (i == c) {
        SayStatus(kCurrentRowStatus);
    } else {
        SayStatus(PathRowStatus(text));
    }
}

// ---------------------------------------------------------------- strip

void FilesPanel::BtnFLSelectClick()
{
    SetSelectMode(BtnFLSelect->isDown());
}

void FilesPanel::BtnHomeClick()
{
    const QString file = docs.curFile();
    // Nothing is shown for an unnamed document or when no file is open.
    if (file == kUntitledFile || file.isEmpty())
        return;
    const QFileInfo info(file);
    FL->SetFolder(info.absolutePath());
    const int row = FL->FindRow(info.fileName());
    if (row >= 0)
        FL->SelectRow(row);
}

void FilesPanel::EdtColwidthExit()
{
    if (!EdtColwidth)
        return;
    bool ok = false;
    const int v = EdtColwidth->text().trimmed().toInt(&ok);
    if (!ok) {
        SayStatus(QStringLiteral("! not a number"));
        return;
    }
    // The width is clamped to 90..300, and the box gets the clamped text. "50" becomes "90", and
    // an editor 900 wide then gets 10 columns.
    if (v < 90) {
        SayStatus(QStringLiteral("! min is 90"));
        EdtColwidth->setText(QStringLiteral("90"));
    } else if (v > 300) {
        SayStatus(QStringLiteral("! max is 300"));
        EdtColwidth->setText(QStringLiteral("300"));
    } else {
        SayStatus(QStringLiteral("! width set"));
    }
    // ColumnWidth reads the clamped text here, so the divisor is at least 90.
    if (MemoEditor* memo = docs.CurrentEditor())
        FL->SetColumns(memo->width() / ColumnWidth());
}

// ---------------------------------------------------------------- naming

QString FilesPanel::PlaceholderPath() const
{
    return JoinPath(FL->Folder(), kPlaceholderName);
}

void FilesPanel::BtnMkDirClick()
{
    // A click while a naming is open releases this toggle in EdtNameExit and ends there, so the
    // same click never starts a new naming.
    EdtNameExit();
    if (!BtnMkDir->isDown())
        return;
    // Freeze(true) and Freeze(false) are paired around the whole naming setup.
    docs.Freeze(true);
    NameEditMode = MakeFolderMode;
    Mk();
    docs.Freeze(false);
}

void FilesPanel::BtnMkFileClick()
{
    EdtNameExit();
    if (!BtnMkFile->isDown())
        return;
    docs.Freeze(true);
    NameEditMode = MakeFileMode;
    Mk();
    docs.Freeze(false);
}

void FilesPanel::BtnRenameClick()
{
    if (NameBoxShowing()) {
        EdtNameExit();
        return;
    }
    // Only subfolder and file rows can be renamed, not the rows leading to the folder or the drive
    // rows.
    if (!FL->IsSubfolderRow() && !FL->IsFileRow()) {
        BtnRename->setDown(false); // nothing to rename
        return;
    }
    // Cleared so that only the row being named stays selected.
    FL->selectionModel()->clearSelection();
    docs.Freeze(true);
    NameEditMode = RenameMode;
    RenameSource = FL->RowText(FL->SelectedRow());
    Mk();
    docs.Freeze(false);
}

void FilesPanel::Mk()
{
    EdtNameExit();
    QString name;
    if (NameEditMode == MakeFolderMode || NameEditMode == MakeFileMode) {
        // The stand-in is made only where nothing has its name, so that
        // removing it later can never cost the user an entry.
        const QString path = PlaceholderPath();
        m_placeholderMade = false;
        if (QFileInfo::exists(path) || QFileInfo(path).isSymLink()) {
            SayStatus(QStringLiteral("! exists"));
        } else if (NameEditMode == MakeFolderMode) {
            m_placeholderMade = QDir().mkdir(path);
            FL->Reload();
            FL->SelectRow(FL->FindRow(kPlaceholderName));
            SayStatus(m_placeholderMade ? QStringLiteral("made file") : QStringLiteral("! failed"));
        } else {
            QFile file(path);
            m_placeholderMade = file.open(QIODevice::WriteOnly | QIODevice::NewOnly);
            file.close();
            FL->Reload();
        }
        name = kPlaceholderName;
    } else {
        name = RenameSource;
    }
    const int row = FL->FindRow(name);
    FL->SelectRow(row);

    // With no such row (-1) the rectangle is invalid, and the box goes at the top of the list, 18
    // pixels high.
    QRect r = FL->RowRect(row);
    if (!r.isValid())
        r = QRect(0, 0, FL->viewport()->width(), 18);
    const QPoint at = FL->viewport()->mapTo(t.PnlFLSub, r.topLeft());
    // Over the row's text, which starts after the picture.
    EdtName->setGeometry(at.x() + 27, at.y() + 1, std::max(20, r.width() - 30), 16);
    EdtName->show();
    EdtName->raise();
    EdtName->setFocus(Qt::OtherFocusReason);
    if (NameEditMode == RenameMode) {
        EdtName->setText(RenameSource);
        // "report.txt" has its first 6 characters selected, so typing keeps ".txt"; ".bashrc" (dot
        // at 0) is selected whole.
        const qsizetype dot = RenameSource.lastIndexOf(QLatin1Char('.'));
        if (dot > 0)
            EdtName->setSelection(0, int(dot));
        else
            EdtName->selectAll();
    } else {
        EdtName->clear();
    }
    // The row is unselected so that its highlight does not show beside the box.
    FL->SetRowSelected(row, false);
}

void FilesPanel::RemovePlaceholder()
{
    if (!m_placeholderMade)
        return;
    m_placeholderMade = false;
    // Only while it is still the empty stand-in this naming made.
    const QString path = PlaceholderPath();
    const QFileInfo info(path);
    // Only an empty folder or a 0-byte file is removed; a link, or anything that has gained
    // content, stays.
    if (info.isSymLink())
        return;
    if (info.isDir()) {
        if (QDir(path).isEmpty(
                QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
            QDir().rmdir(path);
    } else if (info.isFile() && info.size() == 0) {
        QFile::remove(path);
    }
}

void FilesPanel::EdtNameExit()
{
    if (!NameBoxShowing())
        return;
    BtnRename->setDown(false);
    BtnMkFile->setDown(false);
    BtnMkDir->setDown(false);
    if (NameEditMode == MakeFileMode || NameEditMode == MakeFolderMode) {
        const int k = FL->SelectedRow();
        RemovePlaceholder();
        EdtName->hide();
        FL->Reload();
        FL->setFocus(Qt::OtherFocusReason);
        FL->SelectRow(k - 1);
    } else {
        EdtName->hide();
    }
}

void FilesPanel::EdtNameKeyDown(int key)
{
    if (key == Qt::Key_Escape || key == Qt::Key_F2) {
        EdtNameExit();
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        docs.Freeze(true);
        const QString name = EdtName->text();
        EdtNameExit();
        MkLocal(name);
        // FLKeyUp reads this on the Enter's release and leaves the naming's status line in place.
        m_keepNamingStatus = true;
        docs.Freeze(false);
    }
}

// Returns false only for a bad name or a failed system call. A name that is taken reports "exists"
// and counts as handled.
bool FilesPanel::MkLocal(const QString& name)
{
    if (!IsPlainName(name)) {
        SayStatus(QStringLiteral("! failed: not a name"));
        return false;
    }
    // The check ignores letter case, so "Readme" is refused next to "README", and renaming "a.txt"
    // to "A.txt" finds "a.txt" itself.
    if (FolderHasEntry(name)) {
        SayStatus(QStringLiteral("! exists"));
        return true;
    }
    const QString dir = FL->Folder();
    const QString path = JoinPath(dir, name);
    switch (NameEditMode) {
    case MakeFolderMode:
        if (!QDir().mkdir(path)) {
            SayStatus(QStringLiteral("! failed"));
            return false;
        }
        break;
    case MakeFileMode: {
        // Never over an existing file, even one the list does not show yet.
        QFile file(path);
        // NewOnly makes the open fail if anything appeared at the path since the check.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            SayStatus(QStringLiteral("! failed"));
            return false;
        }
        file.close();
        // A new file is opened right away as a document.
        commands.AddFile(path);
        break;
    }
    case RenameMode: {
        const QString from = JoinPath(dir, RenameSource);
        if (!RenameNoReplace(from, path)) {
            SayStatus(QStringLiteral("! failed"));
            return false;
        }
        // Documents open on the old path, or inside a renamed folder, move to the new one.
        FollowRename(from, path);
        break;
    }
    }
    FL->Reload();
    FL->SelectRow(FL->FindRow(name));
    SayStatus(QStringLiteral("made file"));
    return true;
}

// Whether one of the folder's own entries (not the rows leading to it) has
// the name, letter case ignored.
bool FilesPanel::FolderHasEntry(const QString& name) const
{
    for (int row = FL->CurrentFolderRow() + 1; row < FL->RowCount(); ++row) {
        if (FL->RowText(row).compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Open documents follow a renamed or moved file, or a file inside a renamed
// or moved folder.
void FilesPanel::FollowRename(const QString& from, const QString& to)
{
    const QString oldName = ExtractName(from);
    const QString newName = ExtractName(to);
    // The slash keeps "/d/ab" from matching a rename of "/d/a". For example, /d/a/x.txt becomes
    // /d/b/x.txt when /d/a is renamed to /d/b.
    const QString inside = from + QLatin1Char('/');
    for (int i = 0; i < docs.Count(); ++i) {
        const QString file = docs.DocumentFiles.at(i);
        if (file == from) {
            docs.DocumentFiles[i] = to;
            const QString caption = docs.Caption(i);
            // The caption follows only if it still shows the old name, with or without the
            // modified mark; other captions are left alone.
            if (caption.compare(oldName, Qt::CaseInsensitive) == 0)
                docs.SetCaption(i, newName);
            else if (caption.compare(kModifiedMark + oldName, Qt::CaseInsensitive) == 0)
                docs.SetCaption(i, kModifiedMark + newName);
        } else if (file.startsWith(inside)) {
            docs.DocumentFiles[i] = to + file.mid(from.size());
        } else {
            continue;
        }
        // A move to another file system made a new file with the same size
        // and time: it is still the file the document was read from.
        FileIdentity& disk = docs.DocumentStates[i].disk;
        const FileIdentity now = FileIdentity::Of(docs.DocumentFiles.at(i));
        // The stored identity is replaced only when size and time both match, so a file changed on
        // disk is still noticed.
        if (disk.exists && now.exists && now.size == disk.size && now.modifiedNs == disk.modifiedNs)
            disk = now;
    }
    docs.MemoSayStatus(); // the line under the editor names the current file
}

// ---------------------------------------------------------------- clipboard

void FilesPanel::UpdateFFiles()
{
    // Only entries of the folder are items; the rows above it only lead
    // there.
    CollectedFiles.clear();
    // Each path is built from the folder shown now, so collecting must happen before the list
    // changes folder.
    for (int row : FL->SelectedRows()) {
        const auto kind = FL->KindOf(row);
        if (kind == TKivoFileListBox::RowKind::Subfolder || kind == TKivoFileListBox::RowKind::File)
            CollectedFiles << JoinPath(FL->Folder(), FL->RowText(row));
    }
}

bool FilesPanel::PasteFiles(bool move)
{
    PasteRun run(window, [this](const QString& target) {
        // Yes replaces, No skips the item, and any other answer, such as closing the box, cancels
        // the run.
        const auto answer = commands.prompts.Confirm(QLatin1Char('"') + ExtractName(target)
                + QStringLiteral("\" already exists in this folder. Replace it?"),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (answer == QMessageBox::Yes)
            return ReplaceAnswer::Yes;
        return answer == QMessageBox::No ? ReplaceAnswer::No : ReplaceAnswer::Cancel;
    });
    run.showAfterMs = ProgressDelayMs;
    // m_pasting is true only while the run is going on.
    m_pasting = true;
    const TransferOutcome outcome = run.Run(CollectedFiles, FL->Folder(), move);
    m_pasting = false;
    // Moves that finished are followed even when the run later failed or was cancelled.
    for (const auto& [from, to] : std::as_const(run.moves))
        FollowRename(from, to);
    if (move) {
        // What was moved is no longer there to be pasted again.
        CollectedFiles.removeIf([](const QString& path) {
            return !QFileInfo::exists(path) && !QFileInfo(path).isSymLink();
        });
    }
    FL->Reload();
    if (outcome.kind == TransferOutcome::Failed) {
        // A reason about a source that is not a regular file is shown without the "failed:"
        // prefix.
        SayStatus((outcome.notRegularFile ? QStringLiteral("! ") : QStringLiteral("! failed: "))
            + outcome.reason);
        return false;
    }
    if (outcome.kind == TransferOutcome::Cancelled) {
        SayStatus(QStringLiteral("! cancelled"));
        return false;
    }
    // Only the first missing item is named.
    if (!outcome.missing.isEmpty()) {
        // Removed by another program since it was collected.
        SayStatus(QStringLiteral("! failed: ") + QString::fromLocal8Bit(std::strerror(ENOENT))
            + QStringLiteral(" (") + ExtractName(outcome.missing.first()) + QLatin1Char(')'));
        return false;
    }
    return true;
}

bool FilesPanel::DeleteSelectedFiles()
{
    // With nothing collected, nothing is asked and the status says nothing.
    if (CollectedFiles.isEmpty())
        return false;
    // The open documents among the items, or inside a folder among them.
    QList<int> open;
    QStringList unsaved;
    for (int i = 0; i < docs.Count(); ++i) {
        const QString file = docs.DocumentFiles.at(i);
        for (const QString& item : std::as_const(CollectedFiles)) {
            // A document inside a collected folder counts as open too; its modified state is named
            // in the question.
            if (file == item || file.startsWith(item + QLatin1Char('/'))) {
                open << i;
                if (docs.IsModified(i))
                    unsaved << ExtractName(file);
                break;
            }
        }
    }
    if (!open.isEmpty()) {
        QString question
            = QStringLiteral("You are about to delete one or more open files. Delete anyway?");
        if (!unsaved.isEmpty())
            question += QStringLiteral("\n\nUnsaved changes will be lost in: ")
                + unsaved.join(QStringLiteral(", "));
        if (commands.prompts.Confirm(question, QMessageBox::Yes | QMessageBox::No)
            != QMessageBox::Yes)
            return false;
    }
    // The callback is asked only when the trash refuses the items; answering No keeps them.
    const RemovalOutcome outcome = SendToTrash(CollectedFiles, [this] {
        return commands.prompts.Confirm(
                   QStringLiteral("The trash cannot take these files. Delete them permanently?"),
                   QMessageBox::Yes | QMessageBox::No)
            == QMessageBox::Yes;
    });
    // Only the documents whose files are really gone close; the others keep
    // their tabs, edits and recovery copies.
    for (qsizetype k = open.size() - 1; k >= 0; --k) {
        const QString file = docs.DocumentFiles.at(open.at(k));
        const bool gone = std::any_of(
            outcome.removed.cbegin(), outcome.removed.cend(), [&](const QString& item) {
                return file == item || file.startsWith(item + QLatin1Char('/'));
            });
        // A document closes only if its item was removed and its own path is really gone.
        if (gone && !QFileInfo::exists(file))
            docs.TabDelete(open.at(k));
    }
    FL->Reload();
    // A failure without a reason writes nothing to the status line.
    if (!outcome.ok && !outcome.reason.isEmpty())
        SayStatus(QStringLiteral("! failed: ") + outcome.reason);
    return outcome.ok;
}
