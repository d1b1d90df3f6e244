/*
 * Drives the completion popup for the attached editor. ShowCandidates looks up the fragment in
 * entries, fills the list with the rests and keeps the full entries in m_candidates row for row.
 * SelectNext and SelectPrevious move the current row and hide the popup past either end.
 * AcceptCandidate inserts the row's rest and moves its entry to the front. m_popupVisible, not the
 * widget, tells callers whether the popup is up.
 */
#include "editing/TKivoAutoComplete.h"

#include "documents/MemoEditor.h"

#include <QListWidget>

TKivoAutoComplete::TKivoAutoComplete(QObject* owner)
    : QObject(owner)
    , m_popup(std::make_unique<QWidget>(nullptr,
          Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
              | Qt::WindowDoesNotAcceptFocus))
{
    // A window of its own that never takes the focus from the editor.
    m_popup->setObjectName(QStringLiteral("AutoCompletePopup"));
    m_popup->setAttribute(Qt::WA_ShowWithoutActivating);
    m_popup->setFocusPolicy(Qt::NoFocus);
    // The popup has no parent and is owned by the unique_ptr; the list is its child and is
    // destroyed with it.
    m_popup->resize(kPopupWidth, 100);
    // The list fills the popup; it is sized by hand, since a layout would
    // hold the popup to the list's minimum height.
    m_list = new QListWidget(m_popup.get());
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(m_list, &QListWidget::itemClicked, this, [this] { AcceptCandidate(); });
}

TKivoAutoComplete::~TKivoAutoComplete() = default;

void TKivoAutoComplete::AttachEditor(MemoEditor* editor)
{
    m_editor = editor;
}

QString TKivoAutoComplete::WordBeforeCaret() const
{
    if (!m_editor)
        return {};
    return ::WordBeforeCaret(m_editor->Text(), m_editor->SelectionStart());
}

bool TKivoAutoComplete::ShowCandidates(const QString& fragment)
{
    // State is reset first, so a lookup that finds nothing leaves no stale rows and no raised
    // flag.
    m_popupVisible = false;
    m_candidates.clear();
    m_list->clear();
    if (!m_editor)
        return false;
    for (const Candidate& c : entries.Candidates(fragment, MaxCandidates)) {
        m_candidates.append(c.entry);
        m_list->addItem(c.rest);
    }
    if (m_list->count() == 0) {
        m_popup->hide();
        return false;
    }
    const QPoint caret = m_editor->mapToGlobal(m_editor->CaretPoint());
    m_popup->move(caret.x(), caret.y() - 2);
    m_list->setCurrentRow(0);
    // The height is the number of rows times the first row's height plus 6: 3 rows of 18 pixels
    // give 60.
    m_popup->resize(kPopupWidth, m_list->count() * m_list->sizeHintForRow(0) + 6);
    m_list->setGeometry(m_popup->rect());
    m_popup->show();
    m_editor->setFocus(Qt::OtherFocusReason);
    m_popupVisible = true;
    return true;
}

void TKivoAutoComplete::SelectNext()
{
    const int row = m_list->currentRow();
    if (row >= m_list->count() - 1)
        HidePopup();
    else
        m_list->setCurrentRow(row + 1);
}

void TKivoAutoComplete::SelectPrevious()
{
    const int row = m_list->currentRow();
    if (row > 0)
        m_list->setCurrentRow(row - 1);
    else
        HidePopup();
}

void TKivoAutoComplete::AcceptCandidate()
{
    const int row = m_list->currentRow();
    // m_editor becomes null once its editor is destroyed, so this check also covers a closed
    // editor.
    if (row < 0 || row >= m_candidates.size() || !m_editor) {
        HidePopup();
        return;
    }
    m_editor->SetSelectedText(m_list->item(row)->text());
    HidePopup();
    entries.MoveToFront(m_candidates.at(row));
}

void TKivoAutoComplete::HidePopup()
{
    m_popup->hide();
    m_popupVisible = false;
}
