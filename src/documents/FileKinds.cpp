/*
 * Maps a file extension to what opening it means: a refusal message, a colouring, and whether that
 * colouring turns off the link-colouring button.
 */
#include "documents/FileKinds.h"

#include <QStringList>

QString RefusalFor(const QString& extension)
{
    static const QStringList graphics = {QStringLiteral("bmp"), QStringLiteral("psd"),
        QStringLiteral("ai"), QStringLiteral("tif"), QStringLiteral("tiff")};
    if (graphics.contains(extension, Qt::CaseSensitive))
        return QStringLiteral("! graphic file");
    if (extension == QLatin1String("exe"))
        return QStringLiteral("! executable file");
    return QString();
}

Colouring ColouringFor(const QString& extension)
{
    const QString e = extension.toLower();
    // The picture extensions jpg, jpeg and gif get the HTML colouring too, alongside the htm,
    // html, shtml and shtm forms.
    static const QStringList html = {QStringLiteral("jpg"), QStringLiteral("jpeg"),
        QStringLiteral("gif"), QStringLiteral("htm"), QStringLiteral("html"),
        QStringLiteral("shtml"), QStringLiteral("shtm")};
    if (html.contains(e))
        return Colouring::Html;
    if (e == QLatin1String("pas"))
        return Colouring::Pascal;
    if (e == QLatin1String("php") || e == QLatin1String("php3"))
        return Colouring::Php;
    if (e == QLatin1String("cgi") || e == QLatin1String("pl") || e == QLatin1String("pm"))
        return Colouring::Perl;
    if (e == QLatin1String("tml"))
        return Colouring::Tml;
    return Colouring::Other;
}

// Only Tml and Other leave the button enabled.
bool DisablesLinkButton(Colouring colouring)
{
    return colouring == Colouring::Html || colouring == Colouring::Pascal
        || colouring == Colouring::Php || colouring == Colouring::Perl;
}
