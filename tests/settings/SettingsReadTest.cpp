/*
 * Tests reading the settings file: splitting text into lines and looking up names, the fixed order
 * of read steps, converting each value, stopping at the first value that fails, and opening real
 * files. Reading runs the steps of SettingsReadingOrder one by one. SettingsReadResult reports how
 * many steps were done, where reading stopped and which keys were read. Cases build file text from
 * SampleSettings with FileText, overriding or dropping lines to steer the case, and compare the
 * result with values replayed from the same file.
 */
#include "SettingsSamples.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsLookup.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Returns the position of the first step of that kind in the reading order, or -1 if there is
// none. For the flags step the key is not compared, so any key may be passed.
int StepIndex(SettingsReadStep::Kind kind, SettingKey key)
{
    const auto order = SettingsReadingOrder();
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (order[i].kind == kind
            && (kind == SettingsReadStep::ApplyReadFlags || order[i].key == key))
            return static_cast<int>(i);
    }
    return -1;
}

// Position of the step that reads the key. When reading stops at that key, stepsDone equals this
// position, because the failing step and every step after it do not count as done.
int KeyStep(SettingKey key)
{
    return StepIndex(SettingsReadStep::Key, key);
}

} // namespace

TEST(SettingsLookup, SplitsLinesAndMatchesNamesLikeTheFileFormat)
{
    struct Case
    {
        const char16_t* text;
        const char* name;
        std::optional<QString> value;
    };
    // Lines break at CR, LF or CRLF, and empty lines are skipped. Names match in any letter case
    // but otherwise exactly: no trimming and no prefix, and the Kelvin sign is not taken as a "k".
    // The value is everything after the first "=", untrimmed, so it may itself contain "=". The
    // first matching line wins.
    const Case cases[] = {
        {u"A=1\rB=2\nC=3\r\nD=4", "B", "2"},
        {u"A=1\rB=2\nC=3\r\nD=4", "C", "3"},
        {u"A=1\rB=2\nC=3\r\nD=4", "D", "4"},
        {u"A=1\n\rB=2\r\rC=3", "C", "3"},
        {u"left=100", "Left", "100"},
        {u"LEFT=100", "Left", "100"},
        {u"Left =100", "Left", std::nullopt},
        {u" Left=100", "Left", std::nullopt},
        {u"Left= 100 ", "Left", " 100 "},
        {u"Left=1\r\nLeft=2", "Left", "1"},
        {u"Left\r\nLeft=2", "Left", "2"}, // a line without "=" is ignored
        {u"CurDir=/a=b", "CurDir", "/a=b"},
        {u"CurDir=", "CurDir", ""},
        {u"Lef=1\r\nLeftX=2", "Left", std::nullopt},
        {u"clBrac\u212Aet=clRed", "clBracket", std::nullopt},
        {u"", "Left", std::nullopt},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(SettingsLookup(text).value(QLatin1StringView(c.name)), c.value)
            << c.name << " in " << text.toStdString();
    }
}

TEST(SettingsRead, ACompleteFileSetsEveryReadKey)
{
    const Settings written = SampleSettings();
    Settings read;
    // Every field of SampleSettings differs from its default, so a key that is not read shows up
    // as a difference.
    const SettingsReadResult r = ReadSettingsText(FileText(written), read);

    EXPECT_TRUE(r.completed());
    EXPECT_EQ(r.stepsDone, static_cast<int>(SettingsReadingOrder().size()));
    // FilesHeight and FilesColWidth are written for reference only.
    Settings expected = written;
    // FilesHeight and FilesColWidth are not read, so what was read holds their default values.
    expected.FilesHeight = Settings {}.FilesHeight;
    expected.FilesColWidth = Settings {}.FilesColWidth;
    EXPECT_EQ(read, expected);
    // FixStartPos is written but not read either, while FFLSelectMode, the last key in the file,
    // is read.
    EXPECT_FALSE(r.wasRead(SettingKey::FilesHeight));
    EXPECT_FALSE(r.wasRead(SettingKey::FixStartPos));
    EXPECT_TRUE(r.wasRead(SettingKey::FFLSelectMode));
}

TEST(SettingsRead, ReadingOrder)
{
    // "*" is the step that applies the flags read so far, "#" puts the
    // column width into its box.
    const QStringList expected = QStringLiteral(
        "BgColor FgColor EditorFontSize EditorFont EditorFontStyle Left Top Width Height "
        "AutoComplete Max ShowHints CurDir MergeSpaces TabSpaces URL SmartIndent clLink "
        "clBracket clTagContent clAttributeValue clComment clEscChar clLblFont clLblActive "
        "clLblInactive clCodeQuote clCodeSymbol clCodeReserved clCodeOperators clCodeComment * "
        "FIEMode FWordWrap FMouseFocus FFLSelectMode FFLColumnWidth FPnlFLHeight FPnlFRHeight "
        "FPnlHTMLHeight FPnlIEHeight #")
                                     .split(u' ');
    // Keys give their names; the other two kinds of step give the markers described above.
    QStringList steps;
    for (const SettingsReadStep& step : SettingsReadingOrder()) {
        if (step.kind == SettingsReadStep::Key)
            steps.append(SettingName(step.key));
        else
            steps.append(step.kind == SettingsReadStep::ApplyReadFlags ? "*" : "#");
    }
    EXPECT_EQ(steps, expected);
    // The column-width step carries FFLColumnWidth as its key and uses the value read earlier in
    // the order.
    EXPECT_EQ(SettingsReadingOrder().back().key, SettingKey::FFLColumnWidth);
}

TEST(SettingsRead, EdgeCasesOfValues)
{
    const Settings base = SampleSettings();
    struct Case
    {
        const char* why;
        QStringList override;
        QStringList drop;
        void (*check)(const Settings&);
    };
    // Each case overrides or drops lines and then checks only the fields it concerns. A missing
    // boolean reads False and missing text reads empty; neither stops reading.
    const Case cases[] = {
        {"lower-case true is False", {"Max=true"}, {},
            [](const Settings& s) { EXPECT_FALSE(s.Max); }},
        {"exact True", {"Max=True"}, {}, [](const Settings& s) { EXPECT_TRUE(s.Max); }},
        {"bold named first is regular", {"EditorFontStyle=[fsBold, fsItalic]"}, {},
            [](const Settings& s) { EXPECT_EQ(s.EditorFontStyle, FontStyle {}); }},
        {"italic then bold is both", {"EditorFontStyle=[fsItalic, fsBold]"}, {},
            [](const Settings& s) {
                EXPECT_EQ(s.EditorFontStyle, (FontStyle {.bold = true, .italic = true}));
            }},
        {"hex colour", {"clLblInactive=$00A0A0A0"}, {},
            [](const Settings& s) { EXPECT_EQ(s.clLblInactive, 0x00A0A0A0u); }},
        {"decimal colour", {"clLblInactive=10526880"}, {},
            [](const Settings& s) { EXPECT_EQ(s.clLblInactive, 0x00A0A0A0u); }},
        {"colour identifier in any case", {"bgcolor=CLNAVY"}, {},
            [](const Settings& s) { EXPECT_EQ(s.BgColor, Colors::clNavy); }},
        {"lower-case name", {"left=100"}, {}, [](const Settings& s) { EXPECT_EQ(s.Left, 100); }},
        {"hex integer", {"FPnlFRHeight=$C8"}, {},
            [](const Settings& s) { EXPECT_EQ(s.FPnlFRHeight, 200); }},
        {"text untrimmed", {"EditorFont= Tahoma "}, {},
            [](const Settings& s) { EXPECT_EQ(s.EditorFont, " Tahoma "); }},
        {"missing boolean reads False", {}, {"FFLSelectMode", "URL"},
            [](const Settings& s) { EXPECT_FALSE(s.FFLSelectMode); }},
        {"missing text reads empty", {}, {"CurDir", "EditorFont"},
            [](const Settings& s) {
                EXPECT_TRUE(s.CurDir.isEmpty());
                EXPECT_TRUE(s.EditorFont.isEmpty());
            }},
        {"unread keys stay", {"FilesHeight=7", "FixStartPos=True", "FilesColWidth=99"}, {},
            [](const Settings& s) {
                EXPECT_EQ(s.FilesHeight, 1);
                EXPECT_EQ(s.FilesColWidth, "x");
            }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Settings s;
        // The fields start at values the file would not give, so each case shows whether reading
        // wrote them. FilesHeight and FilesColWidth must stay as set, and FFLSelectMode must turn
        // False when its line is missing.
        s.FilesHeight = 1;
        s.FilesColWidth = "x";
        s.FFLSelectMode = true;
        const SettingsReadResult r = ReadSettingsText(FileText(base, c.override, c.drop), s);
        // None of these values stop reading.
        EXPECT_TRUE(r.completed());
        c.check(s);
    }
}

TEST(SettingsRead, StopsAtTheFirstValueThatDoesNotConvert)
{
    const Settings file = SampleSettings();
    struct Case
    {
        const char* why;
        QStringList override;
        QStringList drop;
        SettingKey stoppedAt;
    };
    // The Left case drops the real line and adds one with a space before "=", so no line's name
    // matches; a missing integer stops reading just as a bad one does. "clgrey" is not a colour
    // name, so it fails too.
    const Case cases[] = {
        {"a colour name that is not an identifier", {"BgColor=purple"}, {}, SettingKey::BgColor},
        {"space before = hides the name", {"Left =100"}, {"Left"}, SettingKey::Left},
        {"missing integer", {}, {"Height"}, SettingKey::Height},
        {"empty colour", {"clLink="}, {}, SettingKey::clLink},
        {"bad Perl colour", {"clCodeComment=clgrey"}, {}, SettingKey::clCodeComment},
        {"bad preview mode", {"FIEMode=1.0"}, {}, SettingKey::FIEMode},
        {"bad column width", {"FFLColumnWidth=120px"}, {}, SettingKey::FFLColumnWidth},
        {"bad last height", {"FPnlIEHeight=-"}, {}, SettingKey::FPnlIEHeight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const Settings before;
        // Starting from default settings makes the expected state easy to rebuild by replay.
        Settings s = before;
        const SettingsReadResult r = ReadSettingsText(FileText(file, c.override, c.drop), s);

        EXPECT_TRUE(r.opened);
        EXPECT_FALSE(r.completed());
        ASSERT_EQ(r.stoppedAt, c.stoppedAt);
        // Reading stopped exactly at the failing key, with every earlier step done.
        ASSERT_EQ(r.stepsDone, KeyStep(c.stoppedAt));

        // Steps before the bad value took the file's values; the bad key and
        // everything after it kept what the settings held.
        Settings expected = before;
        // Replays each finished key step from the file's own text, giving the state reading should
        // have reached.
        for (const SettingsReadStep& step : r.doneSteps()) {
            if (step.kind == SettingsReadStep::Key)
                SetSettingFromText(expected, step.key, SettingValueText(file, step.key));
        }
        EXPECT_EQ(s, expected);
        // Every key from the failing step on keeps its value from before reading.
        for (std::size_t i = r.stepsDone; i < SettingsReadingOrder().size(); ++i) {
            const SettingsReadStep& step = SettingsReadingOrder()[i];
            if (step.kind == SettingsReadStep::Key) {
                EXPECT_EQ(SettingValueText(s, step.key), SettingValueText(before, step.key))
                    << SettingName(step.key).data();
            }
        }
    }
}

TEST(SettingsRead, PurpleBackgroundFirstAppliesNothing)
{
    Settings s;
    s.Left = 11;
    s.Width = 1300;
    const Settings before = s;
    // BgColor is the very first step, so its failure stops reading before the valid bounds that
    // follow it. The preset Left and Width stay as they were.
    const SettingsReadResult r = ReadSettingsText(
        u"BgColor=purple\r\nLeft=100\r\nTop=5\r\nWidth=640\r\nHeight=480\r\n", s);
    EXPECT_EQ(r.stepsDone, 0);
    EXPECT_TRUE(r.doneSteps().empty());
    EXPECT_EQ(s, before);
}

TEST(SettingsRead, TheFlagsStepNeedsTheWholeFirstGroup)
{
    Settings s;
    // clCodeComment is the last key before the flags step. Failing there leaves Max read but the
    // flags not applied, so stepsDone stays below the flags step.
    SettingsReadResult r = ReadSettingsText(FileText(SampleSettings(), {"clCodeComment=?"}), s);
    EXPECT_TRUE(r.wasRead(SettingKey::Max));
    EXPECT_LT(r.stepsDone, StepIndex(SettingsReadStep::ApplyReadFlags, {}));

    // FIEMode follows the flags step directly. Failing there means the flags step was done, so
    // stepsDone is one past it.
    r = ReadSettingsText(FileText(SampleSettings(), {"FIEMode=?"}), s);
    EXPECT_EQ(r.stepsDone, StepIndex(SettingsReadStep::ApplyReadFlags, {}) + 1);

    // The column-width text goes into its box only when nothing failed.
    r = ReadSettingsText(FileText(SampleSettings(), {"FPnlIEHeight=?"}), s);
    EXPECT_TRUE(r.wasRead(SettingKey::FFLColumnWidth));
    EXPECT_NE(r.doneSteps().back().kind, SettingsReadStep::ColumnWidthText);
}

TEST(SettingsReadFile, MissingOrUnreadableFilesApplyNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // One path that does not exist and one that is a folder. Neither opens, and the settings are
    // left at their defaults.
    for (const QString& path : {dir.filePath("KivoEdit.ini"), dir.path()}) {
        Settings s;
        const SettingsReadResult r = ReadSettingsFile(path, s);
        EXPECT_FALSE(r.opened) << path.toStdString();
        EXPECT_EQ(r.stepsDone, 0);
        EXPECT_EQ(s, Settings {});
    }
}

TEST(SettingsReadFile, ReadsUtf8WithOrWithoutByteOrderMark)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const Settings written = SampleSettings();
    // Writes the same text once without and once with the UTF-8 byte order mark.
    for (const QByteArray& bom : {QByteArray(), QByteArray("\xEF\xBB\xBF")}) {
        // BgColor on the very first line, so a kept mark would hide it.
        const QString text = FileText(written, {"BgColor=clTeal"});
        QFile file(dir.filePath("KivoEdit.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bom + text.toUtf8());
        file.close();

        Settings s;
        // If the mark were kept, the first line's name would not match. The file's later BgColor
        // line would then give clPurple rather than clTeal.
        const SettingsReadResult r = ReadSettingsFile(file.fileName(), s);
        EXPECT_TRUE(r.completed()) << "BOM: " << bom.size();
        EXPECT_EQ(s.BgColor, Colors::clTeal);
        // These two fields hold non-ASCII text, so they also check that the file is decoded as
        // UTF-8.
        EXPECT_EQ(s.CurDir, written.CurDir);
        EXPECT_EQ(s.EditorFont, written.EditorFont);
    }
}
