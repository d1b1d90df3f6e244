#pragma once

#include "settings/ColorIdents.h"
#include "settings/SettingValues.h"

#include <QString>
#include <span>
#include <variant>

// Every key of "KivoEdit.ini", in the order the file is written.
enum class SettingKey {
    Left,
    Top,
    Width,
    Height,
    Max,
    FixStartPos,
    BgColor,
    FgColor,
    EditorFont,
    EditorFontSize,
    EditorFontStyle,
    FWordWrap,
    MergeSpaces,
    TabSpaces,
    SmartIndent,
    AutoComplete,
    ShowHints,
    FilesHeight,
    FilesColWidth,
    CurDir,
    clLink,
    clBracket,
    clTagContent,
    clAttributeValue,
    clComment,
    clEscChar,
    clCodeQuote,
    clCodeSymbol,
    clCodeReserved,
    clCodeOperators,
    clCodeComment,
    clLblFont,
    clLblActive,
    clLblInactive,
    URL,
    FMouseFocus,
    FIEMode,
    FFLColumnWidth,
    FPnlFLHeight,
    FPnlFRHeight,
    FPnlHTMLHeight,
    FPnlIEHeight,
    FFLSelectMode,
};

// The program's settings, one field per key, named as the key is named in
// the file; each starts at the value in effect when the file does not set it.
// The window owns one of these: it reads into it at start-up, each part of the
// window binds its controls to its fields, and it is written back at close, so
// that a value no control has touched goes back to the file unchanged.
struct Settings
{
    // Window bounds in the normal (not maximised) state: the frame's position
    // and the client size (QWidget::pos() and size(), which move() and
    // resize() give back exactly). The window replaces these with its
    // designed geometry before the file is read.
    int Left = 0;
    int Top = 0;
    int Width = 1288;
    int Height = 950;
    bool Max = false;

    // Editor panel: background, text colour and font of every editor.
    ColorValue BgColor = Colors::clWhite;
    ColorValue FgColor = Colors::clBlack;
    QString EditorFont = QStringLiteral("MS UI Gothic");
    int EditorFontSize = 10; // points; the designed font is 13 pixels high
    FontStyle EditorFontStyle;

    bool FWordWrap = true;
    bool MergeSpaces = true;
    QString TabSpaces = QStringLiteral("3"); // the text of the tab-width box
    bool SmartIndent = true; // Tab inserts spaces
    bool AutoComplete = true;
    bool ShowHints = true;

    // Files panel. FilesHeight and FilesColWidth are written but never read.
    int FilesHeight = 300;
    QString FilesColWidth = QStringLiteral("120"); // the text of the column-width box
    QString CurDir; // empty: the list's own start folder

    // Syntax colours: links, the HTML classes, the Perl/PHP classes.
    ColorValue clLink = Colors::clRed;
    ColorValue clBracket = Colors::clRed;
    ColorValue clTagContent = Colors::clMaroon;
    ColorValue clAttributeValue = Colors::clNavy;
    ColorValue clComment = Colors::clTeal;
    ColorValue clEscChar = Colors::clRed;
    ColorValue clCodeQuote = Colors::clBlack;
    ColorValue clCodeSymbol = Colors::clBlack;
    ColorValue clCodeReserved = Colors::clBlack;
    ColorValue clCodeOperators = Colors::clBlack;
    ColorValue clCodeComment = Colors::clBlack;

    // Kept from file to file; nothing uses them.
    ColorValue clLblFont = Colors::clWhite;
    ColorValue clLblActive = Colors::clBtnShadow;
    ColorValue clLblInactive = 0x00A0A0A0;

    bool URL = false; // the link button is down
    bool FMouseFocus = true;
    int FIEMode = 1;
    int FFLColumnWidth = 120;
    int FPnlFLHeight = 300;
    int FPnlFRHeight = 100;
    int FPnlHTMLHeight = 300; // kept, nothing uses it
    int FPnlIEHeight = 300; // kept, nothing uses it
    bool FFLSelectMode = true;

    bool operator==(const Settings&) const = default;
};

// How one key's value is spelled: integer, boolean, colour, font style or
// text follow from the field's type; FixStartPos has no field and is always
// written "False".
struct FixedFalse
{
};
using SettingField = std::variant<int Settings::*, bool Settings::*, ColorValue Settings::*,
    FontStyle Settings::*, QString Settings::*, FixedFalse>;

struct SettingDescriptor
{
    SettingKey key;
    const char* name;
    SettingField field;
};

// One descriptor per key, in SettingKey order (the order of writing).
std::span<const SettingDescriptor> SettingDescriptors();
const SettingDescriptor& Describe(SettingKey key);
QLatin1StringView SettingName(SettingKey key);

// The value of `key` as the file spells it.
QString SettingValueText(const Settings& settings, SettingKey key);

// Converts `text` and stores it in `key`'s field. Returns false, leaving
// the field alone, when an integer or colour value does not convert;
// boolean, font-style and text values always convert.
bool SetSettingFromText(Settings& settings, SettingKey key, QStringView text);
