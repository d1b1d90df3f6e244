#include "window/StatusLine.h"
#include "app/TForm1.h"
#include "settings/ConfigFolder.h"
#include "app/startup/CommandLine.h"
#include "app/startup/NamedFiles.h"
#include "app/startup/SingleInstance.h"

#include <QApplication>
#include <QFileInfo>
#include <QFont>
#include <QIcon>
#include <QPalette>
#include <QStringDecoder>
#include <csignal>
#include <cstdio>

namespace {

void Print(std::FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
}

QStringList AbsolutePaths(const QStringList& files)
{
    QStringList paths;
    for (const QString& file : files) {
        if (IsLineMarker(file))
            paths << file; // the line for the file after it
        else if (!file.isEmpty())
            paths << QFileInfo(file).absoluteFilePath();
    }
    return paths;
}

void SetIdentity()
{
    // The name desktops group windows by (the class of X11 windows) and the
    // entry kivoedit.desktop they find the icon and menu name in.
    QApplication::setApplicationName(QStringLiteral("kivoedit"));
    QApplication::setOrganizationName(QStringLiteral("KivoEdit"));
    QApplication::setApplicationVersion(CommandLine::Version());
    QGuiApplication::setDesktopFileName(QStringLiteral("kivoedit"));
    QIcon icon;
    for (const int size : {16, 32, 48, 128, 256})
        icon.addFile(QStringLiteral(":/icons/kivoedit-%1.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("kivoedit"), icon));
}

void SetLook()
{
    // The stored font names of the Windows program resolve to the installed
    // Japanese fonts.
    const QStringList japanese = {QStringLiteral("IPAGothic"), QStringLiteral("IPAPGothic"),
        QStringLiteral("Noto Sans CJK JP")};
    QFont::insertSubstitutions(QStringLiteral("MS UI Gothic"), japanese);
    QFont::insertSubstitutions(QStringLiteral("ＭＳ ゴシック"), japanese);
    QFont::insertSubstitutions(QStringLiteral("ＭＳ Ｐゴシック"), japanese);
    QFont::insertSubstitutions(QStringLiteral("Tahoma"), {QStringLiteral("DejaVu Sans")});

    // Buttons are drawn in the classic face colour the layout colours were
    // chosen for: the strips are 25 darker and a down button 25 lighter,
    // which for a face above 230 would wrap round to near black.
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Button, QColor(212, 208, 200));
    QApplication::setPalette(palette);
}

// Help, version and usage errors need no display: they are answered
// before the application connects to one (whose platform plugin would end
// the program when there is none).
bool AnswerWithoutDisplay(int argc, char** argv, int* status)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const StartRequest request = CommandLine::Parse(CommandLine::WithoutToolkitOptions(arguments));
    if (request.action == StartRequest::Action::ShowHelp) {
        const QCoreApplication core(argc, argv); // for the program's folder
        Print(stdout, CommandLine::HelpText(ConfigFolder()));
    } else if (request.action == StartRequest::Action::ShowVersion) {
        Print(stdout, CommandLine::VersionText());
    } else if (request.action == StartRequest::Action::Fail) {
        Print(stderr, CommandLine::ErrorText(request.error));
        *status = 2;
        return true;
    } else {
        return false;
    }
    *status = 0;
    return true;
}

// The arguments whose bytes are not UTF-8, as Qt shows them (with U+FFFD in
// place of the bytes it could not read): such a name leads to no file.
QStringList NamesNotUtf8(int argc, char** argv)
{
    QStringList names;
    for (int i = 1; i < argc; ++i) {
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString decoded = utf8(QByteArrayView(argv[i]));
        if (utf8.hasError())
            names << QString::fromLocal8Bit(argv[i]);
    }
    return names;
}

// Takes the files whose names are not UTF-8 out of `files`, returning a
// line for each.
QStringList RefuseNamesNotUtf8(QStringList& files, const QStringList& badNames)
{
    QStringList failures;
    for (qsizetype i = files.size() - 1; i >= 0; --i) {
        if (badNames.contains(files.at(i))) {
            failures.prepend(QStringLiteral("name is not valid UTF-8: %1").arg(files.at(i)));
            files.removeAt(i);
        }
    }
    return failures;
}

} // namespace

int main(int argc, char** argv)
{
    int status = 0;
    if (AnswerWithoutDisplay(argc, argv, &status))
        return status;

    // A write beyond the file-size limit then fails like a full disk and is
    // reported, instead of ending the program with unsaved documents.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication app(argc, argv);
    SetIdentity();
    // Parsed again without the options Qt took for itself (-platform ...).
    const StartRequest request = CommandLine::Parse(QApplication::arguments().mid(1));
    if (request.action == StartRequest::Action::Fail) {
        Print(stderr, CommandLine::ErrorText(request.error));
        return 2;
    }
    // QApplication took its own options out of argv: what is left matches
    // its arguments one for one.
    QStringList named = request.files;
    const QStringList refused = RefuseNamesNotUtf8(named, NamesNotUtf8(argc, argv));
    const QStringList files = AbsolutePaths(named);

    SingleInstance instance(SingleInstance::DefaultSocketPath());
    if (!request.newWindow) {
        const SingleInstance::HandOver handOver
            = instance.HandOverOrListen(files, request.encoding);
        if (handOver.delivered) {
            const QStringList failures = refused + handOver.failures;
            ReportOnStandardError(failures);
            return failures.isEmpty() ? 0 : 1;
        }
    }

    SetLook();
    TForm1 form(files);
    if (!request.encoding.isEmpty())
        ReportOnStandardError(ReadNamedFilesAs(form, files, request.encoding));
    if (!refused.isEmpty()) {
        ReportOnStandardError(refused);
        SayStatus(&form, QStringLiteral("! ") + refused.last());
    }
    ServeHandOvers(instance, form);
    form.show();
    return app.exec();
}
