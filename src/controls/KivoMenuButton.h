#pragma once

#include "controls/ButtonLayout.h"
#include "controls/ButtonState.h"
#include "controls/GlyphImages.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

// The flat menu button the main window is built from: view-bar toggles,
// command strips, popup entries and option buttons. It paints itself, never
// takes the keyboard focus, and is opaque unless `transparent`: its face is
// filled with the system button-face colour first, and a button that is
// down gets a solid fill a little lighter than the face. With the glyph on
// the left, glyph and caption are packed against the left edge.
//
// Toggle groups: buttons with the same non-zero `groupIndex` and the same
// parent widget form a group in which at most one is down. The group shares
// one `allowAllUp`, which decides whether its down button may be raised.
class TKivoMenuButton : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
    Q_PROPERTY(QPixmap glyph READ glyph WRITE setGlyph)
    Q_PROPERTY(int numGlyphs READ numGlyphs WRITE setNumGlyphs)
    Q_PROPERTY(int margin READ margin WRITE setMargin)
    Q_PROPERTY(int spacing READ spacing WRITE setSpacing)
    Q_PROPERTY(bool flat READ isFlat WRITE setFlat)
    Q_PROPERTY(bool transparent READ isTransparent WRITE setTransparent)
    Q_PROPERTY(int groupIndex READ groupIndex WRITE setGroupIndex)
    Q_PROPERTY(bool down READ isDown WRITE setDown)
    Q_PROPERTY(bool allowAllUp READ allowAllUp WRITE setAllowAllUp)
    Q_PROPERTY(QString hint READ hint WRITE setHint)

public:
    static constexpr int kDefaultWidth = 22;
    static constexpr int kDefaultHeight = 23;

    explicit TKivoMenuButton(QWidget* parent = nullptr);
    explicit TKivoMenuButton(const QString& caption, QWidget* parent = nullptr);

    // "&" marks the accelerator letter, typed with Alt to click the button.
    QString caption() const { return m_caption; }
    void setCaption(const QString& caption);

    // One to four images of equal width side by side: up, disabled,
    // pressed, down. The bottom-left pixel's colour is transparent.
    QPixmap glyph() const { return m_glyphPixmap; }
    void setGlyph(const QPixmap& glyph);
    int numGlyphs() const { return m_glyphs.count(); }
    void setNumGlyphs(int count);

    GlyphLayout glyphLayout() const { return m_layout; }
    void setGlyphLayout(GlyphLayout layout);
    // Distance from the edge to the glyph; -1 centres glyph and caption.
    // Not used with the glyph on the left.
    int margin() const { return m_margin; }
    void setMargin(int margin);
    // Distance between glyph and caption; -1 spreads them.
    int spacing() const { return m_spacing; }
    void setSpacing(int spacing);

    // Flat look: no frame at rest, a raised edge while the pointer is over
    // the button, a sunken one while pressed or down.
    bool isFlat() const { return m_flat; }
    void setFlat(bool flat);
    // When off, the whole face is filled with the button-face colour first.
    bool isTransparent() const { return m_transparent; }
    void setTransparent(bool transparent);

    // 0: a push button; otherwise a toggle in that group among its siblings.
    int groupIndex() const { return m_groupIndex; }
    void setGroupIndex(int index);
    // Toggled state; a button of group 0 is never down. Going down raises
    // the group's other down button. Raising is refused unless allowAllUp.
    bool isDown() const { return m_down; }
    void setDown(bool down);
    bool allowAllUp() const { return m_allowAllUp; }
    void setAllowAllUp(bool allow);

    // Text the window shows on its status line while the pointer is over
    // the button; also the button's tooltip.
    QString hint() const { return m_hint; }
    void setHint(const QString& hint);

    ButtonState state() const { return m_state; }
    // Whether the pointer is over a flat button (hot tracking).
    bool isMouseOver() const { return m_mouseIn; }

    // Where the glyph and caption are drawn now, in the button's own
    // coordinates (empty when there is none).
    QRect glyphRect() const;
    QRect captionRect() const;

    QSize sizeHint() const override;

    // Ends the current press for this button as if the mouse capture were
    // lost: the rest of the press does not click it, and until the mouse
    // button is released every move and the release are passed on to the
    // widget under the pointer in this window (with enter and leave events
    // as the pointer crosses widgets). Meant for the mouse-down handler of
    // a button that opens a popup over itself, so that the release lands on
    // the popup's entry. The button keeps its pressed look until it is
    // disabled or pressed again.
    void releaseMouseCapture();

public slots:
    // Emits clicked(), without changing the down state.
    void click();

signals:
    // A left release over the button after a left press on it, or the
    // accelerator. The down state has already changed.
    void clicked();
    // A left double click on a button that is down.
    void doubleClicked();
    // Raised before the button itself reacts to the event.
    void mousePressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
    void mouseMoved(Qt::KeyboardModifiers modifiers, int x, int y);
    void mouseReleased(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
    // Any mouse button released with the pointer over the button, whether
    // the press began here or on a button that passed the press on (see
    // releaseMouseCapture). Raised after the button has reacted.
    void mouseReleasedOver(Qt::MouseButton button);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Placement
    {
        QRect glyph;
        QRect caption;
    };
    Placement placement() const;
    QSize captionSize() const;
    bool isInside(QPoint pos) const;
    void setState(ButtonState state);
    void setMouseIn(bool in);
    void checkHotTracking(QPoint pos);
    void updateShortcut();
    void notifyGroup();
    void groupNotice(const TKivoMenuButton* sender);
    bool forwardMouseEvent(QMouseEvent* event);

    QString m_caption;
    QString m_hint;
    QPixmap m_glyphPixmap;
    GlyphImages m_glyphs;
    GlyphLayout m_layout = GlyphLayout::Left;
    int m_margin = -1;
    int m_spacing = 4;
    bool m_flat = false;
    bool m_transparent = false;
    int m_groupIndex = 0;
    bool m_down = false;
    bool m_allowAllUp = false;

    ButtonState m_state = ButtonState::Up;
    bool m_dragging = false;
    bool m_mouseIn = false;
    int m_shortcutId = 0;

    bool m_forwarding = false;
    QPointer<QWidget> m_forwardTarget;
};
