/*
 * Test helpers that turn the program's colour schemes into readable text, so each run's role can
 * be checked by name. SchemeForExtension builds the scheme an extension selects and pairs it with
 * a namer; for the keyword-and-range schemes the namer works backwards from a run's foreground
 * colour, which is why each role gets its own colour. Render and StylesOf feed lines through
 * highlightLine in order, passing each line's returned state into the next, so ranges open at a
 * line's end carry over just as in the editor. Render emits "<name>text</name>" runs per line, and
 * StylesOf gives one style per character of the joined text.
 */
#pragma once

#include "schemes/ColourSchemes.h"
#include "highlight/SchemeDefinitions.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// Test helpers: the program's schemes configured with one distinct colour
// per role, so that a run's colour names its role, and rendering of a text
// as lines of "<class>text</class>" runs.

// Distinct role colours for the Perl and PHP schemes.
inline CodeColours RoleColours()
{
    // The six values only need to be distinct. ByColour below maps each one back to its role name.
    CodeColours c;
    c.text = 0x000001;
    c.background = 0xFFFFFF;
    c.quote = 0x000002;
    c.symbol = 0x000003;
    c.reserved = 0x000004;
    c.operators = 0x000005;
    c.comment = 0x000006;
    return c;
}

// A scheme and how its styles are named.
struct NamedScheme
{
    // Null when SchemeForExtension does not know the extension.
    std::unique_ptr<HighlightScheme> scheme;
    // Turns a style index from HighlightSpan::style into the role or class name used in expected
    // texts.
    std::function<QString(int style)> name;
};

inline QString HtmlClassName(int style)
{
    static const char* const names[] = {"DefaultText", "Bracket", "HtmlTag", "HtmlKeyword",
        "HtmlAttribute", "HtmlAttributeValue", "ScriptContent", "HtmlComment", "ScriptTag",
        "UnknownTag", "SpecialChars"};
    // The array order follows the HTML scheme's style numbers, so style 0 reads "DefaultText".
    return QString::fromLatin1(names[style]);
}

inline QString UrlClassName(int style)
{
    static const char* const names[] = {"WebURL", "EmailURL", "NNTP_URL", "FileURL", "OtherURL"};
    return QString::fromLatin1(names[style]);
}

// Names an ExtHighlighter style by its foreground colour.
inline std::function<QString(int)> ByColour(
    const HighlightScheme* scheme, QHash<HighlightColour, QString> names)
{
    // Captures the scheme's raw pointer, so the namer works only while that scheme lives. Moving
    // the owning unique_ptr keeps the pointee, so returning the NamedScheme keeps the pointer
    // valid. A colour missing from names yields "unnamed".
    return [scheme, names](int style) {
        const HighlightInfo& info = scheme->Styles()[style];
        return names.value(info.Foreground, QStringLiteral("unnamed"));
    };
}

// The scheme a golden file's extension selects.
inline NamedScheme SchemeForExtension(const QString& ext)
{
    NamedScheme s;
    if (ext == u"html") {
        auto html = std::make_unique<HtmlHighlighter>();
        ConfigureHtmlScheme(*html, HtmlColours());
        s.scheme = std::move(html);
        s.name = HtmlClassName;
    } else if (ext == u"txt") {
        auto url = std::make_unique<UrlHighlighter>();
        ConfigureUrlScheme(*url, 0xFFFFFF, 0x0000FF);
        s.scheme = std::move(url);
        s.name = UrlClassName;
    } else if (ext == u"php" || ext == u"pl") {
        auto perl = std::make_unique<ExtHighlighter>();
        auto php = std::make_unique<ExtHighlighter>();
        // Perl and PHP are filled in one call. Only the requested scheme is kept, and the other is
        // destroyed when this function returns.
        FillPerlAndPhpSchemes(*perl, *php, RoleColours());
        s.scheme = ext == u"php" ? std::move(php) : std::move(perl);
        s.name = ByColour(s.scheme.get(),
            {{0x000001, QStringLiteral("code")}, {0x000002, QStringLiteral("quote")},
                {0x000003, QStringLiteral("symbol")}, {0x000004, QStringLiteral("reserved")},
                {0x000005, QStringLiteral("operator")}, {0x000006, QStringLiteral("comment")}});
    } else if (ext == u"pas") {
        auto pas = std::make_unique<ExtHighlighter>();
        FillPascalScheme(*pas);
        s.scheme = std::move(pas);
        s.name = ByColour(s.scheme.get(),
            {{0x0000FF, QStringLiteral("keyword")}, {0xFF8080, QStringLiteral("comment")}});
    } else if (ext == u"tml") {
        auto tml = std::make_unique<ExtHighlighter>();
        FillTmlScheme(*tml);
        s.scheme = std::move(tml);
        s.name = ByColour(s.scheme.get(),
            {{0xFF0000, QStringLiteral("keyword")}, {0xFF8080, QStringLiteral("range")},
                {0xFFB0B0, QStringLiteral("string")}});
    }
    return s;
}

// Each line with its coloured runs wrapped in <name>...</name>.
inline QStringList Render(const NamedScheme& s, const QStringList& lines)
{
    QStringList rendered;
    // The state starts at its default for the first line, and each line's returned state is the
    // input for the next.
    HighlightState state;
    for (const QString& line : lines) {
        HighlightSpans spans;
        state = s.scheme->highlightLine(line, state, spans);
        QString out;
        int pos = 0;
        for (const HighlightSpan& span : spans) {
            // Text before each span is copied plain, and pos then moves past the span. Example:
            // line "ab" with a span at 1 of length 1 named x renders as "a<x>b</x>".
            out += line.mid(pos, span.start - pos);
            const QString name = s.name(span.style);
            out += u'<' + name + u'>' + line.mid(span.start, span.length) + QStringLiteral("</")
                + name + u'>';
            pos = span.start + span.length;
        }
        out += line.mid(pos);
        rendered << out;
    }
    return rendered;
}

// The style of every character of a multi-line text (-1: uncoloured),
// lines joined by LF, which itself is -1.
inline std::vector<int> StylesOf(const HighlightScheme& scheme, const QString& text)
{
    std::vector<int> styles;
    HighlightState state;
    for (const QString& line : text.split(u'\n')) {
        HighlightSpans spans;
        state = scheme.highlightLine(line, state, spans);
        // Characters no span covers stay -1.
        std::vector<int> own(line.size(), -1);
        for (const HighlightSpan& span : spans) {
            for (int i = span.start; i < span.start + span.length; ++i)
                own[i] = span.style;
        }
        styles.insert(styles.end(), own.begin(), own.end());
        // A -1 is appended for the line break after every line. The last one is removed so the
        // list matches text's length; e.g. "ab\nc" gives four entries, with -1 at index 2.
        styles.push_back(-1);
    }
    styles.pop_back();
    return styles;
}
