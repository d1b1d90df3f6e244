/*
 * Finds the closing tag to offer at the caret by scanning markup from the text's start up to the
 * caret. FindClosingTag steps from each "<" to its end with MarkupEnd, passes over non-elements,
 * reads each element with ReadTag and keeps a stack of open names: opening tags push, closing tags
 * pop their nearest match. The name left on top gives the answer.
 */
#include "editing/ClosingTag.h"

namespace {

bool IsAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool IsAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Where the markup starting with "<" at `open` ends: the index of its last
// character, or -1 when it has no end before `limit`. Comments end at the
// first "-->", processing instructions at the first "?>", everything else
// at the first ">".
qsizetype MarkupEnd(QStringView text, qsizetype open, qsizetype limit)
{
    const QStringView rest = text.sliced(open);
    qsizetype end = -1;
    if (rest.startsWith(u"<!--")) {
        const qsizetype close = text.indexOf(u"-->", open + 4);
        // close points at the first "-", so adding 2 reaches the ">"; for "<!--x-->" at 0, close
        // is 5 and end is 7.
        end = close < 0 ? -1 : close + 2;
    } else if (rest.startsWith(u"<?")) {
        const qsizetype close = text.indexOf(u"?>", open + 2);
        end = close < 0 ? -1 : close + 1;
    } else {
        end = text.indexOf(u'>', open + 1);
    }
    // A tag ending at or past the caret does not count.
    return end >= 0 && end < limit ? end : -1;
}

bool IsElement(QStringView markup)
{
    return !markup.startsWith(u"<!") && !markup.startsWith(u"<?");
}

} // namespace

TagRead ReadTag(QStringView tag, const QStringList& noEndTags)
{
    TagRead read;
    for (const QChar c : tag) {
        if (c == u'/') {
            // A second "/" once the kind is known, as in "br/", stops reading and the name so far
            // stands.
            if (read.kind != TagKind::None)
                break;
            read.kind = TagKind::Closing;
        } else if (IsAsciiLetter(c) || (IsAsciiDigit(c) && !read.name.isEmpty())) {
            read.name += c;
            if (read.kind != TagKind::Closing)
                read.kind = TagKind::Opening;
        } else if (read.kind == TagKind::Opening) {
            break;
        }
    }
    // Such tags are then neither pushed nor popped by FindClosingTag, whether written as opening
    // or closing.
    if (read.kind != TagKind::None && noEndTags.contains(read.name, Qt::CaseInsensitive))
        read.kind = TagKind::NoEnd;
    return read;
}

QString FindClosingTag(QStringView text, qsizetype caret, const QStringList& noEndTags)
{
    // The names of the open elements, innermost last.
    QStringList open;
    const qsizetype limit = qMin(caret, text.size());
    qsizetype from = 0;
    while (true) {
        const qsizetype lt = text.indexOf(u'<', from);
        if (lt < 0 || lt >= limit)
            break;
        const qsizetype end = MarkupEnd(text, lt, limit);
        if (end < 0)
            break;
        from = end;
        if (!IsElement(text.sliced(lt, end - lt)))
            continue;
        const TagRead tag = ReadTag(text.sliced(lt + 1, end - lt - 1), noEndTags);
        if (tag.kind == TagKind::Opening) {
            open.append(tag.name);
        } else if (tag.kind == TagKind::Closing) {
            // Only the innermost open element of that name closes and those opened after it stay,
            // so "<a><b><c></b>" leaves [a, c] and offers "</c>".
            for (qsizetype i = open.size() - 1; i >= 0; --i) {
                if (open.at(i).compare(tag.name, Qt::CaseInsensitive) == 0) {
                    open.removeAt(i);
                    break;
                }
            }
        }
    }
    return open.isEmpty() ? QString() : QStringLiteral("</") + open.last() + QLatin1Char('>');
}
