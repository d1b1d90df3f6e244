// The keyword-and-range engine's entry fields and the HTML engine's
// multi-line states, on small hand-made schemes.
#include "SchemeRender.h"

#include <gtest/gtest.h>

namespace {

// Keyword entry for the tests. options is a mask of the opt* flags. With the default scope 0 the
// word matches outside any range, as the "Foo" and "ab" rows show; a non-zero scope limits it to
// ranges of that context.
ExtKeyword Word(const char* word, int options, HighlightColour fg, int scope = 0)
{
    ExtKeyword k;
    k.word = QString::fromLatin1(word);
    k.options = options;
    k.foreground = fg;
    k.scope = scope;
    return k;
}

// Range entry for the tests. context is the number that scoped keywords and ranges refer to. An
// empty stop key runs the range to its line's end. lineEnd closes the range at its line's end
// instead of carrying it into the next line's state.
ExtRange Range(const char* start, const char* stop, HighlightColour fg, int context, int scope = 0,
    bool lineEnd = false)
{
    ExtRange r;
    r.startKey = QString::fromLatin1(start);
    r.stopKey = QString::fromLatin1(stop);
    r.foreground = fg;
    r.context = context;
    r.scope = scope;
    r.lineEnd = lineEnd;
    return r;
}

// Renders with the foreground colour as the run's name.
QString Show(ExtHighlighter& hl, const QString& text)
{
    NamedScheme s;
    // Each style is named by its foreground number, so a run shown as <5>...</5> has a style whose
    // foreground is 5. This is why every entry in these tests gets a distinct small colour.
    s.name = [&hl](int style) { return QString::number(hl.Styles()[style].Foreground); };
    // Borrow the engine without owning it.
    struct Borrowed : HighlightScheme
    {
        ExtHighlighter& e;
        explicit Borrowed(ExtHighlighter& e)
            : e(e)
        { }
        // Forwards each line to the test's engine. Destroying s at the end of Show deletes only
        // this wrapper, never the caller's stack-local hl.
        HighlightState highlightLine(
            QStringView l, const HighlightState& in, HighlightSpans& out) const override
        {
            return e.highlightLine(l, in, out);
        }
    };
    s.scheme = std::make_unique<Borrowed>(hl);
    // Splitting on line breaks makes multi-line inputs go through Render one line at a time, so
    // states carry between lines; the rendered lines are joined back the same way.
    return Render(s, text.split(u'\n')).join(u'\n');
}

TEST(ExtHighlighter, EntryOptionsAndPlaces)
{
    struct Row
    {
        const char* text;
        const char* shown;
        const char* why;
    };
    ExtHighlighter hl;
    // Space and comma are the separators. Whole-word entries need a separator or the line's edge
    // on both sides, so "BAR," matches and "barn" does not.
    hl.SetSeparators(QStringLiteral(" ,"));
    hl.AddKeyword(Word("Foo", optMatchCase | optWholeWord, 1));
    hl.AddKeyword(Word("bar", optWholeWord, 2));
    hl.AddKeyword(Word("ab", 0, 3));
    hl.AddKeyword(Word("in", 0, 4, 7)); // only inside ranges of context 7
    hl.AddRange(Range("[", "]", 5, 7));
    hl.AddRange(Range("(", ")", 6, 8));
    hl.AddRange(Range("[[", "]]", 9, 7)); // never wins: "[" is earlier in the list
    hl.AddRange(Range("{", "}", 10, 7, 7)); // only directly inside "[" ranges
    // Traces: in "[[x]]" the "[" range, listed first, closes at the first "]", leaving the last
    // "]" plain. In "x(a[b)c]" the "(" at index 1 opens before "[" at index 3, and "[" starts
    // nothing inside the context-8 range.
    const Row rows[] = {
        {"Foo foo", "<1>Foo</1> foo", "match case"},
        {"BAR,bar barn", "<2>BAR</2>,<2>bar</2> barn", "whole words, any case"},
        {"cabin", "c<3>ab</3>in", "anywhere; scoped words only in their range"},
        {"[in]", "<5>[</5><4>in</4><5>]</5>", "a word scoped to the range's context"},
        {"(in)", "<6>(in)</6>", "not in a range of another context"},
        {"[[x]]", "<5>[[x]</5>]", "the first range in the list wins at a place"},
        {"x(a[b)c]", "x<6>(a[b)</6>c]", "the range that starts first wins"},
        {"{a} [{a}]", "{a} <5>[</5><10>{a}</10><5>]</5>", "a range scoped to a context"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(Show(hl, QString::fromLatin1(r.text)), QString::fromLatin1(r.shown)) << r.why;
}

TEST(ExtHighlighter, LineEndsCloseRangesAndStatesCarryTheRest)
{
    ExtHighlighter hl;
    hl.AddRange(Range("<", ">", 1, 1));
    hl.AddRange(Range("'", "'", 2, 2, 1, true)); // inside <...>, ends with its line
    hl.AddRange(Range("#", "", 3, 3)); // empty stop key: to the line's end
    // Line one opens "<", and the "'" range scoped to it closes at the line's end. Only "<"
    // reaches line two, where it runs up to "c>".
    EXPECT_EQ(Show(hl, QStringLiteral("<a 'b\nc> d")),
        QStringLiteral("<1><a </1><2>'b</2>\n<1>c></1> d"));
    // The "#" range takes the rest of its line, including "<", so nothing is open when "y" is
    // reached.
    EXPECT_EQ(Show(hl, QStringLiteral("# x <\ny")), QStringLiteral("<3># x <</3>\ny"));

    HighlightSpans spans;
    const HighlightState open = hl.highlightLine(u"<a 'b", {}, spans);
    EXPECT_FALSE(open == HighlightState());
    spans.clear();
    // The line starts differently but leaves the same range open. The state reflects which ranges
    // are open, not where on the line they began.
    EXPECT_EQ(hl.highlightLine(u"x <y", {}, spans), open) << "same open range, same state";
    spans.clear();
    // Every range is closed by the line's end, so the state equals a default-constructed one.
    EXPECT_EQ(hl.highlightLine(u"x <y>", {}, spans), HighlightState());
}

TEST(ExtHighlighter, StopCheckGetsTheKeysEndAndMayRefuse)
{
    ExtHighlighter hl;
    hl.AddRange(Range("\"", "\"", 1, 1));
    std::vector<int> asked;
    // OnStop gets the line and the index just past a candidate stop key, and false keeps the range
    // open. Trace over "a!"b" c: the quote at 3 (end 4) follows "!" and is refused; the quote at 5
    // (end 6) is accepted. The opening quote is never asked about, so asked ends as {4, 6}.
    hl.OnStop = [&asked](QStringView line, int end) {
        asked.push_back(end);
        return line[end - 2] != u'!'; // refuse a quote after "!"
    };
    EXPECT_EQ(Show(hl, QStringLiteral("\"a!\"b\" c")), QStringLiteral("<1>\"a!\"b\"</1> c"));
    EXPECT_EQ(asked, (std::vector<int> {4, 6}));
}

TEST(ExtHighlighter, DeepNestingStopsAtItsCapacity)
{
    ExtHighlighter hl;
    // Two ranges with the same keys: the scope-1 one opens only inside context 1, the scope-0 one
    // only at top level. Together every "(" nests one level deeper.
    hl.AddRange(Range("(", ")", 1, 1, 1));
    hl.AddRange(Range("(", ")", 1, 1, 0));
    const QString deep = QString(20, u'(') + QString(20, u')');
    HighlightSpans spans;
    // Twenty opens followed by twenty closes must leave nothing open, however deep the engine can
    // nest. Colouring must also start at the first character.
    EXPECT_EQ(hl.highlightLine(deep, {}, spans), HighlightState());
    ASSERT_FALSE(spans.empty());
    EXPECT_EQ(spans.front().start, 0);
}

TEST(HtmlHighlighter, ConstructsCarryOverLinesThroughTheState)
{
    const NamedScheme html = SchemeForExtension(QStringLiteral("html"));
    struct Row
    {
        const char* text;
        const char* lastLine;
    };
    // Each row spans several lines, and only the last is compared. That line's colours show which
    // construct the state carried into it: an open attribute value, a comment, a style block,
    // script content, a self-closed script, or an unfinished tag.
    const Row rows[] = {
        {"<a href=\"x\ny\">z",
            "<HtmlAttributeValue>y\"</HtmlAttributeValue><Bracket>></Bracket>"
            "<DefaultText>z</DefaultText>"},
        {"<!-- a\nb --> c", "<HtmlComment>b --></HtmlComment><DefaultText> c</DefaultText>"},
        {"<style>\np { }\n</style>",
            "<Bracket></</Bracket><ScriptTag>style</ScriptTag>"
            "<Bracket>></Bracket>"},
        {"<script\nsrc=a>\nvar x = 1 < 2;", "<ScriptContent>var x = 1 < 2;</ScriptContent>"},
        {"<script/>\nx", "<DefaultText>x</DefaultText>"},
        {"<b\nclass=c>x",
            "<HtmlAttribute>class=</HtmlAttribute><HtmlAttributeValue>c"
            "</HtmlAttributeValue><Bracket>></Bracket><DefaultText>x</DefaultText>"},
    };
    for (const Row& r : rows) {
        const QStringList out = Render(html, QString::fromLatin1(r.text).split(u'\n'));
        EXPECT_EQ(out.last(), QString::fromLatin1(r.lastLine)) << r.text;
    }
}

TEST(HtmlHighlighter, KnownTagNamesAnyCase)
{
    // Names match whatever their case. Extended names ("divx", "blink2"), "h7" and the empty
    // string are all rejected.
    for (const char* name : {"div", "DIV", "Section", "video", "h6", "font", "wbr"})
        EXPECT_TRUE(HtmlHighlighter::IsKnownTag(QString::fromLatin1(name))) << name;
    for (const char* name : {"blink2", "foo", "", "divx", "h7"})
        EXPECT_FALSE(HtmlHighlighter::IsKnownTag(QString::fromLatin1(name))) << name;
}

} // namespace
