/*
 * Implements a self-painted button that shows a glyph and a caption and can act as a toggle.
 * ButtonState drives both the painting and the one-pixel pressed offset. Buttons with the same
 * non-zero group index under one parent keep at most one down by calling each other's groupNotice.
 * Flat buttons light up under the cursor. releaseMouseCapture() hands the rest of a press to the
 * widget under the cursor, and an & in the caption grabs a shortcut that clicks the button.
 */
#include "controls/KivoMenuButton.h"

#include "controls/ButtonColors.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcutEvent>
#include <algorithm>
#include <qdrawutil.h>

namespace {

// Width of the frame a non-flat button draws around its contents.
constexpr int kFrameWidth = 2;

constexpr int kTextFlags = Qt::TextSingleLine | Qt::TextShowMnemonic;

} // namespace

TKivoMenuButton::TKivoMenuButton(QWidget* parent)
    : QWidget(parent)
{
    // Mouse tracking delivers moves with no button held, which hot tracking needs; the opaque
    // attribute holds because paintEvent fills the whole face unless the button is transparent.
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    resize(kDefaultWidth, kDefaultHeight);
}

TKivoMenuButton::TKivoMenuButton(const QString& caption, QWidget* parent)
    : TKivoMenuButton(parent)
{
    setCaption(caption);
}

void TKivoMenuButton::setCaption(const QString& caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    updateShortcut();
    updateGeometry();
    update();
}

void TKivoMenuButton::setGlyph(const QPixmap& glyph)
{
    m_glyphPixmap = glyph;
    m_glyphs.setBitmap(glyph.toImage(), m_glyphs.count());
    updateGeometry();
    update();
}

void TKivoMenuButton::setNumGlyphs(int count)
{
    m_glyphs.setBitmap(m_glyphPixmap.toImage(), count);
    updateGeometry();
    update();
}

void TKivoMenuButton::setGlyphLayout(GlyphLayout layout)
{
    if (layout == m_layout)
        return;
    m_layout = layout;
    update();
}

void TKivoMenuButton::setMargin(int margin)
{
    margin = std::max(margin, -1);
    if (margin == m_margin)
        return;
    m_margin = margin;
    update();
}

void TKivoMenuButton::setSpacing(int spacing)
{
    if (spacing == m_spacing)
        return;
    m_spacing = spacing;
    update();
}

void TKivoMenuButton::setFlat(bool flat)
{
    if (flat == m_flat)
        return;
    m_flat = flat;
    if (!m_flat)
        m_mouseIn = false;
    update();
}

void TKivoMenuButton::setTransparent(bool transparent)
{
    if (transparent == m_transparent)
        return;
    m_transparent = transparent;
    // Without its own fill the widget must not claim to be opaque, so Qt paints what lies behind
    // it first.
    setAttribute(Qt::WA_OpaquePaintEvent, !transparent);
    update();
}

void TKivoMenuButton::setGroupIndex(int index)
{
    if (index == m_groupIndex)
        return;
    m_groupIndex = index;
    // Only toggles can be down; a button leaving its groups is raised.
    if (m_groupIndex == 0 && m_down) {
        m_down = false;
        setState(isEnabled() ? ButtonState::Up : ButtonState::Disabled);
    }
    notifyGroup();
}

void TKivoMenuButton::setDown(bool down)
{
    // Only a grouped button can go down. Raising a down button is refused unless the group allows
    // all up, so such a group behaves like radio buttons; going down tells the siblings to raise
    // themselves.
    if (m_groupIndex == 0)
        down = false;
    if (down == m_down)
        return;
    if (m_down && !m_allowAllUp)
        return;
    m_down = down;
    if (m_down) {
        if (m_state != ButtonState::Disabled)
            setState(ButtonState::Down);
        notifyGroup();
    } else {
        if (m_state != ButtonState::Disabled)
            setState(ButtonState::Up);
        repaint();
    }
}

void TKivoMenuButton::setAllowAllUp(bool allow)
{
    if (allow == m_allowAllUp)
        return;
    m_allowAllUp = allow;
    notifyGroup();
}

void TKivoMenuButton::setHint(const QString& hint)
{
    m_hint = hint;
    setToolTip(hint);
}

void TKivoMenuButton::notifyGroup()
{
    if (m_groupIndex == 0 || !parentWidget())
        return;
    // Only direct children of the same parent are told, and each compares group indexes itself in
    // groupNotice.
    const auto siblings
        = parentWidget()->findChildren<TKivoMenuButton*>(Qt::FindDirectChildrenOnly);
    for (TKivoMenuButton* sibling : siblings) {
        if (sibling != this)
            sibling->groupNotice(this);
    }
}

void TKivoMenuButton::groupNotice(const TKivoMenuButton* sender)
{
    if (sender->m_groupIndex != m_groupIndex)
        return;
    // A sibling going down raises this one even when all-up is not allowed, and the sender's
    // all-up setting is copied so the whole group shares it.
    if (sender->m_down && m_down) {
        m_down = false;
        if (m_state != ButtonState::Disabled)
            setState(ButtonState::Up);
    }
    m_allowAllUp = sender->m_allowAllUp;
}

void TKivoMenuButton::click()
{
    emit clicked();
}

QSize TKivoMenuButton::captionSize() const
{
    if (m_caption.isEmpty())
        return QSize(0, 0);
    const QFontMetrics fm = fontMetrics();
    // The width leaves out the & of a mnemonic, and the height is a full font line whatever the
    // text.
    return QSize(fm.size(kTextFlags, m_caption).width(), fm.height());
}

TKivoMenuButton::Placement TKivoMenuButton::placement() const
{
    // The content area sits inside the frame, 1 pixel in for a flat button and 2 for a framed one;
    // a pressed or down button moves its contents one pixel right and down, and a part with no
    // size gets an empty rectangle.
    const int inset = m_flat ? 1 : kFrameWidth;
    const QRect area = rect().adjusted(inset, inset, -inset, -inset);
    const QSize glyphSize = m_glyphs.imageSize();
    const QSize textSize = captionSize();
    const GlyphCaptionPlacement place = PlaceGlyphAndCaption(area.size(), glyphSize, textSize,
        m_layout, m_margin, m_spacing, layoutDirection() == Qt::RightToLeft);

    const bool shifted = m_state == ButtonState::Pressed || m_state == ButtonState::Down;
    const QPoint origin = area.topLeft() + (shifted ? QPoint(1, 1) : QPoint(0, 0));
    Placement result;
    if (!glyphSize.isEmpty())
        result.glyph = QRect(origin + place.glyph, glyphSize);
    if (!textSize.isEmpty())
        result.caption = QRect(origin + place.caption, textSize);
    return result;
}

QRect TKivoMenuButton::glyphRect() const
{
    return placement().glyph;
}

QRect TKivoMenuButton::captionRect() const
{
    return placement().caption;
}

QSize TKivoMenuButton::sizeHint() const
{
    return QSize(kDefaultWidth, kDefaultHeight);
}

void TKivoMenuButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Face and frame colours come from the application palette's active group, so an inactive
    // window draws the same face.
    const QColor face = SystemButtonFace();
    QPalette system = QGuiApplication::palette();
    system.setCurrentColorGroup(QPalette::Active);
    const bool sunken = m_state == ButtonState::Pressed || m_state == ButtonState::Down;

    QRect area = rect();
    if (!m_transparent)
        p.fillRect(area, face);

    if (!m_flat) {
        qDrawWinButton(&p, area, system, sunken);
        area.adjust(kFrameWidth, kFrameWidth, -kFrameWidth, -kFrameWidth);
    } else {
        // A flat button has no frame until it is sunken, or hovered while enabled; a transparent
        // one draws that panel without a fill.
        if (sunken || (m_mouseIn && m_state != ButtonState::Disabled)) {
            const QBrush faceBrush(face);
            qDrawShadePanel(&p, area, system, sunken, 1, m_transparent ? nullptr : &faceBrush);
        }
        area.adjust(1, 1, -1, -1);
    }

    if (m_state == ButtonState::Down && !(m_flat && m_mouseIn))
        p.fillRect(area, DownFaceColor(face));

    const Placement place = placement();
    if (!place.glyph.isEmpty()) {
        const QImage image = m_glyphs.image(m_state, SystemButtonHighlight(), SystemButtonShadow());
        p.drawImage(place.glyph.topLeft(), image);
    }
    if (!place.caption.isEmpty()) {
        const int flags = Qt::AlignCenter | kTextFlags;
        // A disabled caption is embossed like a disabled glyph, highlight one pixel right and down
        // with shadow in place; an enabled one takes its colour from the widget's own palette.
        if (m_state == ButtonState::Disabled) {
            p.setPen(SystemButtonHighlight());
            p.drawText(place.caption.translated(1, 1), flags, m_caption);
            p.setPen(SystemButtonShadow());
        } else {
            p.setPen(palette().color(QPalette::Active, QPalette::ButtonText));
        }
        p.drawText(place.caption, flags, m_caption);
    }
}

bool TKivoMenuButton::isInside(QPoint pos) const
{
    // The bottom edge counts as inside.
    return pos.x() >= 0 && pos.x() < width() && pos.y() >= 0 && pos.y() <= height();
}

void TKivoMenuButton::setState(ButtonState state)
{
    if (state == m_state)
        return;
    m_state = state;
    update();
}

void TKivoMenuButton::setMouseIn(bool in)
{
    if (in == m_mouseIn)
        return;
    m_mouseIn = in;
    repaint();
}

void TKivoMenuButton::checkHotTracking(QPoint pos)
{
    if (!m_flat || !isEnabled())
        return;
    // Hover is taken only when no other widget holds the mouse grab, and it is kept while a drag
    // is under way even outside the button.
    const bool inside = rect().contains(pos) && isVisible();
    if (inside && !m_mouseIn) {
        QWidget* grabber = QWidget::mouseGrabber();
        if (!grabber || grabber == this)
            setMouseIn(true);
    } else if (!inside && m_mouseIn && !m_dragging) {
        setMouseIn(false);
    }
}

void TKivoMenuButton::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    checkHotTracking(event->position().toPoint());
}

void TKivoMenuButton::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    if (m_mouseIn && !m_dragging)
        setMouseIn(false);
}

void TKivoMenuButton::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    // mousePressed is emitted for any button, even when disabled; only a left press on an enabled
    // button goes on to show as pressed.
    emit mousePressed(event->button(), event->modifiers(), pos.x(), pos.y());
    if (event->button() != Qt::LeftButton || !isEnabled())
        return;
    if (!m_down)
        setState(ButtonState::Pressed);
    // A mouse-down handler may have given the press away.
    m_dragging = !m_forwarding;
}

void TKivoMenuButton::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click acts as a press of its own.
    mousePressEvent(event);
    // The press itself does not toggle, so doubleClicked is raised only when the button is already
    // down at the second press, for example after a first click that put it down.
    if (event->button() == Qt::LeftButton && isEnabled() && m_down)
        emit doubleClicked();
}

void TKivoMenuButton::mouseMoveEvent(QMouseEvent* event)
{
    // Forwarding ends once every button is up; while it lasts, moves reach the widget under the
    // cursor and are handled here only when that widget is this button or none.
    if (m_forwarding && event->buttons() == Qt::NoButton)
        m_forwarding = false;
    if (m_forwarding && forwardMouseEvent(event))
        return;

    const QPoint pos = event->position().toPoint();
    emit mouseMoved(event->modifiers(), pos.x(), pos.y());
    // A down button keeps its sunken look for the whole drag; an up one shows pressed only while
    // the cursor is inside.
    if (m_dragging) {
        if (m_down)
            setState(ButtonState::Down);
        else
            setState(isInside(pos) ? ButtonState::Pressed : ButtonState::Up);
    } else if (!m_mouseIn) {
        checkHotTracking(pos);
    }
}

void TKivoMenuButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_forwarding) {
        const bool passedOn = forwardMouseEvent(event);
        if (event->buttons() == Qt::NoButton) {
            m_forwarding = false;
            m_forwardTarget = nullptr;
        }
        if (passedOn)
            return;
    }

    const QPoint pos = event->position().toPoint();
    const bool inside = isInside(pos);
    emit mouseReleased(event->button(), event->modifiers(), pos.x(), pos.y());

    if (m_dragging && event->button() == Qt::LeftButton) {
        m_dragging = false;
        // An ungrouped button springs back up and drops its hover; a grouped one toggles when
        // released inside and otherwise returns to the look of its current down state.
        if (m_groupIndex == 0) {
            setState(ButtonState::Up);
            m_mouseIn = false;
            update();
        } else if (inside) {
            setDown(!m_down);
            if (m_down)
                setState(ButtonState::Down);
        } else {
            setState(m_down ? ButtonState::Down : ButtonState::Up);
        }
        if (inside)
            click();
        checkHotTracking(pos);
    }
    if (inside)
        emit mouseReleasedOver(event->button());
}

void TKivoMenuButton::releaseMouseCapture()
{
    // Starting with this button as the target makes the first move onto another widget send this
    // button a Leave.
    m_forwarding = true;
    m_dragging = false;
    m_forwardTarget = this;
}

bool TKivoMenuButton::forwardMouseEvent(QMouseEvent* event)
{
    const QPointF global = event->globalPosition();
    QWidget* top = window();
    const QPoint inTop = top->mapFromGlobal(global.toPoint());
    QWidget* target = nullptr;
    // A point outside the top-level window has no target; inside it, the deepest child under the
    // cursor is chosen, or the window itself.
    if (top->rect().contains(inTop)) {
        target = top->childAt(inTop);
        if (!target)
            target = top;
    }

    // A change of target is announced with synthetic Leave and Enter events, since the real mouse
    // events keep coming to this button.
    if (target != m_forwardTarget) {
        QPointer<QWidget> previous = m_forwardTarget;
        m_forwardTarget = target;
        if (previous) {
            QEvent leave(QEvent::Leave);
            QCoreApplication::sendEvent(previous, &leave);
        }
        if (target) {
            const QPointF local = target->mapFromGlobal(global);
            QEnterEvent enter(local, local, global);
            QCoreApplication::sendEvent(target, &enter);
        }
    }
    // False tells the caller to handle the event itself; otherwise a copy in the target's
    // coordinates is sent, and the event counts as consumed.
    if (!target || target == this)
        return false;

    QMouseEvent passed(event->type(), target->mapFromGlobal(global), global, event->button(),
        event->buttons(), event->modifiers(), event->pointingDevice());
    QCoreApplication::sendEvent(target, &passed);
    return true;
}

void TKivoMenuButton::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::EnabledChange)
        return;
    // Disabling cancels any drag, hover and forwarding; enabling restores Down only for a grouped
    // button that is down, and rechecks hover at the cursor.
    if (!isEnabled()) {
        m_dragging = false;
        m_mouseIn = false;
        m_forwarding = false;
        setState(ButtonState::Disabled);
    } else {
        setState(m_down && m_groupIndex != 0 ? ButtonState::Down : ButtonState::Up);
        if (isVisible())
            checkHotTracking(mapFromGlobal(QCursor::pos()));
    }
    update();
}

void TKivoMenuButton::updateShortcut()
{
    if (m_shortcutId != 0)
        releaseShortcut(m_shortcutId);
    m_shortcutId = 0;
    // QKeySequence::mnemonic gives Alt plus the letter after & in the caption, or an empty
    // sequence when there is none.
    const QKeySequence mnemonic = QKeySequence::mnemonic(m_caption);
    if (!mnemonic.isEmpty())
        m_shortcutId = grabShortcut(mnemonic);
}

bool TKivoMenuButton::event(QEvent* event)
{
    if (event->type() == QEvent::Shortcut) {
        auto* shortcut = static_cast<QShortcutEvent*>(event);
        // This button's shortcut is always consumed, but it clicks only when enabled and visible,
        // and click() raises clicked without toggling.
        if (shortcut->shortcutId() == m_shortcutId) {
            if (isEnabled() && isVisible())
                click();
            return true;
        }
    }
    return QWidget::event(event);
}
