// Every scheme over a sample file of its language, compared line by line
// with a reference of "<class>text</class>" runs in golden/. After a
// deliberate change, regenerate-golden.sh rewrites the references; review
// the diff before committing it.
#include "SchemeRender.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// The golden directory is fixed at build time by the KIVO_HIGHLIGHT_GOLDEN_DIR macro.
const QString kGoldenDir = QStringLiteral(KIVO_HIGHLIGHT_GOLDEN_DIR);

// A file that cannot be opened gives an empty list. One trailing line break is dropped so the
// final newline, which regeneration always writes, does not add an empty last line.
QStringList ReadLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    if (text.endsWith(u'\n'))
        text.chop(1);
    return text.split(u'\n');
}

bool Regenerating()
{
    // Only the value 1 regenerates; an unset or other value compares against the references.
    return qEnvironmentVariableIntValue("KIVO_REGENERATE_GOLDEN") == 1;
}

class Golden : public ::testing::TestWithParam<const char*>
{
};

TEST_P(Golden, MatchesReference)
{
    const QString input = kGoldenDir + u'/' + QString::fromLatin1(GetParam());
    const QString reference = input + QStringLiteral(".ref");
    const NamedScheme scheme = SchemeForExtension(QFileInfo(input).suffix());
    ASSERT_TRUE(scheme.scheme) << "no scheme for " << GetParam();
    const QStringList lines = ReadLines(input);
    ASSERT_FALSE(lines.isEmpty()) << "missing input " << input.toStdString();
    const QStringList actual = Render(scheme, lines);

    // Regeneration writes the reference and returns without comparing, so the test passes in that
    // mode.
    if (Regenerating()) {
        QFile out(reference);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(actual.join(u'\n').toUtf8() + '\n');
        return;
    }
    const QStringList expected = ReadLines(reference);
    // Line counts are asserted first so the loop below indexes within both lists.
    ASSERT_EQ(expected.size(), actual.size()) << "line count of " << reference.toStdString();
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(actual[i], expected[i]) << GetParam() << " line " << i + 1;
}

INSTANTIATE_TEST_SUITE_P(Schemes, Golden,
    ::testing::Values("page.html", "code.php", "script.pl", "unit.pas", "notes.tml", "links.txt"),
    [](const auto& info) {
        // Each test is named after its file's suffix, e.g. "page.html" becomes "html", so the
        // parameters need distinct suffixes.
        return QFileInfo(QString::fromLatin1(info.param)).suffix().toStdString();
    });

} // namespace
