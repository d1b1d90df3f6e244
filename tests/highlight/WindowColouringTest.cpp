// Colouring in the running window: which scheme an opened file gets, the
// link button, the colour handlers, and clicking a link.
#include "app/WindowFixture.h"

#include "controls/KivoMenuButton.h"
#include "schemes/ColourSchemes.h"
#include "schemes/SchemeHighlighter.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextBlock>

namespace {

QColor Rgb(HighlightColour v)
{
    // A HighlightColour keeps red in its low byte, then green, then blue. So 0x0000FF becomes
    // QColor(255, 0, 0).
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

} // namespace

class WindowColours : public WindowFixture
{
protected:
    QString Make(const QString& name, const QByteArray& bytes)
    {
        // Files are created in the fixture's temporary directory, which goes away with the
        // fixture.
        const QString path = dir.filePath(name);
        QFile f(path);
        // A failed open is reported but the test goes on. f closes when Make returns, so the bytes
        // are on disk before AddFile reads the path.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        return path;
    }
    ColourSchemes& schemes() { return form->schemes(); }
    // The scheme attached to the current document's editor, null when it has none.
    HighlightScheme* SchemeOfCurrent() { return ColourSchemes::SchemeOf(memo()); }
    TKivoMenuButton* BtnURL() { return form->ui().BtnURL; }
    // The link button is never shown; its state and click are driven directly.
    void ToggleLinks(bool down)
    {
        // The down state is set before click() so it is already in place when the click runs the
        // button's handler.
        BtnURL()->setDown(down);
        BtnURL()->click();
    }

    QTemporaryDir dir;
};

TEST_F(WindowColours, OpeningChoosesTheSchemeByExtension)
{
    struct Row
    {
        const char* name;
        HighlightScheme* scheme; // null: none
        bool linkButtonEnabled;
    };
    ColourSchemes& s = schemes();
    // Extensions match whatever their case, and ".gif" also gets the HTML scheme. In these rows
    // the link button is enabled only for .tml and .txt documents.
    const Row rows[] = {
        {"a.html", s.hlHTML, false},
        {"b.HTM", s.hlHTML, false},
        {"c.gif", s.hlHTML, false},
        {"d.pas", s.HLPas, false},
        {"e.php3", s.hlPHP, false},
        {"f.PL", s.hlPerl, false},
        {"g.cgi", s.hlPerl, false},
        {"h.tml", s.HLTML, true},
        {"i.txt", nullptr, true},
    };
    for (const Row& r : rows) {
        // Each file opens as a new document and becomes the current one, which is what
        // SchemeOfCurrent inspects.
        form->commands().AddFile(Make(QString::fromLatin1(r.name), "x <b> y\n"));
        EXPECT_EQ(SchemeOfCurrent(), r.scheme) << r.name;
        EXPECT_EQ(BtnURL()->isEnabled(), r.linkButtonEnabled) << r.name;
    }
}

TEST_F(WindowColours, PhpDocumentKeepsTheLinkButtonOffAcrossTabChanges)
{
    form->commands().AddFile(Make(QStringLiteral("a.php"), "<? echo 1; ?>\n"));
    EXPECT_FALSE(BtnURL()->isEnabled());
    form->commands().AddFile(Make(QStringLiteral("b.txt"), "plain\n"));
    EXPECT_TRUE(BtnURL()->isEnabled());
    // Ctrl+Tab switches documents, and the button's enabled state follows each document's scheme
    // on every switch.
    Press(QKeyCombination(Qt::ControlModifier, Qt::Key_Tab));
    ASSERT_EQ(docs().CurrentIndex(), 0);
    EXPECT_FALSE(BtnURL()->isEnabled());
    Press(QKeyCombination(Qt::ControlModifier, Qt::Key_Tab));
    EXPECT_TRUE(BtnURL()->isEnabled());
}

TEST_F(WindowColours, LinkButtonReplacesTheSchemeAndTakesItAway)
{
    form->commands().AddFile(
        Make(QStringLiteral("page.html"), "<b>see http://example.com/ now</b>\n"));
    ASSERT_EQ(SchemeOfCurrent(), schemes().hlHTML);
    // Column 0 is "<", which the HTML scheme colours.
    EXPECT_TRUE(memo()->FormatAt(0, 0).hasProperty(QTextFormat::ForegroundBrush));

    ToggleLinks(true);
    // While links are on, the document uses the link scheme in place of its own.
    EXPECT_EQ(SchemeOfCurrent(), schemes().UrlHighlighter);
    EXPECT_FALSE(memo()->FormatAt(0, 0).hasProperty(QTextFormat::ForegroundBrush))
        << "the HTML colouring is gone";
    EXPECT_EQ(memo()->FormatAt(0, 10).foreground().color(), Rgb(0x0000FF)) << "the link";

    ToggleLinks(false);
    // Turning links off leaves the document with no scheme rather than bringing back the HTML one.
    EXPECT_EQ(SchemeOfCurrent(), nullptr);
    EXPECT_FALSE(memo()->FormatAt(0, 10).hasProperty(QTextFormat::ForegroundBrush));
}

TEST_F(WindowColours, NewAndEmptiedDocumentsFollowTheLinkButton)
{
    ToggleLinks(true);
    // Ctrl+N adds a second document. Both the new one and the file opened next take the link
    // scheme while the button is down.
    Press(QKeyCombination(Qt::ControlModifier, Qt::Key_N));
    ASSERT_EQ(docs().Count(), 2);
    EXPECT_EQ(SchemeOfCurrent(), schemes().UrlHighlighter);
    form->commands().AddFile(Make(QStringLiteral("n.txt"), "www.example.com\n"));
    EXPECT_EQ(SchemeOfCurrent(), schemes().UrlHighlighter);
}

TEST_F(WindowColours, ColourHandlersRecolourEveryDocumentOfTheirScheme)
{
    form->commands().AddFile(Make(QStringLiteral("a.html"), "<b>x</b>\n"));
    MemoEditor* first = memo();
    form->commands().AddFile(Make(QStringLiteral("b.html"), "<i>y</i>\n"));
    MemoEditor* second = memo();
    ASSERT_NE(first, second);

    // The bracket handler stores the colour in the settings and recolours every open HTML
    // document. Column 0 of each is a bracket.
    schemes().ClBtnBracketChange(Colors::clGreen);
    EXPECT_EQ(form->settings().clBracket, Colors::clGreen);
    for (MemoEditor* m : {first, second})
        EXPECT_EQ(m->FormatAt(0, 0).foreground().color(), Rgb(Colors::clGreen));

    form->commands().AddFile(Make(QStringLiteral("c.php"), "<? echo \"s\"; ?>\n"));
    // In "<? echo "s"; ?>", column 8 is the opening quote and column 3 is the "e" of echo, a
    // reserved word that is also drawn bold.
    schemes().clBtnCodeQuoteChange(Colors::clPurple);
    schemes().clBtnCodeReservedChange(Colors::clOlive);
    EXPECT_EQ(form->settings().clCodeQuote, Colors::clPurple);
    EXPECT_EQ(memo()->FormatAt(0, 8).foreground().color(), Rgb(Colors::clPurple));
    EXPECT_EQ(memo()->FormatAt(0, 3).foreground().color(), Rgb(Colors::clOlive));
    EXPECT_EQ(memo()->FormatAt(0, 3).fontWeight(), QFont::Bold);
}

TEST_F(WindowColours, NewBackgroundReachesEverySchemeAtOnce)
{
    ToggleLinks(true);
    form->commands().AddFile(Make(QStringLiteral("c.txt"), "http://example.com\n"));
    MemoEditor* links = memo();
    form->commands().AddFile(Make(QStringLiteral("a.html"), "<b>x</b>\n"));
    MemoEditor* html = memo();
    form->commands().AddFile(Make(QStringLiteral("b.php"), "<? echo 1; ?>\n"));
    MemoEditor* php = memo();

    schemes().ClBtnBGChange(Colors::clYellow);
    const QColor yellow = Rgb(Colors::clYellow);
    // The memo panel's palette takes the background and text colours too.
    EXPECT_EQ(form->ui().PnlMemo->palette().color(QPalette::Window), yellow);
    EXPECT_EQ(html->FormatAt(0, 0).background().color(), yellow);
    // Column 3 is inside "echo", so keyword styles get the new background as well.
    EXPECT_EQ(php->FormatAt(0, 3).background().color(), yellow) << "PHP keywords";
    EXPECT_EQ(links->FormatAt(0, 0).background().color(), yellow) << "links";

    schemes().ClBtnFGChange(Colors::clNavy);
    EXPECT_EQ(form->ui().PnlMemo->palette().color(QPalette::WindowText), Rgb(Colors::clNavy));
}

// Plain text of every coloured document follows a new text colour at once,
// whichever of the two colours changes first.
TEST_F(WindowColours, NewTextColourReachesEverySchemeAtOnce)
{
    form->commands().AddFile(Make(QStringLiteral("a.html"), "<p>text</p>\n"));
    MemoEditor* html = memo();
    form->commands().AddFile(Make(QStringLiteral("b.php"), "<? foo(); ?>\n"));
    MemoEditor* php = memo();
    form->commands().AddFile(Make(QStringLiteral("c.pl"), "foo();\n"));
    MemoEditor* perl = memo();
    struct Plain
    {
        const char* name;
        MemoEditor* memo;
        int column;
    };
    // The columns point at plain text in each: "t" after "<p>", "f" after "<? ", and "f" at the
    // start of the Perl line.
    const Plain plain[] = {{"HTML", html, 3}, {"PHP", php, 3}, {"Perl", perl, 0}};
    // What the character is drawn in: its scheme's colours, else the
    // editor's own.
    const auto text = [](const Plain& p) {
        const QBrush b = p.memo->FormatAt(0, p.column).foreground();
        return b.style() != Qt::NoBrush ? b.color() : p.memo->palette().color(QPalette::Text);
    };
    const auto back = [](const Plain& p) {
        const QBrush b = p.memo->FormatAt(0, p.column).background();
        return b.style() != Qt::NoBrush ? b.color() : p.memo->palette().color(QPalette::Base);
    };

    // Both orders of changing the two colours are tried, so each must take effect without the
    // other one following it.
    schemes().ClBtnBGChange(Colors::clNavy);
    schemes().ClBtnFGChange(Colors::clWhite);
    for (const Plain& p : plain) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(text(p), Rgb(Colors::clWhite));
        EXPECT_EQ(back(p), Rgb(Colors::clNavy));
    }
    schemes().ClBtnFGChange(Colors::clYellow);
    schemes().ClBtnBGChange(Colors::clBlack);
    for (const Plain& p : plain) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(text(p), Rgb(Colors::clYellow));
        EXPECT_EQ(back(p), Rgb(Colors::clBlack));
    }
}

TEST_F(WindowColours, ClickingALinkOpensItWithoutMovingOn)
{
    ToggleLinks(true);
    form->commands().AddFile(Make(QStringLiteral("l.txt"), "go to http://example.com/a now\n"));
    // The link scheme's adapter on the editor. Its OpenLink is replaced so clicks are recorded
    // instead of handed to the desktop.
    auto* adapter = qobject_cast<SchemeHighlighter*>(memo()->Highlighter());
    ASSERT_NE(adapter, nullptr);
    QList<QUrl> opened;
    adapter->OpenLink = [&opened](const QUrl& url) { opened << url; };

    // Where the link's text is drawn, and where plain text is.
    memo()->SetSelectionStart(12);
    const QPoint onLink = memo()->viewport()->mapFrom(memo(), memo()->CaretPoint()) + QPoint(2, 4);
    memo()->SetSelectionStart(1);
    // Position 1 is the "o" of "go", plain text.
    const QPoint onText = memo()->viewport()->mapFrom(memo(), memo()->CaretPoint()) + QPoint(2, 4);

    QTest::mouseClick(memo()->viewport(), Qt::LeftButton, Qt::NoModifier, onText);
    EXPECT_TRUE(opened.isEmpty());
    QTest::mouseClick(memo()->viewport(), Qt::LeftButton, Qt::NoModifier, onLink);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first(), QUrl(QStringLiteral("http://example.com/a")));
    QTest::mouseClick(memo()->viewport(), Qt::LeftButton, Qt::ShiftModifier, onLink);
    EXPECT_EQ(opened.size(), 1) << "a shift-click selects, it does not open";
}
