// Which element is still open at the caret, and how a tag's text is read.
#include "editing/ClosingTag.h"

#include <gtest/gtest.h>

namespace {

const QStringList kNoEndTags = {QStringLiteral("img"), QStringLiteral("input"), QStringLiteral("p"),
    QStringLiteral("br"), QStringLiteral("hr"), QStringLiteral("option")};

struct TagCase
{
    const char* text;
    TagKind kind;
    const char* name;
};

class ReadTagCases : public ::testing::TestWithParam<TagCase>
{
};

TEST_P(ReadTagCases, KindAndName)
{
    const TagCase& c = GetParam();
    const TagRead read = ReadTag(QString::fromUtf8(c.text), kNoEndTags);
    EXPECT_EQ(read.kind, c.kind) << c.text;
    EXPECT_EQ(read.name, QString::fromUtf8(c.name)) << c.text;
}

INSTANTIATE_TEST_SUITE_P(Examples, ReadTagCases,
    ::testing::Values(TagCase {"a href=#", TagKind::Opening, "a"},
        TagCase {"/A", TagKind::Closing, "A"}, TagCase {"br/", TagKind::NoEnd, "br"},
        TagCase {"BR", TagKind::NoEnd, "BR"}, TagCase {"h1 class=x", TagKind::Opening, "h1"},
        TagCase {"/ td", TagKind::Closing, "td"}, TagCase {"td/", TagKind::Opening, "td"},
        TagCase {"/a b", TagKind::Closing, "ab"},
        // Digits count only once the name has begun; other leading characters
        // are skipped, "/" is not.
        TagCase {"1a2", TagKind::Opening, "a2"}, TagCase {"  !x", TagKind::Opening, "x"},
        TagCase {"", TagKind::None, ""}, TagCase {"//a", TagKind::Closing, ""},
        TagCase {"/", TagKind::Closing, ""}, TagCase {"= 1", TagKind::None, ""},
        TagCase {"Option selected", TagKind::NoEnd, "Option"},
        // Letters outside ASCII are not part of a name.
        TagCase {"déf", TagKind::Opening, "d"}));

struct FindCase
{
    const char* text;
    int caret; // -1: at the end
    const char* closing;
};

class FindClosingTagCases : public ::testing::TestWithParam<FindCase>
{
};

TEST_P(FindClosingTagCases, InnermostOpenElement)
{
    const FindCase& c = GetParam();
    const QString text = QString::fromUtf8(c.text);
    const qsizetype caret = c.caret < 0 ? text.size() : c.caret;
    EXPECT_EQ(FindClosingTag(text, caret, kNoEndTags), QString::fromUtf8(c.closing))
        << c.text << " caret " << caret;
}

INSTANTIATE_TEST_SUITE_P(Examples, FindClosingTagCases,
    ::testing::Values(FindCase {"<ul><li>one", -1, "</li>"},
        FindCase {"<ul><li>one</li>", -1, "</ul>"}, FindCase {"<table><tr><td>x</td>", -1, "</tr>"},
        // A closing tag removes its own entry only; those inside it stay.
        FindCase {"<b><i>x</b>", -1, "</i>"}, FindCase {"<p>text", -1, ""},
        FindCase {"<br>", -1, ""}, FindCase {"<div><p>x", -1, "</div>"},
        FindCase {"<B>x</b>", -1, ""}, FindCase {"<TD>", -1, "</TD>"},
        FindCase {"<h2>Title", -1, "</h2>"},
        // The caret inside a tag: that tag does not count.
        FindCase {"<div><a href=#>", 14, "</div>"}, FindCase {"<a href=#>", 9, ""},
        FindCase {"<a href=#>", 10, "</a>"},
        // Text after the caret plays no part.
        FindCase {"<b>x</b>", 4, "</b>"},
        // A closing tag for an element never opened changes nothing.
        FindCase {"<em></strong>", -1, "</em>"},
        // A stray "<" reads together with the next ">" as one tag.
        FindCase {"a < b <i>", -1, "</b>"},
        // A "<" with no ">" before the caret ends the scan.
        FindCase {"<b>x <", -1, "</b>"}, FindCase {"<b>x < <i>", 7, "</b>"},
        FindCase {"<b>\n<i>\n</i>\n", -1, "</b>"}, FindCase {"", 0, ""},
        FindCase {"<u>", 99, "</u>"}, FindCase {"<u>", 2, ""},
        // Comments, declarations and processing instructions are no elements,
        // and a comment runs to its real end even with ">" inside.
        FindCase {"<!DOCTYPE html>", -1, ""}, FindCase {"<!DOCTYPE html><html>", -1, "</html>"},
        FindCase {"<div><!-- <b> a>b -->", -1, "</div>"},
        FindCase {"<div><!-- open <b>", -1, "</div>"},
        FindCase {"<?php if ($a > $b) { ?><td>", -1, "</td>"},
        FindCase {"<ul><?xml version=\"1.0\"?>", -1, "</ul>"},
        FindCase {"<!---->x<i>", -1, "</i>"}));

} // namespace
