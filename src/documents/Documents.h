#pragma once

#include "documents/FileIdentity.h"
#include "documents/TextFileFormat.h"
#include <QObject>
#include <QPoint>

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <functional>

class DocumentTabBar;
class EditorEvents;
class MemoEditor;
class TKivoMenuButton;
class QLabel;
class QWidget;

// The file entry of a document never read from or saved to a file.
inline const QString kUntitledFile = QStringLiteral("new and untitled file");
// The tab caption of an untitled document, and the modified mark.
inline const QString kUntitledCaption = QStringLiteral(" ");
inline const QString kModifiedMark = QStringLiteral("! ");

// What a document remembers of its file besides path and encoding.
struct DocumentFileState
{
    LineEnd lineEnd = LineEnd::LF;
    bool bom = false;
    // The file did not survive reading exactly; saving over it asks first.
    bool inexact = false;
    QString problem;
    // The file's bytes while the document is unchanged and they can be
    // written back exactly; dropped at the first change.
    QByteArray pristine;
    // The document differs from its file (the tab caption shows "! ").
    bool modified = false;
    // The file as it was when read or last written, to notice another
    // program changing it, and a change the user chose to keep editing over.
    FileIdentity disk;
    FileIdentity keptOver;
    // The file was one line break and nothing else: an empty text keeps it.
    bool loneBreak = false;
    bool jisAsciiB = false; // see TextFileFormat
};

// The controls of the main window that the document tabs work with.
struct DocumentWidgets
{
    QWidget* window = nullptr; // status line and drawing freeze
    DocumentTabBar* TC = nullptr; // one tab per document
    QWidget* memoArea = nullptr; // the editors' parent inside PnlMemo
    QLabel* memoStatus = nullptr; // status text under the editor
    TKivoMenuButton* BtnSave = nullptr; // enabled while the current document is modified
    TKivoMenuButton* btnMenuEncoding = nullptr;
    TKivoMenuButton* BtnURL = nullptr; // link colouring toggle, on while down
    TKivoMenuButton* BtnWordWrap = nullptr; // word-wrap toggle, on while down
};

// The open documents: one tab of TC each, with its editor as the tab's
// object and its entries at the same index in DocumentFiles and
// DocumentEncodings. There is always at least one document.
class Documents : public QObject
{
    Q_OBJECT
public:
    explicit Documents(const DocumentWidgets& widgets, QObject* parent = nullptr);

    // Who handles the editors' key and mouse events (set before MemoCreate).
    void SetEditorEvents(EditorEvents* events) { m_events = events; }

    QStringList DocumentFiles;
    QStringList DocumentEncodings;
    QList<DocumentFileState> DocumentStates; // parallel to the two lists

    // The format to write document `index` in.
    TextFileFormat FormatOf(int index) const;
    // The document holding the file `path` names (the same file through a
    // link or another spelling of its path counts), or -1. `except` is
    // skipped.
    int IndexOfFile(const QString& path, int except = -1) const;
    // A note on the document's tab, shown when the pointer rests on it.
    void SetTabNote(int index, const QString& note);
    TKivoMenuButton* LinkButton() const { return w.BtnURL; }
    TKivoMenuButton* SaveButton() const { return w.BtnSave; }

    int Count() const;
    int CurrentIndex() const;
    MemoEditor* Editor(int index) const;
    MemoEditor* CurrentEditor() const;
    QString Caption(int index) const;
    void SetCaption(int index, const QString& caption);
    bool IsModified(int index) const;
    // Sets or clears the modified state and the "! " mark of its caption.
    void SetModifiedMark(int index, bool modified);

    QString curFile() const;
    QString curEncoding() const;

    void MemoCreate(int index);
    int AddTab(const QString& caption); // appends a tab without changing the current one
    void TabChange(int index);
    void TabNext();
    void TCChanging();
    void TCChange();
    void TabDelete(int index);
    void TCMouseDown(Qt::MouseButton button, QPoint pos);
    void TCMouseUp(Qt::MouseButton button, QPoint pos);

    void MemoSayStatus();
    void MemoModified();
    void MemoSetModified();
    void UpdateBtnCharset();
    void BtnSJISClick();
    void BtnJISClick();
    void BtnEUCClick();
    void BtnUTF8Click();

    // Right-button drag scrolling and focus-follows-mouse over the editor.
    void MemoMouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x, int y);
    void MemoScroll();
    void MemoMoveCurToScrollPos();

    // Suspends the window's drawing while many controls change; nested
    // freezes release it only at the outermost level.
    void Freeze(bool frozen);

    bool FMouseFocus = true;

    // Gives the keyboard to the current document's editor, unless a control
    // inside one of FocusKeepers (a side panel that takes the focus itself,
    // such as the search boxes) has it.
    void FocusCurrentEditor();
    QList<QWidget*> FocusKeepers;
    bool DragScrollActive() const { return m_dragScrollActive; }

    // Closing a tab with the right button runs this (the close command with
    // its save question); it is set by whoever owns that command.
    std::function<void()> CloseCurrent;
    // Called with the current file whenever the current document changes, so
    // that the preview can follow.
    std::function<void(const QString&)> CurrentFileChanged;

signals:
    void currentChanged(int index);

private:
    void SayStatus(const QString& message) const;
    void SetEncoding(const QString& name);

    DocumentWidgets w;
    EditorEvents* m_events = nullptr;
    int TabBeforeRightClick = 0;
    int m_freezeDepth = 0;

    bool m_dragScrollActive = false;
    int ThumbHalfHeight = 0;
    QPoint m_lastMouse;
    int m_scrollOffset = 0;
};
