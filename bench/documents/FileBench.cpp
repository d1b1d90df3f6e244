// Times one opening or saving of a file, the way the editor does it or the
// plainest way Qt offers (the floor), and reports wall time and peak memory.
// One measurement per process, so that the peak belongs to that case alone:
//   file_bench make DIR MEGABYTES          write the corpus in every encoding
//   file_bench open|floor-open FILE ENC    ENC: SJIS, EUC, JIS or UTF8
//   file_bench save|floor-save FILE ENC    saves FILE's text to FILE.out
#include "Corpus.h"
#include "documents/MemoEditor.h"
#include "documents/SafeFileWriter.h"
#include "documents/TextCodec.h"
#include "documents/WholeFileRead.h"
#include "jconvert/JConvert.h"
#include "textengine/TextLoader.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QStringDecoder>
#include <QStringEncoder>
#include <cstdio>
#include <sys/resource.h>

namespace {

QByteArray Read(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        std::exit(1);
    }
    return f.readAll();
}

void Write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
}

// The codec a plain Qt program would pick for the encoding.
const char* QtCodec(const QString& enc)
{
    if (enc == QLatin1String("EUC"))
        return "EUC-JP";
    if (enc == QLatin1String("JIS"))
        return "ISO-2022-JP";
    if (enc == QLatin1String("UTF8"))
        return "UTF-8";
    return "windows-31j";
}

void Paint(QWidget& w)
{
    w.show();
    w.repaint();
    QCoreApplication::processEvents();
}

long PeakKiB()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

int Make(const QString& dir, int megabytes)
{
    const std::string sjis = MakeSjisCorpus(static_cast<std::size_t>(megabytes) * 1000 * 1000);
    const QByteArray s(sjis.data(), static_cast<qsizetype>(sjis.size()));
    const auto path = [&](const char* enc) {
        return QStringLiteral("%1/%2mb.%3.txt").arg(dir).arg(megabytes).arg(enc);
    };
    Write(path("SJIS"), s);
    Write(path("EUC"), QByteArray::fromStdString(SjisToEuc(sjis)));
    Write(path("JIS"), QByteArray::fromStdString(SjisToJis(sjis)));
    QStringDecoder decoder("windows-31j");
    Write(path("UTF8"), QString(decoder.decode(s)).toUtf8());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && QByteArray(argv[1]) == "make")
        return Make(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]));
    if (argc != 4) {
        std::fprintf(
            stderr, "usage: file_bench make DIR MB | (open|floor-open|save|floor-save) FILE ENC\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QByteArray mode = argv[1];
    const QString file = QString::fromLocal8Bit(argv[2]);
    const QString enc = QString::fromLatin1(argv[3]);

    // Saving starts from a document already open; only the save is timed.
    MemoEditor memo;
    QPlainTextEdit plain;
    memo.resize(1000, 800);
    plain.resize(1000, 800);
    if (mode == "save") {
        memo.SetText(DecodeFile(Read(file)).text);
        Paint(memo);
    } else if (mode == "floor-save") {
        QStringDecoder decoder(QtCodec(enc));
        plain.setPlainText(decoder.decode(Read(file)));
        Paint(plain);
    }

    QElapsedTimer timer;
    timer.start();
    if (mode == "open") {
        // The way a document opens a file.
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            return 1;
        QByteArray raw = ReadWholeFile(f);
        TextLoader loader(raw.size());
        QByteArray kept;
        DecodeFileConsuming(std::move(raw), loader, QString(), kept);
        memo.TakeText(loader.Finish());
        Paint(memo);
    } else if (mode == "floor-open") {
        QStringDecoder decoder(QtCodec(enc));
        plain.setPlainText(decoder.decode(Read(file)));
        Paint(plain);
    } else if (mode == "save") {
        const TextFileFormat format {enc, false, LineEnd::LF};
        QString error;
        const QString text = memo.Text();
        const qint64 t1 = timer.elapsed();
        const QByteArray bytes = EncodeText(text, format);
        const qint64 t2 = timer.elapsed();
        if (qEnvironmentVariableIsSet("KIVO_BENCH_PHASES"))
            std::fprintf(stderr, "text %lld encode %lld\n", (long long)t1, (long long)(t2 - t1));
        if (!WriteFileSafely(file + QStringLiteral(".out"), bytes, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
    } else if (mode == "floor-save") {
        QStringEncoder encoder(QtCodec(enc));
        Write(file + QStringLiteral(".out"), encoder.encode(plain.toPlainText()));
    } else {
        std::fprintf(stderr, "unknown mode %s\n", mode.constData());
        return 2;
    }
    const qint64 ms = timer.elapsed();
    std::printf("%lld %ld\n", static_cast<long long>(ms), PeakKiB());
    return 0;
}
