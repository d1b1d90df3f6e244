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

// Characters that end an address: space (the full-width one too), control
// characters, those that quote or bracket it in text and markup, and any
// character beyond ASCII that is not a letter, a digit or a mark, so that
// Japanese words in an address belong to it while 「」、。 end it.
bool EndsAddress(char32_t u)
{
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
        break;
    }
    if (u <= 0x7F)
        return false;
    switch (QChar::category(u)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return false;
    default:
        return true;
    }
}

// Where the address from `from` ends: punctuation closing a sentence is not
// part of it, nor a ")" that was not opened inside it. The brackets are
// counted once, so that a long run of ")" is trimmed in one pass.
int AddressEnd(QStringView line, int from)
{
    const int size = int(line.size());
    int end = from;
    while (end < size) {
        const QChar c = line[end];
        const bool pair = c.isHighSurrogate() && end + 1 < size && line[end + 1].isLowSurrogate();
        const char32_t u = pair ? QChar::surrogateToUcs4(c, line[end + 1]) : c.unicode();
        if (EndsAddress(u))
            break;
        end += pair ? 2 : 1;
    }
    const QStringView address = line.mid(from, end - from);
    const qsizetype opened = address.count(u'(');
    qsizetype closed = address.count(u')');
    while (end > from) {
        const QChar last = line[end - 1];
        if (QStringView(u".,;:!?").contains(last)) {
            --end;
        } else if (last == u')' && opened < closed) {
            --end;
            --closed;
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
