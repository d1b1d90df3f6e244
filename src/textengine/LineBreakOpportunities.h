#pragma once

#include <QStringView>
#include <QTextBoundaryFinder>
#include <QVarLengthArray>
#include <optional>

// Where a line may break, exactly as QTextBoundaryFinder's Line mode finds
// it, one opportunity after another; the end of the text is the last.
// Text made only of common characters (printable ASCII, tab, Japanese
// punctuation, kana, the common kanji, fullwidth forms) is read with small
// tables instead: Qt works out the Unicode properties and scripts of every
// character first, which costs many times more. The tables are learnt from
// QTextBoundaryFinder itself, on short probe strings, the first time they
// are needed. Digits and the punctuation around them (Qt reads numbers
// such as "$1,000.5" as one piece, looking far ahead) are still handed to
// QTextBoundaryFinder, on a short stretch of the text between letters.
//
// One object reads one text from one thread; the text must outlive it.
class LineBreakOpportunities
{
public:
    explicit LineBreakOpportunities(QStringView text);
    ~LineBreakOpportunities();
    LineBreakOpportunities(const LineBreakOpportunities&) = delete;
    LineBreakOpportunities& operator=(const LineBreakOpportunities&) = delete;

    // The next opportunity after the last one returned (the first after 0
    // at first), or -1 when there is none left.
    qsizetype ToNextBoundary()
    {
        return m_nextFound < m_found.size() ? m_found[m_nextFound++] : FindMore();
    }

    // Whether every unit of `text` can be read with the tables.
    static bool IsCommon(QStringView text);

private:
    // The next few opportunities into m_found; returns the first of them.
    qsizetype FindMore();
    // Qt's opportunities in the stretch of the text from the letter before
    // `at` (or the start of the text) to the letter at `to` (or the end),
    // with the digits between, found from `at` on.
    void AskQt(qsizetype at, qsizetype to);

    QStringView m_text;
    // Text with other characters goes to QTextBoundaryFinder whole.
    std::optional<QTextBoundaryFinder> m_finder;
    bool m_ownsScratch = false;

    qsizetype m_pos = 0; // the next unit to decide a break before
    unsigned char m_state; // what the tables need to know of the text before it
    qsizetype m_plainUntil = 0; // no digit before this in the stretch being read
    bool m_ended = false; // the end of the text has been found
    QVarLengthArray<qsizetype, 64> m_found; // found but not yet returned from m_nextFound on
    qsizetype m_nextFound = 0;
};
