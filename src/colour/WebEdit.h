#pragma once

#include <QLineEdit>

// A colour written as six hexadecimal digits "RRGGBB". Only hexadecimal
// digits can be typed, in upper case; the places not typed show "0" and
// stand to the left, so typing "ff" reads as "0000FF". A full field takes
// a digit typed at its end by shifting the others left, and elsewhere by
// replacing the digit after the caret. Pasted text is taken as a colour
// copied from a style sheet ("#12ab34", "#abc") or refused as a whole.
// Value is the colour without flag byte, red in the low byte.
class TWebEdit : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(int Value READ Value WRITE SetValue NOTIFY OnChange)

public:
    explicit TWebEdit(QWidget* parent = nullptr);

    int Value() const { return m_value; }
    // Nothing when equal; otherwise clamps to 0 .. 0xFFFFFF, shows the
    // digits and raises OnChange.
    void SetValue(int value);

    // Takes the clipboard's text as a colour; anything else changes nothing.
    void PasteColour();

signals:
    void OnChange();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void TextEdited(const QString& text);
    void TakePasted(const QString& text);

    int m_value = 0;
};
