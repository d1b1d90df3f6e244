#pragma once

#include "colour/ColorMath.h"
#include "controls/KivoMenuButton.h"

// The system button-face colour, the colour a new button shows.
inline constexpr TColor clBtnFace = TColor(0x8000000F);

// A push button showing a colour swatch and a caption to its right.
// Clicking it opens the "Select Color" dialog on the button's colour; OK
// stores the chosen colour in Color, which raises OnChange. Flat, toggle
// groups, glyph settings and the hint work as for TKivoMenuButton (the
// glyph is kept but not drawn).
class TKivoColorButton : public TKivoMenuButton
{
    Q_OBJECT
    Q_PROPERTY(int Color READ Color WRITE SetColor)

public:
    // The outer width of the dialog, which it is centred by.
    static constexpr int kDialogOuterWidth = 432;
    // How far below the main window's top edge the dialog opens.
    static constexpr int kDialogTopOffset = 100;

    explicit TKivoColorButton(QWidget* parent = nullptr);
    explicit TKivoColorButton(const QString& caption, QWidget* parent = nullptr);

    // A colour value, 0x00BBGGRR with flag byte, or a negative system
    // colour.
    TColor Color() const { return m_color; }
    // Stores, repaints at once and raises OnChange, also for an unchanged
    // colour.
    void SetColor(TColor color);

signals:
    void OnChange(TKivoColorButton* sender);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Init();
    void ColorClick();

    TColor m_color = clBtnFace;
};
