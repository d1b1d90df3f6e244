#pragma once

#include <QPointer>
#include <QWidget>

// The 3-pixel horizontal splitter below the top-docked side panel. Dragging
// it resizes the panel above live; the panel keeps its own minimum height
// and the panel below (when it shows) keeps its minimum height too.
class TopSplitter : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 3;
    // Neither side shrinks below this, whatever its own minimum.
    static constexpr int kMinSize = 30;

    explicit TopSplitter(QWidget* parent = nullptr);

    // The panel whose height the splitter changes, and the one filling the
    // space below it (may be null or hidden).
    void SetPanels(QWidget* above, QWidget* below);
    QWidget* Above() const { return m_above; }

    // The height the panel above takes when the splitter is dragged by `dy`
    // from where the panel had `startHeight`, inside a parent `space` high.
    int HeightFor(int startHeight, int dy, int space) const;

signals:
    // The splitter has been dragged and the panel above resized.
    void moved();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPointer<QWidget> m_above;
    QPointer<QWidget> m_below;
    bool m_dragging = false;
    int m_startY = 0;
    int m_startHeight = 0;
};
