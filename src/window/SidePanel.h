#pragma once

#include <QWidget>

class TKivoMenuLabel;

// A panel of the client area: a tab-shaped caption label at its top-left
// corner and a body that covers the panel from 16 pixels down, so that the
// body overlaps the label's last pixel row. The body's own colour shows as
// a 1-pixel frame around whatever is laid out inside it.
class SidePanel : public QWidget
{
    Q_OBJECT
public:
    SidePanel(const QString& caption, int captionWidth, QWidget* parent = nullptr);

    TKivoMenuLabel* Caption() const { return m_caption; }
    QWidget* Body() const { return m_body; }

    static constexpr int kCaptionHeight = 17;
    static constexpr int kBodyTop = 16;
    // Inset of the body's contents, leaving the frame.
    static constexpr int kBorder = 1;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    TKivoMenuLabel* m_caption;
    QWidget* m_body;
};
