/*
 * Colours HTML one line at a time with a small state machine. A Cursor holding the mode, the open
 * quote and the element is read from the incoming state. The loop then advances it run by run,
 * writes spans through a SpanWriter, and stores the Cursor back as the outgoing state. Text mode
 * scans for "<" and "&". Each "<" picks a comment, a declaration, an end tag or a start tag. A tag
 * then moves through InTag, ExpectValue and InValue until ">" returns to Text or, for script and
 * style, enters raw text until the matching end tag. highlightLine is highlightUntil with no early
 * stop, so both share one loop.
 */
#include "highlight/HtmlHighlighter.h"

namespace {

// Where a line starts, carried in the state as (mode, quote, element).
enum Mode : qint32 {
    Text = 0, // the state is empty
    InTag, // between a tag's name and its ">"
    ExpectValue, // after "=" in a tag
    InValue, // inside a quoted attribute value
    InComment,
    InDeclaration,
    InRawText, // inside script or style content
};

// Which element a tag opens, so that ">" knows to enter raw text and raw
// text knows which end tag closes it.
enum Element : qint32 {
    Ordinary = 0,
    Script,
    Style,
};

bool IsSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\f' || c == u'\r' || c == u'\v';
}

bool IsAsciiLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}

// Name runs stop at blanks and at every character that starts or ends tag syntax, so "a=b" splits
// into name, "=" and value, and a quote never joins a name run.
bool IsNameChar(QChar c)
{
    return !IsSpace(c) && c != u'>' && c != u'/' && c != u'<' && c != u'=' && c != u'"'
        && c != u'\'';
}

bool IsDigit(QChar c, bool hex)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return true;
    return hex && ((u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F'));
}

// The length of the character reference at `pos` ("&amp;", "&#38;",
// "&#x26;"), or 0 when there is none.
int ReferenceLength(QStringView line, int pos)
{
    // Worked: "&amp;" at 0 stops at ";" with i=4 and returns 5; "&#x26;" skips "#x", reads "26"
    // and returns 6; "&#;" has no digits and a trailing "&amp" has no ";", so both return 0.
    const int size = int(line.size());
    int i = pos + 1;
    if (i < size && line[i] == u'#') {
        ++i;
        const bool hex = i < size && (line[i] == u'x' || line[i] == u'X');
        if (hex)
            ++i;
        const int digits = i;
        while (i < size && IsDigit(line[i], hex))
            ++i;
        if (i == digits)
            return 0;
    } else {
        if (i >= size || !IsAsciiLetter(line[i]))
            return 0;
        while (i < size && (IsAsciiLetter(line[i]) || IsDigit(line[i], false)))
            ++i;
    }
    return (i < size && line[i] == u';') ? i + 1 - pos : 0;
}

// Only script and style get raw-text content; every other name is Ordinary.
Element ElementNamed(QStringView name)
{
    if (name.compare(u"script", Qt::CaseInsensitive) == 0)
        return Script;
    if (name.compare(u"style", Qt::CaseInsensitive) == 0)
        return Style;
    return Ordinary;
}

QStringView EndTagOf(Element e)
{
    return e == Style ? QStringView(u"</style") : QStringView(u"</script");
}

// mode is a Mode; quote is the character code of the open quote while InValue, else 0; element is
// the Element a start tag named, kept through the tag so that its ">" can enter raw text.
struct Cursor
{
    qint32 mode = Text;
    qint32 quote = 0;
    qint32 element = Ordinary;
};

Cursor Read(const HighlightState& s)
{
    // Any state that does not hold exactly three values reads as Text, including the default empty
    // state of a first line; Write only ever produces zero or three values.
    if (s.Size() != 3)
        return {};
    return {s.At(0), s.At(1), s.At(2)};
}

HighlightState Write(const Cursor& c)
{
    HighlightState s;
    // Text is written as the empty state, so a line ending in plain text hands on a state equal to
    // the default one, and the next line compares as unchanged.
    if (c.mode != Text) {
        s.Push(c.mode);
        s.Push(c.quote);
        s.Push(c.element);
    }
    return s;
}

int IndexOf(QStringView line, QStringView what, int from, Qt::CaseSensitivity cs)
{
    // Narrows qsizetype to the int offsets this file works in; "not found" stays -1.
    return int(line.indexOf(what, from, cs));
}

} // namespace

HtmlHighlighter::HtmlHighlighter(QObject* parent)
    : HighlightScheme(parent)
{
    // One default HighlightInfo per Class, so Info(c) and the span styles index m_styles directly
    // by the enum value.
    m_styles.resize(ClassCount);
}

HighlightState HtmlHighlighter::highlightLine(
    QStringView line, const HighlightState& in, HighlightSpans& out) const
{
    // A stopFrom equal to the line length is never reached inside the loop, where pos < size
    // holds, so the whole line is coloured.
    qsizetype stoppedAt = 0;
    return highlightUntil(line, in, line.size(), &stoppedAt, out);
}

HighlightState HtmlHighlighter::highlightUntil(QStringView line, const HighlightState& in,
    qsizetype stopFrom, qsizetype* stoppedAt, HighlightSpans& out) const
{
    SpanWriter spans(out);
    Cursor at = Read(in);
    const int size = int(line.size());
    int pos = 0;

    // A tag's name right after "<" or "</"; the tag goes on in InTag.
    // Blanks inside a tag are plain text; returns where they end.
    auto spaceRun = [&](int from) {
        // The caller has already seen a blank at `from`, so the run starts one past it.
        int end = from + 1;
        while (end < size && IsSpace(line[end]))
            ++end;
        spans.Add(from, end - from, DefaultText);
        return end;
    };
    auto tagName = [&](int from, bool closing) {
        // Callers pass the position just after "<" or "</", where a letter or the found end-tag
        // name stands, so the name is never empty.
        int end = from;
        while (end < size && IsNameChar(line[end]))
            ++end;
        const QStringView name = line.mid(from, end - from);
        const Element element = ElementNamed(name);
        // script and style are ScriptTag in both start and end tags, whether or not the known list
        // is consulted.
        const Class cls = element != Ordinary ? ScriptTag : IsKnownTag(name) ? HtmlTag : UnknownTag;
        spans.Add(from, end - from, cls);
        // An end tag always carries Ordinary, so its ">" returns to Text instead of entering raw
        // text again.
        at = {InTag, 0, closing ? Ordinary : element};
        return end;
    };

    // Every pass either advances pos or switches to a mode that will. The "<" inside a tag, the
    // ">" after "=" and the default case only change mode and leave the character to another case.
    while (pos < size) {
        switch (at.mode) {
        case Text: {
            int next = pos;
            while (next < size && line[next] != u'<' && line[next] != u'&')
                ++next;
            spans.Add(pos, next - pos, DefaultText);
            pos = next;
            if (pos >= size)
                break;
            if (line[pos] == u'&') {
                const int length = ReferenceLength(line, pos);
                // A "&" that starts no complete reference is plain text, one character wide.
                spans.Add(pos, length ? length : 1, length ? SpecialChars : DefaultText);
                pos += length ? length : 1;
                break;
            }
            // "<"
            if (pos >= stopFrom) {
                *stoppedAt = pos;
                // Stopping here is sound because Text leaves an empty state. Nothing coloured so
                // far depends on what follows, and restarting from the returned state colours the
                // rest just as this loop would. The first "<" at or after stopFrom is the one
                // used.
                return Write(at);
            }
            const QStringView rest = line.mid(pos);
            // Tested before the "<!" branch, which would otherwise read "<!--" as a declaration.
            if (rest.startsWith(u"<!--")) {
                spans.Add(pos, 4, HtmlComment);
                pos += 4;
                at = {InComment, 0, Ordinary};
            } else if (rest.size() > 1 && (rest[1] == u'!' || rest[1] == u'?')) {
                // For "<!DOCTYPE" and "<?xml" only the "<" is Bracket; InDeclaration colours the
                // rest.
                spans.Add(pos, 1, Bracket);
                pos += 1;
                at = {InDeclaration, 0, Ordinary};
            } else if (rest.size() > 2 && rest[1] == u'/' && IsAsciiLetter(rest[2])) {
                // An end tag needs a letter after "</"; "</ " or "</>" falls through to plain text
                // one character at a time.
                spans.Add(pos, 2, Bracket);
                pos = tagName(pos + 2, true);
            } else if (rest.size() > 1 && IsAsciiLetter(rest[1])) {
                spans.Add(pos, 1, Bracket);
                pos = tagName(pos + 1, false);
            } else {
                // A "<" before a blank, digit or the line's end opens nothing, so "a < b" stays
                // plain text.
                spans.Add(pos, 1, DefaultText);
                pos += 1;
            }
            break;
        }
        case InTag: {
            const QChar c = line[pos];
            if (IsSpace(c)) {
                pos = spaceRun(pos);
            } else if (c == u'>' || (c == u'/' && pos + 1 < size && line[pos + 1] == u'>')) {
                // "/>" closes the tag as a whole, two characters of Bracket.
                const int length = c == u'>' ? 1 : 2;
                spans.Add(pos, length, Bracket);
                pos += length;
                // "<script/>" has no content; "<script>" has.
                at = (length == 1 && at.element != Ordinary) ? Cursor {InRawText, 0, at.element}
                                                             : Cursor {};
            } else if (c == u'=') {
                spans.Add(pos, 1, HtmlAttribute);
                pos += 1;
                at.mode = ExpectValue;
            } else if (c == u'"' || c == u'\'') {
                // A quote opens a value only after "="; a stray one is part
                // of an attribute's name, as browsers read it, so that it
                // cannot turn the rest of the page into a value.
                spans.Add(pos, 1, HtmlAttribute);
                pos += 1;
            } else if (c == u'<') {
                // An unclosed tag: a new one begins here.
                at = {};
            } else {
                // The first character is taken whatever it is, so one that IsNameChar rejects but
                // no branch above handles, such as "/" not followed by ">", still advances pos.
                int next = pos + 1;
                while (next < size && IsNameChar(line[next]))
                    ++next;
                spans.Add(pos, next - pos, HtmlAttribute);
                pos = next;
            }
            break;
        }
        case ExpectValue: {
            // Blanks after "=" are skipped. A quote opens a value that may span lines. ">"
            // switches back to InTag without advancing, so InTag closes the tag. Anything else is
            // an unquoted value up to a blank or ">".
            const QChar c = line[pos];
            if (IsSpace(c)) {
                pos = spaceRun(pos);
            } else if (c == u'"' || c == u'\'') {
                spans.Add(pos, 1, HtmlAttributeValue);
                pos += 1;
                at.mode = InValue;
                // The quote is kept in the state so that an unclosed value goes on into the next
                // line and only the same quote character ends it.
                at.quote = c.unicode();
            } else if (c == u'>') {
                at.mode = InTag;
            } else {
                int next = pos + 1;
                while (next < size && !IsSpace(line[next]) && line[next] != u'>')
                    ++next;
                spans.Add(pos, next - pos, HtmlAttributeValue);
                pos = next;
                at.mode = InTag;
            }
            break;
        }
        case InValue: {
            // The other quote character and ">" do not end the value; with no closing quote the
            // rest of the line is value and the mode stays InValue.
            const int close = int(line.indexOf(QChar(char16_t(at.quote)), pos));
            const int end = close < 0 ? size : close + 1;
            spans.Add(pos, end - pos, HtmlAttributeValue);
            pos = end;
            if (close >= 0) {
                at.mode = InTag;
                at.quote = 0;
            }
            break;
        }
        case InComment: {
            // Without "-->" the rest of the line is comment and InComment carries to the next
            // line; the closing "-->" is coloured as part of the comment.
            const int close = IndexOf(line, u"-->", pos, Qt::CaseSensitive);
            const int end = close < 0 ? size : close + 3;
            spans.Add(pos, end - pos, HtmlComment);
            pos = end;
            if (close >= 0)
                at = {};
            break;
        }
        case InDeclaration: {
            // The first ">" ends a declaration, quoted or not; "<!DOCTYPE html>" gives "<"
            // Bracket, "!DOCTYPE html" HtmlKeyword, ">" Bracket.
            const int close = int(line.indexOf(u'>', pos));
            const int end = close < 0 ? size : close;
            spans.Add(pos, end - pos, HtmlKeyword);
            pos = end;
            if (close >= 0) {
                spans.Add(pos, 1, Bracket);
                pos += 1;
                at = {};
            }
            break;
        }
        case InRawText: {
            // The end tag is found ignoring case, so "</SCRIPT" ends script content. Its "</"
            // becomes Bracket and tagName reads the name as an end tag, leaving InTag for the ">".
            const int close
                = IndexOf(line, EndTagOf(Element(at.element)), pos, Qt::CaseInsensitive);
            const int end = close < 0 ? size : close;
            spans.Add(pos, end - pos, ScriptContent);
            pos = end;
            if (close >= 0) {
                spans.Add(pos, 2, Bracket);
                pos = tagName(pos + 2, true);
            }
            break;
        }
        // A mode this file never writes, from a three-value state, falls back to Text without
        // consuming anything, so the loop still moves on.
        default:
            at = {};
            break;
        }
    }
    *stoppedAt = size;
    return Write(at);
}
