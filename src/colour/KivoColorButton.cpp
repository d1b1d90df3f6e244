/*
 * Draws a colour button and lets the user change its colour through the Select Color dialog. Both
 * constructors run Init, which installs the palette colour resolver, makes the button transparent
 * and queues each click to ColorClick. ColorClick fills a TKivoColorSelect with the button's
 * colour and a position below the main window. Only when that dialog ends with OK does it pass the
 * result to SetColor, which stores it, repaints and emits OnChange. paintEvent draws the frame
 * according to the flat, pressed and hover state, then the swatch and the caption.
 */
#include "colour/KivoColorButton.h"

#include "colour/ColorResolver.h"
#include "colour/KivoColorSelect.h"
#include "controls/ButtonColors.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <qdrawutil.h>

namespace {

// Fills the inside of the frame while the state is Down and the button is not hot.
const QColor kDownFill(220, 220, 220);

} // namespace

TKivoColorButton::TKivoColorButton(QWidget* parent)
    : TKivoMenuButton(parent)
{
    Init();
}

TKivoColorButton::TKivoColorButton(const QString& caption, QWidget* parent)
    : TKivoMenuButton(caption, parent)
{
    Init();
}

void TKivoColorButton::Init()
{
    InstallPaletteColorResolver();
    setTransparent(true);
    // Queued, so that the click has finished (and every other receiver of
    // clicked() has run) before the dialog's own event loop starts.
    connect(
        this, &TKivoMenuButton::clicked, this, &TKivoColorButton::ColorClick, Qt::QueuedConnection);
}

void TKivoColorButton::SetColor(TColor color)
{
    m_color = color;
    // repaint draws at once instead of queueing, so the new swatch is already on screen when
    // OnChange receivers run.
    repaint();
    emit OnChange(this);
}

void TKivoColorButton::ColorClick()
{
    QWidget* mainWindow = window();
    const QRect frame = mainWindow->frameGeometry();
    // The selector takes the button's parent as owner but lives on the stack, so it is gone when
    // ColorClick returns.
    TKivoColorSelect select(parent());
    // The left is half the spare width, as a screen coordinate: it is not
    // moved by where the main window stands.
    select.DialogTop = frame.top() + kDialogTopOffset;
    select.DialogLeft = (frame.width() - kDialogOuterWidth) / 2;
    select.Color = m_color;
    // Cancel leaves m_color as it was and raises no OnChange.
    if (select.Execute())
        SetColor(select.Color);
}

void TKivoColorButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QPalette system = QGuiApplication::palette();
    system.setCurrentColorGroup(QPalette::Active);
    const ButtonState s = state();
    // Pressed and Down both draw sunken, which also shifts the swatch and the enabled caption one
    // pixel down and right.
    const bool sunken = s == ButtonState::Pressed || s == ButtonState::Down;
    // Hover only counts for a flat button.
    const bool hot = isFlat() && isMouseOver();

    QRect area = rect();
    // A raised button always gets the full button frame. A flat one gets a one-pixel shade panel
    // only when pressed, or hot and enabled. Otherwise it gets the colour fill, but only when it
    // is not transparent, and Init makes it transparent.
    if (!isFlat()) {
        qDrawWinButton(&p, area, system, sunken);
    } else if (sunken || (hot && isEnabled())) {
        qDrawShadePanel(&p, area, system, sunken, 1);
    } else if (!isTransparent()) {
        p.fillRect(area, QColorOf(m_color));
    }
    // The down fill goes one pixel inside the frame just drawn.
    area.adjust(1, 1, -1, -1);

    if (s == ButtonState::Down && !hot)
        p.fillRect(area, kDownFill);

    const int h = height();
    const QPoint shift = sunken ? QPoint(1, 1) : QPoint(0, 0);
    // The swatch is a square inset 5 pixels, its side the height less 10. For example, a
    // 25-pixel-high button gets a 15 by 15 swatch at 5,5, or at 6,6 when sunken.
    const QRect swatch = QRect(5, 5, h - 10, h - 10).translated(shift);
    p.fillRect(swatch, QColorOf(m_color));
    p.setPen(Qt::black);
    // A one-pixel pen drawRect covers one pixel past the right and bottom, so shrinking by one
    // keeps the outline on the swatch's own pixels.
    p.drawRect(swatch.adjusted(0, 0, -1, -1));

    if (caption().isEmpty())
        return;
    const QFontMetrics metrics(font());
    // The text starts at x = h, just right of the swatch area, and is centred vertically. With h
    // 25 and a 13-pixel font, top is (25 + 1 - 13) / 2 = 6.
    const int top = (h + 1 - metrics.height()) / 2;
    QRect text(h, top, width() - 2 - h, metrics.height());
    // Disabled captions are etched: a highlight copy one pixel down and right, then the shadow
    // copy over it. Both are centred and not sunken-shifted.
    if (s == ButtonState::Disabled) {
        const int flags = Qt::AlignCenter | Qt::TextShowMnemonic;
        p.setPen(SystemButtonHighlight());
        p.drawText(text.translated(1, 1), flags, caption());
        p.setPen(SystemButtonShadow());
        p.drawText(text, flags, caption());
        return;
    }
    p.setPen(palette().color(QPalette::Active, QPalette::ButtonText));
    p.drawText(
        text.translated(shift), Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic, caption());
}
