/*
 * Builds and runs the Select Color dialog, with these parts: a two-dimensional colour rectangle
 * and a one-dimensional spectrum strip beside it, HSV, RGB and web fields, a web-safe swatch, an
 * initial-colour swatch and a screen colour picker. Every change goes through SetSelectedColor,
 * which updates the chosen field groups, the web-safe swatch and the hex text, can move the
 * markers and redraw through DoLocateColor, and calls the preview callback. m_updating keeps the
 * fields' own OnChange from feeding back while they are written, and the two Busy flags keep the
 * rectangle and spectrum from redrawing each other recursively. SetColor and SetOptions go before
 * exec, because the first show paints from the initial colour.
 */
#include "colour/KivoColorSelectForm.h"

#include "colour/ColorCursors.h"
#include "colour/ColorImage.h"
#include "colour/ColorResolver.h"
#include "colour/IntEdit.h"
#include "colour/ScreenPicker.h"
#include "colour/WebEdit.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QToolButton>
#include <cmath>

// Static, so it is shared by every dialog and the next one opens in the mode last chosen.
PreviewMode TKivoColorSelectForm::s_previewMode = PreviewMode::HSV;

namespace {

// Side in screen pixels of the square the picker grabs. It is odd, so there is a centre pixel at
// 8,8.
constexpr int kZoomPixels = 17;
// Fields are 22 pixels high, 24 apart; a label sits 20 pixels to the left.
constexpr int kFieldX = 368;

QFrame* MakeLoweredPanel(QWidget* parent, const QRect& geometry, const char* name)
{
    auto* panel = new QFrame(parent);
    panel->setObjectName(QLatin1String(name));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setLineWidth(1);
    panel->setGeometry(geometry);
    return panel;
}

ColorImage* MakeImage(QWidget* parent, const QRect& geometry, const char* name)
{
    auto* image = new ColorImage(parent);
    image->setObjectName(QLatin1String(name));
    image->setGeometry(geometry);
    return image;
}

// Sizes are in pixels, matching the fixed pixel geometry used for every control.
QFont DialogFont(int pixels)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(pixels);
    return font;
}

// The label ends 2 pixels left of rightX and is 14 wide. With kFieldX 368 it spans x 352 to 365,
// right-aligned next to the field.
void MakeLabel(QWidget* parent, const QString& text, int rightX, int fieldY)
{
    auto* label = new QLabel(text, parent);
    label->setFont(DialogFont(12));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setGeometry(rightX - 16, fieldY, 14, 22);
}

TIntEdit* MakeField(QWidget* parent, int y, int max, const char* name, const QString& hint)
{
    auto* field = new TIntEdit(parent);
    field->setObjectName(QLatin1String(name));
    field->setFont(DialogFont(12));
    field->SetMax(max);
    // Three characters fit the largest maxima used, 360 and 255.
    field->setMaxLength(3);
    field->setGeometry(kFieldX, y, 41, 22);
    field->setToolTip(hint);
    return field;
}

QRadioButton* MakeRadio(QWidget* parent, int y, const char* name, const QString& hint)
{
    auto* radio = new QRadioButton(parent);
    radio->setObjectName(QLatin1String(name));
    radio->setGeometry(328, y, 17, 17);
    radio->setToolTip(hint);
    return radio;
}

} // namespace

// The white from SetColor is only a default for callers that set no colour. Nothing is drawn into
// the pictures until the first show.
TKivoColorSelectForm::TKivoColorSelectForm(QWidget* parent)
    : QDialog(parent)
{
    InstallPaletteColorResolver();
    setObjectName(QStringLiteral("KivoColorSelectForm"));
    setWindowTitle(QStringLiteral("Select Color"));
    setFont(DialogFont(11));
    setFixedSize(kClientWidth, kClientHeight);
    CreateControls();
    SetColor(0xFFFFFF);
}

TKivoColorSelectForm::~TKivoColorSelectForm()
{
    // Without this, closing during a picker drag would leave the eyedropper cursor overriding the
    // whole application.
    if (m_pickerDragging)
        QApplication::restoreOverrideCursor();
}

void TKivoColorSelectForm::CreateControls()
{
    // The rectangle picture sits inside the panel's one-pixel sunken frame, so picture coordinates
    // run 0 to kRectangleSize - 1 with no offset.
    ColorPanel = MakeLoweredPanel(this, QRect(16, 16, 258, 258), "ColorPanel");
    InnerColorPanel = new QWidget(ColorPanel);
    InnerColorPanel->setObjectName(QStringLiteral("InnerColorPanel"));
    InnerColorPanel->setGeometry(1, 1, kRectangleSize, kRectangleSize);
    RectangleImage
        = MakeImage(InnerColorPanel, QRect(0, 0, kRectangleSize, kRectangleSize), "RectangleImage");
    // A raw RGB888 buffer that DrawRectangle writes straight into through bits() and
    // bytesPerLine().
    RectangleImage->setImage(QImage(kRectangleSize, kRectangleSize, QImage::Format_RGB888));
    ColorCursorImage = MakeImage(InnerColorPanel, QRect(0, 0, 15, 15), "ColorCursorImage");
    ColorCursorImage->setImage(RectangleMarkerImage());

    // The zoom panel floats over the rectangle and stays hidden except while the picker is
    // dragged.
    ZoomPanel = new QFrame(InnerColorPanel);
    ZoomPanel->setObjectName(QStringLiteral("ZoomPanel"));
    ZoomPanel->setFrameStyle(QFrame::Box | QFrame::Plain);
    ZoomPanel->setGeometry(50, 50, 155, 155);
    ZoomImage = MakeImage(ZoomPanel, QRect(1, 1, 153, 153), "ZoomImage");
    QImage zoom(kZoomPixels, kZoomPixels, QImage::Format_RGB32);
    zoom.fill(Qt::white);
    ZoomImage->setImage(zoom);
    // The 15-pixel marker at 70,70 has its centre at 77, the same as the centre of the 153-pixel
    // zoom image placed at 1,1.
    ZoomCursorImage = MakeImage(ZoomPanel, QRect(70, 70, 15, 15), "ZoomCursorImage");
    ZoomCursorImage->setImage(ZoomMarkerImage());
    ZoomPanel->hide();

    SpectrumPanel = MakeLoweredPanel(this, QRect(288, 16, 25, 258), "SpectrumPanel");
    auto* innerSpectrum = new QWidget(SpectrumPanel);
    innerSpectrum->setObjectName(QStringLiteral("InnerSpectrumPanel"));
    innerSpectrum->setGeometry(1, 1, kSpectrumWidth, kSpectrumHeight);
    SpectrumImage
        = MakeImage(innerSpectrum, QRect(0, 0, kSpectrumWidth, kSpectrumHeight), "SpectrumImage");
    SpectrumImage->setImage(QImage(kSpectrumWidth, kSpectrumHeight, QImage::Format_RGB888));
    SpectrumCursorImage
        = MakeImage(innerSpectrum, QRect(0, 0, kSpectrumWidth, 9), "SpectrumCursorImage");
    SpectrumCursorImage->setImage(SpectrumMarkerImage());

    SelColorPanel = MakeLoweredPanel(this, QRect(328, 16, 82, 66), "SelColorPanel");
    SelectedColorImage = MakeImage(SelColorPanel, QRect(1, 1, 40, 32), "SelectedColorImage");
    SelectedColorImage->setToolTip(QStringLiteral("Selected Color"));
    WebSafeSelectedColorImage
        = MakeImage(SelColorPanel, QRect(41, 1, 40, 32), "WebSafeSelectedColorImage");
    WebSafeSelectedColorImage->setToolTip(QStringLiteral("Nearest web-safe color (N)"));
    InitialColorImage = MakeImage(SelColorPanel, QRect(1, 33, 80, 32), "InitialColorImage");
    InitialColorImage->setToolTip(QStringLiteral("Initial color (I)"));

    HModeRadioButton
        = MakeRadio(this, 95, "HModeRadioButton", QStringLiteral("HSV color preview mode (M)"));
    RModeRadioButton = MakeRadio(
        this, 175, "RModeRadioButton", QStringLiteral("RGB/Red color preview mode (M)"));
    GModeRadioButton = MakeRadio(
        this, 199, "GModeRadioButton", QStringLiteral("RGB/Green color preview mode (M)"));
    BModeRadioButton = MakeRadio(
        this, 223, "BModeRadioButton", QStringLiteral("RGB/Blue color preview mode (M)"));
    // The group makes the four radios exclusive. Only the newly checked radio reacts to toggled,
    // so each switch runs ModeCheckBoxClick once, not once for each of the two radios that change.
    auto* modes = new QButtonGroup(this);
    for (QRadioButton* radio :
        {HModeRadioButton, RModeRadioButton, GModeRadioButton, BModeRadioButton}) {
        modes->addButton(radio);
        connect(radio, &QRadioButton::toggled, this, [this](bool checked) {
            if (checked)
                ModeCheckBoxClick();
        });
    }

    HField = MakeField(this, 92, 360, "HField", QStringLiteral("Hue, 0..360° (H)"));
    SField = MakeField(this, 116, 100, "SField", QStringLiteral("Saturation, 0..100% (S)"));
    VField = MakeField(this, 140, 100, "VField", QStringLiteral("Value, 0..100% (V)"));
    RField = MakeField(this, 172, 255, "RField", QStringLiteral("Red (R)"));
    GField = MakeField(this, 196, 255, "GField", QStringLiteral("Green (G)"));
    BField = MakeField(this, 220, 255, "BField", QStringLiteral("Blue (B)"));
    const char* letters[] = {"H", "S", "V", "R", "G", "B"};
    const int fieldYs[] = {92, 116, 140, 172, 196, 220};
    for (int i = 0; i < 6; ++i)
        MakeLabel(this, QLatin1String(letters[i]), kFieldX, fieldYs[i]);
    // Each group's OnChange rebuilds the colour from that group's three values.
    for (TIntEdit* field : {HField, SField, VField})
        connect(field, &TIntEdit::OnChange, this, &TKivoColorSelectForm::HSVFieldChange);
    for (TIntEdit* field : {RField, GField, BField})
        connect(field, &TIntEdit::OnChange, this, &TKivoColorSelectForm::RGBFieldChange);

    WebField = new TWebEdit(this);
    WebField->setObjectName(QStringLiteral("WebField"));
    WebField->setFont(DialogFont(12));
    WebField->setGeometry(352, 252, 57, 21);
    WebField->setToolTip(QStringLiteral("Web color in RRGGBB hexadecimal format (X)"));
    MakeLabel(this, QStringLiteral("#"), 352, 251);
    connect(WebField, &TWebEdit::OnChange, this, &TKivoColorSelectForm::WebFieldChange);

    WebSafeCheckBox = new QCheckBox(QStringLiteral("Web-Safe"), this);
    WebSafeCheckBox->setObjectName(QStringLiteral("WebSafeCheckBox"));
    WebSafeCheckBox->setGeometry(16, 285, 120, 21);
    WebSafeCheckBox->setToolTip(QStringLiteral("Restrict selection only to web-safe colors (W)"));
    // Toggling web-safe shares the mode handler, which re-reads both the radios and the box.
    connect(WebSafeCheckBox, &QCheckBox::toggled, this, &TKivoColorSelectForm::ModeCheckBoxClick);

    PickerButton = new QToolButton(this);
    PickerButton->setObjectName(QStringLiteral("PickerButton"));
    PickerButton->setGeometry(200, 288, 25, 25);
    PickerButton->setAutoRaise(true);
    PickerButton->setFocusPolicy(Qt::NoFocus);
    PickerButton->setIcon(EyeDropperGlyph());
    // When the screen cannot be grabbed, the button is disabled and its tooltip gives the reason,
    // so no drag can start.
    if (ScreenPicker::available()) {
        PickerButton->setToolTip(
            QStringLiteral("Click and drag this color picker to select colors on desktop"));
    } else {
        PickerButton->setEnabled(false);
        PickerButton->setToolTip(ScreenPicker::unavailableReason());
    }
    // The filter turns presses, moves and releases on the button into the picker drag. The button
    // keeps the mouse grab after a press, so moves keep arriving while the pointer is elsewhere on
    // screen.
    PickerButton->installEventFilter(this);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setGeometry(240, 288, 81, 25);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &TKivoColorSelectForm::OKButtonClick);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    CancelButton->setGeometry(328, 288, 81, 25);
    connect(CancelButton, &QPushButton::clicked, this, &TKivoColorSelectForm::CancelButtonClick);

    for (ColorImage* image : {RectangleImage, SpectrumImage, ColorCursorImage, SpectrumCursorImage,
             InitialColorImage, WebSafeSelectedColorImage})
        image->setCursor(CrossCursor());

    // The button argument is dropped, so any mouse button starts a rectangle drag.
    connect(RectangleImage, &ColorImage::pressed, this,
        [this](Qt::MouseButton, QPoint pos) { RectangleMouseDown(pos); });
    connect(RectangleImage, &ColorImage::moved, this, &TKivoColorSelectForm::RectangleMouseMove);
    connect(RectangleImage, &ColorImage::released, this,
        [this](Qt::MouseButton, QPoint pos) { RectangleMouseUp(pos); });
    connect(SpectrumImage, &ColorImage::pressed, this,
        [this](Qt::MouseButton, QPoint pos) { SpectrumMouseDown(pos); });
    connect(SpectrumImage, &ColorImage::moved, this, &TKivoColorSelectForm::SpectrumMouseMove);
    connect(SpectrumImage, &ColorImage::released, this,
        [this](Qt::MouseButton, QPoint pos) { SpectrumMouseUp(pos); });
    // The markers lie over the pictures: their mouse goes to the picture
    // below, moved by the marker's place.
    auto onPicture = [](ColorImage* marker, QPoint pos) { return pos + marker->pos(); };
    // Pressing a marker starts the drag without first storing coordinates as RectangleMouseDown
    // does, since RectangleMouseMove stores them itself.
    connect(ColorCursorImage, &ColorImage::pressed, this, [=, this](Qt::MouseButton, QPoint pos) {
        m_rectDragging = true;
        RectangleMouseMove(onPicture(ColorCursorImage, pos));
    });
    connect(ColorCursorImage, &ColorImage::moved, this,
        [=, this](QPoint pos) { RectangleMouseMove(onPicture(ColorCursorImage, pos)); });
    connect(ColorCursorImage, &ColorImage::released, this, [=, this](Qt::MouseButton, QPoint pos) {
        RectangleMouseUp(onPicture(ColorCursorImage, pos));
    });
    connect(
        SpectrumCursorImage, &ColorImage::pressed, this, [=, this](Qt::MouseButton, QPoint pos) {
            m_spectrumDragging = true;
            SpectrumMouseMove(onPicture(SpectrumCursorImage, pos));
        });
    connect(SpectrumCursorImage, &ColorImage::moved, this,
        [=, this](QPoint pos) { SpectrumMouseMove(onPicture(SpectrumCursorImage, pos)); });
    connect(
        SpectrumCursorImage, &ColorImage::released, this, [=, this](Qt::MouseButton, QPoint pos) {
            SpectrumMouseUp(onPicture(SpectrumCursorImage, pos));
        });
    connect(InitialColorImage, &ColorImage::clicked, this,
        &TKivoColorSelectForm::InitialColorImageClick);
    connect(WebSafeSelectedColorImage, &ColorImage::clicked, this,
        &TKivoColorSelectForm::WebSafeSelectedColorImageClick);

    // The dialog sees every key first, whichever control has the focus.
    for (QWidget* child : findChildren<QWidget*>())
        if (child->focusPolicy() != Qt::NoFocus)
            child->installEventFilter(this);
}

void TKivoColorSelectForm::SetColor(TColor color)
{
    // Initial, current and result colours all start from the same value, so Cancel can always
    // return to it and OK with no change returns it unchanged.
    const TColor resolved = ColorToRGB(color);
    m_color = m_initialColor = m_currentColor = resolved;
    InitialColorImage->setFill(QColorOf(resolved));
}

void TKivoColorSelectForm::SetOptions(TColorDialogOptions options)
{
    m_options = options;
    const bool webSafe = options.testFlag(cdpWebSafeChecked);
    // The box is toggled only when it differs, since a toggle runs ModeCheckBoxClick.
    if (WebSafeCheckBox->isChecked() != webSafe)
        WebSafeCheckBox->setChecked(webSafe);
}

void TKivoColorSelectForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // FormShow runs only at the first show, so a dialog that is hidden and shown again keeps its
    // state.
    if (!m_shown)
        FormShow();
}

void TKivoColorSelectForm::FormShow()
{
    for (QLineEdit* field : std::initializer_list<QLineEdit*> {
             HField, SField, VField, RField, GField, BField, WebField})
        field->setTextMargins(3, 0, 3, 0);
    // m_shown is still false here, so any mode handler this check triggers only records the mode.
    // The forced call below then draws everything once.
    ModeRadio(s_previewMode)->setChecked(true);
    m_shown = true;
    SetSelectedColor(m_initialColor, true, true, true, true, true);
}

QRadioButton* TKivoColorSelectForm::ModeRadio(PreviewMode mode) const
{
    switch (mode) {
    case PreviewMode::Red:
        return RModeRadioButton;
    case PreviewMode::Green:
        return GModeRadioButton;
    case PreviewMode::Blue:
        return BModeRadioButton;
    default:
        return HModeRadioButton;
    }
}

bool TKivoColorSelectForm::WebSafeChecked() const
{
    return WebSafeCheckBox->isChecked();
}

// Without force, a colour equal to the current one does nothing. This stops repeated picker
// samples of the same pixel and field edits that come back to the same colour. Each upd flag skips
// the group a change came from, so a field being typed in is not rewritten under the cursor.
void TKivoColorSelectForm::SetSelectedColor(
    TColor color, bool locate, bool updHSV, bool updRGB, bool updWeb, bool force)
{
    const TColor resolved = ColorToRGB(color);
    if (!force && resolved == m_currentColor)
        return;
    // The scope guard clears m_updating on every exit, so the field handlers cannot stay muted.
    m_updating = true;
    const auto done = qScopeGuard([this] { m_updating = false; });

    m_currentColor = resolved;
    m_currentRGB = ColorToRGBFloat(m_currentColor);
    m_currentHSV = RGBToHSV(m_currentRGB);
    SelectedColorImage->setFill(QColorOf(m_currentColor));

    int r, g, b;
    ColorToRGBBytes(m_currentColor, r, g, b);
    if (updRGB) {
        RField->SetValue(r);
        GField->SetValue(g);
        BField->SetValue(b);
    }
    if (updHSV) {
        // A grey has no hue and black no saturation: those fields keep
        // what they showed.
        if (m_currentHSV.H >= 0)
            HField->SetValue(int(std::nearbyint(m_currentHSV.H)));
        if (m_currentHSV.V > 0)
            SField->SetValue(int(std::nearbyint(m_currentHSV.S * 100)));
        VField->SetValue(int(std::nearbyint(m_currentHSV.V * 100)));
    }
    if (updWeb)
        WebField->SetValue(m_currentColor & 0xFFFFFF);
    // ColorHex follows every change, also a colour typed into the web field.
    m_colorHex = ColorToHexText(m_currentColor);
    m_webSafeColor = WebSafeColor(m_currentColor);
    WebSafeSelectedColorImage->setFill(QColorOf(m_webSafeColor));
    // Locating moves the markers and redraws both pictures for the current mode. Drags pass false,
    // because the marker already follows the mouse.
    if (locate)
        DoLocateColor(s_previewMode, m_currentHSV, m_currentRGB);
    // The preview callback runs on every accepted change, including each forced redraw, but only
    // while cdpColorPreview is set.
    if (m_options.testFlag(cdpColorPreview) && OnColorPreview)
        OnColorPreview(this, m_currentColor);
}

void TKivoColorSelectForm::DoLocateColor(PreviewMode mode, const THSV& hsv, const TRGBFloat& rgb)
{
    // The spectrum row and its colour are stored first, because DrawRectangle paints from
    // m_spectrumRGB. Markers are moved by half their size, 4 for the 9-pixel spectrum marker and 7
    // for the 15-pixel one, so they centre on the point.
    const ColorLocation at = LocateColor(mode, hsv, rgb);
    RememberSpectrumCoord(at.spectrumRow);
    UpdateCurrentSpectrumColor();
    SpectrumCursorImage->move(0, at.spectrumRow - 4);
    RememberRectangleCoords(at.rectX, at.rectY);
    ColorCursorImage->move(m_rectX - 7, m_rectY - 7);
    // After the rectangle is redrawn, the colour under the marker is read back from it, and the
    // spectrum is then drawn from that colour.
    if (!m_rectangleBusy) {
        UpdateRectangle();
        RememberRectangleColor(m_rectX, m_rectY);
    }
    if (!m_spectrumBusy)
        UpdateSpectrum();
}

void TKivoColorSelectForm::UpdateRectangle()
{
    // The Busy flag tells DoLocateColor and the mouse handlers that a redraw is running, so they
    // do not start another one.
    m_rectangleBusy = true;
    const auto done = qScopeGuard([this] { m_rectangleBusy = false; });
    QImage& image = RectangleImage->image();
    DrawRectangle(
        s_previewMode, m_spectrumRGB, WebSafeChecked(), image.bits(), int(image.bytesPerLine()));
    RectangleImage->update();
}

void TKivoColorSelectForm::UpdateSpectrum()
{
    m_spectrumBusy = true;
    const auto done = qScopeGuard([this] { m_spectrumBusy = false; });
    QImage& image = SpectrumImage->image();
    DrawSpectrum(s_previewMode, m_rectX, m_rectY, m_rectangleRGB, WebSafeChecked(), image.bits(),
        int(image.bytesPerLine()));
    SpectrumImage->update();
}

void TKivoColorSelectForm::UpdateCurrentSpectrumColor()
{
    m_spectrumRGB = SpectrumColorAt(s_previewMode, m_spectrumFrac);
}

void TKivoColorSelectForm::RememberRectangleCoords(int x, int y)
{
    ClampInt(x, 0, kRectangleSize - 1);
    ClampInt(y, 0, kRectangleSize - 1);
    m_rectX = x;
    m_rectY = y;
}

void TKivoColorSelectForm::RememberSpectrumCoord(int y)
{
    ClampInt(y, 0, kSpectrumHeight - 1);
    m_spectrumY = y;
    // Dividing by 255 maps row 0 to 0.0 and row 255 to 1.0. For example, row 128 gives about
    // 0.502.
    m_spectrumFrac = y / 255.0;
}

void TKivoColorSelectForm::RememberRectangleColor(int x, int y)
{
    ClampInt(x, 0, kRectangleSize - 1);
    ClampInt(y, 0, kRectangleSize - 1);
    // The colour is read from the pixels as drawn, so it matches the picture at that point
    // exactly.
    m_rectangleColor = ColorOfPixel(RectangleImage->image().pixel(x, y));
    m_rectangleRGB = ColorToRGBFloat(m_rectangleColor);
}

void TKivoColorSelectForm::UpdateSelectedColorFromImage(
    int x, int y, bool updHSV, bool updRGB, bool updWeb)
{
    RememberRectangleColor(x, y);
    // Forced because after a spectrum change the same rectangle point holds a new colour that must
    // reach the fields.
    SetSelectedColor(m_rectangleColor, false, updHSV, updRGB, updWeb, true);
}

void TKivoColorSelectForm::RectangleMouseDown(QPoint pos)
{
    RememberRectangleCoords(pos.x(), pos.y());
    m_rectDragging = true;
    RectangleMouseMove(pos);
}

void TKivoColorSelectForm::RectangleMouseMove(QPoint pos)
{
    if (!m_rectDragging)
        return;
    int x = pos.x(), y = pos.y();
    ClampInt(x, 0, kRectangleSize - 1);
    ClampInt(y, 0, kRectangleSize - 1);
    // The marker follows the clamped point, so it never leaves the picture even when the drag
    // does.
    ColorCursorImage->move(x - 7, y - 7);
    RememberRectangleCoords(x, y);
    UpdateSelectedColorFromImage(x, y, true, true, true);
    // The spectrum is drawn from the rectangle point, so it is redrawn as the point moves.
    if (!m_spectrumBusy)
        UpdateSpectrum();
}

void TKivoColorSelectForm::RectangleMouseUp(QPoint pos)
{
    RememberRectangleCoords(pos.x(), pos.y());
    // The release position is handled as a final move before the drag ends.
    RectangleMouseMove(pos);
    m_rectDragging = false;
}

void TKivoColorSelectForm::SpectrumMouseDown(QPoint pos)
{
    RememberSpectrumCoord(pos.y());
    m_spectrumDragging = true;
    SpectrumMouseMove(pos);
}

void TKivoColorSelectForm::SpectrumMouseMove(QPoint pos)
{
    if (!m_spectrumDragging)
        return;
    int y = pos.y();
    ClampInt(y, 0, kSpectrumHeight - 1);
    SpectrumCursorImage->move(0, y - 4);
    RememberSpectrumCoord(y);
    UpdateCurrentSpectrumColor();
    // A spectrum move redraws the rectangle, then takes the new colour under the rectangle point,
    // which does not move.
    if (!m_rectangleBusy) {
        UpdateRectangle();
        UpdateSelectedColorFromImage(m_rectX, m_rectY, true, true, true);
    }
}

void TKivoColorSelectForm::SpectrumMouseUp(QPoint pos)
{
    RememberSpectrumCoord(pos.y());
    SpectrumMouseMove(pos);
    m_spectrumDragging = false;
}

void TKivoColorSelectForm::PickerMouseDown(QPoint pos)
{
    // Event positions are relative to the button, so adding the button's screen origin gives the
    // screen point under the cursor.
    m_pickerOrigin = PickerButton->mapToGlobal(QPoint(0, 0));
    ZoomPanel->show();
    ZoomPanel->raise();
    m_pickerDragging = true;
    PickerButton->setIcon(QIcon());
    QApplication::setOverrideCursor(EyeDropperCursor());
    PickerMouseMove(pos);
}

void TKivoColorSelectForm::PickerMouseMove(QPoint pos)
{
    if (!m_pickerDragging)
        return;
    const QPoint screenPoint = m_pickerOrigin + pos;
    // The centre pixel of the grabbed square is the one picked, and the whole square is shown in
    // the zoom panel.
    const QImage square = ScreenPicker::grabAround(screenPoint, kZoomPixels);
    const QRgb centre = square.pixel(kZoomPixels / 2, kZoomPixels / 2);
    // Not forced and without locate, so pixels of the same colour do nothing and the markers do
    // not jump around during the drag.
    SetSelectedColor(ColorOfPixel(centre), false, true, true, true, false);
    ZoomImage->setImage(square);
}

void TKivoColorSelectForm::PickerMouseUp()
{
    if (!m_pickerDragging)
        return;
    m_pickerDragging = false;
    QApplication::restoreOverrideCursor();
    PickerButton->setIcon(EyeDropperGlyph());
    ZoomPanel->hide();
    // One forced, locate-only call at release brings the markers and pictures up to date with the
    // picked colour.
    SetSelectedColor(m_currentColor, true, false, false, false, true);
}

// Picker mouse events return false, so the button still gets them. A press or release with any
// button other than the left one is ignored, but moves always count. Key presses from any watched
// child go to FormKeyPress, which may swallow them.
bool TKivoColorSelectForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == PickerButton) {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove
            && type != QEvent::MouseButtonRelease)
            return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint pos = mouse->position().toPoint();
        if (type == QEvent::MouseMove)
            PickerMouseMove(pos);
        else if (mouse->button() != Qt::LeftButton)
            return false;
        else if (type == QEvent::MouseButtonPress)
            PickerMouseDown(pos);
        else
            PickerMouseUp();
        return false;
    }
    if (event->type() == QEvent::KeyPress)
        return FormKeyPress(static_cast<QKeyEvent*>(event));
    return false;
}

void TKivoColorSelectForm::keyPressEvent(QKeyEvent* event)
{
    if (!FormKeyPress(event))
        QDialog::keyPressEvent(event);
}

// Returns true to swallow the key. All keys are swallowed while the zoom panel is visible. Ctrl,
// Alt and Meta combinations pass through so standard shortcuts still work. Keys that produce no
// single character, such as arrows, also pass. Upper-casing makes h and H act alike.
bool TKivoColorSelectForm::FormKeyPress(QKeyEvent* event)
{
    if (ZoomPanel->isVisible())
        return true;
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString typed = event->text().toUpper();
    if (typed.size() != 1)
        return false;
    const char16_t key = typed.at(0).unicode();
    // B is a hexadecimal digit in the web field.
    if (key == 'B' && WebField->hasFocus())
        return false;
    switch (key) {
    case 'H':
        HField->setFocus(Qt::ShortcutFocusReason);
        break;
    case 'S':
        SField->setFocus(Qt::ShortcutFocusReason);
        break;
    case 'V':
        VField->setFocus(Qt::ShortcutFocusReason);
        break;
    case 'R':
        RField->setFocus(Qt::ShortcutFocusReason);
        break;
    case 'G':
        GField->setFocus(Qt::ShortcutFocusReason);
        break;
    case 'B':
        BField->setFocus(Qt::ShortcutFocusReason);
        break;
    case 'X':
        WebField->setFocus(Qt::ShortcutFocusReason);
        break;
    case 'I':
        InitialColorImageClick();
        break;
    case 'N':
        WebSafeSelectedColorImageClick();
        break;
    case 'M':
        // M steps to the next mode by checking its radio, which runs ModeCheckBoxClick.
        ModeRadio(NextPreviewMode(s_previewMode))->setChecked(true);
        break;
    case 'W':
        WebSafeCheckBox->toggle();
        break;
    default:
        return false;
    }
    return true;
}

// The mode comes from the radios, not from the sender, so the radios and the web-safe box can
// share this handler. Before the first show it only records the mode and flag. After that, it
// relocates the markers and redraws for the new mode.
void TKivoColorSelectForm::ModeCheckBoxClick()
{
    if (RModeRadioButton->isChecked())
        s_previewMode = PreviewMode::Red;
    else if (GModeRadioButton->isChecked())
        s_previewMode = PreviewMode::Green;
    else if (BModeRadioButton->isChecked())
        s_previewMode = PreviewMode::Blue;
    else
        s_previewMode = PreviewMode::HSV;
    m_options.setFlag(cdpWebSafeChecked, WebSafeCheckBox->isChecked());
    if (m_shown)
        SetSelectedColor(m_currentColor, true, false, false, false, true);
}

void TKivoColorSelectForm::RGBFieldChange()
{
    // m_updating is set while SetSelectedColor writes the fields, so each write it makes is
    // ignored here.
    if (m_updating)
        return;
    // RGB edits refresh HSV and web but not RGB, so the digits being typed are left alone.
    SetSelectedColor(MakePaletteRGB(RField->Value(), GField->Value(), BField->Value()), true, true,
        false, true, false);
}

void TKivoColorSelectForm::HSVFieldChange()
{
    if (m_updating)
        return;
    // HSV edits leave the HSV fields as typed, so a hue entered for a grey is not replaced.
    SetSelectedColor(HSVToColor(HField->Value(), SField->Value(), VField->Value()), true, false,
        true, true, false);
}

void TKivoColorSelectForm::WebFieldChange()
{
    if (m_updating)
        return;
    // The web field is not rewritten, so partial hex input stays while it is typed.
    SetSelectedColor(WebField->Value(), true, true, true, false, false);
}

void TKivoColorSelectForm::InitialColorImageClick()
{
    SetSelectedColor(m_initialColor, true, true, true, true, false);
}

void TKivoColorSelectForm::WebSafeSelectedColorImageClick()
{
    SetSelectedColor(m_webSafeColor, true, true, true, true, false);
}

void TKivoColorSelectForm::OKButtonClick()
{
    // Only OK copies the current colour into m_color.
    m_color = m_currentColor;
    accept();
}

void TKivoColorSelectForm::CancelButtonClick()
{
    reject();
}

void TKivoColorSelectForm::reject()
{
    // Escape, the window's close box and Cancel all end here, so the live
    // preview is always undone.
    m_color = m_initialColor;
    // The callback is given the initial colour so a listener can undo what it previewed.
    if (m_options.testFlag(cdpColorPreview) && OnColorPreview)
        OnColorPreview(this, m_initialColor);
    QDialog::reject();
}
