#pragma once

#include "controls/LabelGeometry.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

// The caption label of the side panels: its caption drawn on a filled shape
// like a file-folder tab, a rectangle whose right end is cut off by a
// 45-degree slant. The caption may hold several lines separated by carriage
// returns; they are centred vertically as a block and clipped before the
// slant. The active look has background and text colours of its own.
class TKivoMenuLabel : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
    Q_PROPERTY(bool active READ isActive WRITE setActive)
    Q_PROPERTY(QColor activeColor READ activeColor WRITE setActiveColor)
    Q_PROPERTY(QColor activeFontColor READ activeFontColor WRITE setActiveFontColor)
    Q_PROPERTY(QColor color READ color WRITE setColor)
    Q_PROPERTY(QColor fontColor READ fontColor WRITE setFontColor)
    Q_PROPERTY(bool transparent READ isTransparent WRITE setTransparent)
    Q_PROPERTY(bool autoSize READ autoSize WRITE setAutoSize)
    Q_PROPERTY(bool showAccelChar READ showAccelChar WRITE setShowAccelChar)

public:
    static constexpr int kDefaultWidth = 65;
    static constexpr int kDefaultHeight = 17;

    explicit TKivoMenuLabel(QWidget* parent = nullptr);
    explicit TKivoMenuLabel(const QString& caption, QWidget* parent = nullptr);

    // Lines separated by carriage return; line feeds are ignored. An "&" is
    // drawn as it is, but marks the accelerator letter for focusControl.
    QString caption() const { return m_caption; }
    void setCaption(const QString& caption);

    // The active look: activeColor behind activeFontColor text. Otherwise
    // color behind fontColor text.
    bool isActive() const { return m_active; }
    void setActive(bool active);
    QColor activeColor() const { return m_activeColor; }
    void setActiveColor(const QColor& color);
    QColor activeFontColor() const { return m_activeFontColor; }
    void setActiveFontColor(const QColor& color);
    // The palette's window and text colours, inherited from the parent
    // until set.
    QColor color() const;
    void setColor(const QColor& color);
    QColor fontColor() const;
    void setFontColor(const QColor& color);

    LabelAlignment alignment() const { return m_alignment; }
    void setAlignment(LabelAlignment alignment);

    // When on, the shape is not filled and the parent shows through.
    bool isTransparent() const { return m_transparent; }
    void setTransparent(bool transparent);

    // When on, the width follows the caption: its width plus twice the
    // height. A right-aligned label keeps its right edge.
    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool autoSize);

    // Whether "&" marks an accelerator letter (for focusControl and for
    // automatic sizing).
    bool showAccelChar() const { return m_showAccelChar; }
    void setShowAccelChar(bool show);

    // Receives the focus when Alt and the caption's accelerator letter are
    // typed. Cleared when that widget is destroyed.
    QWidget* focusControl() const { return m_focusControl; }
    void setFocusControl(QWidget* control);

    QSize sizeHint() const override;

signals:
    void clicked();
    void doubleClicked();
    void mousePressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
    void mouseMoved(Qt::KeyboardModifiers modifiers, int x, int y);
    void mouseReleased(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int captionWidthForAutoSize() const;
    void adjustBounds();
    void updateShortcut();

    QString m_caption;
    bool m_active = false;
    QColor m_activeColor = Qt::black;
    QColor m_activeFontColor = Qt::black;
    LabelAlignment m_alignment = LabelAlignment::Left;
    bool m_transparent = false;
    bool m_autoSize = false;
    bool m_showAccelChar = true;
    QPointer<QWidget> m_focusControl;
    int m_shortcutId = 0;
    bool m_leftPressed = false;
};
