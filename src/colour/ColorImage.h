#pragma once

#include <QImage>
#include <QWidget>

// A picture of the colour dialog: draws its image stretched over the whole
// widget, or a solid colour when it has no image, and reports the mouse in
// its own coordinates. A picture with transparent pixels lets what lies
// below show through (the markers).
class ColorImage : public QWidget
{
    Q_OBJECT

public:
    explicit ColorImage(QWidget* parent = nullptr);

    // The image to draw into; call update() when done.
    QImage& image() { return m_image; }
    const QImage& image() const { return m_image; }
    void setImage(const QImage& image);

    QColor fill() const { return m_fill; }
    void setFill(const QColor& fill);

signals:
    void pressed(Qt::MouseButton button, QPoint pos);
    void moved(QPoint pos);
    void released(Qt::MouseButton button, QPoint pos);
    // Left button pressed and released over the picture.
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage m_image;
    QColor m_fill;
};
