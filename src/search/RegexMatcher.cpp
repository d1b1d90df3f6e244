/*
 * Compiles a search pattern with PCRE2 in 16-bit mode and runs it over UTF-16 text, filling a
 * MatchList. Without case sensitivity, FoldPatternCase lowers the pattern's literal ASCII capitals
 * and FoldText lowers the text's, so matching runs on a folded copy while Expand takes group text
 * from the original. Compile comes first. FindAll produces the MatchList, and Expand matches each
 * listed occurrence again, so it needs the same text and a list from FindAll. Compiled owns the
 * code, match context and JIT stack and frees them together.
 */
#include "search/RegexMatcher.h"

// This must be defined before pcre2.h is included, so the unsuffixed PCRE2 names select the 16-bit
// library that fits QString's UTF-16 units.
#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <QElapsedTimer>

namespace {

// Backtracking steps one match attempt may take, and the time the whole
// search may take, before the pattern counts as too costly.
constexpr uint32_t kMatchLimit = 5'000'000;
constexpr qint64 kTimeBudgetMs = 5000;

bool IsAsciiCapital(QChar c)
{
    return c.unicode() >= u'A' && c.unicode() <= u'Z';
}

QChar Lower(QChar c)
{
    // Adding 0x20 maps 'A' (0x41) to 'a' (0x61). Folding never changes the length, so a position
    // in the folded text is the same position in the original.
    return IsAsciiCapital(c) ? QChar(char16_t(c.unicode() + 0x20)) : c;
}

QString FoldText(QStringView text)
{
    // Leaving the buffer uninitialized is fine because the loop writes every slot.
    QString folded(text.size(), Qt::Uninitialized);
    QChar* out = folded.data();
    for (qsizetype i = 0; i < text.size(); ++i)
        out[i] = Lower(text[i]);
    return folded;
}

// Copies pattern[i] up to and including the first of `closers`, or to the
// end; returns the index after what was copied.
qsizetype CopyThrough(QStringView p, qsizetype i, QStringView closers, QString& out)
{
    // The closer itself is copied. With p = "{Lu}x" and i at '{', the call appends "{Lu}" and
    // returns the index of 'x'.
    while (i < p.size()) {
        const QChar c = p[i++];
        out += c;
        if (closers.contains(c))
            break;
    }
    return i;
}

PCRE2_SPTR16 Units(QStringView s)
{
    return reinterpret_cast<PCRE2_SPTR16>(s.utf16());
}

QString ErrorText(int code)
{
    PCRE2_UCHAR16 buffer[256];
    const int length = pcre2_get_error_message(code, buffer, 256);
    // When the message cannot be fetched (a negative length), the numeric code is shown instead.
    return length > 0 ? QString::fromUtf16(reinterpret_cast<const char16_t*>(buffer), length)
                      : QStringLiteral("error %1").arg(code);
}

// Moves on by one character, a surrogate pair being one.
PCRE2_SIZE NextCharacter(QStringView text, PCRE2_SIZE at)
{
    // Stepping over a whole pair keeps the next start off a low surrogate, so an occurrence never
    // starts between the halves.
    if (at + 1 < PCRE2_SIZE(text.size()) && text[qsizetype(at)].isHighSurrogate()
        && text[qsizetype(at + 1)].isLowSurrogate())
        return at + 2;
    return at + 1;
}

} // namespace

// Each branch copies one output unit per input unit, so the folded pattern has the same length as
// the pattern and PCRE2's error offsets still point into the user's pattern.
QString FoldPatternCase(QStringView p)
{
    QString out;
    out.reserve(p.size());
    qsizetype i = 0;
    while (i < p.size()) {
        const QChar c = p[i];
        const QChar next = i + 1 < p.size() ? p[i + 1] : QChar();
        // Letters up to \E are lowered. The \E itself is copied unchanged by the escape branch on
        // the next turn. Without an \E, everything to the end is lowered.
        if (c == u'\\' && next == u'Q') {
            // Literal text up to \E: its letters fold like the text's.
            out += QStringLiteral("\\Q");
            i += 2;
            while (i < p.size() && !(p[i] == u'\\' && i + 1 < p.size() && p[i + 1] == u'E'))
                out += Lower(p[i++]);
        } else if (c == u'\\' && i + 1 < p.size()) {
            out += c;
            out += next;
            // The escaped character is kept as written, so \D stays \D and does not become \d.
            i += 2;
            // \p{..}, \x{..}, \k<..>, \g{..} and the like name what they take.
            if (QStringView(u"pPxNokgu").contains(next) && i < p.size()
                && QStringView(u"{<'").contains(p[i]))
                i = CopyThrough(p, i, u"}>'", out);
        } else if (c == u'(' && next == u'*') {
            // A verb, or an assertion by name up to its ":".
            i = CopyThrough(p, i, u":)", out);
        } else if (c == u'(' && next == u'?') {
            // Whatever follows "(?" is sorted by its opening form, so that names and option
            // letters keep their case.
            out += QStringLiteral("(?");
            i += 2;
            const QStringView rest = p.mid(i);
            // Nothing is consumed here, so the look-behind's contents fold as ordinary pattern
            // text on later turns.
            if (rest.startsWith(u"<=") || rest.startsWith(u"<!")) {
                // A look-behind: nothing named.
            } else if (rest.startsWith(u"<") || rest.startsWith(u"P<") || rest.startsWith(u"'")) {
                // In "(?<Name>" the name is copied unchanged, through its closing '>' or quote.
                i = CopyThrough(p, i, u">'", out); // a group's name
            } else if (rest.startsWith(u"P=") || rest.startsWith(u"P>") || rest.startsWith(u"&")) {
                i = CopyThrough(p, i, u")", out); // a reference by name
            } else {
                // Option letters such as (?i) or (?J-x:
                while (i < p.size() && (p[i].isLetter() || p[i] == u'-' || p[i] == u'^'))
                    out += p[i++];
            }
        } else {
            // This also lowers class ranges: [A-Z] becomes [a-z], which still fits because the
            // text is folded too.
            out += Lower(c);
            ++i;
        }
    }
    return out;
}

struct RegexMatcher::Compiled
{
    pcre2_code* code = nullptr;
    pcre2_match_context* context = nullptr;
    pcre2_jit_stack* jitStack = nullptr;
    bool caseSensitive = true;

    // pcre2_jit_stack_free and the other free functions return at once on null. jitStack stays
    // null when JIT compilation failed.
    ~Compiled()
    {
        pcre2_jit_stack_free(jitStack);
        pcre2_match_context_free(context);
        pcre2_code_free(code);
    }
};

RegexMatcher::RegexMatcher(std::unique_ptr<Compiled> compiled)
    : m(std::move(compiled))
{ }

RegexMatcher::RegexMatcher(RegexMatcher&&) noexcept = default;
RegexMatcher& RegexMatcher::operator=(RegexMatcher&&) noexcept = default;
RegexMatcher::~RegexMatcher() = default;

std::optional<RegexMatcher> RegexMatcher::Compile(
    QStringView pattern, bool caseSensitive, QString* error)
{
    const QString source = caseSensitive ? pattern.toString() : FoldPatternCase(pattern);
    pcre2_compile_context* compileContext = pcre2_compile_context_create(nullptr);
    // Only LF ends a line. With PCRE2_MULTILINE, "^" and "$" then match around each "\n".
    pcre2_set_newline(compileContext, PCRE2_NEWLINE_LF);
    int code = 0;
    PCRE2_SIZE offset = 0;
    // PCRE2_MATCH_INVALID_UTF lets text with lone surrogates be searched instead of rejected.
    pcre2_code* compiled = pcre2_compile(Units(source), PCRE2_SIZE(source.size()),
        PCRE2_UTF | PCRE2_MULTILINE | PCRE2_MATCH_INVALID_UTF, &code, &offset, compileContext);
    pcre2_compile_context_free(compileContext);
    if (!compiled) {
        if (error)
            *error = QStringLiteral("%1 at %2").arg(ErrorText(code)).arg(offset);
        return std::nullopt;
    }
    auto c = std::make_unique<Compiled>();
    c->code = compiled;
    c->caseSensitive = caseSensitive;
    c->context = pcre2_match_context_create(nullptr);
    // The limit applies to each pcre2_match call on its own.
    pcre2_set_match_limit(c->context, kMatchLimit);
    // JIT is optional. When it fails, the interpreter runs with the same context. The JIT stack
    // starts at 32 KiB and may grow to 4 MiB.
    if (pcre2_jit_compile(compiled, PCRE2_JIT_COMPLETE) == 0) {
        c->jitStack = pcre2_jit_stack_create(32 * 1024, 4 * 1024 * 1024, nullptr);
        pcre2_jit_stack_assign(c->context, nullptr, c->jitStack);
    }
    return RegexMatcher(std::move(c));
}

bool RegexMatcher::FindAll(QStringView text, MatchList& matches) const
{
    matches.starts.clear();
    matches.lengths.clear();
    matches.length = 0;
    const QString folded = m->caseSensitive ? QString() : FoldText(text);
    const QStringView subject = m->caseSensitive ? text : QStringView(folded);
    pcre2_match_data* data = pcre2_match_data_create_from_pattern(m->code, nullptr);
    QElapsedTimer clock;
    clock.start();
    const PCRE2_SIZE n = PCRE2_SIZE(subject.size());
    PCRE2_SIZE at = 0;
    uint32_t options = 0;
    bool costly = false;
    // The test is <= so that an empty match at the very end of the subject is still found.
    while (at <= n) {
        const int rc = pcre2_match(m->code, Units(subject), n, at, options, data, m->context);
        // After an empty hit, the next call is anchored at the same spot and must not be empty.
        // For "x*" on "ab": there are empty hits at 0, 1 and 2, each followed by a failed
        // non-empty retry and a one-character step, and the search ends with at = 3.
        if (rc == PCRE2_ERROR_NOMATCH) {
            if (options == 0)
                break;
            // No other match where an empty one was: go on a character later.
            options = 0;
            at = NextCharacter(subject, at);
            continue;
        }
        // Negative codes other than no-match, such as an exceeded match limit, end the search. The
        // time budget is checked only after a successful match.
        if (rc < 0 || clock.elapsed() > kTimeBudgetMs) {
            costly = true;
            break;
        }
        const PCRE2_SIZE* range = pcre2_get_ovector_pointer(data);
        // Starts are stored 1-based. Every length is listed, so LengthAt reads `lengths`.
        matches.starts.push_back(qint32(range[0] + 1));
        matches.lengths.push_back(qint32(range[1] - range[0]));
        at = range[1];
        options = range[0] == range[1] ? (PCRE2_NOTEMPTY_ATSTART | PCRE2_ANCHORED) : 0;
    }
    pcre2_match_data_free(data);
    // Partial results are dropped, so a false return always comes with an empty list.
    if (costly) {
        matches.starts.clear();
        matches.lengths.clear();
    }
    return !costly;
}

std::optional<std::vector<QString>> RegexMatcher::Expand(
    QStringView text, const MatchList& matches, int first, int count, QStringView replacement) const
{
    const QString folded = m->caseSensitive ? QString() : FoldText(text);
    const QStringView subject = m->caseSensitive ? text : QStringView(folded);
    pcre2_match_data* data = pcre2_match_data_create_from_pattern(m->code, nullptr);
    std::vector<QString> out;
    out.reserve(std::size_t(count));
    bool costly = false;
    for (int k = first; k < first + count && !costly; ++k) {
        // The stored 1-based start becomes the 0-based start offset. The match is anchored there
        // and is non-empty when the listed hit was.
        const PCRE2_SIZE start = PCRE2_SIZE(matches.starts[std::size_t(k)] - 1);
        // The same match again: anchored where it was found, and not empty
        // when it was not.
        const uint32_t options
            = PCRE2_ANCHORED | (matches.LengthAt(std::size_t(k)) > 0 ? PCRE2_NOTEMPTY_ATSTART : 0);
        const int rc = pcre2_match(
            m->code, Units(subject), PCRE2_SIZE(subject.size()), start, options, data, m->context);
        if (rc < 0) {
            costly = true;
            break;
        }
        const PCRE2_SIZE* groups = pcre2_get_ovector_pointer(data);
        // A group beyond rc or one that did not take part gives an empty view. Offsets found in
        // the folded subject index the original text, which keeps its case.
        const auto group = [&](int g) {
            if (g >= rc || groups[2 * g] == PCRE2_UNSET)
                return QStringView();
            return text.mid(qsizetype(groups[2 * g]), qsizetype(groups[2 * g + 1] - groups[2 * g]));
        };
        QString expanded;
        for (qsizetype i = 0; i < replacement.size(); ++i) {
            const QChar c = replacement[i];
            const QChar next = i + 1 < replacement.size() ? replacement[i + 1] : QChar();
            // Only one ASCII digit is read, so "\12" expands to group 1 followed by "2".
            if ((c == u'\\' || c == u'$') && next.isDigit() && next.unicode() < 0x80) {
                expanded += group(next.unicode() - u'0');
                ++i;
            } else if ((c == u'\\' || c == u'$') && next == c) {
                expanded += c;
                ++i;
            } else {
                expanded += c;
            }
        }
        out.push_back(std::move(expanded));
    }
    pcre2_match_data_free(data);
    if (costly)
        return std::nullopt;
    return out;
}
