/*
 * Tells whether an element name is in a fixed list of HTML element names, ignoring ASCII letter
 * case. The list becomes a set of QStrings once, on the first call of IsKnownTag. Each query then
 * lower-cases the name and looks it up.
 */
#include "highlight/HtmlHighlighter.h"

#include <QSet>
#include <QString>

namespace {

// The element names of HTML 4.01 and of HTML5 (including the obsolete ones
// pages still carry), lower case.
const char* const kTagNames[] = {"a", "abbr", "acronym", "address", "applet", "area", "article",
    "aside", "audio", "b", "base", "basefont", "bdi", "bdo", "big", "blockquote", "body", "br",
    "button", "canvas", "caption", "center", "cite", "code", "col", "colgroup", "data", "datalist",
    "dd", "del", "details", "dfn", "dialog", "dir", "div", "dl", "dt", "em", "embed", "fieldset",
    "figcaption", "figure", "font", "footer", "form", "frame", "frameset", "h1", "h2", "h3", "h4",
    "h5", "h6", "head", "header", "hgroup", "hr", "html", "i", "iframe", "img", "input", "ins",
    "isindex", "kbd", "label", "legend", "li", "link", "main", "map", "mark", "menu", "meta",
    "meter", "nav", "noframes", "noscript", "object", "ol", "optgroup", "option", "output", "p",
    "param", "picture", "pre", "progress", "q", "rp", "rt", "ruby", "s", "samp", "script", "search",
    "section", "select", "slot", "small", "source", "span", "strike", "strong", "style", "sub",
    "summary", "sup", "table", "tbody", "td", "template", "textarea", "tfoot", "th", "thead",
    "time", "title", "tr", "track", "tt", "u", "ul", "var", "video", "wbr"};

QSet<QString> MakeTagSet()
{
    QSet<QString> set;
    // Each listed name is plain lower-case ASCII, so Latin-1 conversion keeps it as written.
    for (const char* name : kTagNames)
        set.insert(QString::fromLatin1(name));
    return set;
}

} // namespace

bool HtmlHighlighter::IsKnownTag(QStringView name)
{
    // Built on the first call only; C++ guarantees that this static is initialised exactly once.
    static const QSet<QString> names = MakeTagSet();
    // The longest listed names, "blockquote" and "figcaption", have ten characters, so empty and
    // longer names are rejected before any copy is made.
    if (name.isEmpty() || name.size() > 10)
        return false;
    QString lower(name.size(), Qt::Uninitialized);
    for (int i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        // Only A–Z are folded, by adding 32; every other character stays as it is, so a name with
        // non-ASCII letters never matches.
        lower[i] = QChar((c >= 'A' && c <= 'Z') ? char16_t(c + 32) : c);
    }
    return names.contains(lower);
}
