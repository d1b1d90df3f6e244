#include "documents/LineBreaks.h"

QString NormalizeLineBreaks(const QString& text)
{
    const qsizetype firstCR = text.indexOf(QLatin1Char('\r'));
    if (firstCR < 0)
        return text; // already LF only: share the data, no copy

    QString out;
    out.resize(text.size());
    const QChar* in = text.constData();
    const qsizetype n = text.size();
    QChar* dst = out.data();
    qsizetype o = 0;
    // Everything before the first CR is copied in one go; an LF just before
    // it may pair with it (LF CR), so start the scan at that LF.
    qsizetype i = firstCR;
    if (i > 0 && in[i - 1] == QLatin1Char('\n'))
        --i;
    std::copy(in, in + i, dst);
    o = i;
    while (i < n) {
        const QChar c = in[i];
        if (c == QLatin1Char('\r')) {
            dst[o++] = QLatin1Char('\n');
            i += (i + 1 < n && in[i + 1] == QLatin1Char('\n')) ? 2 : 1;
        } else if (c == QLatin1Char('\n')) {
            dst[o++] = QLatin1Char('\n');
            i += (i + 1 < n && in[i + 1] == QLatin1Char('\r')) ? 2 : 1;
        } else {
            dst[o++] = c;
            ++i;
        }
    }
    out.truncate(o);
    return out;
}
