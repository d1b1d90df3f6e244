/*
 * Builds one item per description from the filter text and keeps the masks in a parallel list.
 * Choosing an item, or setting a different filter, pushes the chosen mask to the linked list,
 * which reloads only for a new mask, and then emits changed.
 */
#include "files/TKivoFilterComboBox.h"

#include "files/FileTexts.h"
#include "files/TKivoFileListBox.h"

TKivoFilterComboBox::TKivoFilterComboBox(QWidget* parent)
    : QComboBox(parent)
{
    setEditable(false);
    BuildItems();
    connect(this, &QComboBox::activated, this, &TKivoFilterComboBox::Change);
}

void TKivoFilterComboBox::BuildItems()
{
    // Keeps the clear and the index reset from emitting change signals mid-rebuild.
    const QSignalBlocker quiet(this);
    clear();
    m_masks.clear();
    for (const auto& [description, mask] : FilterPairs(m_filter)) {
        addItem(description);
        m_masks << mask;
    }
    setCurrentIndex(count() > 0 ? 0 : -1);
}

void TKivoFilterComboBox::SetFilter(const QString& filter)
{
    if (filter.compare(m_filter, Qt::CaseInsensitive) == 0)
        return;
    m_filter = filter;
    BuildItems();
    Change();
}

void TKivoFilterComboBox::SetFileList(TKivoFileListBox* list)
{
    m_list = list;
}

QString TKivoFilterComboBox::Mask()
{
    // With items but none chosen, the last one is chosen.
    if (currentIndex() < 0 && count() > 0)
        setCurrentIndex(count() - 1);
    if (currentIndex() < 0)
        return QStringLiteral("*.*");
    return m_masks.value(currentIndex());
}

void TKivoFilterComboBox::Change()
{
    if (m_list)
        m_list->SetMask(Mask());
    emit changed();
}
