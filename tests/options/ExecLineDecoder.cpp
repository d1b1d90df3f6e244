/*
 * Decodes an Exec value in three passes, and any of them can reject the whole value. String
 * escapes are undone first. The result is then split into arguments with the command-line quoting
 * removed. Percent signs are expanded last, one argument at a time. The order matters: a backslash
 * in a path is written as four in the file, becomes two after the first pass and one after the
 * second, so a single pass would leave it doubled.
 */
#include "ExecLineDecoder.h"

namespace {

std::optional<QString> UnescapeString(const QString& value)
{
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != u'\\') {
            out += value[i];
            continue;
        }
        if (++i == value.size())
            return std::nullopt;
        switch (value[i].unicode()) {
        case u's':
            out += u' ';
            break;
        case u'n':
            out += u'\n';
            break;
        case u't':
            out += u'\t';
            break;
        case u'r':
            out += u'\r';
            break;
        case u'\\':
            out += u'\\';
            break;
        default:
            return std::nullopt;
        }
    }
    return out;
}

std::optional<QStringList> SplitArguments(const QString& line)
{
    // These characters may appear only inside double quotes. The double quote itself has its own
    // branch before this list is consulted, and a carriage return is not on the list.
    const QString reservedOutside = QStringLiteral("\t\n\"'\\><~|&;$*?#()`");
    QStringList arguments;
    QString current;
    // Tells a pending argument from a gap, so a run of spaces adds no empty arguments while a
    // quoted "" still adds one empty argument.
    bool inArgument = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == u' ') {
            if (inArgument)
                arguments << current;
            current.clear();
            inArgument = false;
        } else if (c == u'"') {
            // A quoted argument must be whole: it starts and ends the argument.
            if (inArgument)
                return std::nullopt;
            for (++i;; ++i) {
                if (i >= line.size())
                    return std::nullopt;
                if (line[i] == u'"')
                    break;
                if (line[i] == u'\\') {
                    if (++i >= line.size())
                        return std::nullopt;
                    // Inside quotes a backslash may escape only a double quote, backquote, dollar
                    // sign or backslash. The backslash is dropped and the escaped character is
                    // kept.
                    if (!QStringLiteral("\"`$\\").contains(line[i]))
                        return std::nullopt;
                }
                current += line[i];
            }
            // The closing quote must be followed by a space or the end, so "a"b is malformed.
            if (i + 1 < line.size() && line[i + 1] != u' ')
                return std::nullopt;
            inArgument = true;
        } else if (reservedOutside.contains(c)) {
            return std::nullopt;
        } else {
            current += c;
            inArgument = true;
        }
    }
    if (inArgument)
        arguments << current;
    return arguments;
}

// "%%" becomes "%"; any other field code is only allowed as a whole
// argument after the program.
std::optional<QString> ExpandPercent(const QString& argument, bool isProgram)
{
    // A two-character field code such as %f after the program passes through unchanged. In the
    // program the same text falls through to the loop and fails there. For example, "100%%" gives
    // "100%", while "%%%" fails at its third sign.
    if (!isProgram && argument.size() == 2 && argument[0] == u'%' && argument[1] != u'%')
        return argument;
    QString out;
    for (qsizetype i = 0; i < argument.size(); ++i) {
        if (argument[i] != u'%') {
            out += argument[i];
            continue;
        }
        if (i + 1 >= argument.size() || argument[i + 1] != u'%')
            return std::nullopt;
        out += u'%';
        ++i;
    }
    return out;
}

} // namespace

std::optional<QStringList> DecodeExecValue(const QString& value)
{
    const std::optional<QString> unescaped = UnescapeString(value);
    if (!unescaped)
        return std::nullopt;
    const std::optional<QStringList> arguments = SplitArguments(*unescaped);
    // A value of nothing but spaces splits into no arguments and is malformed, because no program
    // is named.
    if (!arguments || arguments->isEmpty())
        return std::nullopt;
    QStringList decoded;
    for (qsizetype i = 0; i < arguments->size(); ++i) {
        // Only index 0 is treated as the program, so a field code is refused there.
        const std::optional<QString> expanded = ExpandPercent(arguments->at(i), i == 0);
        if (!expanded)
            return std::nullopt;
        decoded << *expanded;
    }
    return decoded;
}
