#pragma once

#include <QString>
#include <random>

// Text for randomised tests: Japanese and ASCII words, spaces, tabs, line
// breaks and now and then a character outside the BMP.
inline QString RandomText(std::mt19937& rng, int units, bool breaks = true)
{
    static const QString pieces[] = {QStringLiteral("abc"), QStringLiteral("日本語"),
        QStringLiteral(" "), QStringLiteral("word"), QStringLiteral("かな"), QStringLiteral("\t"),
        QStringLiteral("<p>"), QStringLiteral("x"), QString::fromUcs4(U"\U0001F600"),
        QStringLiteral("、"), QStringLiteral("\n"), QStringLiteral("\n\n")};
    const int count = breaks ? 12 : 10;
    QString out;
    while (out.size() < units)
        out += pieces[std::uniform_int_distribution<int>(0, count - 1)(rng)];
    return out;
}
