/*
 * Turns the argument list into a StartRequest by sending options through the apply functions of
 * the option table and putting files, with their line markers, into the request's file list, which
 * FilesAtLines later pairs back up. WithoutToolkitOptions removes the toolkit's own options first,
 * so that Parse never sees them. The help text is built from the same table, so an added row is
 * listed there too.
 */
#include "app/startup/CommandLine.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <iterator>

#ifndef KIVO_VERSION
// Builds that do not define the version report "0".
#define KIVO_VERSION "0"
#endif

namespace {

// HelpText walks this table in order, so a new row also gets a help line.
const CommandLineOption kOptions[] = {
    {"-h", "--help", nullptr, "show this help and exit",
        [](StartRequest& r, const QString&) {
            r.action = StartRequest::Action::ShowHelp;
            return QString();
        }},
    {"-v", "--version", nullptr, "show the version and exit",
        [](StartRequest& r, const QString&) {
            // Help is never replaced by version, so "-h -v" and "-v -h" both show the help.
            if (r.action != StartRequest::Action::ShowHelp)
                r.action = StartRequest::Action::ShowVersion;
            return QString();
        }},
    {nullptr, "--new-window", nullptr, "open a window of its own even when one already runs",
        [](StartRequest& r, const QString&) {
            r.newWindow = true;
            return QString();
        }},
    {nullptr, "--encoding", "ENC", "read the files as sjis, euc, jis or utf8, not as detected",
        [](StartRequest& r, const QString& value) {
            // The match is case-insensitive: "Utf8" and "UTF8" both give "UTF8" from the
            // right-hand column.
            static const char* const names[][2]
                = {{"sjis", "SJIS"}, {"euc", "EUC"}, {"jis", "JIS"}, {"utf8", "UTF8"}};
            for (const auto& name : names) {
                if (value.compare(QLatin1String(name[0]), Qt::CaseInsensitive) == 0) {
                    r.encoding = QLatin1String(name[1]);
                    return QString();
                }
            }
            // Any other value is an error, and the request's encoding stays as it was.
            return QStringLiteral("--encoding takes sjis, euc, jis or utf8, not \"%1\"").arg(value);
        }},
};

const CommandLineOption* FindOption(std::span<const CommandLineOption> options, const QString& name)
{
    for (const CommandLineOption& option : options) {
        // Long names must match exactly; the short name is compared only when the row has one.
        if (name == QLatin1String(option.name)
            || (option.shortName && name == QLatin1String(option.shortName)))
            return &option;
    }
    return nullptr;
}

bool IsInformational(StartRequest::Action action)
{
    return action == StartRequest::Action::ShowHelp || action == StartRequest::Action::ShowVersion;
}

} // namespace

std::span<const CommandLineOption> CommandLineOptions()
{
    return kOptions;
}

bool IsLineMarker(const QString& argument)
{
    static const QRegularExpression marker(QStringLiteral("^\\+[0-9]{1,9}$"));
    return marker.match(argument).hasMatch();
}

QString LineMarker(int line)
{
    return QStringLiteral("+%1").arg(line);
}

FileAtLine SplitLineSuffix(const QString& argument)
{
    static const QRegularExpression suffix(QStringLiteral("^(.+):([0-9]{1,9})$"));
    const QRegularExpressionMatch m = suffix.match(argument);
    // A file that exists under the whole name, ":N" included, is opened as it stands.
    if (!m.hasMatch() || QFileInfo::exists(argument))
        return {argument, 0};
    return {m.captured(1), m.captured(2).toInt()};
}

QList<FileAtLine> FilesAtLines(const QStringList& files)
{
    QList<FileAtLine> out;
    int line = 0;
    for (const QString& file : files) {
        if (IsLineMarker(file)) {
            // A marker applies only to the next file, because line is reset after each one.
            line = file.mid(1).toInt();
            continue;
        }
        out.append({file, line});
        line = 0;
    }
    return out;
}

StartRequest CommandLine::Parse(
    const QStringList& arguments, std::span<const CommandLineOption> options)
{
    StartRequest request;
    QString firstError;
    bool optionsEnded = false;
    // A "+N" waits here until the next file argument takes it.
    QString pendingMarker;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments.at(i);
        // After "--", "+N" is a file name and not a marker.
        if (!optionsEnded && IsLineMarker(arg)) {
            pendingMarker = arg;
            continue;
        }
        // A lone "-", anything not starting with "-", and every argument after "--" are files.
        if (optionsEnded || arg.size() < 2 || !arg.startsWith(u'-')) {
            FileAtLine file = SplitLineSuffix(arg);
            // A "FILE:N" suffix wins over a "+N" before it, which is then dropped.
            if (file.line == 0 && !pendingMarker.isEmpty())
                file.line = pendingMarker.mid(1).toInt();
            pendingMarker.clear();
            // The line travels as a "+N" entry just before the path, the form FilesAtLines reads
            // back.
            if (file.line > 0)
                request.files << LineMarker(file.line);
            // A file named like a marker is told apart by its folder.
            if (IsLineMarker(file.path))
                file.path.prepend(QLatin1String("./"));
            request.files << file.path;
            continue;
        }
        if (arg == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        // "--name=value" carries its value inside the argument.
        const qsizetype equals = arg.startsWith(QLatin1String("--")) ? arg.indexOf(u'=') : -1;
        const QString name = equals < 0 ? arg : arg.left(equals);
        const CommandLineOption* option = FindOption(options, name);
        QString error;
        QString value;
        if (!option) {
            error = QStringLiteral("unknown option %1 (put -- before a file name that begins "
                                   "with -)")
                        .arg(name);
        } else if (!option->valueName) {
            if (equals >= 0)
                error = QStringLiteral("%1 takes no value").arg(name);
        } else if (equals >= 0) {
            value = arg.mid(equals + 1);
        } else if (i + 1 < arguments.size()) {
            // The next argument is taken as the value even when it starts with "-": "--encoding
            // --help" gives an encoding error and does not show the help.
            value = arguments.at(++i);
        } else {
            error
                = QStringLiteral("%1 needs a value %2").arg(name, QLatin1String(option->valueName));
        }
        // apply runs only for a known option whose form had no error.
        if (error.isEmpty() && option)
            error = option->apply(request, value);
        // Only the first error is kept, and parsing goes on, so a "--help" later in the list still
        // counts.
        if (!error.isEmpty() && firstError.isEmpty())
            firstError = error;
    }
    // A "+N" at the end, with no file after it, is an error.
    if (!pendingMarker.isEmpty() && firstError.isEmpty())
        firstError = QStringLiteral("%1 names no FILE to open at that line").arg(pendingMarker);
    // Help or version asked for anywhere in the list outranks every error.
    if (!firstError.isEmpty() && !IsInformational(request.action)) {
        request.action = StartRequest::Action::Fail;
        request.error = firstError;
    }
    return request;
}

QStringList CommandLine::WithoutToolkitOptions(const QStringList& arguments)
{
    // Those with a value in the next argument, then the switches.
    static const char* const withValue[] = {"platform", "platformpluginpath", "platformtheme",
        "plugin", "qwindowgeometry", "geometry", "qwindowtitle", "title", "qwindowicon", "icon",
        "display", "name", "session", "style", "stylesheet"};
    static const char* const switches[]
        = {"reverse", "nograb", "dograb", "sync", "widgetcount", "testability"};
    QStringList kept;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments.at(i);
        // Everything from "--" on, "--" included, is kept as is, so that Parse still ends its
        // options there.
        if (arg == QLatin1String("--")) {
            kept += arguments.mid(i);
            break;
        }
        // The toolkit reads "--platform" as "-platform".
        const QString name = arg.startsWith(QLatin1String("--")) ? arg.mid(2)
            : arg.startsWith(u'-')                               ? arg.mid(1)
                                                                 : QString();
        // "-name" and "--name" both become name; an argument without "-" gives an empty name, and
        // that matches nothing.
        const auto matches = [&](const char* option) { return name == QLatin1String(option); };
        if (!name.isEmpty() && std::any_of(std::begin(withValue), std::end(withValue), matches)) {
            // The value is skipped with the option; when the option comes last, the loop just
            // ends.
            ++i; // and its value
            continue;
        }
        // The "name=value" forms are a single argument, so only that one argument is dropped:
        // "-style=fusion" goes, and the next argument stays.
        if (!name.isEmpty()
            && (std::any_of(std::begin(switches), std::end(switches), matches)
                || name.startsWith(QLatin1String("style="))
                || name.startsWith(QLatin1String("stylesheet="))
                || name.startsWith(QLatin1String("qmljsdebugger="))))
            continue;
        kept << arg;
    }
    return kept;
}

QString CommandLine::UsageLine()
{
    return QStringLiteral("Usage: kivoedit [OPTION]... [--] [FILE]...\n");
}

QString CommandLine::HelpText(const QString& settingsFolder)
{
    QString text = UsageLine();
    text += QStringLiteral(
        "A text editor for web pages and scripts, reading and writing Shift_JIS,\n"
        "EUC-JP, JIS and UTF-8.\n"
        "\n"
        "Each FILE opens in a tab of its own, the first in the blank tab. +LINE before\n"
        "a FILE, or FILE:LINE after it (when no file of that whole name exists), shows\n"
        "that line of it (a line past the end: the last one). When\n"
        "KivoEdit already runs in this session, the files open in its window, which\n"
        "comes to the front, and this command ends.\n"
        "\n"
        "Options:\n");
    for (const CommandLineOption& option : kOptions) {
        // Options without a short name are indented by four spaces, so their long names line up
        // under those that have one.
        QString names = option.shortName ? QLatin1String(option.shortName) + QLatin1String(", ")
                                         : QStringLiteral("    ");
        names += QLatin1String(option.name);
        if (option.valueName)
            names += u'=' + QLatin1String(option.valueName);
        // A field width of -18 left-aligns the names in an 18-character column before the
        // description.
        text += QStringLiteral("  %1  %2\n").arg(names, -18).arg(QLatin1String(option.description));
    }
    text += QStringLiteral("  %1  %2\n")
                .arg(QStringLiteral("--"), -18)
                .arg(QStringLiteral("end the options: every argument after it is a file"));
    text += QStringLiteral(
        "\n"
        "Settings: \"KivoEdit.ini\" and the completion entries \"KivoAutoComplete.dat\"\n"
        "are kept in the folder named by the environment variable KIVOEDIT_CONFIG_DIR\n"
        "when it is set; otherwise in the program's folder when that folder already\n"
        "holds \"KivoEdit.ini\" (a portable copy) and is not a system folder;\n"
        "otherwise in $XDG_CONFIG_HOME/KivoEdit (by default ~/.config/KivoEdit).\n"
        "Here that is:\n"
        "  ");
    text += settingsFolder + u'\n';
    text += QStringLiteral(
        "\n"
        "Exit status: 0 done; 1 a file handed to the running window could not be\n"
        "opened; 2 a usage error.\n");
    return text;
}

QString CommandLine::Version()
{
    return QStringLiteral(KIVO_VERSION);
}

QString CommandLine::VersionText()
{
    // The version is joined to the literal at compile time.
    return QStringLiteral("kivoedit (KivoEdit) " KIVO_VERSION "\n");
}

QString CommandLine::ErrorText(const QString& error)
{
    return QStringLiteral("kivoedit: %1\nTry 'kivoedit --help' for more information.\n").arg(error);
}
