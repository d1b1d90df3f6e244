#include "app/StatusLine.h"
#include "app/TForm1.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <csignal>

int main(int argc, char** argv)
{
    // A write beyond the file-size limit then fails like a full disk and is
    // reported, instead of ending the program with unsaved documents.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication app(argc, argv);
    QApplication::setApplicationName(kAppTitle);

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

    QStringList arguments = QApplication::arguments().mid(1);
    TForm1 form(arguments);
    form.show();
    return app.exec();
}
