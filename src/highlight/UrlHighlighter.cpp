#include "highlight/UrlHighlighter.h"

#include <optional>

namespace {

struct Prefix
{
    QStringView text;
    UrlHighlighter::Class cls;
};

// Lower case; matched in any case at the start of a word.
const Prefix kPrefixes[] = {
    {u"http://", UrlHighlighter::WebURL},
    {u"https://", UrlHighlighter::WebURL},
    {u"ftp://", UrlHighlighter::WebURL},
    {u"www.", UrlHighlighter::WebURL},
    {u"mailto:", UrlHighlighter::EmailURL},
    {u"news:", UrlHighlighter::NNTP_URL},
    {u"nntp://", UrlHighlighter::NNTP_URL},
    {u"snews:", UrlHighlighter::NNTP_URL},
    {u"file://", UrlHighlighter::FileURL},
    {u"gopher://", UrlHighlighter::OtherURL},
    {u"telnet://", UrlHighlighter::OtherURL},
    {u"wais://", UrlHighlighter::OtherURL},
    {u"prospero://", UrlHighlighter::OtherURL},
    {u"ssh://", UrlHighlighter::OtherURL},
    {u"sftp://", UrlHighlighter::OtherURL},
    {u"irc://", UrlHighlighter::OtherURL},
};

bool IsAlnum(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9');
}

bool StartsAnyPrefix(QChar c)
{
    switch (c.toLower().unicode()) {
    case 'h':
    case 'f':
    case 'w':
    case 'm':
    case 'n':
    case 's':
    case 'g':
    case 't':
    case 'p':
    case 'i':
        return true;
    default:
        return false;
    }
}

// Characters that end an address: space, control characters, and those
// that quote or bracket it in text and markup.
bool EndsAddress(QChar c)
{
    const char16_t u = c.unicode();
    if (u <= 0x20 || u == 0x7F || u == 0x3000)
        return true;
    switch (u) {
    case '<':
    case '>':
    case '"':
    case '\'':
    case '`':
    case '{':
    case '}':
    case '|':
    case '\\':
    case '^':
        return true;
    default:
        return u > 0x7F; // addresses in text are ASCII
    }
}

// Where the address from `from` ends: punctuation closing a sentence is not
// part of it, nor a ")" that was not opened inside it.
int AddressEnd(QStringView line, int from)
{
    int end = from;
    while (end < line.size() && !EndsAddress(line[end]))
        ++end;
    while (end > from) {
        const QChar last = line[end - 1];
        if (QStringView(u".,;:!?").contains(last)) {
            --end;
        } else if (last == u')'
            && line.mid(from, end - from).count(u'(') < line.mid(from, end - from).count(u')')) {
            --end;
        } else {
            break;
        }
    }
    return end;
}

bool IsLocalPartChar(QChar c)
{
    return IsAlnum(c) || QStringView(u"._%+-").contains(c);
}

bool IsDomainChar(QChar c)
{
    return IsAlnum(c) || c == u'.' || c == u'-';
}

} // namespace

UrlHighlighter::UrlHighlighter(QObject* parent)
    : HighlightScheme(parent)
{
    m_styles.resize(ClassCount);
}

std::vector<UrlHighlighter::Link> UrlHighlighter::FindLinks(QStringView line)
{
    std::vector<Link> links;
    const int size = int(line.size());
    int done = 0; // text before this is already in a link or passed over
    for (int pos = 0; pos < size; ++pos) {
        const QChar c = line[pos];
        if (c == u'@' && pos > done) {
            // A bare e-mail address around "@".
            int start = pos;
            while (start > done && IsLocalPartChar(line[start - 1]))
                --start;
            int end = pos + 1;
            while (end < size && IsDomainChar(line[end]))
                ++end;
            while (end > pos + 1 && (line[end - 1] == u'.' || line[end - 1] == u'-'))
                --end;
            const QStringView domain = line.mid(pos + 1, end - pos - 1);
            const int dot = int(domain.indexOf(u'.'));
            if (start < pos && dot > 0 && dot < domain.size() - 1) {
                const QString text = line.mid(start, end - start).toString();
                links.push_back({start, end - start, EmailURL, QStringLiteral("mailto:") + text});
                done = end;
                pos = end - 1;
            }
            continue;
        }
        if (pos < done || !StartsAnyPrefix(c) || (pos > 0 && IsAlnum(line[pos - 1])))
            continue;
        for (const Prefix& prefix : kPrefixes) {
            if (!line.mid(pos).startsWith(prefix.text, Qt::CaseInsensitive))
                continue;
            const int end = AddressEnd(line, pos);
            if (end <= pos + prefix.text.size())
                break; // the prefix alone is no link
            QString address = line.mid(pos, end - pos).toString();
            if (prefix.text == u"www.")
                address.prepend(QStringLiteral("http://"));
            links.push_back({pos, end - pos, prefix.cls, address});
            done = end;
            pos = end - 1;
            break;
        }
    }
    return links;
}

std::optional<UrlHighlighter::Link> UrlHighlighter::LinkAt(QStringView line, int column)
{
    for (const Link& link : FindLinks(line)) {
        if (column >= link.start && column < link.start + link.length)
            return link;
    }
    return std::nullopt;
}

HighlightState UrlHighlighter::highlightLine(
    QStringView line, const HighlightState&, HighlightSpans& out) const
{
    SpanWriter spans(out);
    for (const Link& link : FindLinks(line))
        spans.Add(link.start, link.length, link.cls);
    return {};
}
