#pragma once

#include "settings/Settings.h"
#include "settings/SettingsFile.h"

#include <QStringList>

// Settings in which every field differs from its starting value, so a key
// that is lost on the way through the file shows up as a difference.
inline Settings SampleSettings()
{
    Settings s;
    s.Left = -12;
    s.Top = 34;
    s.Width = 800;
    s.Height = 600;
    s.Max = true;
    s.BgColor = Colors::clPurple;
    s.FgColor = 0x00102030;
    s.EditorFont = QStringLiteral("IPAゴシック");
    s.EditorFontSize = 13;
    s.EditorFontStyle = FontStyle {.bold = true, .italic = true};
    s.FWordWrap = false;
    s.MergeSpaces = false;
    s.TabSpaces = QStringLiteral(" 8");
    s.SmartIndent = false;
    s.AutoComplete = false;
    s.ShowHints = false;
    s.FilesHeight = 222;
    s.FilesColWidth = QStringLiteral("150");
    s.CurDir = QStringLiteral("/srv/サイト/a=b");
    s.clLink = Colors::clBlue;
    s.clBracket = Colors::clGreen;
    s.clTagContent = Colors::clOlive;
    s.clAttributeValue = 0x80000005;
    s.clComment = Colors::clGray;
    s.clEscChar = Colors::clFuchsia;
    s.clCodeQuote = 0x00000001;
    s.clCodeSymbol = 0x00000002;
    s.clCodeReserved = 0x00000003;
    s.clCodeOperators = 0x00000004;
    s.clCodeComment = 0x02000005;
    s.clLblFont = Colors::clAqua;
    s.clLblActive = Colors::clNone;
    s.clLblInactive = 0x00B0B0B0;
    s.URL = true;
    s.FMouseFocus = false;
    s.FIEMode = 0;
    s.FFLColumnWidth = 200;
    s.FPnlFLHeight = 310;
    s.FPnlFRHeight = 150;
    s.FPnlHTMLHeight = 250;
    s.FPnlIEHeight = 260;
    s.FFLSelectMode = false;
    return s;
}

// A complete file for `s`, with `override` lines put first (the first
// matching line wins) and the entries named in `drop` left out.
inline QString FileText(
    const Settings& s, const QStringList& override = {}, const QStringList& drop = {})
{
    QStringList lines = override;
    for (const QString& line : SettingsFileLines(s)) {
        if (!drop.contains(line.section(u'=', 0, 0)))
            lines.append(line);
    }
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}
