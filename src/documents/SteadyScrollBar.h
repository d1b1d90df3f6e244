#pragma once

#include <QScrollBar>

// A scroll bar that repaints only when what it shows changes. A long text's
// range moves by a row at a time as lines wrap anew while typing; its
// slider mostly stays on the same pixels, and repainting the bar for
// nothing costs a typed key more than its own row does.
class SteadyScrollBar : public QScrollBar
{
public:
    explicit SteadyScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Look
    {
        QRect slider;
        bool atMinimum = false;
        bool atMaximum = false;
        bool operator==(const Look&) const = default;
    };
    Look Current() const;

    Look m_painted;
    bool m_everPainted = false;
};
