#pragma once

#include <QString>
#include <functional>

class Documents;
class TKivoAutoComplete;
class QWidget;

// The name of the completion entries' file, in the program's own folder.
inline const QString kAutoCompleteFileName = QStringLiteral("KivoAutoComplete.dat");

// The commands on the completion entries: adding the selection as an entry
// ("Add Text") and opening the entries' file as a document ("Data Edit").
class CompletionCommands
{
public:
    CompletionCommands(
        Documents& docs, TKivoAutoComplete& completion, QString dataFile, QWidget* window);

    const QString& DataFile() const { return m_dataFile; }

    // Opening a file as a document and hiding the side panels, from the
    // window's other parts.
    std::function<void(const QString&)> AddFile;
    std::function<void()> HideAll;

    void KivoMenuButton15Click();
    void KivoMenuButton16Click();
    // A document was saved to `path`: when that is the entries' file, the
    // entries are read again so that completion offers what was saved.
    void DocumentSaved(const QString& path);

private:
    Documents& docs;
    TKivoAutoComplete& completion;
    QString m_dataFile;
    QWidget* window;
};
