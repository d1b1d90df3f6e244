/*
 * Builds the text of a freedesktop desktop entry for the program at a given path. Exec values get
 * two layers of escaping. QuoteExecArgument applies the command line's quoting and turns "%" into
 * "%%", and EscapeDesktopEntryString applies the string-value escaping. DesktopExecValue combines
 * the two in that order, and KivoDesktopEntry puts the results into the entry's Exec, TryExec and
 * action lines. FitsDesktopEntryString and DesktopsAcceptProgramPath let a caller test a path
 * before building an entry for it.
 */
#include "app/options/DesktopEntryText.h"

#include <algorithm>

namespace {

// Characters that make an Exec argument need double quotes.
bool IsReservedInExec(QChar c)
{
    // Space, quotes, backslash and shell metacharacters: any one of them in an argument makes the
    // whole argument quoted.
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
        // Tab, line feed and carriage return pass because EscapeDesktopEntryString gives them
        // escapes; "a\x01b" fails, and so does DEL (0x7F).
        if ((u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || u == 0x7F)
            return false;
    }
    return true;
}

QString QuoteExecArgument(const QString& argument)
{
    QString percentEscaped = argument;
    percentEscaped.replace(u'%', QStringLiteral("%%"));
    // "%" is not reserved, so testing the unescaped argument gives the same answer. An empty
    // argument is quoted so that it still stands as an argument: `""`.
    const bool needsQuotes
        = argument.isEmpty() || std::any_of(argument.begin(), argument.end(), IsReservedInExec);
    if (!needsQuotes)
        return percentEscaped;
    QString quoted = QStringLiteral("\"");
    // For example, a$b inside "x y" becomes "x y a\$b" wrapped in quotes.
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
    // The index is needed because only a space at position 0 is escaped: " a b" becomes "\sa b".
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

// For example, the path /opt/a$b gives "/opt/a\$b" %F once quoted. String escaping then doubles
// that backslash, so the file holds "/opt/a\\$b" %F.
QString DesktopExecValue(const QString& executablePath, const QString& arguments)
{
    // Readers undo the string escaping first, then the quoting, then expand
    // the field codes, so the quoting is applied before the string escaping.
    return EscapeDesktopEntryString(QuoteExecArgument(executablePath) + u' ' + arguments);
}

bool DesktopsAcceptProgramPath(const QString& executablePath)
{
    return FitsDesktopEntryString(executablePath) && !executablePath.contains(u'%');
}

// TryExec is a plain path rather than a command line, so it gets only the string escaping. The
// action's Exec passes --new-window in place of %F.
QByteArray KivoDesktopEntry(const QString& executablePath)
{
    // The same keys as the packaged data/kivoedit.desktop.
    const QString text
        = QStringLiteral(
            "[Desktop Entry]\n"
            "Type=Application\n"
            "Name=KivoEdit\n"
            "GenericName=Text Editor\n"
            "GenericName[ja]=テキストエディター\n"
            "Comment=Edit web pages and scripts in Shift_JIS, EUC-JP, JIS or UTF-8\n"
            "Comment[ja]=Web ページやスクリプトを Shift_JIS、EUC-JP、JIS、UTF-8 で編集します\n"
            "Exec=%1\n"
            "TryExec=%2\n"
            "Icon=kivoedit\n"
            "Terminal=false\n"
            "MimeType=text/plain;text/html;application/xhtml+xml;application/x-php;"
            "text/x-php;application/x-perl;text/x-perl;text/x-pascal;\n"
            "Categories=Utility;TextEditor;Development;\n"
            "Keywords=text;editor;HTML;PHP;Perl;Japanese;Shift_JIS;EUC-JP;\n"
            "Keywords[ja]=テキスト;エディター;エディタ;HTML;PHP;Perl;日本語;シフトJIS;\n"
            "StartupWMClass=kivoedit\n"
            "StartupNotify=false\n"
            "Actions=new-window;\n"
            "\n"
            "[Desktop Action new-window]\n"
            "Name=New Window\n"
            "Name[ja]=新しいウィンドウ\n"
            "Exec=%3\n")
              .arg(DesktopExecValue(executablePath), EscapeDesktopEntryString(executablePath),
                  DesktopExecValue(executablePath, QStringLiteral("--new-window")));
    return text.toUtf8();
}
