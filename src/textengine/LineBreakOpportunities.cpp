#include "textengine/LineBreakOpportunities.h"

#include <array>
#include <vector>

namespace {

// Units that break alike, whatever surrounds them, as Qt reads them; each
// class is named after the Unicode line-breaking class of most of its
// members. Letters and spaces come first.
enum Class : unsigned char {
    kIdeographic, // kana, kanji, fullwidth letters and digits
    kAlphabetic, // ASCII letters, and # & * @ ^ _ ` which Qt reads alike
    kNonStarter, // small kana, ー ・ ゝ ゞ ヽ ヾ ゛ ゜ ゠ 々 〜 ： ；
    kSpace,
    kMath, // < = > ~: alphabetic too, but Qt lets them go on a number
    kNumeric,
    kBreakAfter, // tab, |, ideographic space
    kHyphen,
    kQuote,
    kOpen,
    kOpenWide, // 「 『 （ and the other East Asian opening brackets
    kClose, // } 、 。 」 ） and the other East Asian closing ones
    kCloseParen,
    kExclamation, // ! ?
    kSymbol, // /
    kInfix, // , . : ;
    kPrefix, // $ + backslash
    kPostfix, // %
    kClassCount,
    kOther = 0xFF // anything else: the text goes to QTextBoundaryFinder
};

// One unit of each class, for the probes.
constexpr char16_t kSample[kClassCount] = {u'一', u'a', u'ぁ', u' ', u'<', u'1', u'\t', u'-', u'"',
    u'(', u'「', u'。', u')', u'!', u'/', u',', u'$', u'%'};

// Classes by the unit's high byte, then its low byte: U+0000 to U+00FF
// (printable ASCII and tab), U+3000 to U+30FF (CJK punctuation, kana),
// U+4E00 to U+9FFF (kanji), U+FF00 to U+FFFF (fullwidth and halfwidth
// forms), and all the rest.
using Block = std::array<unsigned char, 256>;

constexpr Block kAsciiBlock = [] {
    Block t {};
    t.fill(kOther);
    for (int c = 0x21; c < 0x7F; ++c)
        t[c] = kAlphabetic;
    for (int c = '0'; c <= '9'; ++c)
        t[c] = kNumeric;
    t[' '] = kSpace;
    t['\t'] = kBreakAfter;
    t['|'] = kBreakAfter;
    t['-'] = kHyphen;
    t['"'] = kQuote;
    t['\''] = kQuote;
    t['('] = kOpen;
    t['['] = kOpen;
    t['{'] = kOpen;
    t['}'] = kClose;
    t[')'] = kCloseParen;
    t[']'] = kCloseParen;
    t['!'] = kExclamation;
    t['?'] = kExclamation;
    t['/'] = kSymbol;
    t[','] = kInfix;
    t['.'] = kInfix;
    t[':'] = kInfix;
    t[';'] = kInfix;
    t['$'] = kPrefix;
    t['+'] = kPrefix;
    t['\\'] = kPrefix;
    t['%'] = kPostfix;
    for (const char c : {'<', '=', '>', '~'})
        t[std::size_t(c)] = kMath;
    return t;
}();

constexpr Block kCjkBlock = [] {
    Block t {};
    t.fill(kOther);
    // U+3000 to U+303F: CJK symbols and punctuation (U+302A to U+302F and
    // U+3035 are combining marks).
    t[0x00] = kBreakAfter;
    for (const int c :
        {0x03, 0x04, 0x06, 0x07, 0x12, 0x13, 0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28,
            0x29, 0x30, 0x31, 0x32, 0x33, 0x34, 0x36, 0x37, 0x38, 0x39, 0x3A, 0x3D, 0x3E, 0x3F})
        t[c] = kIdeographic;
    for (const int c : {0x05, 0x1C, 0x3B, 0x3C}) // 々 〜 〻 〼
        t[c] = kNonStarter;
    for (const int c : {0x08, 0x0A, 0x0C, 0x0E, 0x10, 0x14, 0x16, 0x18, 0x1A, 0x1D}) // 〈 .. 〝
        t[c] = kOpenWide;
    for (const int c :
        {0x01, 0x02, 0x09, 0x0B, 0x0D, 0x0F, 0x11, 0x15, 0x17, 0x19, 0x1B, 0x1E, 0x1F})
        t[c] = kClose; // 、 。 〉 .. 〟
    // Hiragana and katakana (U+3099 and U+309A are combining marks).
    for (int c = 0x41; c <= 0x96; ++c) // ぁ to ゖ
        t[c] = kIdeographic;
    for (int c = 0x9B; c <= 0xFF; ++c) // ゛ to ヿ
        t[c] = kIdeographic;
    for (const int c :
        {0x41, 0x43, 0x45, 0x47, 0x49, 0x63, 0x83, 0x85, 0x87, 0x8E, 0x95, 0x96, // ぁ..ゖ
            0x9B, 0x9C, 0x9D, 0x9E, 0xA0, // ゛ ゜ ゝ ゞ ゠
            0xA1, 0xA3, 0xA5, 0xA7, 0xA9, 0xC3, 0xE3, 0xE5, 0xE7, 0xEE, 0xF5, 0xF6, // ァ..ヶ
            0xFB, 0xFC, 0xFD, 0xFE}) // ・ ー ヽ ヾ
        t[c] = kNonStarter;
    return t;
}();

// U+FF01 to U+FF9F: fullwidth ASCII, halfwidth 。「」、・ and katakana.
constexpr Block kFullwidthBlock = [] {
    Block t {};
    t.fill(kOther);
    for (int c = 0x01; c <= 0x9F; ++c)
        t[c] = kIdeographic;
    t[0x01] = kExclamation; // ！
    t[0x1F] = kExclamation; // ？
    t[0x04] = kPrefix; // ＄
    t[0x05] = kPostfix; // ％
    for (const int c : {0x08, 0x3B, 0x5B, 0x5F, 0x62}) // （ ［ ｛ ｟ ｢
        t[c] = kOpenWide;
    for (const int c :
        {0x09, 0x0C, 0x0E, 0x3D, 0x5D, 0x60, 0x61, 0x63, 0x64}) // ） ， ． ］ ｝ ｠ ｡ ｣ ､
        t[c] = kClose;
    for (const int c : {0x1A, 0x1B, 0x65, 0x9E, 0x9F}) // ： ； ･ ﾞ ﾟ
        t[c] = kNonStarter;
    for (int c = 0x67; c <= 0x70; ++c) // ｧ to ｰ
        t[c] = kNonStarter;
    return t;
}();

constexpr Block Filled(unsigned char c)
{
    Block t {};
    t.fill(c);
    return t;
}

constexpr Block kBlocks[]
    = {kAsciiBlock, kCjkBlock, kFullwidthBlock, Filled(kIdeographic), Filled(kOther)};

constexpr std::array<unsigned char, 256> kBlockOf = [] {
    std::array<unsigned char, 256> t {};
    t.fill(4);
    t[0x00] = 0;
    t[0x30] = 1;
    t[0xFF] = 2;
    for (int high = 0x4E; high <= 0x9F; ++high)
        t[high] = 3;
    return t;
}();

unsigned char ClassOf(char16_t c)
{
    return kBlocks[kBlockOf[c >> 8]][c & 0xFF];
}

// A number never runs across these: text between two of them can be read
// on its own.
bool IsLetter(unsigned char c)
{
    return c < kSpace;
}

// Whether QTextBoundaryFinder breaks `probe` before `at`.
bool QtBreaks(QStringView probe, qsizetype at)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, probe);
    for (qsizetype p = finder.toNextBoundary(); p >= 0 && p <= at; p = finder.toNextBoundary()) {
        if (p == at)
            return true;
    }
    return false;
}

// What decides a break before a unit, away from digits: the class of the
// last unit before it that is not a space, and whether spaces follow that
// unit; or that there have been only spaces, or nothing, so far.
constexpr int kAfterSpaces = kClassCount; // + the class
constexpr int kOnlySpaces = 2 * kClassCount;
constexpr int kStart = kOnlySpaces + 1;
constexpr int kStateCount = kStart + 1;

// For each state and class of the next unit: the state after that unit,
// and kBreaks when a line may break before it. Learnt from
// QTextBoundaryFinder once.
constexpr unsigned char kBreaks = 0x80;
using Steps = std::array<std::array<unsigned char, kClassCount>, kStateCount>;

const Steps& Learnt()
{
    static const Steps steps = [] {
        Steps t {};
        for (int s = 0; s < kStateCount; ++s) {
            for (int b = 0; b < kClassCount; ++b) {
                int next = b;
                if (b == kSpace)
                    next = s < kClassCount ? kAfterSpaces + s : s == kStart ? kOnlySpaces : s;
                t[s][b] = static_cast<unsigned char>(next);
            }
        }
        for (int b = 0; b < kClassCount; ++b) {
            const char16_t spaceB[] = {u' ', kSample[b]};
            if (QtBreaks(QStringView(spaceB, 2), 1))
                t[kOnlySpaces][b] |= kBreaks;
            for (int a = 0; a < kClassCount; ++a) {
                const char16_t ab[] = {kSample[a], kSample[b]};
                const char16_t aSpaceB[] = {kSample[a], u' ', kSample[b]};
                if (QtBreaks(QStringView(ab, 2), 1))
                    t[a][b] |= kBreaks;
                if (QtBreaks(QStringView(aSpaceB, 3), 2))
                    t[kAfterSpaces + a][b] |= kBreaks;
            }
        }
        return t;
    }();
    return steps;
}

// QTextBoundaryFinder allocates its working memory unless it is given
// some: the one whole-text finder alive on a thread borrows this.
struct Scratch
{
    std::vector<unsigned char> bytes;
    bool busy = false;
};

Scratch& ThreadScratch()
{
    thread_local Scratch scratch;
    return scratch;
}

} // namespace

bool LineBreakOpportunities::IsCommon(QStringView text)
{
    for (const QChar c : text) {
        if (ClassOf(c.unicode()) == kOther)
            return false;
    }
    return true;
}

LineBreakOpportunities::LineBreakOpportunities(QStringView text)
    : m_text(text)
    , m_state(kStart)
{
    if (IsCommon(text))
        return;
    Scratch& scratch = ThreadScratch();
    if (scratch.busy) {
        m_finder.emplace(QTextBoundaryFinder::Line, text);
        return;
    }
    const std::size_t size = std::size_t(text.size() + 1) * 4;
    if (scratch.bytes.size() < size)
        scratch.bytes.resize(size);
    scratch.busy = true;
    m_ownsScratch = true;
    m_finder.emplace(
        QTextBoundaryFinder::Line, text, scratch.bytes.data(), qsizetype(scratch.bytes.size()));
}

LineBreakOpportunities::~LineBreakOpportunities()
{
    m_finder.reset();
    if (m_ownsScratch)
        ThreadScratch().busy = false;
}

void LineBreakOpportunities::AskQt(qsizetype at, qsizetype to)
{
    const qsizetype n = m_text.size();
    // From the letter before (only spaces lie between), or the start.
    qsizetype from = at - 1;
    while (from > 0 && ClassOf(m_text[from].unicode()) == kSpace)
        --from;
    from = qMax<qsizetype>(from, 0);
    // The letter at `to` is read too, so that the number ends as it does in
    // the whole text; the break before it is then Qt's as well.
    const qsizetype end = to < n ? to + 1 : n;
    const QStringView stretch = m_text.sliced(from, end - from);
    QVarLengthArray<unsigned char, 512> buffer(std::size_t(stretch.size() + 1) * 4);
    QTextBoundaryFinder finder(
        QTextBoundaryFinder::Line, stretch, buffer.data(), qsizetype(buffer.size()));
    for (qsizetype p = finder.toNextBoundary(); p >= 0; p = finder.toNextBoundary()) {
        const qsizetype b = from + p;
        if (b >= at && (b <= to || to == n))
            m_found.append(b);
    }
    if (to < n) {
        m_pos = to + 1;
        m_state = ClassOf(m_text[to].unicode());
    } else {
        m_pos = n;
        m_ended = true;
    }
}

qsizetype LineBreakOpportunities::FindMore()
{
    if (m_finder)
        return m_finder->toNextBoundary();
    // A few dozen at a time: Fill may stop early, and takes them one by one.
    constexpr qsizetype kBatch = 64;
    m_found.resize(kBatch); // written below, then cut to what was found
    m_nextFound = 0;
    qsizetype* found = m_found.data();
    qsizetype count = 0;
    const Steps& steps = Learnt();
    const char16_t* const text = m_text.utf16();
    const qsizetype n = m_text.size();
    qsizetype i = m_pos;
    unsigned state = m_state;
    qsizetype plainUntil = m_plainUntil;
    while (i < n) {
        const unsigned char c = ClassOf(text[i]);
        if ((c > kSpace) & (i >= plainUntil)) {
            // Up to the next letter: if there is a digit, Qt decides.
            qsizetype j = i;
            bool digits = false;
            for (; j < n; ++j) {
                const unsigned char k = ClassOf(text[j]);
                if (IsLetter(k))
                    break;
                digits = digits || k == kNumeric;
            }
            if (digits) {
                m_found.resize(count);
                AskQt(i, j);
                i = m_pos;
                state = m_state;
                count = m_found.size();
                if (count >= kBatch)
                    break;
                m_found.resize(kBatch);
                found = m_found.data();
                continue;
            }
            plainUntil = j;
        }
        // Every position is written and a break keeps it: whether a unit
        // breaks changes unpredictably where kana and ASCII words mix.
        const unsigned char step = steps[state][c];
        state = step & ~kBreaks;
        found[count] = i;
        count += (step & kBreaks) != 0;
        ++i;
        if (count == kBatch)
            break;
    }
    m_found.resize(count);
    m_pos = i;
    m_state = static_cast<unsigned char>(state);
    m_plainUntil = plainUntil;
    if (i == n && !m_ended && n > 0) {
        m_ended = true;
        m_found.append(n);
    }
    return m_found.isEmpty() ? -1 : m_found[m_nextFound++];
}
