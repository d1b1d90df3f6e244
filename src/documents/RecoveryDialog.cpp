/*
 * Builds the start-up recovery dialog: one tree row per record with its name, folder, local time
 * and size, and three buttons. Each button stores its answer and closes the dialog through
 * accept(). The caller runs exec() and then reads answer(); any other way of closing leaves the
 * default, Later.
 */
#include "documents/RecoveryDialog.h"

#include "documents/Documents.h"
#include "documents/PathNames.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

QString RecoverySizeText(qint64 bytes)
{
    // Sizes below 1024 are exact. Larger sizes use binary units with one decimal: 1536 gives "1.5
    // KB" and 1048576 gives "1.0 MB".
    if (bytes < 1024)
        return QStringLiteral("%1 bytes").arg(bytes);
    if (bytes < 1024 * 1024)
        return QStringLiteral("%1 KB").arg(bytes / 1024.0, 0, 'f', 1);
    return QStringLiteral("%1 MB").arg(bytes / (1024.0 * 1024.0), 0, 'f', 1);
}

RecoveryDialog::RecoveryDialog(const QList<RecoveryRecord>& records, QWidget* parent)
    : QDialog(parent)
    , m_list(new QTreeWidget(this))
{
    setWindowTitle(QStringLiteral("Recover unsaved documents"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(
        QStringLiteral("KivoEdit ended without saving these documents. Restore them?"), this));

    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels({QStringLiteral("File"), QStringLiteral("Folder"),
        QStringLiteral("Time"), QStringLiteral("Size")});
    for (const RecoveryRecord& r : records) {
        // An untitled record has no real path, so it shows a placeholder name and an empty folder;
        // the tooltip still carries the raw path.
        const bool untitled = r.path == kUntitledFile;
        auto* item = new QTreeWidgetItem(m_list);
        item->setText(0, untitled ? QStringLiteral("(untitled)") : ExtractName(r.path));
        item->setText(1, untitled ? QString() : QFileInfo(r.path).absolutePath());
        item->setText(2, r.time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        item->setText(3, RecoverySizeText(r.size));
        item->setToolTip(0, r.path);
    }
    m_list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    layout->addWidget(m_list);

    auto* buttons = new QDialogButtonBox(this);
    const auto add = [&](const QString& caption, Answer answer, QDialogButtonBox::ButtonRole role) {
        QPushButton* button = buttons->addButton(caption, role);
        // The caption is also the object name, so findChild can locate a button by its text.
        button->setObjectName(caption);
        connect(button, &QPushButton::clicked, this, [this, answer] {
            // Every button, Later included, ends through accept(); only the stored answer tells
            // them apart.
            m_answer = answer;
            accept();
        });
        return button;
    };
    add(QStringLiteral("Restore"), Answer::Restore, QDialogButtonBox::AcceptRole)->setDefault(true);
    add(QStringLiteral("Discard"), Answer::Discard, QDialogButtonBox::DestructiveRole);
    add(QStringLiteral("Later"), Answer::Later, QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    resize(640, 320);
}
