#pragma once

#include <QComboBox>
#include <QPointer>
#include <QStringList>

class TKivoFileListBox;

// A drop-down list of named file masks ("description|mask|..."); choosing
// one sets the mask of the linked file list.
class TKivoFilterComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit TKivoFilterComboBox(QWidget* parent = nullptr);

    QString Filter() const { return m_filter; }
    void SetFilter(const QString& filter);
    TKivoFileListBox* FileList() const { return m_list; }
    void SetFileList(TKivoFileListBox* list);
    QString Mask(); // the mask of the chosen item; "*.*" when there is none

signals:
    void changed();

private:
    void BuildItems();
    void Change();

    QString m_filter = QStringLiteral("All files (*.*)|*.*");
    QStringList m_masks;
    QPointer<TKivoFileListBox> m_list; // cleared when the list is destroyed
};
