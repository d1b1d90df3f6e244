/*
 * Turns the argument list into a Command, or into a one-line error, and holds the usage and help
 * texts printed around it. ParseCommandLine first scans for a help request, then reads the command
 * word and walks the remaining arguments through a Reader. The Reader's cursor moves on when an
 * option's value is a separate argument, and its error field keeps only the first failure. Grep
 * tries its switches before its one valued option, convert takes --to, --from and -o, and detect
 * takes no option at all. Checks that need the whole line, such as a missing --to or a missing
 * pattern, run after the walk. Any recorded error discards the Command.
 */
#include "CommandLine.h"

#include <string_view>

// The four ENC names listed here are exactly the ones ParseEncoding accepts, so the two must
// change together.
const char* const UsageText
    = "usage: kivoconv detect [FILE...]\n"
      "       kivoconv convert --to ENC [--from ENC] [-o OUT] [IN]\n"
      "       kivoconv grep [-i] [-w] [-e|--regex] [--count|--files-with-matches]\n"
      "                     [--to ENC] PATTERN [PATH...]\n"
      "       kivoconv --help\n"
      "ENC is sjis, euc, jis or utf8.\n";

// The option spellings described here (--to=ENC, -oOUT, "--", bundled grep switches) are the ones
// TakeOption and TakeGrepSwitch accept, so a change to either belongs in this text too.
const char* const HelpText
    = "kivoconv: tells and converts the Japanese encoding of text the way KivoEdit\n"
      "reads and writes files: Shift_JIS, EUC-JP and 7-bit JIS (ISO-2022-JP style).\n"
      "\n"
      "kivoconv detect [FILE...]\n"
      "  Prints what each input is classified as. UTF8 first, as the editor decides\n"
      "  it: well-formed UTF-8 with a character beyond ASCII, or a UTF-8 byte order\n"
      "  mark at the start. Any other input is CodeAscii (nothing decided),\n"
      "  CodeBinary, CodeJis (ESC $ B met), CodeJisOld (ESC $ @ met), CodeEuc,\n"
      "  CodeSjis or CodeAmbiguous (only pairs valid in both EUC-JP and Shift_JIS).\n"
      "  With one input just the name; with several one line \"FILE: NAME\" each.\n"
      "  No FILE, or FILE -, reads standard input.\n"
      "\n"
      "kivoconv convert --to ENC [--from ENC] [-o OUT] [IN]\n"
      "  Converts IN (default: standard input) to OUT (default: standard output).\n"
      "  ENC is sjis, euc, jis or utf8.\n"
      "  --to ENC     the encoding to write.\n"
      "  --from ENC   the encoding IN is in. Without it the input is detected and\n"
      "               converted as the editor does: UTF8 input (as detect tells it)\n"
      "               is converted from UTF-8; ASCII, binary and ambiguous text,\n"
      "               and text already in ENC, are copied unchanged. With it, the\n"
      "               converter from that encoding is applied directly; the same\n"
      "               encoding on both sides copies the input unchanged.\n"
      "  -o OUT       write to OUT, through a temporary file in the same folder that\n"
      "               is synced to disk and renamed over OUT once every write\n"
      "               succeeded; a failed run (a full disk, say) leaves OUT as it\n"
      "               was, so OUT may be IN. OUT keeps its mode (and owner, where\n"
      "               allowed); a link is followed. An OUT that exists and is no\n"
      "               regular file (a named pipe, a device) is written into\n"
      "               directly. -o - is standard output; a file whose name begins\n"
      "               with - is written -o ./NAME.\n"
      "  The options may also be written --to=ENC, --from=ENC and -oOUT; -- ends them.\n"
      "  --to jis closes two-byte runs with ESC ( J and turns half-width katakana into\n"
      "  full-width characters; Shift_JIS <-> EUC-JP keeps them half-width.\n"
      "\n"
      "  UTF-8 goes through Windows-31J, the Windows code page for Japanese, mapped\n"
      "  as the editor maps it: ASCII as itself, and only codes that read back as\n"
      "  the same character:\n"
      "  --to utf8     without --from copies UTF-8 input as it is; other input is\n"
      "                made Shift_JIS first (without --from: EUC-JP and ambiguous\n"
      "                text as EUC-JP, JIS converted, anything else taken as\n"
      "                Shift_JIS) and decoded as Windows-31J.\n"
      "  --from utf8   encodes as Windows-31J (--to sjis writes those bytes) and then\n"
      "                converts to ENC. A byte order mark at the start is dropped.\n"
      "  A byte sequence that cannot be decoded, or a character that cannot be\n"
      "  encoded, stops the conversion with its byte offset in IN (and the bytes or\n"
      "  the character); nothing is written then.\n"
      "\n"
      "kivoconv grep [OPTION...] PATTERN [PATH...]\n"
      "  Searches every file under each PATH (default: the current folder) for\n"
      "  PATTERN, whatever Japanese encoding each file is in: each file's encoding is\n"
      "  decided as the editor decides it when opening the file (a declaration its\n"
      "  bytes agree with, then UTF-8, then detection); binary files are passed over.\n"
      "  Folders whose name starts with \".\" are left out; links are followed, each\n"
      "  folder entered once; pipes, devices and sockets are passed over. Prints one\n"
      "  line per hit, PATH:LINE:COLUMN: TEXT, the column counted in characters.\n"
      "  PATTERN is taken as UTF-8.\n"
      "  -i             letter case ignored (the ASCII letters A-Z only)\n"
      "  -w             a hit may not touch a letter, digit or \"_\"\n"
      "  -e, --regex    PATTERN is a Perl-compatible regular expression (\".\" does\n"
      "                 not take a line break; ^ and $ match at every line)\n"
      "  --count, -c    one line PATH:HITS per file with hits instead of the hits\n"
      "  --files-with-matches, -l\n"
      "                 only the paths of the files with hits\n"
      "  --to ENC       print in ENC (sjis, euc, jis or utf8; default utf8)\n"
      "  Progress goes to standard error when it is a terminal, never to standard\n"
      "  output. Files that could not be read are named on standard error.\n"
      "  Exit status: 0 some hit found, 1 none, 2 an error (a bad pattern, an\n"
      "  unreadable file or folder, a failed write) as grep has it.\n"
      "\n"
      "Exit status: 0 done; 1 an input could not be read, the output could not be\n"
      "written, or the text could not be converted (with a message naming the file);\n"
      "2 a usage error (with a message and the usage).\n";

namespace {

// The parse state shared by TakeOption, EncodingArg and the main loop. next is the index of the
// next argument to read, and error stays empty until the first failure, which also ends the main
// loop.
struct Reader
{
    const std::vector<std::string>& args;
    std::size_t next = 1; // args[0] is the command
    std::string error;

    // Only the first message is kept. With two inputs and --to bad, for example, the reported
    // message is about the inputs, not the encoding. It always returns false, so callers write
    // return !r.fail(...) to mean that the option was recognised but misused.
    bool fail(std::string message)
    {
        if (error.empty())
            error = std::move(message);
        return false;
    }
};

// A lone "-" is not an option, so it reaches the inputs as the name of standard input. "--" passes
// this test, and the caller handles it before any option lookup.
bool IsOption(std::string_view arg)
{
    return arg.size() > 1 && arg[0] == '-';
}

// The options that take a value.
bool TakesValue(std::string_view arg)
{
    // Only the exact spellings take a value. In --to=ENC and -oOUT the value is inside the
    // argument, so the help scan must not skip the argument that follows them.
    return arg == "--to" || arg == "--from" || arg == "-o";
}

// --name VALUE or --name=VALUE (-o OUT or -oOUT for the short option).
// Returns whether args[at] is that option; value receives its value. A
// separate value may not look like an option ("-" alone is a name): in
// "-o --help" the help was wanted, not a file called "--help".
bool TakeOption(
    Reader& r, std::string_view arg, std::string_view name, std::optional<std::string>& value)
{
    const std::string option(name);
    std::string_view rest;
    // Three spellings are told apart. The exact name takes the next argument. For the
    // two-character "-o", the value follows directly ("-oout.txt"), and "-o=x" is refused rather
    // than read as a file named "=x". For a longer name, the value follows "=". There arg is
    // longer than name, so arg[name.size()] is in range, and "--tox" is not a match. "--to=" gives
    // an empty value, which EncodingArg then rejects.
    if (arg == name) {
        if (r.next >= r.args.size())
            return !r.fail(option + " needs a value");
        rest = r.args[r.next++];
        if (IsOption(rest))
            return !r.fail(option + " needs a value, not the option \"" + std::string(rest) + "\"");
    } else if (arg.starts_with(name) && name.size() == 2) {
        rest = arg.substr(2);
        if (rest.starts_with('='))
            return !r.fail("unknown option \"" + std::string(arg) + "\" (write " + option
                + " VALUE or " + option + "VALUE)");
    } else if (arg.starts_with(name) && arg[name.size()] == '=') {
        rest = arg.substr(name.size() + 1);
    } else {
        // Not this option: the caller tries the next name and reports an unknown option if none
        // matches.
        return false;
    }
    // A repeated option still counts as recognised (true), with the error recorded, so the caller
    // adds no "unknown option" message. The first value is kept, and a separate value has already
    // been consumed.
    if (value)
        return !r.fail(option + " is given twice");
    value = std::string(rest);
    return true;
}

// An absent name gives nothing and records no error. An unknown name records an error and also
// gives nothing, so callers can tell the two apart only through r.error.
std::optional<Encoding> EncodingArg(Reader& r, const std::optional<std::string>& name)
{
    if (!name)
        return std::nullopt;
    const std::optional<Encoding> e = ParseEncoding(*name);
    if (!e)
        r.fail("unknown encoding \"" + *name + "\" (use sjis, euc, jis or utf8)");
    return e;
}

// A switch of grep, single ("-i") or bundled ("-iw").
bool TakeGrepSwitch(const std::string& arg, Command& command)
{
    // Each assignment yields true, which is what gets returned.
    if (arg == "--regex")
        return command.regex = true;
    if (arg == "--count")
        return command.count = true;
    if (arg == "--files-with-matches")
        return command.filesWithMatches = true;
    // Any other name starting with "--" is not a switch. "--to" therefore falls through to
    // TakeOption in the caller.
    if (arg.size() < 2 || arg[1] == '-')
        return false;
    // The letters are applied to a copy and kept only if every one is known. "-ix" thus changes
    // nothing, and the whole argument is reported as unknown. "-e" takes no value: the pattern is
    // still the first plain argument.
    Command changed = command;
    for (std::size_t i = 1; i < arg.size(); ++i) {
        switch (arg[i]) {
        case 'i':
            changed.ignoreCase = true;
            break;
        case 'w':
            changed.wholeWord = true;
            break;
        case 'e':
            changed.regex = true;
            break;
        case 'c':
            changed.count = true;
            break;
        case 'l':
            changed.filesWithMatches = true;
            break;
        default:
            return false;
        }
    }
    command = changed;
    return true;
}

} // namespace

ParsedCommand ParseCommandLine(const std::vector<std::string>& args)
{
    ParsedCommand parsed;
    // Help anywhere wins over everything else, except as the value of an
    // option or after "--".
    for (std::size_t i = 0; i < args.size(); ++i) {
        // The scan starts at the command word itself, so "kivoconv -h" is help. Stopping at "--"
        // makes "grep -- --help" a search for "--help".
        if (args[i] == "--")
            break;
        // Skipping the value means "convert --to --help" is not a help request. The main loop then
        // rejects it as a value that looks like an option.
        if (TakesValue(args[i]))
            ++i;
        else if (args[i] == "--help" || args[i] == "-h") {
            // A default Command has kind Help.
            parsed.command = Command {};
            return parsed;
        }
    }
    if (args.empty()) {
        parsed.error = "no command given";
        return parsed;
    }

    Command command;
    if (args[0] == "detect")
        command.kind = Command::Detect;
    else if (args[0] == "convert")
        command.kind = Command::Convert;
    else if (args[0] == "grep")
        command.kind = Command::Grep;
    else {
        parsed.error = "unknown command \"" + args[0] + "\" (use detect, convert or grep)";
        return parsed;
    }

    // Reading resumes after the command word.
    Reader r {args, 1, {}};
    std::optional<std::string> to, from, output;
    bool optionsEnded = false;
    while (r.next < args.size() && r.error.empty()) {
        const std::string& arg = args[r.next++];
        // Plain arguments, "-", and everything after "--" (a second "--" included) become inputs
        // in the order given. For grep, the first of them becomes the pattern later.
        if (optionsEnded || !IsOption(arg)) {
            command.inputs.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (command.kind == Command::Grep) {
            if (!TakeGrepSwitch(arg, command) && !TakeOption(r, arg, "--to", to))
                r.fail("unknown option \"" + arg + "\"");
        } else if (command.kind == Command::Detect
            || !(TakeOption(r, arg, "--to", to) || TakeOption(r, arg, "--from", from)
                || TakeOption(r, arg, "-o", output))) {
            // Detect takes no options, so every option it sees lands here. For convert this is
            // reached only when none of the three names matched, since TakeOption returns true
            // even when it recorded an error.
            r.fail("unknown option \"" + arg + "\"");
        }
    }
    // The else-if lets a missing --to hide a second input. EncodingArg still runs after a failure,
    // but fail keeps the first message.
    if (command.kind == Command::Convert && r.error.empty()) {
        if (!to)
            r.fail("convert needs --to ENC");
        else if (command.inputs.size() > 1)
            r.fail("convert takes one input, not " + std::to_string(command.inputs.size()));
        const std::optional<Encoding> target = EncodingArg(r, to);
        command.from = EncodingArg(r, from);
        // An unknown --to leaves to at its default Sjis, but the error recorded just before
        // discards the Command anyway.
        if (target)
            command.to = *target;
        // Without -o the output is empty, which Command reads as standard output.
        command.output = output.value_or("");
    }
    if (command.kind == Command::Grep && r.error.empty()) {
        if (command.inputs.empty()) {
            r.fail("grep needs a PATTERN");
        } else {
            // The first plain argument is the pattern even when it is "-" or came after "--". The
            // rest are paths, and RunGrep falls back to "." when none is left.
            command.pattern = command.inputs.front();
            command.inputs.erase(command.inputs.begin());
            if (command.count && command.filesWithMatches)
                r.fail("--count and --files-with-matches exclude each other");
            // Grep prints UTF-8 unless --to says otherwise. Command's own default of Sjis matters
            // only to convert, which always sets to because it requires --to.
            command.to = Encoding::Utf8;
            if (const std::optional<Encoding> target = EncodingArg(r, to))
                command.to = *target;
        }
    }
    // Any recorded error leaves parsed.command empty, even though command was already filled in.
    if (!r.error.empty())
        parsed.error = r.error;
    else
        parsed.command = command;
    return parsed;
}
