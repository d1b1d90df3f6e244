#pragma once

#include <QString>
#include <QStringList>
#include <span>

// What the program's command line asks for.
struct StartRequest
{
    enum class Action { Run, ShowHelp, ShowVersion, Fail };
    Action action = Action::Run;
    // In the order given, as given (relative or absolute). A line marker
    // "+N" before a file asks to show its line N ("+N FILE" and "FILE:N"
    // on the command line both give one).
    QStringList files;
    bool newWindow = false; // start a window of its own even when one runs
    QString encoding; // "SJIS", "EUC", "JIS" or "UTF8": read the files so, not as detected
    QString error; // Fail: one line saying what is wrong
};

// One option of the command line. An option with a value name takes a value,
// written "--name VALUE" or "--name=VALUE"; the others are switches. Adding an
// option is one row in CommandLineOptions() (and a field in StartRequest).
struct CommandLineOption
{
    const char* shortName; // "-h", or nullptr
    const char* name; // "--help"
    const char* valueName; // "ENC", or nullptr for a switch
    const char* description; // one line for the help
    // Records the option in `request`; returns an error line when the value
    // is not acceptable.
    QString (*apply)(StartRequest& request, const QString& value);
};

std::span<const CommandLineOption> CommandLineOptions();

// "+123": the file after it opens at that line.
bool IsLineMarker(const QString& argument);
QString LineMarker(int line);

// A file to open and the text line to show (0: none).
struct FileAtLine
{
    QString path;
    int line = 0;
    bool operator==(const FileAtLine&) const = default;
};

// "FILE:123" names FILE at line 123 when no file "FILE:123" exists;
// anything else is a file name as it stands.
FileAtLine SplitLineSuffix(const QString& argument);

// The files of a list with line markers, each with the line its marker
// asked for.
QList<FileAtLine> FilesAtLines(const QStringList& files);

class CommandLine
{
public:
    // Reads `arguments` (those after the program's name). Options may stand
    // anywhere before "--", which ends them; a lone "-" is a file name. A
    // request for help wins over one for the version, and both over errors,
    // so that "--help" always answers.
    static StartRequest Parse(const QStringList& arguments,
        std::span<const CommandLineOption> options = CommandLineOptions());

    // `arguments` without the options the toolkit takes for itself when the
    // application starts ("-platform offscreen", "-style=fusion", ...), so
    // that they can be read before it starts. "--" ends them as it ends ours.
    static QStringList WithoutToolkitOptions(const QStringList& arguments);

    static QString UsageLine();
    // The full help; `settingsFolder` is where the settings file is kept.
    static QString HelpText(const QString& settingsFolder);
    static QString VersionText();
    static QString Version(); // "0.1"
    // The two lines printed on standard error for a usage error.
    static QString ErrorText(const QString& error);
};
