#pragma once

#include <QLineEdit>

// A colour written as six hexadecimal digits "RRGGBB". Only hexadecimal
// digits can be typed, in upper case; the places not typed show "0" and
// stand to the left, so typing "ff" reads as "0000FF". A full field takes
// a digit typed at its end by shifting the others left, and elsewhere by
// replacing the digit after the caret. Value is the colour without flag
// byte, red in the low byte.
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

signals:
    void OnChange();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void TextEdited(const QString& text);

    int m_value = 0;
};
