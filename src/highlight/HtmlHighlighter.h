#pragma once

#include "highlight/HighlightScheme.h"

// Colours HTML: tags with their brackets, names, attributes and values,
// comments, declarations, character references, and the content of script
// and style elements. Comments, tags, quoted values and script content may
// run over several lines.
class HtmlHighlighter : public HighlightScheme
{
    Q_OBJECT
public:
    // The classes, in the order of Styles().
    enum Class : int {
        DefaultText,
        Bracket, // < > </ />
        HtmlTag, // a known element name
        HtmlKeyword, // declarations: <!DOCTYPE ...>, <?...?>
        HtmlAttribute, // attribute names and "="
        HtmlAttributeValue,
        ScriptContent, // the text of script and style elements
        HtmlComment,
        ScriptTag, // the names script and style in their tags
        UnknownTag, // an element name not in the known list
        SpecialChars, // &name; &#123; &#x1F;
        ClassCount
    };

    explicit HtmlHighlighter(QObject* parent = nullptr);

    HighlightInfo& Info(Class c) { return m_styles[c]; }
    const HighlightInfo& Info(Class c) const { return m_styles[c]; }
    bool XMLSyntax = false; // kept for the configuration; HTML rules apply

    HighlightState highlightLine(
        QStringView line, const HighlightState& in, HighlightSpans& out) const override;
    // Stops before a "<" met between tags: nothing before it looks further
    // than that "<", and nothing after it looks back.
    HighlightState highlightUntil(QStringView line, const HighlightState& in, qsizetype stopFrom,
        qsizetype* stoppedAt, HighlightSpans& out) const override;
    bool StopsInsideLines() const override { return true; }

    // Whether `name` (any letter case) is an HTML 4.01 or HTML5 element.
    static bool IsKnownTag(QStringView name);
};
