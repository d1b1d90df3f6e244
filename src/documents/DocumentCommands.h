#pragma once

#include "documents/FileKinds.h"
#include "documents/Prompts.h"
#include "documents/SafeFileWriter.h"

#include <QObject>

class Documents;
class MemoEditor;
class QWidget;

// The document lifecycle: opening files into documents, new documents,
// saving and closing.
class DocumentCommands : public QObject
{
    Q_OBJECT
public:
    DocumentCommands(Documents& docs, QWidget* window, QObject* parent = nullptr);

    Prompts prompts;

    // ---- opening (DocumentOpen.cpp)
    void AddFile(const QString& path);
    void OpenFile(const QString& path);
    // Reads the document's file again, in `forcedEncoding` when given; the
    // text is replaced and the document is unmodified. False on failure
    // (reported on the status line).
    bool ReloadDocument(int index, const QString& forcedEncoding = QString());
    // Reads the current document's file again as `encoding` ("SJIS", "EUC",
    // "JIS" or "UTF8"), asking first when it is modified.
    void ReopenInEncoding(const QString& encoding);
    // Looks for documents whose files another program changed or deleted,
    // as the window becomes active again.
    void CheckFilesOnDisk();
    void NewFile();
    void MNewClick();

    // ---- saving (DocumentSave.cpp)
    void MSaveClick();
    void MSaveAsClick();
    void MSaveAllClick();

    // ---- closing
    void MCloseClick();
    void MCloseAllClick();

    // Hooks into subsystems that follow the documents. Each may stay unset.
    std::function<void(MemoEditor*, Colouring)> ApplyColouring; // by extension
    std::function<void(MemoEditor*)> ApplyLinkColouring; // when BtnURL is down
    std::function<void(const QString&)> IE; // the preview follows a file
    std::function<void()> IEHide;
    std::function<void()> RefreshPreview; // after a save, when the preview shows
    std::function<void()> RefreshFileList;

private:
    void SayStatus(const QString& message) const;
    bool LoadFile(int index, const QString& path, const QString& forcedEncoding, QString* reason);
    // Questions before `path` is replaced by the current document. False:
    // do not write.
    bool MayReplace(const QString& path, SafeWriteOptions* options);
    // Encodes the current document for `path`, asking first when characters
    // would be lost or an inexactly read file replaced. False: do not write.
    bool PrepareSave(const QString& path, QByteArray* bytes);
    enum class SaveOutcome { Written, Declined, Failed };
    bool m_checkingDisk = false;
    SaveOutcome WriteCurrent(const QString& path, QString* error);
    void MarkSaved(const QString& path);

    Documents& docs;
    QWidget* window;
};
