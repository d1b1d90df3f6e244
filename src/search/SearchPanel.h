#pragma once

#include "search/PatternMatcher.h"
#include "search/SearchPanelWidgets.h"

#include <QObject>
#include <QString>

class Documents;
class MemoEditor;
class PanelLayout;
struct WindowTree;

// The Search/Replace panel: stepping left and right through the
// occurrences of the search box's text in the current document, and
// replacing them in the selection, the whole document or every open
// document. It fills the panel body of the window tree and hooks its own
// steps into the panel layout's show and split routines.
class SearchPanel : public QObject
{
    Q_OBJECT
public:
    SearchPanel(const WindowTree& tree, Documents& docs, PanelLayout& panels, QWidget* window);

    const SearchPanelWidgets& ui() const { return w; }

    // Set by every successful step: whether the selected occurrence is the
    // document's last.
    bool LastHitReached = false;

    bool KivoEditSearchDataFill(const QString& searchText);
    bool KivoEditSearchLeft();
    bool KivoEditSearchRight();
    // The editor's search for its selection (Ctrl+Left/Right with text
    // selected): the selected text becomes the search text, a forward
    // selection leaves the caret at its right end, then one step runs.
    bool SearchSelection(bool left);
    // The whole text of the search box becomes `text`.
    void SetSearchText(const QString& text);

    void Replace(int start, int end);
    void KivoEditReplaceSelected();
    void KivoEditReplaceAll();
    void KivoEditReplaceAllFiles();
    void BtnReplaceClick();

    void MemoFindKeyDown(int& key, Qt::KeyboardModifiers shift);
    void MemoReplaceKeyDown(int& key, Qt::KeyboardModifiers shift);

    SearchOptions Options() const; // the switches' state

private:
    bool Step(bool left);
    bool FindInCurrent(const QString& searchText);
    void ReportStep(int index);
    void FRShowBeforeDock();
    void FRShowAfterDock();
    void FRSplit();
    void Say(const QString& message) const;

    const WindowTree& t;
    Documents& docs;
    PanelLayout& panels;
    QWidget* window;
    SearchPanelWidgets w;

    // What SearchHits was last filled from, so that repeated steps over an
    // unchanged text and search text reuse it.
    struct SearchKey
    {
        quint64 editorId = 0;
        quint64 textVersion = 0;
        QString searchText;
        SearchOptions options;
        quint64 generation = 0;
        bool operator==(const SearchKey&) const = default;
    };
    SearchKey m_lastSearch;

    // The empty hit the last step selected, if it selected one.
    struct EmptyHit
    {
        quint64 editorId = 0;
        quint64 textVersion = 0;
        int position = -1;
        bool operator==(const EmptyHit&) const = default;
    };
    EmptyHit m_emptyHitSelected;
};
