#include "app/StatusLine.h"
#include "app/TForm1.h"

#include <QApplication>
#include <QFont>

int main(int argc, char** argv)
{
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

    QStringList arguments = QApplication::arguments().mid(1);
    TForm1 form(arguments);
    form.show();
    return app.exec();
}
