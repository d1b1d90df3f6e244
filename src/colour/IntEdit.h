#pragma once

#include "colour/EditValues.h"

#include <QLineEdit>

// A single-line edit for a whole number within Min .. Max. The text always
// shows Value in decimal; typed characters other than digits (and "-" while
// Min is negative) are discarded. Up and Down (and the keypad's + and -)
// step by one, Page Up and Page Down by PageInc.
class TIntEdit : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(int Min READ Min WRITE SetMin)
    Q_PROPERTY(int Max READ Max WRITE SetMax)
    Q_PROPERTY(int PageInc READ PageInc WRITE SetPageInc)
    Q_PROPERTY(int Value READ Value WRITE SetValue NOTIFY OnChange)

public:
    explicit TIntEdit(QWidget* parent = nullptr);

    int Min() const { return m_range.min(); }
    void SetMin(int min);
    int Max() const { return m_range.max(); }
    void SetMax(int max);
    int PageInc() const { return m_range.pageInc(); }
    void SetPageInc(int pageInc) { m_range.setPageInc(pageInc); }

    int Value() const { return m_value; }
    // Clamps, shows the number and raises OnChange, also when unchanged.
    void SetValue(int value);

signals:
    void OnChange();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void TextEdited(const QString& text);

    IntRange m_range;
    int m_value = 0;
};
