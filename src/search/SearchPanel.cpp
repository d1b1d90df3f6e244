#include "search/SearchPanel.h"

#include "controls/BusyWork.h"
#include "controls/KivoMenuButton.h"
#include "documents/Documents.h"
#include "documents/MemoEditor.h"
#include "search/KivoSearchUnit.h"
#include "search/ReplacePlan.h"
#include "window/PanelLayout.h"
#include "window/StatusLine.h"
#include "window/WindowTree.h"

#include <QApplication>

using namespace KivoSearchUnit;

SearchPanel::SearchPanel(
    const WindowTree& tree, Documents& documents, PanelLayout& layout, QWidget* form)
    : QObject(nullptr) // owned by the window object, not by Qt
    , t(tree)
    , docs(documents)
    , panels(layout)
    , window(form)
    , w(BuildSearchPanel(tree.PnlFRSub))
{
    connect(w.BtnFindL, &TKivoMenuButton::clicked, this, [this] { KivoEditSearchLeft(); });
    connect(w.BtnFindR, &TKivoMenuButton::clicked, this, [this] { KivoEditSearchRight(); });
    connect(w.BtnReplace, &TKivoMenuButton::clicked, this, &SearchPanel::BtnReplaceClick);
    // The strips' buttons show their hints, except the two step buttons.
    for (TKivoMenuButton* b : {w.BtnCS, w.BtnWildCard, w.BtnRegex, w.BtnFolderSearch, w.BtnRSel,
             w.BtnRAll, w.BtnRAllFiles, w.BtnReplace}) {
        connect(b, &TKivoMenuButton::mouseMoved, this, [this, b] { panels.BtnMouseMove(b); });
    }
    w.MemoFind->OnKeyDown
        = [this](int& key, Qt::KeyboardModifiers shift) { MemoFindKeyDown(key, shift); };
    w.MemoReplace->OnKeyDown
        = [this](int& key, Qt::KeyboardModifiers shift) { MemoReplaceKeyDown(key, shift); };
    for (MemoEditor* box : {w.MemoFind, w.MemoReplace}) {
        box->OnMouseMove = [this, box](Qt::MouseButtons, Qt::KeyboardModifiers, int, int) {
            panels.MouseMoveFocus(box);
        };
    }
    panels.FRSteps.BeforeDock = [this] { FRShowBeforeDock(); };
    panels.FRSteps.AfterDock = [this] { FRShowAfterDock(); };
    panels.FRSplit = [this] { FRSplit(); };
}

void SearchPanel::Say(const QString& message) const
{
    SayStatus(window, message);
}

// ---------------------------------------------------------------- search

bool SearchPanel::FindInCurrent(const QString& searchText)
{
    MemoEditor* memo = docs.CurrentEditor();
    const SearchKey key {
        memo->Id(), memo->TextVersion(), searchText, Options(), SearchGeneration()};
    if (key == m_lastSearch)
        return HitCount() > 0;
    const WholeText text(memo->Snapshot());
    const bool found = FindMatches(searchText, text.View(), key.options);
    m_lastSearch = key;
    m_lastSearch.generation = SearchGeneration();
    return found;
}

SearchOptions SearchPanel::Options() const
{
    return {w.BtnCS->isDown(), w.BtnWildCard->isDown(), w.BtnRegex->isDown()};
}

bool SearchPanel::KivoEditSearchDataFill(const QString& searchText)
{
    const bool found = FindInCurrent(searchText);
    const QString problem = SearchProblem();
    Say(problem.isEmpty() ? QStringLiteral("Search - 0 : ") + QString::number(HitCount())
                          : problem);
    return found;
}

void SearchPanel::ReportStep(int index)
{
    Say(QStringLiteral("Search - %1 : %2").arg(index + 1).arg(HitCount()));
    LastHitReached = index + 1 == HitCount();
}

bool SearchPanel::Step(bool left)
{
    const QString searchText = w.MemoFind->Text();
    if (!KivoEditSearchDataFill(searchText))
        return false;
    MemoEditor* memo = docs.CurrentEditor();
    const int start = memo->SelectionStart();
    const int length = memo->SelectionLength();
    int index = left ? HitBefore(start + length) : HitAfter(start);
    // A right step from an empty hit (a regular expression such as "^") that
    // the last step selected goes on to the next hit instead of staying.
    const EmptyHit here {memo->Id(), memo->TextVersion(), start};
    if (!left && length == 0 && HitLength(index) == 0 && HitAt(index) - 1 == start
        && m_emptyHitSelected == here && index + 1 < HitCount())
        ++index;
    // The hit is selected from its end, so that the next left step starts
    // from its start and the next right step from its end.
    const int m = HitLength(index);
    memo->SetSelectionStart(HitAt(index) - 1 + m);
    memo->SetSelectionLength(-m);
    m_emptyHitSelected = EmptyHit {memo->Id(), memo->TextVersion(), m == 0 ? HitAt(index) - 1 : -1};
    ReportStep(index);
    memo->ScrollCaretIntoView();
    return true;
}

bool SearchPanel::KivoEditSearchLeft()
{
    return Step(true);
}

bool SearchPanel::KivoEditSearchRight()
{
    return Step(false);
}

bool SearchPanel::SearchSelection(bool left)
{
    MemoEditor* memo = docs.CurrentEditor();
    const int length = memo->SelectionLength();
    if (length == 0)
        return false;
    SetSearchText(memo->SelectedText());
    if (length > 0)
        memo->SetSelectionStart(memo->SelectionStart() + length);
    return Step(left);
}

void SearchPanel::SetSearchText(const QString& text)
{
    // Exactly the given text, a final line break included.
    w.MemoFind->SelectWholeText();
    w.MemoFind->SetSelectedText(text);
}

void SearchPanel::MemoFindKeyDown(int& key, Qt::KeyboardModifiers shift)
{
    // The key is not consumed: the box also moves its caret or selects.
    if (!(shift & Qt::ControlModifier))
        return;
    if (key == Qt::Key_Left)
        KivoEditSearchLeft();
    else if (key == Qt::Key_Right)
        KivoEditSearchRight();
    else if (key == Qt::Key_A)
        w.MemoFind->SelectWholeText();
}

void SearchPanel::MemoReplaceKeyDown(int& key, Qt::KeyboardModifiers shift)
{
    if ((shift & Qt::ControlModifier) && key == Qt::Key_A)
        w.MemoReplace->SelectWholeText();
}

// ---------------------------------------------------------------- replace

// Replaces the occurrences inside start .. end of the current document, as
// repeated right steps that each overwrite the selected occurrence would,
// but from one search of the unchanged text and as one undo step: the text,
// the final selection, the status line, SearchHits and LastHitReached end
// up as after the last of those steps.
void SearchPanel::Replace(int start, int end)
{
    if (end <= start)
        return;
    MemoEditor* memo = docs.CurrentEditor();
    const int s0 = start;
    const QString replacement = w.MemoReplace->Text();
    // The search runs off this thread on a snapshot of the text, and a
    // replace that takes a while says so; the dialog stays up until the
    // document is changed.
    BusyWork busy(window, QStringLiteral("Replacing..."));
    ReplaceOutcome run;
    const WholeText text(memo->Snapshot());
    busy.Run(
        [&run, &text, searchText = w.MemoFind->Text(), &replacement, options = Options(), start,
            end] { run = RunReplace(text.View(), searchText, replacement, options, start, end); });
    if (!run.problem.isEmpty()) {
        // A bad or too costly pattern changes nothing.
        Say(run.problem);
        return;
    }
    memo->BeginUpdate();
    memo->SetSelectionStart(start);
    if (run.found)
        ReportStep(run.stepIndex);
    else
        Say(QStringLiteral("Search - 0 : 0"));
    if (run.replaced > 0) {
        const std::span<const QString> texts
            = run.texts.empty() ? std::span(&replacement, 1) : std::span(run.texts);
        memo->ReplaceEach(run.starts, run.lengths, texts);
        docs.MemoSetModified();
        end = run.end;
    }
    memo->SetSelectionStart(end);
    memo->SetSelectionLength(s0 - end);
    memo->setFocus();
    memo->EndUpdate();
}

void SearchPanel::KivoEditReplaceSelected()
{
    MemoEditor* memo = docs.CurrentEditor();
    const int start = memo->SelectionStart();
    const int length = memo->SelectionLength();
    if (length < 0)
        Replace(start + length, start);
    else if (length > 0)
        Replace(start, start + length);
}

void SearchPanel::KivoEditReplaceAll()
{
    Replace(0, docs.CurrentEditor()->TextLength());
}

void SearchPanel::KivoEditReplaceAllFiles()
{
    for (int i = 0; i < docs.Count(); ++i) {
        docs.TabChange(i);
        window->setFocus();
        Replace(0, docs.Editor(i)->TextLength());
    }
}

void SearchPanel::BtnReplaceClick()
{
    // A long run shows the busy cursor; the window answers again after it.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (w.BtnRSel->isDown())
        KivoEditReplaceSelected();
    else if (w.BtnRAll->isDown())
        KivoEditReplaceAll();
    else if (w.BtnRAllFiles->isDown())
        KivoEditReplaceAllFiles();
    QApplication::restoreOverrideCursor();
}

// ---------------------------------------------------------------- panel

void SearchPanel::FRShowBeforeDock()
{
    // The boxes take the editor colours chosen for the documents.
    const QPalette look = t.PnlMemo->palette();
    for (MemoEditor* box : {w.MemoFind, w.MemoReplace}) {
        QPalette p = box->palette();
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            p.setColor(group, QPalette::Text, look.color(QPalette::Text));
            p.setColor(group, QPalette::Base, look.color(QPalette::Base));
        }
        box->setPalette(p);
    }
    MemoEditor* memo = docs.CurrentEditor();
    if (memo && memo->SelectionLength() > 0)
        SetSearchText(memo->SelectedText());
}

void SearchPanel::FRShowAfterDock()
{
    w.MemoFind->setFocus();
    Say(QStringLiteral("Ctrl + F = FIND"));
}

void SearchPanel::FRSplit()
{
    w.PnlFind->setFixedHeight(t.PnlFRSub->height() / 2);
}
