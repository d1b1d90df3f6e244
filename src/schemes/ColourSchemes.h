#pragma once

#include "documents/FileKinds.h"
#include "highlight/ExtHighlighter.h"
#include "highlight/HtmlHighlighter.h"
#include "highlight/SchemeDefinitions.h"
#include "highlight/UrlHighlighter.h"
#include "settings/Settings.h"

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
    // The editor panel's colours, which every document's editor takes.
    enum PanelColour { PanelText, PanelBackground };
    // The schemes a colour change rebuilds: SetHTMLHighlighter, UpdateHL,
    // or all three that follow the editor's colours.
    enum Rebuild { HtmlScheme, CodeSchemes, EveryScheme };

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

    // A colour button's change handler, called with the button's new colour
    // (a settings colour value, system colours allowed): it writes the
    // colour where it is kept and rebuilds the schemes that use it.
    class ColourChange
    {
    public:
        void operator()(ColorValue colour) const;

    private:
        friend class ColourSchemes;
        ColourChange(ColourSchemes* schemes, ColorValue Settings::*setting, Rebuild rebuild)
            : m_schemes(schemes)
            , m_setting(setting)
            , m_rebuild(rebuild)
        { }
        ColourChange(ColourSchemes* schemes, PanelColour panel, Rebuild rebuild)
            : m_schemes(schemes)
            , m_panel(panel)
            , m_rebuild(rebuild)
        { }

        ColourSchemes* m_schemes;
        ColorValue Settings::*m_setting = nullptr; // none: an editor panel colour
        PanelColour m_panel = PanelText;
        Rebuild m_rebuild;
    };

    // The colour buttons' change handlers. The editor's text and background
    // colours reach every scheme at once: a scheme left on the old
    // background would paint stripes of it behind its words, one left on
    // the old text colour could paint black on navy.
    // clang-format off
    const ColourChange ClBtnFGChange            {this, PanelText,                   EveryScheme};
    const ColourChange ClBtnBGChange            {this, PanelBackground,             EveryScheme};
    const ColourChange ClBtnBracketChange       {this, &Settings::clBracket,        HtmlScheme};
    const ColourChange ClBtnAttributeChange     {this, &Settings::clTagContent,     HtmlScheme};
    const ColourChange ClBtnValueChange         {this, &Settings::clAttributeValue, HtmlScheme};
    const ColourChange ClBtnCommentChange       {this, &Settings::clComment,        HtmlScheme};
    const ColourChange ClBtnEscCharChange       {this, &Settings::clEscChar,        HtmlScheme};
    const ColourChange clBtnCodeQuoteChange     {this, &Settings::clCodeQuote,      CodeSchemes};
    const ColourChange clBtnCodeSymbolChange    {this, &Settings::clCodeSymbol,     CodeSchemes};
    const ColourChange clBtnCodeReservedChange  {this, &Settings::clCodeReserved,   CodeSchemes};
    const ColourChange clBtnCodeOperatorsChange {this, &Settings::clCodeOperators,  CodeSchemes};
    const ColourChange clBtnCodeCommentChange   {this, &Settings::clCodeComment,    CodeSchemes};
    // clang-format on

private:
    void RebuildEditorColourSchemes();
    HighlightColour Resolve(ColorValue value) const;
    HighlightColour EditorText() const;
    HighlightColour EditorBackground() const;
    void SetPanelColour(bool background, ColorValue colour);

    Settings& values;
    QWidget* PnlMemo;
    Documents& docs;
    TKivoMenuButton* BtnURL;
};
