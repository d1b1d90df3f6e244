#pragma once

#include "editing/CompletionEntries.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <memory>

class MemoEditor;
class QListWidget;
class QWidget;

// Completes what is typed in a document from the user's entries: the
// fragment before the caret is looked up as the beginning of the entries,
// and the rests of the matching ones are offered in a small borderless
// list at the caret that stays on top and never takes the focus.
class TKivoAutoComplete : public QObject
{
    Q_OBJECT
public:
    explicit TKivoAutoComplete(QObject* owner = nullptr);
    ~TKivoAutoComplete() override;

    static constexpr int kPopupWidth = 320;

    CompletionEntries entries;
    int MaxCandidates = 10;

    void LoadEntries(const QString& path) { entries.LoadEntries(path); }
    bool SaveEntries(const QString& path) { return entries.SaveEntries(path); }
    void AddEntry(const QString& text) { entries.AddEntry(text); }

    void AttachEditor(MemoEditor* editor);
    MemoEditor* Editor() const { return m_editor; }

    QString WordBeforeCaret() const;
    bool ShowCandidates(const QString& fragment);
    bool PopupVisible() const { return m_popupVisible; }
    void SelectNext();
    void SelectPrevious();
    void AcceptCandidate();
    void HidePopup();

    // The entries behind the rows shown, in row order.
    const QStringList& Candidates() const { return m_candidates; }
    QWidget* Popup() const { return m_popup.get(); }
    QListWidget* List() const { return m_list; }

private:
    QStringList m_candidates;
    std::unique_ptr<QWidget> m_popup;
    QListWidget* m_list = nullptr;
    QPointer<MemoEditor> m_editor;
    bool m_popupVisible = false;
};
