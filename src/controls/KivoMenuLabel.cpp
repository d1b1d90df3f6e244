/*
 * Implements the tab-shaped caption label. Setters store a value and repaint; those that change
 * the caption's measured width (caption, autoSize, font) also resize through adjustBounds.
 * Painting fills the shape row by row and places each caption line with the LabelGeometry helpers.
 * Mouse input is passed on as signals, and clicked is raised only when a left press and its
 * release both fall on the label. The accelerator is grabbed as a shortcut only while
 * showAccelChar is on and a focusControl is set.
 */
#include "controls/KivoMenuLabel.h"

#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcutEvent>

TKivoMenuLabel::TKivoMenuLabel(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    resize(kDefaultWidth, kDefaultHeight);
}

TKivoMenuLabel::TKivoMenuLabel(const QString& caption, QWidget* parent)
    : TKivoMenuLabel(parent)
{
    setCaption(caption);
}

void TKivoMenuLabel::setCaption(const QString& caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    updateShortcut();
    // Does nothing unless autoSize is on; otherwise the width is measured again from the new
    // caption.
    adjustBounds();
    update();
}

void TKivoMenuLabel::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    update();
}

void TKivoMenuLabel::setActiveColor(const QColor& color)
{
    m_activeColor = color;
    update();
}

void TKivoMenuLabel::setActiveFontColor(const QColor& color)
{
    m_activeFontColor = color;
    update();
}

QColor TKivoMenuLabel::color() const
{
    return palette().color(QPalette::Active, QPalette::Window);
}

void TKivoMenuLabel::setColor(const QColor& color)
{
    QPalette pal = palette();
    // Setting a colour without a colour group sets it for every group, so color(), which reads the
    // Active group, returns it.
    pal.setColor(QPalette::Window, color);
    setPalette(pal);
}

QColor TKivoMenuLabel::fontColor() const
{
    return palette().color(QPalette::Active, QPalette::WindowText);
}

void TKivoMenuLabel::setFontColor(const QColor& color)
{
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, color);
    setPalette(pal);
}

void TKivoMenuLabel::setAlignment(LabelAlignment alignment)
{
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    update();
}

void TKivoMenuLabel::setTransparent(bool transparent)
{
    if (transparent == m_transparent)
        return;
    m_transparent = transparent;
    update();
}

void TKivoMenuLabel::setAutoSize(bool autoSize)
{
    if (autoSize == m_autoSize)
        return;
    m_autoSize = autoSize;
    // Turning autoSize off keeps the current width; turning it on resizes at once.
    adjustBounds();
}

void TKivoMenuLabel::setShowAccelChar(bool show)
{
    if (show == m_showAccelChar)
        return;
    m_showAccelChar = show;
    updateShortcut();
    update();
}

void TKivoMenuLabel::setFocusControl(QWidget* control)
{
    m_focusControl = control;
    // The shortcut exists only while a focus control is set, so passing null releases it.
    updateShortcut();
}

QSize TKivoMenuLabel::sizeHint() const
{
    // Uses the current height, so a caption 40 pixels wide on a label 17 high gives 40 + 2 * 17 =
    // 74.
    if (m_autoSize)
        return QSize(LabelAutoWidth(captionWidthForAutoSize(), height()), height());
    return QSize(kDefaultWidth, kDefaultHeight);
}

int TKivoMenuLabel::captionWidthForAutoSize() const
{
    QString text = m_caption;
    // With showAccelChar on, a lone "&" draws nothing, so it and an empty caption are measured as
    // one space and keep some room before the slant.
    if (text.isEmpty() || text == QLatin1String("&"))
        text = QStringLiteral(" ");
    // Measured as multi-line text: a carriage return, a line feed or both
    // together end a line.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    int flags = Qt::TextExpandTabs;
    if (m_showAccelChar)
        flags |= Qt::TextShowMnemonic;
    // TextShowMnemonic leaves the "&" out of the measurement, so "&File" is as wide as "File".
    return fontMetrics().size(flags, text).width();
}

void TKivoMenuLabel::adjustBounds()
{
    if (!m_autoSize)
        return;
    const int newWidth = LabelAutoWidth(captionWidthForAutoSize(), height());
    int left = x();
    // Keeps the right edge: at x 100 and width 65, a new width of 80 moves x to 85, and the right
    // edge stays at 165.
    if (m_alignment == LabelAlignment::Right)
        left += width() - newWidth;
    setGeometry(left, y(), newWidth, height());
    // Tells any layout that the size hint has changed.
    updateGeometry();
}

void TKivoMenuLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QSize size = this->size();
    const int h = size.height();

    if (!m_transparent) {
        // Filled row by row, so that the slant's pixels are exact.
        const QColor fill = m_active ? m_activeColor : color();
        for (int y = 0; y < h; ++y)
            p.fillRect(0, y, LabelShapeRowWidth(size, y), 1, fill);
    }

    const QFontMetrics fm = fontMetrics();
    const QStringList lines = SplitLabelCaption(m_caption);
    QList<int> widths;
    widths.reserve(lines.size());
    for (const QString& line : lines)
        widths.append(fm.horizontalAdvance(line));
    const QList<QPoint> positions = LabelLinePositions(size, widths, fm.height(), m_alignment);

    // The clip is set after the fill, so only the text is clipped.
    p.setClipRect(LabelTextClip(size));
    p.setPen(m_active ? m_activeFontColor : fontColor());
    for (qsizetype i = 0; i < lines.size(); ++i)
        p.drawText(positions[i] + QPoint(0, fm.ascent()), lines[i]);
}

void TKivoMenuLabel::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::LeftButton)
        m_leftPressed = true;
    emit mousePressed(event->button(), event->modifiers(), pos.x(), pos.y());
}

void TKivoMenuLabel::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    emit mouseMoved(event->modifiers(), pos.x(), pos.y());
}

void TKivoMenuLabel::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    // Decided before the flag is cleared. The release arrives even when the pointer has left the
    // label, so the rect check keeps a release outside it from clicking.
    const bool click = event->button() == Qt::LeftButton && m_leftPressed && rect().contains(pos);
    if (event->button() == Qt::LeftButton)
        m_leftPressed = false;
    if (click)
        emit clicked();
    emit mouseReleased(event->button(), event->modifiers(), pos.x(), pos.y());
}

void TKivoMenuLabel::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
    // A double click takes the place of the second press. Passing it on sets m_leftPressed, so the
    // release that follows still raises clicked.
    mousePressEvent(event);
}

void TKivoMenuLabel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A new font changes the caption's width, so an auto-sized label is measured again.
    if (event->type() == QEvent::FontChange)
        adjustBounds();
}

void TKivoMenuLabel::updateShortcut()
{
    // Releasing the old grab first keeps at most one shortcut per label; an id of 0 means none is
    // held.
    if (m_shortcutId != 0)
        releaseShortcut(m_shortcutId);
    m_shortcutId = 0;
    if (!m_showAccelChar || !m_focusControl)
        return;
    // "&File" gives Alt+F; a caption without "&" gives an empty sequence, and nothing is grabbed.
    const QKeySequence mnemonic = QKeySequence::mnemonic(m_caption);
    if (!mnemonic.isEmpty())
        m_shortcutId = grabShortcut(mnemonic);
}

bool TKivoMenuLabel::event(QEvent* event)
{
    if (event->type() == QEvent::Shortcut) {
        auto* shortcut = static_cast<QShortcutEvent*>(event);
        if (shortcut->shortcutId() == m_shortcutId) {
            QWidget* target = m_focusControl;
            // Focus goes only to a control that is enabled, visible and can take focus; the event
            // is consumed either way.
            if (isEnabled() && target && target->isEnabled() && target->isVisible()
                && target->focusPolicy() != Qt::NoFocus)
                target->setFocus(Qt::ShortcutFocusReason);
            return true;
        }
    }
    return QWidget::event(event);
}
