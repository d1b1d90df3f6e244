/*
 * Builds the window's six shared colouring schemes, keeps their colours up to date and hands them
 * to editors. Text and background come from the editor panel's palette. Every other colour comes
 * from a setting, resolved against the application palette. Each colour is packed into one
 * integer. A colour button handler writes its setting and then rebuilds the schemes that use it.
 * Each rebuilt scheme reports the change, so every editor plugged into it follows. An editor gets
 * a scheme only through SetScheme, which wraps the scheme in a new adapter parented to that
 * editor.
 */
#include "schemes/ColourSchemes.h"

#include "settings/SettingsMapping.h"
#include "controls/KivoMenuButton.h"
#include "documents/Documents.h"
#include "documents/MemoEditor.h"
#include "schemes/SchemeHighlighter.h"

#include <QApplication>
#include <QWidget>

namespace {

// Packs red into the low byte, green into the next and blue into the third, leaving the top byte
// zero; for example RGB (0x12, 0x34, 0x56) becomes 0x563412.
HighlightColour ValueOf(const QColor& c)
{
    const QColor rgb = c.toRgb();
    return HighlightColour(rgb.red()) | (HighlightColour(rgb.green()) << 8)
        | (HighlightColour(rgb.blue()) << 16);
}

} // namespace

// The last scheme member has the same name as its class, so its type is written with an elaborated
// `class` specifier. This object is the parent of all six schemes.
ColourSchemes::ColourSchemes(
    Settings& values, QWidget* PnlMemo, Documents& docs, TKivoMenuButton* BtnURL, QObject* parent)
    : QObject(parent)
    , hlHTML(new HtmlHighlighter(this))
    , hlPHP(new ExtHighlighter(this))
    , hlPerl(new ExtHighlighter(this))
    , HLPas(new ExtHighlighter(this))
    , HLTML(new ExtHighlighter(this))
    , UrlHighlighter(new class UrlHighlighter(this))
    , values(values)
    , PnlMemo(PnlMemo)
    , docs(docs)
    , BtnURL(BtnURL)
{
    // hlHTML, hlPHP, hlPerl and UrlHighlighter are not configured here; in this file they get
    // colours only from SetHTMLHighlighter, SetURLHighlighter and DefineHlPHP.
    hlHTML->setObjectName(QStringLiteral("hlHTML"));
    hlPHP->setObjectName(QStringLiteral("hlPHP"));
    hlPerl->setObjectName(QStringLiteral("hlPerl"));
    HLPas->setObjectName(QStringLiteral("HLPas"));
    HLTML->setObjectName(QStringLiteral("HLTML"));
    UrlHighlighter->setObjectName(QStringLiteral("UrlHighlighter"));
    // The Pascal and "tml" schemes are fixed.
    FillPascalScheme(*HLPas);
    FillTmlScheme(*HLTML);
}

// Settings colours may name system colours, so they are resolved against the application palette
// at call time; a later palette change reaches a scheme only when that scheme is rebuilt.
HighlightColour ColourSchemes::Resolve(ColorValue value) const
{
    return ValueOf(ColourOfValue(value, QApplication::palette()));
}

HighlightColour ColourSchemes::EditorText() const
{
    return ValueOf(PnlMemo->palette().color(QPalette::WindowText));
}

HighlightColour ColourSchemes::EditorBackground() const
{
    return ValueOf(PnlMemo->palette().color(QPalette::Window));
}

// Rebuilds the HTML colours in full on each call: the panel's text and background plus five
// settings. Changed is called only after ConfigureHtmlScheme, so editors recolour with the
// finished set.
void ColourSchemes::SetHTMLHighlighter()
{
    HtmlColours c;
    c.text = EditorText();
    c.background = EditorBackground();
    c.bracket = Resolve(values.clBracket);
    c.tagContent = Resolve(values.clTagContent);
    c.attributeValue = Resolve(values.clAttributeValue);
    c.comment = Resolve(values.clComment);
    c.escChar = Resolve(values.clEscChar);
    ConfigureHtmlScheme(*hlHTML, c);
    hlHTML->Changed();
}

void ColourSchemes::SetURLHighlighter()
{
    ConfigureUrlScheme(*UrlHighlighter, EditorBackground(), Resolve(values.clEscChar));
    UrlHighlighter->Changed();
}

// Perl and PHP share one colour set, so one fill configures both, and both then report the change.
void ColourSchemes::DefineHlPHP()
{
    CodeColours c;
    c.text = EditorText();
    c.background = EditorBackground();
    c.quote = Resolve(values.clCodeQuote);
    c.symbol = Resolve(values.clCodeSymbol);
    c.reserved = Resolve(values.clCodeReserved);
    c.operators = Resolve(values.clCodeOperators);
    c.comment = Resolve(values.clCodeComment);
    FillPerlAndPhpSchemes(*hlPerl, *hlPHP, c);
    hlPerl->Changed();
    hlPHP->Changed();
}

void ColourSchemes::UpdateHL()
{
    DefineHlPHP();
}

// Null when memo is null, when its highlighter is not a SchemeHighlighter, or when the scheme
// behind the adapter has been destroyed, since the adapter holds it by QPointer.
HighlightScheme* ColourSchemes::SchemeOf(const MemoEditor* memo)
{
    const auto* adapter = memo ? qobject_cast<SchemeHighlighter*>(memo->Highlighter()) : nullptr;
    return adapter ? adapter->Scheme() : nullptr;
}

// The equality test keeps an editor's existing adapter, and with it that adapter's line count,
// when the scheme would not change. Otherwise a new adapter parented to memo is installed, and
// null removes colouring.
void ColourSchemes::SetScheme(MemoEditor* memo, HighlightScheme* scheme)
{
    if (!memo || SchemeOf(memo) == scheme)
        return;
    memo->SetHighlighter(scheme ? new SchemeHighlighter(scheme, memo) : nullptr);
}

// Other never clears colouring: with the link button up, the editor keeps whatever scheme it
// already had.
void ColourSchemes::ApplyColouring(MemoEditor* memo, Colouring colouring)
{
    switch (colouring) {
    case Colouring::Html:
        SetScheme(memo, hlHTML);
        break;
    case Colouring::Pascal:
        SetScheme(memo, HLPas);
        break;
    case Colouring::Php:
        SetScheme(memo, hlPHP);
        break;
    case Colouring::Perl:
        SetScheme(memo, hlPerl);
        break;
    case Colouring::Tml:
        SetScheme(memo, HLTML);
        break;
    case Colouring::Other:
        ApplyLinkColouring(memo);
        break;
    }
}

void ColourSchemes::ApplyLinkColouring(MemoEditor* memo)
{
    if (BtnURL && BtnURL->isDown())
        SetScheme(memo, UrlHighlighter);
}

// The click does nothing without a current editor. ReapplyHighlighting runs even when SetScheme
// kept the scheme.
void ColourSchemes::BtnURLClick()
{
    MemoEditor* memo = docs.CurrentEditor();
    if (!memo)
        return;
    SetScheme(memo, BtnURL && BtnURL->isDown() ? UrlHighlighter : nullptr);
    memo->ReapplyHighlighting();
}

// ---------------------------------------------------------------- colours

void ColourSchemes::SetPanelColour(bool background, ColorValue colour)
{
    SetEditorPanelColour(PnlMemo, background, ColourOfValue(colour, QApplication::palette()));
}

// Writes through a member pointer, so one helper serves all five HTML buttons; for example
// ClBtnBracketChange(c) sets values.clBracket to c and rebuilds hlHTML.
void ColourSchemes::SetHtmlColour(ColorValue Settings::*setting, ColorValue colour)
{
    values.*setting = colour;
    SetHTMLHighlighter();
}

void ColourSchemes::SetCodeColour(ColorValue Settings::*setting, ColorValue colour)
{
    values.*setting = colour;
    UpdateHL();
}

void ColourSchemes::ClBtnBracketChange(ColorValue colour)
{
    SetHtmlColour(&Settings::clBracket, colour);
}

void ColourSchemes::ClBtnAttributeChange(ColorValue colour)
{
    SetHtmlColour(&Settings::clTagContent, colour);
}

void ColourSchemes::ClBtnValueChange(ColorValue colour)
{
    SetHtmlColour(&Settings::clAttributeValue, colour);
}

void ColourSchemes::ClBtnCommentChange(ColorValue colour)
{
    SetHtmlColour(&Settings::clComment, colour);
}

void ColourSchemes::ClBtnEscCharChange(ColorValue colour)
{
    SetHtmlColour(&Settings::clEscChar, colour);
}

// The editor's text and background colours reach every scheme at once: a
// scheme left on the old background would paint stripes of it behind its
// words, one left on the old text colour could paint black on navy.
void ColourSchemes::ClBtnBGChange(ColorValue colour)
{
    SetPanelColour(true, colour);
    RebuildEditorColourSchemes();
}

void ColourSchemes::ClBtnFGChange(ColorValue colour)
{
    SetPanelColour(false, colour);
    RebuildEditorColourSchemes();
}

// HLPas and HLTML are not rebuilt; they keep what the constructor filled in.
void ColourSchemes::RebuildEditorColourSchemes()
{
    SetHTMLHighlighter();
    SetURLHighlighter();
    DefineHlPHP();
}

void ColourSchemes::clBtnCodeQuoteChange(ColorValue colour)
{
    SetCodeColour(&Settings::clCodeQuote, colour);
}

void ColourSchemes::clBtnCodeSymbolChange(ColorValue colour)
{
    SetCodeColour(&Settings::clCodeSymbol, colour);
}

void ColourSchemes::clBtnCodeReservedChange(ColorValue colour)
{
    SetCodeColour(&Settings::clCodeReserved, colour);
}

void ColourSchemes::clBtnCodeOperatorsChange(ColorValue colour)
{
    SetCodeColour(&Settings::clCodeOperators, colour);
}

void ColourSchemes::clBtnCodeCommentChange(ColorValue colour)
{
    SetCodeColour(&Settings::clCodeComment, colour);
}
