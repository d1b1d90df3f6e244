#pragma once

// The arguments of kivoconv, read into what to do.

#include "Conversion.h"

#include <optional>
#include <string>
#include <vector>

struct Command
{
    enum Kind { Help, Detect, Convert };
    Kind kind = Help;
    // Detect: the inputs (none: standard input). Convert: at most one.
    // "-" is standard input.
    std::vector<std::string> inputs;
    std::optional<Encoding> from;
    Encoding to = Encoding::Sjis;
    std::string output; // empty or "-": standard output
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
