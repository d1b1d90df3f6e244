#pragma once

#include "highlight/ExtHighlighter.h"
#include "highlight/HtmlHighlighter.h"
#include "highlight/UrlHighlighter.h"

// How each of the program's colouring schemes is configured, from plain
// 0x00BBGGRR colours. None of these calls Changed(); the caller does once it
// has configured what it means to.

// The editor's text and background and the five HTML colours.
struct HtmlColours
{
    HighlightColour text = 0x000000;
    HighlightColour background = 0xFFFFFF;
    HighlightColour bracket = 0x0000FF;
    HighlightColour tagContent = 0x000080;
    HighlightColour attributeValue = 0x800000;
    HighlightColour comment = 0x808000;
    HighlightColour escChar = 0x0000FF;
};
void ConfigureHtmlScheme(HtmlHighlighter& html, const HtmlColours& colours);

// Every link class: the editor background and the special-character colour.
void ConfigureUrlScheme(UrlHighlighter& url, HighlightColour background, HighlightColour escChar);

// The editor's text and background and the five Perl/PHP colours.
struct CodeColours
{
    HighlightColour text = 0x000000;
    HighlightColour background = 0xFFFFFF;
    HighlightColour quote = 0;
    HighlightColour symbol = 0;
    HighlightColour reserved = 0;
    HighlightColour operators = 0;
    HighlightColour comment = 0;
};
// Empties both schemes' lists and fills them anew, Perl first.
void FillPerlAndPhpSchemes(ExtHighlighter& perl, ExtHighlighter& php, const CodeColours& colours);

// The fixed schemes.
void FillPascalScheme(ExtHighlighter& pascal);
void FillTmlScheme(ExtHighlighter& tml);

// The stop-key check of the Perl and PHP schemes: a key whose
// next-to-last character is a single backslash (not one of a doubled pair)
// is refused, so that \" does not end a string but \\" does. `keyEnd` is
// the offset just after the key; before the line's start lie its line
// break characters, which are never backslashes.
bool hlPHPStop(QStringView line, int keyEnd);
bool hlPerlStop(QStringView line, int keyEnd);
// The start-key check of the PHP scheme: every start key is accepted.
bool hlPHPStart(QStringView line, int keyEnd);
