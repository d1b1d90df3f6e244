#pragma once

#include "colour/ColorMath.h"
#include "colour/ColorPlanes.h"

#include <QDialog>
#include <QFlags>
#include <functional>

class ColorImage;
class QCheckBox;
class QFrame;
class QPushButton;
class QRadioButton;
class QToolButton;
class TIntEdit;
class TWebEdit;

enum TColorDialogOption {
    cdpWebSafeChecked = 0x1, // "Web-Safe" checked at opening
    cdpColorPreview = 0x2, // every change of the selection is reported
};
Q_DECLARE_FLAGS(TColorDialogOptions, TColorDialogOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TColorDialogOptions)

// Called with the dialog and the colour to preview.
using TColorPreviewNotifyEvent = std::function<void(QObject* sender, TColor color)>;

// The modal "Select Color" dialog. Five ways of choosing stay in step: the
// colour rectangle and spectrum strip of the preview mode (HSV, red, green
// or blue), the number fields, the web field, the screen picker and the two
// swatches. One-letter keys reach every part. OK leaves the chosen colour in
// Color, Cancel the initial one.
class TKivoColorSelectForm : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kClientWidth = 424;
    static constexpr int kClientHeight = 323;

    explicit TKivoColorSelectForm(QWidget* parent = nullptr);
    ~TKivoColorSelectForm() override;

    // The colour the dialog opens on: the initial and the selected colour.
    void SetColor(TColor color);
    void SetOptions(TColorDialogOptions options);

    TColor Color() const { return m_color; }
    QString ColorHex() const { return m_colorHex; }
    TColorDialogOptions Options() const { return m_options; }
    TColor CurrentColor() const { return m_currentColor; }
    TColor InitialColor() const { return m_initialColor; }

    int HelpContext = 0;
    TColorPreviewNotifyEvent OnColorPreview;

    // The mode of the pictures; kept for the rest of the run.
    static PreviewMode CurrentPreviewMode() { return s_previewMode; }
    static void SetCurrentPreviewMode(PreviewMode mode) { s_previewMode = mode; }

    void SetSelectedColor(
        TColor color, bool locate, bool updHSV, bool updRGB, bool updWeb, bool force);

public slots:
    void OKButtonClick();
    void CancelButtonClick();
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void FormShow();
    bool FormKeyPress(QKeyEvent* event);
    void ModeCheckBoxClick();
    void RGBFieldChange();
    void HSVFieldChange();
    void WebFieldChange();
    void InitialColorImageClick();
    void WebSafeSelectedColorImageClick();

    void DoLocateColor(PreviewMode mode, const THSV& hsv, const TRGBFloat& rgb);
    void UpdateRectangle();
    void UpdateSpectrum();
    void UpdateCurrentSpectrumColor();
    void RememberRectangleCoords(int x, int y);
    void RememberSpectrumCoord(int y);
    void RememberRectangleColor(int x, int y);
    void UpdateSelectedColorFromImage(int x, int y, bool updHSV, bool updRGB, bool updWeb);

    void RectangleMouseDown(QPoint pos);
    void RectangleMouseMove(QPoint pos);
    void RectangleMouseUp(QPoint pos);
    void SpectrumMouseDown(QPoint pos);
    void SpectrumMouseMove(QPoint pos);
    void SpectrumMouseUp(QPoint pos);
    void PickerMouseDown(QPoint pos);
    void PickerMouseMove(QPoint pos);
    void PickerMouseUp();

    bool WebSafeChecked() const;
    QRadioButton* ModeRadio(PreviewMode mode) const;

    static PreviewMode s_previewMode;

    // Controls, named as the user sees them.
    QFrame* ColorPanel = nullptr;
    QWidget* InnerColorPanel = nullptr;
    ColorImage* RectangleImage = nullptr;
    ColorImage* ColorCursorImage = nullptr;
    QFrame* ZoomPanel = nullptr;
    ColorImage* ZoomImage = nullptr;
    ColorImage* ZoomCursorImage = nullptr;
    QFrame* SpectrumPanel = nullptr;
    ColorImage* SpectrumImage = nullptr;
    ColorImage* SpectrumCursorImage = nullptr;
    QFrame* SelColorPanel = nullptr;
    ColorImage* SelectedColorImage = nullptr;
    ColorImage* WebSafeSelectedColorImage = nullptr;
    ColorImage* InitialColorImage = nullptr;
    QRadioButton* HModeRadioButton = nullptr;
    QRadioButton* RModeRadioButton = nullptr;
    QRadioButton* GModeRadioButton = nullptr;
    QRadioButton* BModeRadioButton = nullptr;
    TIntEdit* HField = nullptr;
    TIntEdit* SField = nullptr;
    TIntEdit* VField = nullptr;
    TIntEdit* RField = nullptr;
    TIntEdit* GField = nullptr;
    TIntEdit* BField = nullptr;
    TWebEdit* WebField = nullptr;
    QCheckBox* WebSafeCheckBox = nullptr;
    QToolButton* PickerButton = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

    TColor m_color = 0;
    QString m_colorHex;
    TColorDialogOptions m_options;
    TColor m_currentColor = 0;
    TColor m_initialColor = 0;
    TColor m_webSafeColor = 0;
    TRGBFloat m_currentRGB;
    THSV m_currentHSV;
    int m_rectX = 0;
    int m_rectY = 0;
    int m_spectrumY = 0;
    double m_spectrumFrac = 0;
    TRGBFloat m_spectrumRGB;
    TColor m_rectangleColor = 0;
    TRGBFloat m_rectangleRGB;
    bool m_spectrumBusy = false;
    bool m_rectangleBusy = false;
    bool m_updating = false;
    bool m_rectDragging = false;
    bool m_spectrumDragging = false;
    bool m_pickerDragging = false;
    bool m_shown = false;
    QPoint m_pickerOrigin;
};
