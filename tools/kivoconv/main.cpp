// kivoconv: tells or converts the Japanese encoding of files the way
// KivoEdit reads and writes them.
#include "Conversion.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

namespace {

enum ExitCode {
    ExitOk = 0,
    ExitSubstituted = 1, // written, but some characters had no form in the target
    ExitError = 2, // bad usage, or a file that could not be read or written
};

void Warn(const QString& message)
{
    std::fprintf(stderr, "kivoconv: %s\n", qPrintable(message));
}

bool ReadAll(std::FILE* in, std::string& bytes)
{
    char buffer[1 << 16];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, in)) > 0)
        bytes.append(buffer, got);
    return !std::ferror(in);
}

bool ReadInput(const QString& name, std::string& bytes)
{
    if (name == "-")
        return ReadAll(stdin, bytes);
    std::FILE* in = std::fopen(QFile::encodeName(name).constData(), "rb");
    if (!in)
        return false;
    bytes.reserve(static_cast<std::size_t>(std::max<qint64>(0, QFileInfo(name).size())));
    const bool ok = ReadAll(in, bytes);
    std::fclose(in);
    return ok;
}

bool WriteAll(std::FILE* out, const std::string& bytes)
{
    return std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
}

// Writes through a temporary file renamed over the target, so that a
// failed write leaves the old file whole.
bool WriteFile(const QString& name, const std::string& bytes)
{
    QSaveFile file(name);
    return file.open(QIODevice::WriteOnly)
        && file.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size()) && file.commit();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("kivoconv");

    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Tells or converts the Japanese encoding of each FILE the way KivoEdit reads and writes "
        "it.\n"
        "With no FILE, or FILE -, reads standard input. Encodings: sjis, euc, jis, utf8, none.\n"
        "Without --from, each input is read as the encoding it is detected as: an ambiguous\n"
        "text as EUC-JP, ASCII and binary texts as they are.");
    parser.addHelpOption();
    const QCommandLineOption guess({ "g", "guess" },
        "Print the encoding of each input as NAME (CODE): NAME is what the editor records "
        "(JIS, EUC, SJIS, none), CODE the detector's result.");
    const QCommandLineOption to({ "t", "to" }, "Convert to ENC.", "ENC");
    const QCommandLineOption from(
        { "f", "from" }, "Read the input as ENC instead of detecting it.", "ENC");
    const QCommandLineOption output(
        { "o", "output" }, "Write to FILE instead of standard output.", "FILE");
    const QCommandLineOption inPlace(
        { "i", "in-place" }, "Rewrite each FILE with its converted text.");
    parser.addOptions({ guess, to, from, output, inPlace });
    parser.addPositionalArgument("FILE", "Files to read.", "[FILE...]");
    if (!parser.parse(app.arguments())) {
        Warn(parser.errorText());
        return ExitError;
    }
    if (parser.isSet("help")) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        return ExitOk;
    }

    QStringList inputs = parser.positionalArguments();
    if (inputs.isEmpty())
        inputs << "-";

    const auto parseOption = [&](const QCommandLineOption& option) -> std::optional<Encoding> {
        const QString value = parser.value(option);
        const std::optional<Encoding> encoding = ParseEncoding(value.toStdString());
        if (!encoding)
            Warn(QString("unknown encoding \"%1\" (use sjis, euc, jis, utf8 or none)").arg(value));
        return encoding;
    };
    std::optional<Encoding> target;
    std::optional<Encoding> source;
    if (parser.isSet(to) && !(target = parseOption(to)))
        return ExitError;
    if (parser.isSet(from) && !(source = parseOption(from)))
        return ExitError;

    const bool guessing = parser.isSet(guess);
    if (guessing == target.has_value()) {
        Warn("give either --guess or --to ENC (see --help)");
        return ExitError;
    }
    if (parser.isSet(output) && (inputs.size() != 1 || parser.isSet(inPlace))) {
        Warn("--output takes exactly one input and no --in-place");
        return ExitError;
    }
    if (parser.isSet(inPlace) && inputs.contains("-")) {
        Warn("--in-place cannot rewrite standard input");
        return ExitError;
    }

    // Each input is read whole before anything is written, so the output
    // may be the input itself.
    const QString outputName = parser.value(output);
    const bool toFile = !outputName.isEmpty() && outputName != "-";

    int status = ExitOk;
    for (const QString& name : inputs) {
        std::string bytes;
        if (!ReadInput(name, bytes)) {
            Warn(QString("%1: cannot read").arg(name));
            status = ExitError;
            continue;
        }
        if (guessing) {
            const JapaneseCode code = DetectJapaneseCode(bytes);
            std::printf("%s: %s (%s)\n", qPrintable(name), EncodingName(EncodingForCode(code)),
                CodeName(code));
            continue;
        }
        const Encoding from = source ? *source : EncodingForCode(DetectJapaneseCode(bytes));
        const Converted converted = Convert(bytes, from, *target);
        if (converted.substituted > 0) {
            Warn(QString("%1: %2 character(s) could not be converted and were substituted")
                     .arg(name)
                     .arg(converted.substituted));
            status = std::max<int>(status, ExitSubstituted);
        }
        const QString destination = parser.isSet(inPlace) ? name
            : toFile                                      ? outputName
                                                          : QString("-");
        const bool written = destination == "-" ? WriteAll(stdout, converted.bytes)
                                                : WriteFile(destination, converted.bytes);
        if (!written) {
            Warn(QString("%1: cannot write").arg(destination));
            status = ExitError;
        }
    }
    if (std::fflush(stdout) != 0)
        status = ExitError;
    return status;
}
