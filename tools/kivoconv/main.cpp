// kivoconv: tells and converts the Japanese encoding of text the way the
// editor reads and writes files. See HelpText for the interface.
#include "CommandLine.h"
#include "Conversion.h"
#include "FileIo.h"
#include "Grep.h"
#include "OutputFile.h"

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

namespace {

enum ExitCode {
    ExitOk = 0,
    ExitFailed = 1, // a file could not be read or written, or the text converted
    ExitUsage = 2,
};

void Warn(const std::string& what, const std::string& why)
{
    std::fprintf(stderr, "kivoconv: %s: %s\n", what.c_str(), why.c_str());
}

int Detect(std::vector<std::string> inputs)
{
    if (inputs.empty())
        inputs.push_back("-");
    int status = ExitOk;
    for (const std::string& name : inputs) {
        InputBytes in;
        std::string error;
        if (!in.read(name, error)) {
            Warn(DisplayName(name, true), "cannot read: " + error);
            status = ExitFailed;
            continue;
        }
        const char* code = DetectedName(in.view());
        std::string line = inputs.size() == 1 ? code : name + ": " + code;
        line += '\n';
        if (!WriteOutput("-", line, error)) {
            Warn("standard output", "cannot write: " + error);
            return ExitFailed;
        }
    }
    return status;
}

int Convert(const Command& command)
{
    const std::string input = command.inputs.empty() ? "-" : command.inputs.front();
    InputBytes in;
    std::string error;
    if (!in.read(input, error)) {
        Warn(DisplayName(input, true), "cannot read: " + error);
        return ExitFailed;
    }
    const CodingResult result = Convert(in.view(), command.from, command.to);
    if (result.status != CodingResult::Ok) {
        Warn(DisplayName(input, true), "cannot convert: " + DescribeFailure(result));
        return ExitFailed;
    }
    if (!WriteOutput(command.output, result.bytes, error)) {
        Warn(DisplayName(command.output, false), "cannot write: " + error);
        return ExitFailed;
    }
    return ExitOk;
}

} // namespace

int main(int argc, char** argv)
{
    // Past a file-size limit a write then fails with EFBIG, which is reported
    // like any other failed write, instead of killing the process half way.
    std::signal(SIGXFSZ, SIG_IGN);
    const ParsedCommand parsed = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.command) {
        std::fprintf(stderr, "kivoconv: %s\n%s", parsed.error.c_str(), UsageText);
        return ExitUsage;
    }
    switch (parsed.command->kind) {
    case Command::Help:
        std::fputs(HelpText, stdout);
        return std::fflush(stdout) == 0 ? ExitOk : ExitFailed;
    case Command::Detect:
        return Detect(parsed.command->inputs);
    case Command::Convert:
        return Convert(*parsed.command);
    case Command::Grep:
        // A closed pipe shows as a failed write, not as a signal.
        std::signal(SIGPIPE, SIG_IGN);
        return RunGrep(*parsed.command, stdout, stderr);
    }
    return ExitUsage;
}
