#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// What the text between "<" and ">" is, read the forgiving way the
// closing-tag finder needs.
enum class TagKind { None, Opening, Closing, NoEnd };

struct TagRead
{
    TagKind kind = TagKind::None;
    QString name;
};

// Reads a tag's text (without "<" and ">"). The name is made of ASCII letters
// and, once begun, digits. Before the name other characters are skipped,
// except "/", which makes the tag a closing one; in an opening tag the first
// other character ends the name, in a closing tag such characters are
// skipped. Names in `noEndTags` (letter case ignored) give TagKind::NoEnd.
TagRead ReadTag(QStringView tag, const QStringList& noEndTags);

// The closing tag ("</name>") of the innermost element still open before
// `caret` in `text`, keeping the letter case of its opening tag, or an empty
// text when none is open. Only complete tags before the caret count.
// Comments, declarations ("<!DOCTYPE ...>") and processing instructions
// ("<?php ... ?>") are not elements and are passed over whole.
QString FindClosingTag(QStringView text, qsizetype caret, const QStringList& noEndTags);
