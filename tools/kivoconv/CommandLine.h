#pragma once

// The arguments of kivoconv, read into what to do.

#include "Conversion.h"

#include <optional>
#include <string>
#include <vector>

struct Command
{
    enum Kind { Help, Detect, Convert, Grep };
    Kind kind = Help;
    // Detect: the inputs (none: standard input). Convert: at most one.
    // "-" is standard input.
    std::vector<std::string> inputs;
    std::optional<Encoding> from;
    Encoding to = Encoding::Sjis;
    std::string output; // empty or "-": standard output

    // Grep: the search text, the paths (inputs; none: "."), and its switches.
    // `to` is the encoding of the lines printed (UTF-8 unless --to).
    std::string pattern;
    bool ignoreCase = false;
    bool wholeWord = false;
    bool regex = false;
    bool count = false;
    bool filesWithMatches = false;
};

struct ParsedCommand
{
    std::optional<Command> command;
    std::string error; // one line, when there is no command
};

// args: the arguments after the program name.
ParsedCommand ParseCommandLine(const std::vector<std::string>& args);

// The synopsis printed after a usage error, and the full help.
extern const char* const UsageText;
extern const char* const HelpText;
