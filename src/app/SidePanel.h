#pragma once

#include <QWidget>

class QLabel;

// A panel of the client area: a tab-shaped caption label at its top-left
// corner and a framed body that covers the panel from 16 pixels down, so
// that the body overlaps the label's last pixel row.
class SidePanel : public QWidget
{
    Q_OBJECT
public:
    SidePanel(const QString& caption, int captionWidth, QWidget* parent = nullptr);

    QWidget* Caption() const { return m_caption; }
    QWidget* Body() const { return m_body; }

    static constexpr int kCaptionHeight = 17;
    static constexpr int kBodyTop = 16;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* m_caption;
    QWidget* m_body;
};
