/*
 * Builds the highlighter schemes from colour sets. The HTML and link schemes get display settings
 * for each class. The Perl, PHP, Pascal and template-language schemes are filled with separators,
 * delimited ranges and keyword lists. Each range or keyword row is written as a braced Entry,
 * copied into the highlighter's own entry type by Styled, and handed to AddRange or AddKeywords.
 * The Perl/PHP filler clears both schemes first and then installs the stop and start checks
 * defined at the end.
 */
#include "highlight/SchemeDefinitions.h"

#include "highlight/SchemeWords.h"

namespace {

// HighlightInfo fields other than these three keep their defaults, so a caller that wants AltFont
// or Cursor must set it after assigning the result.
HighlightInfo Info(HighlightColour fg, HighlightColour bg, quint8 style = 0)
{
    HighlightInfo info;
    info.Foreground = fg;
    info.Background = bg;
    info.Style = style;
    return info;
}

// One entry row: everything but the texts.
struct Entry
{
    // The braced rows below fill these fields by position in this order: options, style, context,
    // background, foreground, scope, level, lineEnd. Reordering the fields silently changes every
    // row, and rows that give seven values leave lineEnd false.
    int options = 0;
    quint8 style = 0;
    int context = 0;
    HighlightColour background = kNoColour;
    HighlightColour foreground = kNoColour;
    int scope = 0;
    int level = 0;
    bool lineEnd = false;
};

// A keyword or range entry with the row's settings.
template <typename ExtEntry> ExtEntry Styled(const Entry& e)
{
    // Copies the seven settings that ranges and keywords share; lineEnd and the texts are left to
    // the caller.
    ExtEntry entry;
    entry.options = e.options;
    entry.style = e.style;
    entry.context = e.context;
    entry.background = e.background;
    entry.foreground = e.foreground;
    entry.scope = e.scope;
    entry.level = e.level;
    return entry;
}

void AddRange(ExtHighlighter& hl, const QString& start, const QString& stop, const Entry& e)
{
    ExtRange r = Styled<ExtRange>(e);
    r.startKey = start;
    r.stopKey = stop;
    r.lineEnd = e.lineEnd;
    hl.AddRange(r);
}

void AddKeywords(ExtHighlighter& hl, const QStringList& words, const Entry& e)
{
    // Each word becomes its own keyword entry with identical settings; an empty list adds nothing,
    // and a word given twice is added twice.
    for (const QString& word : words) {
        ExtKeyword k = Styled<ExtKeyword>(e);
        k.word = word;
        hl.AddKeyword(k);
    }
}

const QString kCR = QStringLiteral("\r");

void FillPerl(ExtHighlighter& perl, const CodeColours& c)
{
    const HighlightColour b = c.background;
    perl.SetSeparators(QStringLiteral("<>;:\"'()[]?/.,=-+ "));
    AddRange(perl, QStringLiteral("<<\"EOM\";"), QStringLiteral("EOM"),
        {0, 0, 99, b, c.quote, 0, 100, false});
    AddRange(
        perl, QStringLiteral("\""), QStringLiteral("\""), {0, 0, 11, b, c.quote, 0, 100, true});
    AddRange(perl, QStringLiteral("'"), QStringLiteral("'"), {0, 0, 12, b, c.quote, 0, 100, true});
    AddRange(perl, QStringLiteral("#"), kCR, {0, 0, 10, b, c.comment, 0, 100, true});
    AddKeywords(perl, PerlReservedWords(), {optWholeWord, fsBold, 10, b, c.reserved, 0, 0});
    AddKeywords(perl, PerlFunctions(), {optWholeWord, fsBold, 10, b, c.reserved, 0, 0});
    AddKeywords(perl, CodeSymbols(), {0, 0, 10, b, c.symbol, 0, 0});
    AddKeywords(perl, CodeOperators(), {0, 0, 10, b, c.operators, 0, 0});
    // Unlike the rows above, the backslash row has scope 11, the context number given to the
    // double-quoted range, and level 10.
    AddKeywords(perl, {QStringLiteral("\\")}, {0, 0, 10, b, c.reserved, 11, 10});
}

void FillPhp(ExtHighlighter& php, const CodeColours& c)
{
    const HighlightColour b = c.background;
    php.SetSeparators(QStringLiteral("<>;:\"'()[]?/.,=-+ ~^|"));
    // The <? ?> range has context 10, and every PHP row below gives scope 10 except the backslash,
    // whose scope 11 is the double-quoted range's context.
    AddRange(php, QStringLiteral("<?"), QStringLiteral("?>"), {0, 0, 10, b, c.text, 0, 100, false});
    AddRange(php, QStringLiteral("\""), QStringLiteral("\""), {0, 0, 11, b, c.quote, 10, 0, false});
    AddRange(php, QStringLiteral("'"), QStringLiteral("'"), {0, 0, 0, b, c.quote, 10, 0, false});
    AddRange(
        php, QStringLiteral("/*"), QStringLiteral("*/"), {0, 0, 0, b, c.comment, 10, 0, false});
    AddRange(php, QStringLiteral("//"), kCR, {0, 0, 0, b, c.comment, 10, 100, true});
    AddKeywords(php, PhpWords(), {optWholeWord, fsBold, 10, b, c.reserved, 10, 0});
    AddKeywords(php, CodeSymbols(), {0, 0, 10, b, c.symbol, 10, 0});
    AddKeywords(php, CodeOperators(), {0, 0, 10, b, c.operators, 10, 0});
    AddKeywords(php, {QStringLiteral("\\")}, {0, 0, 10, b, c.reserved, 11, 10});
    AddKeywords(php, {QStringLiteral("php")}, {0, 0, 10, b, c.symbol, 10, 10});
}

} // namespace

void ConfigureHtmlScheme(HtmlHighlighter& html, const HtmlColours& c)
{
    using H = HtmlHighlighter;
    const HighlightColour b = c.background;
    html.XMLSyntax = false;
    html.Info(H::DefaultText) = Info(c.text, b);
    html.Info(H::Bracket) = Info(c.bracket, b, fsBold);
    html.Info(H::HtmlTag) = Info(c.tagContent, b);
    html.Info(H::HtmlKeyword) = Info(c.tagContent, b);
    html.Info(H::HtmlAttribute) = Info(c.tagContent, b);
    html.Info(H::HtmlAttributeValue) = Info(c.attributeValue, b);
    html.Info(H::ScriptContent) = Info(c.attributeValue, b);
    // Set after the assignment on the line above, because that assignment replaces the whole
    // HighlightInfo and would clear it.
    html.Info(H::ScriptContent).AltFont = true;
    html.Info(H::HtmlComment) = Info(c.comment, b, fsItalic);
    html.Info(H::ScriptTag) = Info(c.comment, b, fsBold);
    html.Info(H::UnknownTag) = Info(c.comment, b);
    html.Info(H::SpecialChars) = Info(c.escChar, b);
}

void ConfigureUrlScheme(UrlHighlighter& url, HighlightColour background, HighlightColour escChar)
{
    // The Class enum runs from 0 up to ClassCount, so this loop visits each link class once, and
    // the cursor below must follow the assignment for the same reason.
    for (int i = 0; i < UrlHighlighter::ClassCount; ++i) {
        HighlightInfo& info = url.Info(UrlHighlighter::Class(i));
        info = Info(escChar, background);
        info.Cursor = crHandPoint;
    }
    url.BaseContext = 1024;
    url.LaunchURLs = true;
    url.Scope = 0;
    url.Priority = false;
}

void FillPerlAndPhpSchemes(ExtHighlighter& perl, ExtHighlighter& php, const CodeColours& colours)
{
    // A second call, such as after the colours change, therefore starts from empty schemes.
    perl.Clear();
    php.Clear();
    FillPerl(perl, colours);
    FillPhp(php, colours);
    // Perl gets only a stop check, while PHP gets both a stop check and a start check.
    perl.OnStop = hlPerlStop;
    php.OnStop = hlPHPStop;
    php.OnStart = hlPHPStart;
}

void FillPascalScheme(ExtHighlighter& pascal)
{
    pascal.Clear();
    pascal.SetSeparators(QStringLiteral(" \",.;<=>"));
    const QStringList words = {QStringLiteral("procedure"), QStringLiteral("function"),
        QStringLiteral("begin"), QStringLiteral("end"), QStringLiteral("if"),
        QStringLiteral("string"), QStringLiteral("implementation"), QStringLiteral("public"),
        QStringLiteral("private"), QStringLiteral("protected"), QStringLiteral("uses"),
        QStringLiteral("type"), QStringLiteral("interface"), QStringLiteral("unit"),
        QStringLiteral("var"), QStringLiteral("with"), QStringLiteral("do"), QStringLiteral("else"),
        QStringLiteral("property"), QStringLiteral("const"), QStringLiteral("try"),
        QStringLiteral("except"), QStringLiteral("while"), QStringLiteral("and"),
        QStringLiteral("for"), QStringLiteral("or"), QStringLiteral("constructor"),
        QStringLiteral("published"), QStringLiteral("destructor")};
    AddKeywords(pascal, words, {optWholeWord, fsBold, 1, 0x000000, 0x0000FF, 0, 0});
    // The only keyword row here without optWholeWord, which is why "then" is kept out of the list
    // above.
    AddKeywords(pascal, {QStringLiteral("then")}, {0, fsBold, 1, 0x000000, 0x0000FF, 0, 0});
    AddRange(pascal, QStringLiteral("{"), QStringLiteral("}"),
        {0, 0, 1, kNoColour, 0xFF8080, 0, 0, false});
    AddRange(pascal, QStringLiteral("//"), QString(), {0, 0, 1, kNoColour, 0xFF8080, 0, 0, true});
}

void FillTmlScheme(ExtHighlighter& tml)
{
    tml.Clear();
    tml.SetSeparators(QStringLiteral(" \",.;"));
    AddKeywords(tml, {QStringLiteral("<<"), QStringLiteral(">>")},
        {0, fsBold, 1, 0x000000, 0xFF0000, 0, 1});
    // The same "<<" and ">>" texts serve both as level-1 keywords above and as the delimiters of
    // this context-2 range, whose number the quoted range below uses as its scope.
    AddRange(tml, QStringLiteral("<<"), QStringLiteral(">>"),
        {0, 0, 2, kNoColour, 0xFF8080, 0, 0, false});
    AddRange(tml, QStringLiteral("\""), QStringLiteral("\""),
        {0, 0, 1, kNoColour, 0xFFB0B0, 2, 3, false});
}

bool hlPHPStop(QStringView line, int keyEnd)
{
    // With CR LF between lines, offsets -1 and -2 are LF and CR.
    auto at = [&](int i) { return i >= 0 && i < line.size() ? line[i] : QChar(u'\n'); };
    // Example: in the line a\" the key " is at offset 2 and keyEnd is 3; offset 1 is a backslash
    // and offset 0 is 'a', so the key is refused. In \\" offset 0 is a backslash as well, so the
    // key is accepted.
    return !(at(keyEnd - 2) == u'\\' && at(keyEnd - 3) != u'\\');
}

bool hlPerlStop(QStringView line, int keyEnd)
{
    return hlPHPStop(line, keyEnd);
}

bool hlPHPStart(QStringView, int)
{
    return true;
}
