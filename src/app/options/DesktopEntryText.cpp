#include "app/options/DesktopEntryText.h"

#include <algorithm>

namespace {

// Characters that make an Exec argument need double quotes.
bool IsReservedInExec(QChar c)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    return reserved.contains(c);
}

// Characters that need a backslash inside the double quotes.
bool NeedsBackslashInQuotes(QChar c)
{
    return c == u'"' || c == u'`' || c == u'$' || c == u'\\';
}

} // namespace

bool FitsDesktopEntryString(const QString& text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || u == 0x7F)
            return false;
    }
    return true;
}

QString QuoteExecArgument(const QString& argument)
{
    QString percentEscaped = argument;
    percentEscaped.replace(u'%', QStringLiteral("%%"));
    const bool needsQuotes
        = argument.isEmpty() || std::any_of(argument.begin(), argument.end(), IsReservedInExec);
    if (!needsQuotes)
        return percentEscaped;
    QString quoted = QStringLiteral("\"");
    for (const QChar c : percentEscaped) {
        if (NeedsBackslashInQuotes(c))
            quoted += u'\\';
        quoted += c;
    }
    quoted += u'"';
    return quoted;
}

QString EscapeDesktopEntryString(const QString& value)
{
    QString escaped;
    escaped.reserve(value.size() + 8);
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == u'\\')
            escaped += QStringLiteral("\\\\");
        else if (c == u'\n')
            escaped += QStringLiteral("\\n");
        else if (c == u'\t')
            escaped += QStringLiteral("\\t");
        else if (c == u'\r')
            escaped += QStringLiteral("\\r");
        else if (c == u' ' && i == 0)
            escaped += QStringLiteral("\\s"); // a reader would trim it away
        else
            escaped += c;
    }
    return escaped;
}

QString DesktopExecValue(const QString& executablePath)
{
    // Readers undo the string escaping first, then the quoting, then expand
    // the field codes, so the quoting is applied before the string escaping.
    return EscapeDesktopEntryString(QuoteExecArgument(executablePath) + QStringLiteral(" %f"));
}

QByteArray KivoDesktopEntry(const QString& executablePath)
{
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=KivoEdit\n"
                                        "Comment=Edit web pages, scripts and text files\n"
                                        "Exec=%1\n"
                                        "Icon=kivoedit\n"
                                        "Terminal=false\n"
                                        "MimeType=text/plain;\n"
                                        "Categories=Utility;TextEditor;\n")
                             .arg(DesktopExecValue(executablePath));
    return text.toUtf8();
}
