#pragma once

#include "settings/Settings.h"
#include "documents/FileKinds.h"
#include "highlight/ExtHighlighter.h"
#include "highlight/HtmlHighlighter.h"
#include "highlight/SchemeDefinitions.h"
#include "highlight/UrlHighlighter.h"

#include <QObject>

class Documents;
class MemoEditor;
class TKivoMenuButton;
class QWidget;

// The window's six colouring schemes, which documents use which, and the
// handlers that recolour them when a colour setting changes. Each scheme
// is shared by every document that uses it; reconfiguring it recolours
// them all.
class ColourSchemes : public QObject
{
    Q_OBJECT
public:
    // `values` holds the colour settings (read and written by the settings
    // file); `PnlMemo` carries the editor text and background colours;
    // `BtnURL` is the link-colouring toggle.
    ColourSchemes(Settings& values, QWidget* PnlMemo, Documents& docs, TKivoMenuButton* BtnURL,
        QObject* parent = nullptr);

    HtmlHighlighter* const hlHTML;
    ExtHighlighter* const hlPHP;
    ExtHighlighter* const hlPerl;
    ExtHighlighter* const HLPas;
    ExtHighlighter* const HLTML;
    class UrlHighlighter* const UrlHighlighter;

    void SetHTMLHighlighter();
    void SetURLHighlighter();
    void DefineHlPHP();
    void UpdateHL();

    // The link button: the current document gets link colouring or none.
    void BtnURLClick();

    // A file just opened gets the scheme of its kind; any other file gets
    // link colouring when the link button is down and otherwise keeps its
    // scheme.
    void ApplyColouring(MemoEditor* memo, Colouring colouring);
    // A new or emptied document gets link colouring when the button is down.
    void ApplyLinkColouring(MemoEditor* memo);
    // Gives `memo` the scheme (null: none). Keeps its colouring when it has
    // that scheme already.
    void SetScheme(MemoEditor* memo, HighlightScheme* scheme);
    static HighlightScheme* SchemeOf(const MemoEditor* memo);

    // The colour buttons' change handlers: each takes the button's new
    // colour (a settings colour value, system colours allowed).
    void ClBtnBracketChange(ColorValue colour);
    void ClBtnAttributeChange(ColorValue colour);
    void ClBtnValueChange(ColorValue colour);
    void ClBtnCommentChange(ColorValue colour);
    void ClBtnEscCharChange(ColorValue colour);
    void ClBtnBGChange(ColorValue colour);
    void ClBtnFGChange(ColorValue colour);
    void clBtnCodeQuoteChange(ColorValue colour);
    void clBtnCodeSymbolChange(ColorValue colour);
    void clBtnCodeReservedChange(ColorValue colour);
    void clBtnCodeOperatorsChange(ColorValue colour);
    void clBtnCodeCommentChange(ColorValue colour);

private:
    void RebuildEditorColourSchemes();
    HighlightColour Resolve(ColorValue value) const;
    HighlightColour EditorText() const;
    HighlightColour EditorBackground() const;
    void SetPanelColour(bool background, ColorValue colour);
    // A colour setting of the HTML or the Perl/PHP schemes changed.
    void SetHtmlColour(ColorValue Settings::*setting, ColorValue colour);
    void SetCodeColour(ColorValue Settings::*setting, ColorValue colour);

    Settings& values;
    QWidget* PnlMemo;
    Documents& docs;
    TKivoMenuButton* BtnURL;
};
