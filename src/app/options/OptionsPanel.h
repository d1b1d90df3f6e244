#pragma once

#include "app/options/OptionsPanelWidgets.h"
#include "settings/ColorIdents.h"

#include <QObject>
#include <functional>

class TForm1;
class QLineEdit;
struct Settings;

// The Options panel's handlers. Every change takes effect at once: the
// editor font and colours on the editor panel (and so on every document),
// the switches on the editor keys and the window, the colours on the
// colouring schemes.
class OptionsPanel : public QObject
{
    Q_OBJECT
public:
    // Builds the controls into the panel body `body` of `form`.
    OptionsPanel(TForm1& form, QWidget* body);

    const OptionsPanelWidgets& widgets() const { return w; }

    // Start-up, after the settings were read: the font lists select the
    // editor font and size, and every colour button shows the colour in
    // effect (also when reading stopped early), without recolouring: the
    // schemes are built from the same values next.
    void FillFontLists();
    void ShowColours(const Settings& values);

    void LstFontREClick();
    void LstFontSizeClick();
    void CbBoldREClick();
    void EdtIndentExit();
    void EdtIndentKeyDown();
    void EdtColwidthKeyDown();
    void CbIndentClick();
    void CbACClick();
    void CbMouseFocusClick();
    void KivoMenuButton14Click();
    void KivoMenuButton17Click();
    void BtnAssociateClick();
    void AssociateTxtFiles();

    // The two web addresses the buttons open.
    static QString HomePage();
    static QString ForumPage();

    // Reports a failed association; a message box unless replaced.
    std::function<void(const QString& message)> ShowError;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ConnectHandlers();
    void ConnectColourButtons();
    bool FilterNumberBoxKey(QLineEdit* box, QEvent* event);

    TForm1& form;
    OptionsPanelWidgets w;
};
