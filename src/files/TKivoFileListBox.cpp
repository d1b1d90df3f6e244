/*
 * Keeps the rows as one flat string list in a model and derives each row's kind from three values,
 * m_pathRows, m_folderRows and m_showingDrives, so every rebuild must set them together with the
 * rows. Reload fills the rows of a folder from ChainOf and ListFolder, and ShowDrives fills them
 * from the mounted volumes, keeping their mount points in row order. The delegate paints each row
 * by asking KindOf. Mouse and key handlers call the owner's hooks first and then OpenRow, which
 * moves between folders and volumes; SetFolder changes the process's current directory before it
 * reloads.
 */
#include "files/TKivoFileListBox.h"

#include "files/FolderListing.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPainter>
#include <QStorageInfo>
#include <QStyledItemDelegate>

// The rows' texts; the kind of a row follows from its position.
class FileRowsModel : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override
    {
        // The list is flat, so only the invisible root has rows.
        return parent.isValid() ? 0 : int(m_rows.size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // The row bound also guards an index taken before the last reset.
        if (role == Qt::DisplayRole && index.isValid() && index.row() < m_rows.size())
            return m_rows.at(index.row());
        return {};
    }
    void Reset(const QStringList& rows)
    {
        // A reset drops the view's selection and focus mark, so callers set the selection again
        // afterwards, as Reload does through SelectRow.
        beginResetModel();
        m_rows = rows;
        endResetModel();
    }
    const QStringList& Rows() const { return m_rows; }

private:
    QStringList m_rows;
};

namespace {

// Shared by sizeHint and by the grid height that UpdateGrid sets.
constexpr int kRowHeight = 18;
constexpr int kIconWidth = 16;

// Draws a row: its brush, the folder picture or the type icon, the name.
class FileRowDelegate : public QStyledItemDelegate
{
public:
    explicit FileRowDelegate(TKivoFileListBox* list)
        : QStyledItemDelegate(list)
        , m_list(list)
    { }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        // The grid size that UpdateGrid sets takes over this width.
        return {64, kRowHeight};
    }

    void paint(
        QPainter* g, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        using Kind = TKivoFileListBox::RowKind;
        const QRect r = option.rect;
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette& pal = option.palette;
        g->fillRect(r, selected ? pal.highlight() : pal.base());
        const Kind kind = m_list->KindOf(index.row());
        // Icons of files and volumes sit 10 pixels in and are 16 wide; folder pictures change both
        // values below.
        int left = 10;
        int width = kIconWidth;
        const QString text = index.data().toString();
        if (kind == Kind::Path || kind == Kind::Current || kind == Kind::Subfolder) {
            const FolderPictures& p = m_list->Pictures();
            const QPixmap& picture
                = kind == Kind::Path ? p.open : (kind == Kind::Current ? p.current : p.closed);
            left = kind == Kind::Subfolder ? 10 : 2;
            width = picture.width();
            // Centred vertically: a row with top 18 and bottom 35 and a 12-pixel picture puts it
            // at (18 + 35 + 1 - 12) / 2 = 21.
            g->drawPixmap(
                r.left() + left, (r.top() + r.bottom() + 1 - picture.height()) / 2, picture);
        } else {
            const QIcon icon
                = kind == Kind::Drive ? m_list->Icons().ForVolume() : m_list->Icons().ForFile(text);
            icon.paint(g, QRect(r.left() + left, r.top() + 1, kIconWidth, kIconWidth));
        }
        g->setPen(selected ? pal.highlightedText().color() : pal.text().color());
        // The name starts 2 pixels after the picture: a subfolder with a 16-wide picture starts at
        // left + 10 + 16 + 2 = 28.
        const QRect textRect(r.left() + width + left + 2, r.top(), r.width(), r.height());
        // Lower case is only drawn; the model keeps the real names, which RowPath and FindRow use.
        g->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
            m_list->DrawsLowerCase() ? QLocale::system().toLower(text) : text);
    }

private:
    TKivoFileListBox* m_list;
};

} // namespace

TKivoFileListBox::TKivoFileListBox(QWidget* parent)
    : QListView(parent)
    , m_model(new FileRowsModel(this))
    , m_folder(QDir::currentPath())
    , m_pictures(FolderPictures::Drawn())
{
    setModel(m_model);
    setItemDelegate(new FileRowDelegate(this));
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
    setFlow(QListView::TopToBottom);
    setLayoutMode(QListView::Batched);
    setBatchSize(2000);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    resize(145, height());
    // Runs before any owner can connect, so the first changed signal goes unheard.
    Reload();
}

TKivoFileListBox::~TKivoFileListBox() = default;

void TKivoFileListBox::SetPictures(const FolderPictures& pictures)
{
    m_pictures = pictures;
    viewport()->update();
}

void TKivoFileListBox::SetMask(const QString& mask)
{
    // Compared with letter case, so a mask differing only in case still reloads.
    if (mask == m_mask)
        return;
    m_mask = mask;
    Reload();
}

// ---------------------------------------------------------------- rows

void TKivoFileListBox::FillRows(const QStringList& rows)
{
    m_model->Reset(rows);
    // The column width depends on the viewport, so the grid is set again after each fill.
    UpdateGrid();
}

void TKivoFileListBox::Reload()
{
    // Read first: SameFolder and DrawsLowerCase depend on the volume of the new folder.
    m_case = VolumeCaseOfFolder(m_folder);
    bool busy = false;
    // ListFolder calls the lambda only when it decides to show a busy pointer; the pointer is
    // restored only then, keeping the override stack balanced.
    const FolderListing listing = ListFolder(m_folder, m_mask, [&busy] {
        busy = true;
        QApplication::setOverrideCursor(Qt::WaitCursor);
    });
    const FolderChain chain = ChainOf(m_folder);
    QStringList rows;
    rows.reserve(chain.pathRows.size() + 1 + listing.folders.size() + listing.files.size());
    // With 2 path rows and 3 subfolders, rows 0 and 1 are Path, row 2 is Current, rows 3 to 5 are
    // Subfolder and the rest are File.
    rows << chain.pathRows << chain.currentRow << listing.folders << listing.files;
    m_showingDrives = false;
    m_mountPoints.clear();
    m_pathRows = int(chain.pathRows.size());
    m_folderRows = int(listing.folders.size());
    FillRows(rows);
    // Puts the focus mark on the current-folder row.
    SelectRow(m_pathRows);
    if (busy)
        QApplication::restoreOverrideCursor();
    emit changed();
}

void TKivoFileListBox::ShowDrives()
{
    QList<QStorageInfo> volumes;
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
        // Volumes that are not valid or not ready get no row.
        if (v.isValid() && v.isReady())
            volumes << v;
    }
    // Sorted by mount point so the order does not depend on how the system lists them.
    std::sort(volumes.begin(), volumes.end(),
        [](const QStorageInfo& a, const QStorageInfo& b) { return a.rootPath() < b.rootPath(); });
    QStringList rows;
    m_mountPoints.clear();
    for (const QStorageInfo& v : volumes) {
        QString name = v.name();
        // The label falls back to the device's last path part, then to the file system type.
        if (name.isEmpty())
            name = QFileInfo(QString::fromLocal8Bit(v.device())).fileName();
        if (name.isEmpty())
            name = QString::fromLatin1(v.fileSystemType());
        rows << name + QStringLiteral(" (") + v.rootPath() + QLatin1Char(')');
        // Parallel to the rows; OpenRow reads the mount point by row number.
        m_mountPoints << v.rootPath();
    }
    m_showingDrives = true;
    m_pathRows = 0;
    m_folderRows = 0;
    // Neither selects a row nor emits changed; GoUp and OpenRow do both after calling it.
    FillRows(rows);
}

TKivoFileListBox::RowKind TKivoFileListBox::KindOf(int row) const
{
    if (row < 0 || row >= RowCount())
        return RowKind::None;
    if (m_showingDrives)
        return RowKind::Drive;
    if (row < m_pathRows)
        return RowKind::Path;
    if (row == m_pathRows)
        return RowKind::Current;
    // With m_pathRows 2 and m_folderRows 3, row 5 is still Subfolder and row 6 is the first File.
    if (row <= m_pathRows + m_folderRows)
        return RowKind::Subfolder;
    return RowKind::File;
}

int TKivoFileListBox::CurrentFolderRow() const
{
    return m_showingDrives ? -1 : m_pathRows;
}

int TKivoFileListBox::RowCount() const
{
    return m_model->rowCount();
}

QString TKivoFileListBox::RowText(int row) const
{
    return row >= 0 && row < RowCount() ? m_model->Rows().at(row) : QString();
}

int TKivoFileListBox::FindRow(const QString& text) const
{
    const QStringList& rows = m_model->Rows();
    for (int i = 0; i < rows.size(); ++i) {
        // A linear scan; the first match wins when names differ only in case.
        if (rows.at(i).compare(text, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// ---------------------------------------------------------------- folders

bool TKivoFileListBox::SameFolder(const QString& a, const QString& b) const
{
    // Compares the strings as given, with the case rule of the shown folder's volume; paths are
    // not normalised.
    return a.compare(b, m_case.caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0;
}

void TKivoFileListBox::SetFolder(const QString& path)
{
    // An equal folder does not reload; call Reload to refresh it.
    if (path.isEmpty() || SameFolder(path, m_folder))
        return;
    // A path naming a file, or with wildcards in its last part, stands for
    // the folder above it.
    QFileInfo info(QDir(m_folder).absoluteFilePath(path));
    QString folder = info.absoluteFilePath();
    const QString last = info.fileName();
    // For "*.txt" in /home/a the last part has a wildcard, so /home/a itself is entered.
    if ((info.exists() && !info.isDir()) || last.contains(QLatin1Char('*'))
        || last.contains(QLatin1Char('?')))
        folder = info.absolutePath();
    if (!QDir::setCurrent(folder))
        return; // a folder that cannot be entered leaves the list as it was
    // Taken back from the system, so m_folder holds its absolute form rather than the string
    // passed.
    m_folder = QDir::currentPath();
    Reload();
}

void TKivoFileListBox::GoUp()
{
    if (m_showingDrives)
        return;
    // With no path rows the folder is the top one, and going up shows the volumes.
    if (m_pathRows == 0) {
        ShowDrives();
        SelectRow(-1);
        emit changed();
        return;
    }
    // The last path row is the folder just above the shown one.
    SetFolder(RowPath(m_pathRows - 1));
}

void TKivoFileListBox::OpenRow()
{
    const int row = SelectedRow();
    switch (KindOf(row)) {
    case RowKind::Drive: {
        // The volume's mount point; the folder may be the same one when the
        // list went up to the volumes from it.
        const QString mount = m_mountPoints.value(row);
        // SetFolder would return early for the same folder and leave the volume list, so the
        // folder is entered again and reloaded directly.
        if (SameFolder(mount, m_folder) && QDir::setCurrent(m_folder))
            Reload();
        else
            SetFolder(mount);
        return;
    }
    case RowKind::Path:
    case RowKind::Subfolder:
    case RowKind::Current: {
        const QString p = RowPath(row);
        // A row naming another folder opens it. A row naming the shown folder opens the one above
        // it, or the volume list when it is row 0.
        if (p != m_folder) {
            SetFolder(p);
        } else if (row == 0) {
            ShowDrives();
            SelectRow(-1);
            emit changed();
        } else {
            SetFolder(RowPath(row - 1));
        }
        return;
    }
    default:
        return;
    }
}

QString TKivoFileListBox::RowPath(int index) const
{
    switch (KindOf(index)) {
    case RowKind::None:
        return QString();
    case RowKind::Path:
        return PathRowFolder(m_folder, index);
    case RowKind::Current:
        return m_folder;
    case RowKind::Subfolder:
        return JoinPath(m_folder, RowText(index));
    default:
        // File rows, and volume rows too, give the shown folder.
        return m_folder;
    }
}

QString TKivoFileListBox::SelectedFilePath() const
{
    const int row = SelectedRow();
    // For a file row this is the shown folder joined with the file's name.
    return JoinPath(RowPath(row), RowText(row));
}

// ---------------------------------------------------------------- selection

int TKivoFileListBox::SelectedRow() const
{
    const QModelIndex current = currentIndex();
    // The focus mark, which may differ from the selected rows.
    return current.isValid() ? current.row() : -1;
}

void TKivoFileListBox::SelectRow(int row)
{
    if (row < 0 || row >= RowCount()) {
        // Clearing the selection model drops the focus mark too.
        selectionModel()->clear();
        return;
    }
    const QModelIndex index = m_model->index(row);
    // ClearAndSelect makes this row the only selected one.
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    scrollTo(index);
}

void TKivoFileListBox::SetRowSelected(int row, bool selected)
{
    // Out-of-range rows are ignored, and the focus mark does not move.
    if (row < 0 || row >= RowCount())
        return;
    selectionModel()->select(m_model->index(row),
        selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}

bool TKivoFileListBox::IsRowSelected(int row) const
{
    return row >= 0 && row < RowCount() && selectionModel()->isRowSelected(row, QModelIndex());
}

QList<int> TKivoFileListBox::SelectedRows() const
{
    QList<int> rows;
    // selectedIndexes comes in no set order.
    for (const QModelIndex& index : selectionModel()->selectedIndexes())
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

void TKivoFileListBox::SelectContents()
{
    // In the volume list this is -1 + 1 = 0, so every volume is selected. Rows already selected
    // stay selected.
    const int first = CurrentFolderRow() + 1;
    if (first >= RowCount())
        return;
    selectionModel()->select(QItemSelection(m_model->index(first), m_model->index(RowCount() - 1)),
        QItemSelectionModel::Select);
}

QRect TKivoFileListBox::RowRect(int row) const
{
    return row >= 0 && row < RowCount() ? visualRect(m_model->index(row)) : QRect();
}

// ---------------------------------------------------------------- columns

void TKivoFileListBox::SetColumns(int count)
{
    m_columns = count;
    UpdateGrid();
}

void TKivoFileListBox::UpdateGrid()
{
    const int columns = std::max(1, m_columns);
    setWrapping(columns > 1);
    // A 300-pixel viewport with 3 columns gives a 100 x 18 grid; wrapping with a top-to-bottom
    // flow fills one column after another.
    const int width = std::max(1, viewport()->width() / columns);
    // Set only when it changes, since each set lays the rows out again.
    if (gridSize() != QSize(width, kRowHeight))
        setGridSize(QSize(width, kRowHeight));
}

void TKivoFileListBox::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    UpdateGrid();
}

// ---------------------------------------------------------------- mouse, keys

bool TKivoFileListBox::InsideSelectedRow(QPoint point) const
{
    const QRect r = RowRect(SelectedRow());
    // Strictly inside, so a point on the row's border does not count.
    return r.isValid() && r.contains(point, true);
}

void TKivoFileListBox::mousePressEvent(QMouseEvent* event)
{
    // Only the left button selects; the others leave the rows alone.
    if (event->button() == Qt::LeftButton)
        QListView::mousePressEvent(event);
    else
        event->accept();
    // Recorded for every button, including those not passed on.
    m_downPoint = event->position().toPoint();
}

void TKivoFileListBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Base handling first, so the clicked row is current before OnDblClick and OpenRow run.
    QListView::mouseDoubleClickEvent(event);
    m_downPoint = event->position().toPoint();
    if (OnDblClick)
        OnDblClick();
    if (InsideSelectedRow(m_downPoint)) {
        OpenRow();
        // The release that ends the double click would otherwise open the new folder's selected
        // row as well.
        m_ignoreRelease = true;
    }
}

void TKivoFileListBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        QListView::mouseReleaseEvent(event);
    const QPoint point = event->position().toPoint();
    if (OnMouseUp)
        OnMouseUp(event->button(), point);
    if (m_ignoreRelease) {
        m_ignoreRelease = false;
        return;
    }
    if (!InsideSelectedRow(point))
        return;
    const RowKind kind = KindOf(SelectedRow());
    // In SelectMode a click only opens path, current-folder and volume rows. Otherwise files also
    // reach OpenRow, which ignores them.
    if (!SelectMode || kind == RowKind::Path || kind == RowKind::Current || kind == RowKind::Drive)
        OpenRow();
}

void TKivoFileListBox::mouseMoveEvent(QMouseEvent* event)
{
    QListView::mouseMoveEvent(event);
    if (OnMouseMove)
        OnMouseMove(event->buttons(), event->position().toPoint());
}

void TKivoFileListBox::keyPressEvent(QKeyEvent* event)
{
    int key = event->key();
    // The owner may change the key; the value is only tested here against 0 and Enter, and the
    // base class still gets the original event.
    if (OnKeyDown)
        OnKeyDown(key, event->modifiers());
    if (key == 0) {
        event->accept();
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        event->accept();
        // Enter never reaches the base class.
        OpenRow();
        return;
    }
    QListView::keyPressEvent(event);
}

void TKivoFileListBox::keyReleaseEvent(QKeyEvent* event)
{
    int key = event->key();
    if (OnKeyUp)
        OnKeyUp(key, event->modifiers());
    // A key the owner set to 0 stops here, as on press.
    if (key == 0) {
        event->accept();
        return;
    }
    QListView::keyReleaseEvent(event);
}
