// kivoconv's arguments read into a command, and the usage errors.
#include "CommandLine.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Splits the line on whitespace into arguments, so a test line cannot hold an empty argument or
// one with a space inside.
ParsedCommand Parse(const std::string& line)
{
    std::vector<std::string> args;
    std::istringstream words(line);
    for (std::string w; words >> w;)
        args.push_back(w);
    return ParseCommandLine(args);
}

} // namespace

TEST(KivoconvCommandLine, ReadsCommands)
{
    // from, to and output are compared only when the kind is Convert; for Help and Detect, only
    // the kind and the inputs are checked.
    struct Case
    {
        const char* line;
        Command::Kind kind;
        std::vector<std::string> inputs;
        std::optional<Encoding> from;
        Encoding to;
        std::string output;
    };
    // A -h or --help among the options gives Help, even after a complete convert. A lone - is an
    // input, and -- makes every later word an input, --help included. -o takes its value attached
    // (-oout, -o-) or as the next word, and a value that merely contains --help is not an option.
    // Long options also accept the --to=VALUE form.
    const Case cases[] = {
        {"--help", Command::Help, {}, {}, Encoding::Sjis, ""},
        {"convert --to jis -h", Command::Help, {}, {}, Encoding::Sjis, ""},
        {"detect", Command::Detect, {}, {}, Encoding::Sjis, ""},
        {"detect a - b", Command::Detect, {"a", "-", "b"}, {}, Encoding::Sjis, ""},
        {"detect -- -x", Command::Detect, {"-x"}, {}, Encoding::Sjis, ""},
        {"convert --to euc", Command::Convert, {}, {}, Encoding::Euc, ""},
        {"convert --to=jis in", Command::Convert, {"in"}, {}, Encoding::Jis, ""},
        {"convert in --from sjis --to utf8 -o out", Command::Convert, {"in"}, Encoding::Sjis,
            Encoding::Utf8, "out"},
        {"convert --from=utf8 --to sjis -oout -", Command::Convert, {"-"}, Encoding::Utf8,
            Encoding::Sjis, "out"},
        {"convert --to euc -- -in", Command::Convert, {"-in"}, {}, Encoding::Euc, ""},
        {"convert --to euc -o - in", Command::Convert, {"in"}, {}, Encoding::Euc, "-"},
        {"convert --to euc -o- in", Command::Convert, {"in"}, {}, Encoding::Euc, "-"},
        {"convert --to euc -o ./--help", Command::Convert, {}, {}, Encoding::Euc, "./--help"},
        {"convert --to euc -- --help", Command::Convert, {"--help"}, {}, Encoding::Euc, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const ParsedCommand parsed = Parse(c.line);
        ASSERT_TRUE(parsed.command) << parsed.error;
        EXPECT_EQ(parsed.command->kind, c.kind);
        EXPECT_EQ(parsed.command->inputs, c.inputs);
        if (c.kind == Command::Convert) {
            EXPECT_EQ(parsed.command->from, c.from);
            EXPECT_EQ(parsed.command->to, c.to);
            EXPECT_EQ(parsed.command->output, c.output);
        }
    }
}

TEST(KivoconvCommandLine, RefusesWhatItDoesNotKnow)
{
    // Encoding names are refused here in upper case, in long forms such as shift_jis, and as none,
    // although ParseEncoding in the conversion tests accepts Shift_JIS and none. Only long options
    // take the = form, so -o=x is an unknown option, and detect knows no -o at all.
    const std::pair<const char*, const char*> cases[] = {
        {"", "no command given"},
        {"guess x", "unknown command \"guess\""},
        {"detect --to sjis", "unknown option \"--to\""},
        {"convert", "convert needs --to ENC"},
        {"convert --from sjis", "convert needs --to ENC"},
        {"convert --to", "--to needs a value"},
        {"convert --to latin1", "unknown encoding \"latin1\""},
        {"convert --to none", "unknown encoding \"none\""},
        {"convert --to SJIS", "unknown encoding \"SJIS\""},
        {"convert --to euc --from shift_jis", "unknown encoding \"shift_jis\""},
        {"convert --to euc --to jis", "--to is given twice"},
        {"convert --to euc -o a -o b", "-o is given twice"},
        {"convert --to euc a b", "convert takes one input, not 2"},
        {"convert --to euc --in-place a", "unknown option \"--in-place\""},
        {"convert --tox euc", "unknown option \"--tox\""},
        // An option where a value belongs is no value, and no wish for help.
        {"convert --to euc -o --help in", "-o needs a value, not the option \"--help\""},
        {"convert --to euc -o -h in", "-o needs a value, not the option \"-h\""},
        {"convert --to euc -o --to jis", "-o needs a value, not the option \"--to\""},
        {"convert --to --help", "--to needs a value, not the option \"--help\""},
        {"convert --to euc --from -h", "--from needs a value, not the option \"-h\""},
        {"convert --to euc -o=x in", "unknown option \"-o=x\""},
        {"convert --to euc -o= in", "unknown option \"-o=\""},
        {"detect -o --help", "unknown option \"-o\""},
    };
    // The message is matched as a substring, and it must hold no newline so that it prints as one
    // line.
    for (const auto& [line, error] : cases) {
        SCOPED_TRACE(line);
        const ParsedCommand parsed = Parse(line);
        EXPECT_FALSE(parsed.command);
        EXPECT_NE(parsed.error.find(error), std::string::npos) << parsed.error;
        EXPECT_EQ(parsed.error.find('\n'), std::string::npos) << "not one line";
    }
}

TEST(KivoconvCommandLine, HelpDocumentsTheInterface)
{
    // Each phrase must appear in HelpText, while the shorter UsageText need only name the convert
    // form.
    for (const char* word : {"detect [FILE...]", "--to ENC", "--from ENC", "-o OUT", "utf8",
             "CodeAmbiguous", "Windows-31J", "byte offset", "temporary file", "Exit status"})
        EXPECT_NE(std::string(HelpText).find(word), std::string::npos) << word;
    EXPECT_NE(std::string(UsageText).find("kivoconv convert"), std::string::npos);
}

TEST(KivoconvCommandLine, ReadsGrep)
{
    struct Case
    {
        const char* line;
        std::string pattern;
        std::vector<std::string> paths;
        const char* switches; // i w e c l, in that order, for those given
        Encoding to;
    };
    // grep's --to defaults to Utf8, and short switches may be bundled as in -iw. The first word
    // that is not an option is the pattern, and the rest are paths.
    const Case cases[] = {
        {"grep word", "word", {}, "", Encoding::Utf8},
        {"grep -i word a b", "word", {"a", "b"}, "i", Encoding::Utf8},
        {"grep -iw --regex a.c dir", "a.c", {"dir"}, "iwe", Encoding::Utf8},
        {"grep -e x --count", "x", {}, "ec", Encoding::Utf8},
        {"grep --files-with-matches x --to euc", "x", {}, "l", Encoding::Euc},
        {"grep --to=jis -l x p", "x", {"p"}, "l", Encoding::Jis},
        {"grep -- -x -y", "-x", {"-y"}, "", Encoding::Utf8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const ParsedCommand parsed = Parse(c.line);
        ASSERT_TRUE(parsed.command) << parsed.error;
        const Command& g = *parsed.command;
        EXPECT_EQ(g.kind, Command::Grep);
        EXPECT_EQ(g.pattern, c.pattern);
        EXPECT_EQ(g.inputs, c.paths);
        std::string switches;
        // Rebuilds the switch letters in the fixed order i w e c l, so one string compares all
        // five flags.
        for (auto [on, letter] : {std::pair {g.ignoreCase, 'i'}, {g.wholeWord, 'w'}, {g.regex, 'e'},
                 {g.count, 'c'}, {g.filesWithMatches, 'l'}}) {
            if (on)
                switches += letter;
        }
        EXPECT_EQ(switches, c.switches);
        EXPECT_EQ(g.to, c.to);
    }
    // Unlike the refusals in the test above, these errors must match exactly, including the list
    // of encoding names grep accepts.
    for (const auto& [line, error] : std::initializer_list<std::pair<const char*, const char*>> {
             {"grep", "grep needs a PATTERN"},
             {"grep -x word", "unknown option \"-x\""},
             {"grep -c -l word", "--count and --files-with-matches exclude each other"},
             {"grep --to latin1 word", "unknown encoding \"latin1\" (use sjis, euc, jis or utf8)"},
             {"grep -o out word", "unknown option \"-o\""},
         }) {
        SCOPED_TRACE(line);
        const ParsedCommand parsed = Parse(line);
        EXPECT_FALSE(parsed.command);
        EXPECT_EQ(parsed.error, error);
    }
}
