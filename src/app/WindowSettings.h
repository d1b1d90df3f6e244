#pragma once

#include "settings/Settings.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPoint>
#include <QSize>

struct SettingsReadStep;
class TForm1;

// The settings file bound to the main window: INILoad reads the file into
// the Settings object and applies each step that was read to the window;
// INISave takes back what the window's controls hold and writes the file.
// Keys without a control yet stay in the Settings object and are written
// back as they were read.
class WindowSettings : public QObject
{
    Q_OBJECT
public:
    const Settings& Values() const { return m_values; }
    Settings& Values() { return m_values; } // for the colour handlers

    void INILoad(TForm1& form);
    void INISave(TForm1& form);

protected:
    // Follows the window's bounds and state.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Apply(TForm1& form, const SettingsReadStep& step);
    void ApplyEditorLook(TForm1& form, SettingKey key);
    void RememberNormalBounds(const QWidget& form);
    void TakeEditorLook(const TForm1& form);

    Settings m_values;
    QSize m_designedSize;
    // Where the window was last seen in the normal state. While it is
    // maximised or minimised, and after it is returned to normal until it
    // reports its new bounds (which the platform may do later, after the
    // window closed), its own bounds are stale.
    QPoint m_normalPos;
    QSize m_normalSize;
    bool m_boundsStale = false;
    // The editor panel's look once the file was applied; a look still the
    // same at close is written back as it was read, so that system colours
    // and sizes keep their spelling.
    QFont m_loadedFont;
    QColor m_loadedBackground;
    QColor m_loadedText;
};
