// Opening, saving and closing real files through the real window.
#include "FilesFixture.h"

#include "window/PopupMenuPanel.h"
#include "controls/KivoMenuButton.h"
#include "documents/DocumentTabBar.h"
#include "documents/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QTemporaryDir>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

// Each case copies a sample, opens it and checks the detected encoding, the text (the same text in
// every sample), the title and caption, and that Save is disabled. It then saves twice, unchanged
// and after an undone edit, and both saves must reproduce the original bytes. That shows the BOM,
// the line breaks and the encoding all round-trip.
TEST_F(Files, EachEncodingOpensAndSavesBackByteForByte)
{
    struct Case
    {
        const char* sample;
        const char* encoding;
        bool crlf;
    };
    const Case cases[] = {
        {"sample.sjis.crlf.txt", "SJIS", true},
        {"sample.euc.txt", "EUC", false},
        {"sample.utf8.txt", "UTF8", false},
        {"sample.utf8bom.txt", "UTF8", true},
        {"sample.utf8.cr.txt", "UTF8", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sample);
        // Works on a copy so that saving never overwrites the repository's sample.
        const QString path = Copy(c.sample);
        const QByteArray original = ReadBytes(path);
        Open(path);
        EXPECT_EQ(docs().curEncoding(), QLatin1String(c.encoding));
        EXPECT_EQ(memo()->Text(), SampleText());
        EXPECT_EQ(form->windowTitle(), QStringLiteral(" !KivoEditorPro - ") + path);
        EXPECT_EQ(docs().Caption(docs().CurrentIndex()), QLatin1String(c.sample));
        EXPECT_FALSE(form->ui().BtnSave->isEnabled());

        Save(); // unchanged: written back as read
        EXPECT_EQ(ReadBytes(path), original);
        TouchAndRevert();
        Save(); // changed: encoded again in the file's encoding and line ends
        EXPECT_EQ(ReadBytes(path), original);
        EXPECT_EQ(form->windowTitle(), QStringLiteral(" !KivoEditorPro -  saved \"%1\"").arg(path));
        EXPECT_FALSE(docs().IsModified(docs().CurrentIndex()));
        // None of the samples may raise a save question.
        EXPECT_TRUE(questions.isEmpty());
    }
}

// A page's own declaration of its encoding counts when its bytes agree: a
// Shift_JIS page of half-width katakana, which detection alone reads as
// EUC-JP, opens as Shift_JIS; a declaration that lies is passed over.
TEST_F(Files, APagesOwnDeclarationDecidesWhenItsBytesAgree)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
        const char* encoding;
        QString text;
    };
    const Case cases[] = {
        {"kana.html", "<meta charset=\"Shift_JIS\">\n\xB1\xB2\xB3\n", "SJIS",
            QStringLiteral("<meta charset=\"Shift_JIS\">\nｱｲｳ")},
        {"old.html",
            "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=x-euc-jp\">\n"
            "\xA4\xA2\n",
            "EUC",
            QStringLiteral(
                "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=x-euc-jp\">\nあ")},
        {"lie.html", "<meta charset=\"euc-jp\">\n\xE3\x81\x82\n", "UTF8",
            QStringLiteral("<meta charset=\"euc-jp\">\nあ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Make(QString::fromLatin1(c.name), c.bytes);
        Open(path);
        EXPECT_EQ(docs().curEncoding(), QLatin1String(c.encoding));
        EXPECT_EQ(memo()->Text(), c.text);
        TouchAndRevert();
        Save();
        // Writing uses the same encoding that reading chose, so even the case whose declaration is
        // passed over comes back unchanged.
        EXPECT_EQ(ReadBytes(path), c.bytes) << "saved back byte for byte";
    }
}

TEST_F(Files, SevenBitJisWithEitherOpeningSequence)
{
    for (const char* sample : {"sample.jis.txt", "sample.jisold.txt"}) {
        SCOPED_TRACE(sample);
        const QString path = Copy(sample);
        // Both samples are expected to save as the bytes of sample.jis.txt, so the second file's
        // different opening sequence is replaced by the first's.
        const QByteArray expected = ReadBytes(Sample("sample.jis.txt"));
        Open(path);
        EXPECT_EQ(docs().curEncoding(), QStringLiteral("JIS"));
        EXPECT_EQ(memo()->Text(), SampleText());
        TouchAndRevert();
        Save();
        // Runs are written ESC $ B ... ESC ( B: the file's own return to
        // ASCII is kept, so strict decoders read \\ and ~ as before.
        EXPECT_EQ(ReadBytes(path), expected);
        EXPECT_TRUE(questions.isEmpty()) << "a file written elsewhere in JIS reads exactly";
    }
}

TEST_F(Files, EucReadAndWrittenAsEucThenAsJisAfterChoosingIt)
{
    const QString path = Copy("sample.euc.txt");
    Open(path);
    Type(QStringLiteral("追記"));
    Save();
    // Decoding the written bytes again must detect EUC and show the typed text in front of the
    // sample's text.
    EXPECT_EQ(DecodeFile(ReadBytes(path)).format.encoding, QStringLiteral("EUC"));
    EXPECT_TRUE(DecodeFile(ReadBytes(path)).text.startsWith(QStringLiteral("追記日本語")));

    // Choose "JIS" in the encoding popup as the user does.
    const WindowTree& t = form->ui();
    // Presses the opener, moves over the JIS entry and releases on the opener at the entry's
    // position mapped into the opener's coordinates, which is where a grabbed mouse would report
    // it.
    QTest::mousePress(t.btnMenuEncoding, Qt::LeftButton);
    const QPoint jis = t.BtnJIS->rect().center();
    QTest::mouseMove(t.BtnJIS, jis);
    QTest::mouseRelease(t.btnMenuEncoding, Qt::LeftButton, Qt::NoModifier,
        t.btnMenuEncoding->mapFromGlobal(t.BtnJIS->mapToGlobal(jis)));
    EXPECT_EQ(docs().curEncoding(), QStringLiteral("JIS"));
    EXPECT_TRUE(docs().IsModified(0));
    Save();
    const QByteArray written = ReadBytes(path);
    EXPECT_TRUE(written.startsWith("\x1B$B")) << "7-bit JIS now";
    // The expected text ends with '\n' because saving adds a final line break.
    EXPECT_EQ(DecodeFile(written).text, QStringLiteral("追記") + SampleText() + QLatin1Char('\n'));
}

TEST_F(Files, SpecialFilesOpenAsThePartsSay)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
        const char* encoding;
        QString text;
        bool exact;
    };
    // In the eof case the literal is split so that `c` and `d` are not read as more hex digits of
    // the \x1A escape, and the explicit length 5 keeps all five bytes. Reading stops at 0x1A and
    // leaves "ab", which makes the read inexact.
    const Case cases[] = {
        {"empty.txt", QByteArray(), "none", QString(), true},
        {"eof.txt",
            QByteArray("ab\x1A"
                       "cd",
                5),
            "none", QStringLiteral("ab"), false},
        {"kana.txt", ReadBytes(Sample("kana.sjis.txt")), "EUC", QString(), false}, // read as EUC-JP
        {"binary.dat", QByteArray("\x01\x02\xFF\xFEzz", 6), "none", QString(), false},
        {"nec.txt", QByteArray("\x87\x40\x87\x41 \x81\x60\r\n"), "SJIS", QStringLiteral("①② ～"),
            true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(Make(QLatin1String(c.name), c.bytes));
        EXPECT_EQ(docs().curEncoding(), QLatin1String(c.encoding));
        // A null text skips the comparison. QString() is null, so the empty, kana and binary cases
        // check only the encoding and the exactness.
        if (!c.text.isNull()) {
            EXPECT_EQ(memo()->Text(), c.text);
        }
        // Exactness shows in two places: the document state's `inexact` flag, and a tab tooltip
        // that is present only when the read was inexact.
        EXPECT_EQ(docs().DocumentStates.at(docs().CurrentIndex()).inexact, !c.exact);
        EXPECT_EQ(form->ui().TC->tabToolTip(docs().CurrentIndex()).isEmpty(), c.exact);
    }
}

TEST_F(Files, ReplacingAnInexactlyReadFileAsksFirst)
{
    // Splitting the literal keeps "cd" from joining the \x1A hex escape. Yes later writes "ab\n":
    // the text read before 0x1A plus a final break, with "cd" gone.
    const QByteArray original("ab\x1A"
                              "cd",
        5);
    const QString path = Make(QStringLiteral("eof.txt"), original);
    Open(path);
    TouchAndRevert();
    answers = {QMessageBox::No};
    Save();
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions.at(0).contains(QStringLiteral("0x1A")));
    EXPECT_EQ(ReadBytes(path), original) << "No writes nothing";
    EXPECT_TRUE(docs().IsModified(0));
    EXPECT_EQ(form->windowTitle(), QStringLiteral(" !KivoEditorPro - ! not saved"));

    answers = {QMessageBox::Yes};
    Save();
    EXPECT_EQ(ReadBytes(path), QByteArray("ab\n"));
    EXPECT_FALSE(docs().IsModified(0));
}

TEST_F(Files, CharactersTheEncodingLacksAreAskedAbout)
{
    const QString path = Copy("sample.sjis.crlf.txt");
    const QByteArray original = ReadBytes(path);
    Open(path);
    // Putting the caret at 0 makes the typed characters the first bytes written.
    memo()->SetSelectionStart(0);
    Type(QStringLiteral("😀é😀"));
    answers = {QMessageBox::No};
    Save();
    ASSERT_EQ(questions.size(), 1);
    // The count is 3 for three typed characters, so the é is counted as well as both emoji.
    EXPECT_TRUE(questions.at(0).contains(QStringLiteral("SJIS cannot represent 3 character(s)")));
    EXPECT_TRUE(questions.at(0).contains(QStringLiteral("\"😀\" (U+1F600)")));
    EXPECT_EQ(ReadBytes(path), original);
    EXPECT_TRUE(docs().IsModified(0));

    answers = {QMessageBox::Yes};
    Save();
    // Yes writes one ? per character that cannot be represented, so three ? come before the
    // sample's first character.
    EXPECT_TRUE(ReadBytes(path).startsWith("???\x93\xfa")) << "? in their place, then 日";
}

TEST_F(Files, LineEndsFollowTheFileAndTheLastLineGetsABreak)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
        QByteArray saved; // after typing "x" at the start
    };
    // Existing breaks are kept as found, including the LF CR pairs. A file with no break at all
    // gets LF, and every text that lacks a final break gets one on save.
    const Case cases[] = {
        {"lf.txt", "a\nb", "xa\nb\n"},
        {"crlf.txt", "a\r\nb\r\n", "xa\r\nb\r\n"},
        {"cr.txt", "a\rb\r", "xa\rb\r"},
        {"none.txt", "ab", "xab\n"},
        {"lfcr.txt", "a\n\rb\n\r", "xa\n\rb\n\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Make(QLatin1String(c.name), c.bytes);
        Open(path);
        memo()->SetSelectionStart(0);
        Type(QStringLiteral("x"));
        Save();
        EXPECT_EQ(ReadBytes(path), c.saved);
    }
    // A new document uses LF; an emptied one gives an empty file.
    Press(Qt::CTRL | Qt::Key_N);
    Type(QStringLiteral("new"));
    QTest::keyClick(memo(), Qt::Key_Return);
    Type(QStringLiteral("doc"));
    savePath = dir.filePath(QStringLiteral("new.txt"));
    Save();
    EXPECT_EQ(ReadBytes(savePath), QByteArray("new\ndoc\n"));
    memo()->SelectWholeText();
    QTest::keyClick(memo(), Qt::Key_Delete);
    Save();
    EXPECT_EQ(ReadBytes(savePath), QByteArray());
}

// photo.bmp and setup.exe do not exist, yet the title reports the kind of file rather than a
// failed open, so they are refused by name alone. The upper-case PHOTO.BMP opens, so the refusal
// does not cover that spelling.
TEST_F(Files, AddFileRefusesPicturesAndReusesOrSwitchesTabs)
{
    Open(dir.filePath(QStringLiteral("photo.bmp")));
    EXPECT_EQ(form->windowTitle(), QStringLiteral(" !KivoEditorPro - ! graphic file"));
    Open(dir.filePath(QStringLiteral("setup.exe")));
    EXPECT_EQ(form->windowTitle(), QStringLiteral(" !KivoEditorPro - ! executable file"));
    EXPECT_EQ(docs().Count(), 1);
    EXPECT_EQ(docs().curFile(), QStringLiteral("new and untitled file"));

    const QString upper = Make(QStringLiteral("PHOTO.BMP"), "BM not refused");
    Open(upper);
    // The blank tab left by the refused opens takes the file, so no tab is added.
    EXPECT_EQ(docs().Count(), 1) << "the single blank tab is reused";
    EXPECT_EQ(memo()->Text(), QStringLiteral("BM not refused"));

    const QString other = Make(QStringLiteral("other.txt"), "other");
    Open(other);
    EXPECT_EQ(docs().Count(), 2);
    // Letter case makes another file here: it does not exist, so it fails.
    Open(dir.filePath(QStringLiteral("photo.BMP")));
    EXPECT_EQ(docs().Count(), 2);
    EXPECT_TRUE(
        form->windowTitle().startsWith(QStringLiteral(" !KivoEditorPro - ! failed to open")));
    // The /./ form resolves to the file already open in tab 0, so that tab is selected and no new
    // one is made.
    Open(dir.path() + QStringLiteral("/./PHOTO.BMP")); // the first file, spelt otherwise
    EXPECT_EQ(docs().Count(), 2);
    EXPECT_EQ(docs().CurrentIndex(), 0) << "switched to the open document";

    // Closing both tabs leaves one blank tab. Typing into it then makes it modified, so the next
    // open keeps it and adds a second tab.
    Press(Qt::CTRL | Qt::Key_Q);
    Press(Qt::CTRL | Qt::Key_Q);
    ASSERT_EQ(docs().Count(), 1);
    Type(QStringLiteral("changed"));
    Open(other);
    EXPECT_EQ(docs().Count(), 2) << "a modified single tab is kept";
}

TEST_F(Files, AFileThatCannotBeReadRemovesItsSlot)
{
    Open(Make(QStringLiteral("kept.txt"), "kept"));
    Open(dir.filePath(QStringLiteral("missing.txt")));
    // The tab created for the missing file is removed again, and the earlier document becomes
    // current.
    EXPECT_EQ(docs().Count(), 1) << "the new tab made for it is gone";
    EXPECT_EQ(memo()->Text(), QStringLiteral("kept"));
    EXPECT_TRUE(
        form->windowTitle().startsWith(QStringLiteral(" !KivoEditorPro - ! failed to open")));

    Press(Qt::CTRL | Qt::Key_Q);
    Open(dir.path()); // a folder cannot be read as a file
    EXPECT_EQ(docs().Count(), 1);
    // With only one tab, the failure resets it to the blank caption " " instead of removing it.
    EXPECT_EQ(docs().Caption(0), QStringLiteral(" ")) << "the single tab is reset";
}

TEST_F(Files, SaveAsWritesTheDocumentsEncodingAndKeepsTheStatus)
{
    Open(Copy("sample.euc.txt"));
    savePath = dir.filePath(QStringLiteral("copy.txt"));
    Press(Qt::SHIFT | Qt::CTRL | Qt::Key_S);
    // Save As opens the save dialog even for a named document, and savePath supplies the name it
    // returns.
    EXPECT_EQ(saveDialogs, 1);
    EXPECT_EQ(ReadBytes(savePath), ReadBytes(Sample("sample.euc.txt")));
    EXPECT_EQ(docs().curFile(), savePath);
    EXPECT_EQ(docs().Caption(0), QStringLiteral("copy.txt"));
    EXPECT_EQ(docs().curEncoding(), QStringLiteral("EUC"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral(" !KivoEditorPro -  Shift + Ctrl + S = SAVE AS"));

    // With savePath empty the dialog counts as cancelled, so the document stays modified.
    savePath.clear();
    Type(QStringLiteral("x"));
    Press(Qt::SHIFT | Qt::CTRL | Qt::Key_S);
    EXPECT_TRUE(docs().IsModified(0)) << "a cancelled dialog changes nothing";
}

TEST_F(Files, SaveAllCountsWhatItSaved)
{
    Open(Make(QStringLiteral("a.txt"), "a"));
    Open(Make(QStringLiteral("b.txt"), "b"));
    Open(Make(QStringLiteral("c.txt"), "c"));
    Open(Make(QStringLiteral("d.txt"), "d"));
    // The first Open reused the blank tab, so tabs 0 to 3 hold a to d. Only b and d are edited.
    docs().TabChange(1);
    Type(QStringLiteral("1"));
    docs().TabChange(3);
    Type(QStringLiteral("3"));
    Press(Qt::SHIFT | Qt::CTRL | Qt::Key_A);
    // Only modified documents are written, hence 2 of 4. The current tab stays at 3, b.txt gets
    // "1b\n" (the typed text plus a final break), and the unmodified a.txt is left untouched.
    EXPECT_EQ(form->windowTitle(), QStringLiteral(" !KivoEditorPro -  saved 2 out of 4 files"));
    EXPECT_EQ(docs().CurrentIndex(), 3);
    EXPECT_EQ(ReadBytes(dir.filePath(QStringLiteral("b.txt"))), QByteArray("1b\n"));
    EXPECT_EQ(ReadBytes(dir.filePath(QStringLiteral("a.txt"))), QByteArray("a"));
}

TEST_F(Files, CloseAllClosesFromTheCurrentLeftwards)
{
    for (const char* name : {"one.txt", "two.txt", "three.txt"})
        Open(Make(QLatin1String(name), name));
    docs().TabChange(1);
    QStringList closed;
    // Keeps the part after the last '/' and drops the closing quote, so a title ending in
    // /two.txt" records two.txt.
    QObject::connect(form.get(), &QWidget::windowTitleChanged, [&](const QString& title) {
        if (title.contains(QStringLiteral("closed")))
            closed << title.section(QLatin1Char('/'), -1).chopped(1);
    });
    Press(Qt::SHIFT | Qt::CTRL | Qt::Key_Q);
    // Closing starts at the current tab 1 and works leftwards to tab 0, then closes three.txt. The
    // last tab is reset rather than removed.
    EXPECT_EQ(closed, (QStringList {"two.txt", "one.txt", "three.txt"}));
    EXPECT_EQ(docs().Count(), 1);
    EXPECT_EQ(docs().Caption(0), QStringLiteral(" "));
}

TEST_F(Files, TheCloseQuestionRepeatsAfterACancelledSaveDialog)
{
    Type(QStringLiteral("draft"));
    savePath.clear();
    // Yes asks to save, the empty savePath cancels the dialog and the question comes again. A
    // second Yes meets a second cancel, and then No discards, which gives 3 questions and 2
    // dialogs.
    answers = {QMessageBox::Yes, QMessageBox::Yes, QMessageBox::No};
    Press(Qt::CTRL | Qt::Key_Q);
    EXPECT_EQ(questions.size(), 3);
    EXPECT_EQ(saveDialogs, 2);
    EXPECT_EQ(docs().Caption(0), QStringLiteral(" "));
    EXPECT_EQ(
        form->windowTitle(), QStringLiteral(" !KivoEditorPro - closed \"new and untitled file\""));
}

// A disk that fills up part-way through a save, for texts small enough to sit
// in a write buffer and large enough to need many writes.
TEST_F(Files, AFailedWriteLeavesTheOldFileIntact)
{
    struct Case
    {
        qsizetype size;
        rlim_t limit; // bytes the "disk" takes before it is full
    };
    // Each case pairs a text size with the byte limit at which writing fails. A limit of 0 fails
    // on the first byte, and 1024*1024-1 fails only on the last byte.
    const Case cases[] = {{100, 0}, {100, 50}, {4096, 4000}, {16 * 1024, 8192}, {64 * 1024, 4096},
        {1024 * 1024, 1024 * 1024 - 1}};
    // RLIMIT_FSIZE makes writes past the limit fail with EFBIG ("File too large") and also raises
    // SIGXFSZ. Ignoring that signal stops it from killing the test process.
    signal(SIGXFSZ, SIG_IGN);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " bytes, disk full at " << c.limit);
        const QString path = Make(QStringLiteral("big.txt"), "old content\n");
        Open(path);
        QString text;
        // Builds size-2 characters with an LF after every 100th. Typing "y" adds one more and
        // saving adds a final LF, so for size 100 the file holds 98 + 1 + 1 = 100 bytes, which is
        // what 1270 checks.
        while (text.size() < c.size - 2)
            text += QLatin1Char(text.size() % 100 == 99 ? '\n' : 'x');
        memo()->SetText(text);
        Type(QStringLiteral("y"));
        saveDialogs = 0;

        rlimit saved {};
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit small = saved;
        small.rlim_cur = c.limit;
        setrlimit(RLIMIT_FSIZE, &small);
        savePath.clear();
        Save();
        // The limit is restored straight after the save so that the later save and the cleanup can
        // write normally.
        setrlimit(RLIMIT_FSIZE, &saved);

        EXPECT_EQ(ReadBytes(path), QByteArray("old content\n"));
        EXPECT_TRUE(docs().IsModified(0));
        EXPECT_EQ(saveDialogs, 1) << "Save offers another name";
        // The reason comes first: the user knows why before choosing.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].saveDialogsBefore, 0);
        EXPECT_TRUE(errors[0].message.contains(QLatin1String("File too large")))
            << errors[0].message.toStdString();
        errors.clear();
        EXPECT_EQ(form->windowTitle(),
            QStringLiteral(" !KivoEditorPro - ! failed: File too large (%1)").arg(path));
        // Only big.txt may remain, so any copy written beside it during the failed save must have
        // been removed.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList {QStringLiteral("big.txt")})
            << "no temporary file is left behind";
        // The same text saves once there is room again.
        Save();
        EXPECT_EQ(ReadBytes(path).size(), c.size);
        EXPECT_FALSE(docs().IsModified(0));
        Press(Qt::CTRL | Qt::Key_Q);
    }
}

TEST_F(Files, SavingKeepsPermissionsAndFollowsLinks)
{
    const QString script = Make(QStringLiteral("run.cgi"), "#!/usr/bin/perl\nprint 1;\n");
    // These flags add up to mode 0755: owner rwx, then r-x for group and for others, which is what
    // 1294 expects after saving.
    const auto exec = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
        | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    QFile::setPermissions(script, exec);
    const QString link = dir.filePath(QStringLiteral("link.cgi"));
    ASSERT_TRUE(QFile::link(script, link));

    // The document is opened through the symbolic link. Saving must write the link's target and
    // leave the link itself a link.
    Open(link);
    Type(QStringLiteral("#"));
    Save();
    EXPECT_EQ(ReadBytes(script), QByteArray("##!/usr/bin/perl\nprint 1;\n"));
    EXPECT_TRUE(QFileInfo(link).isSymLink()) << "the link is still a link";
    struct stat st
    {
    };
    ASSERT_EQ(stat(QFile::encodeName(script).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0755u);
}

TEST_F(Files, DroppedFilesOpenOneAfterAnother)
{
    QStringList paths;
    for (const char* name : {"d1.txt", "d2.txt", "d3.txt"})
        paths << Make(QLatin1String(name), name);
    // The exe goes second, so the refusal happens partway through the list and the later files
    // must still open.
    paths.insert(1, dir.filePath(QStringLiteral("tool.exe")));

    QMimeData mime;
    QList<QUrl> urls;
    for (const QString& p : paths)
        urls << QUrl::fromLocalFile(p);
    mime.setUrls(urls);
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form.get(), &enter);
    // The drop is only sent after the drag-enter has been accepted, as a real drag would require.
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form.get(), &drop);

    // d1 fills the blank tab, tool.exe is refused, and d2 and d3 add tabs. That gives 3 tabs, with
    // the last one opened current.
    EXPECT_EQ(docs().Count(), 3) << "the first goes into the blank tab, the exe is refused";
    EXPECT_EQ(docs().CurrentIndex(), 2);
    EXPECT_EQ(memo()->Text(), QStringLiteral("d3.txt"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral(" !KivoEditorPro - Drop Successful"));
}

class CommandLine : public Files
{
protected:
    // Supplies one path as the window's startup argument. The static QTemporaryDir lives for the
    // whole test program, so the file still exists after this returns, and it is rewritten on
    // every call.
    QStringList Arguments() const override
    {
        static QTemporaryDir argDir;
        const QString path = argDir.filePath(QStringLiteral("arg.html"));
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write("<p>hello</p>\n");
        return {path};
    }
};

TEST_F(CommandLine, TheFirstArgumentOpensIntoTheOnlyTab)
{
    EXPECT_EQ(docs().Count(), 1);
    EXPECT_EQ(docs().Caption(0), QStringLiteral("arg.html"));
    EXPECT_EQ(memo()->Text(), QStringLiteral("<p>hello</p>"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral(" !KivoEditorPro - Welcome To KivoEdit"));
    // The HTML file's colouring is expected to leave the link button disabled.
    EXPECT_FALSE(form->ui().BtnURL->isEnabled()) << "HTML colouring switches the link button off";
}
