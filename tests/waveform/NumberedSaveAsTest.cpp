// Save As on the speed and FFT pages writes numbered files beside the name
// chosen ("wave(2).rvs"): the one question before anything is written is
// about those of them that exist, never about the name chosen.
#include "ProgramWindowsTestSupport.h"

#include <QDir>
#include <QFileInfo>

namespace {

class NumberedSaveAsTest : public ProgramWindowsTest {};

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

} // namespace

TEST_F(NumberedSaveAsTest, OneQuestionNamesTheNumberedFilesThatExistAndNoBringsTheDialogBack)
{
    const QStringList speedWritten{"wave(2).rvs", "wave(5).rvs", "wave(7).rvs"};
    QStringList fftWritten;
    for (int n = 1; n <= 10; ++n)
        fftWritten << QStringLiteral("fft(%1).rvf").arg(n);
    const struct {
        const char* name;
        int page;
        const char* typed;
        QStringList existing;   // each holds "old"
        QStringList written;    // by a save
        int question;
        const char* text;
    } cases[] = {
        {"speed, several", kPageSpeed, "wave.rvs", {"wave.rvs", "wave(2).rvs", "wave(3).rvs", "wave(5).rvs"},
         speedWritten, 62442,
         "The following files already exist:\nwave(2).rvs\nwave(5).rvs\nDo you want to replace them?"},
        {"speed, one", kPageSpeed, "wave.rvs", {"wave.rvs", "wave(5).rvs"}, speedWritten, 62440,
         "wave(5).rvs already exists.\nDo you want to replace it?"},
        {"FFT", kPageFFT, "fft.rvf", {"fft.rvf", "fft(1).rvf", "fft(10).rvf"}, fftWritten, 62442,
         "The following files already exist:\nfft(1).rvf\nfft(10).rvf\nDo you want to replace them?"},
    };
    // Graphs 2, 5 and 7 were captured.
    for (int n : {2, 5, 7})
        ASSERT_TRUE(Speed().StoreWave(n, 1));
    int folder = 0;
    for (const auto& c : cases) {
        for (const int answer : {IDNO, IDYES}) {
            SCOPED_TRACE(std::string(c.name) + (answer == IDYES ? ", yes" : ", no"));
            const QDir dir(Path(QStringLiteral("save%1").arg(++folder)));
            ASSERT_TRUE(QDir().mkpath(dir.path()));
            for (const QString& name : c.existing) {
                QFile f(dir.filePath(name));
                ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write("old") == 3);
            }
            child->SwitchPage(c.page);
            dialogs.Clear();
            dialogs.ReplyFile(dir.filePath(QString::fromUtf8(c.typed)));
            link->boxes().Clear();
            link->boxes().Answer(answer);
            main->Commands().Execute(ID_FILE_SAVE_AS);

            EXPECT_EQ(link->boxes().Ids(), std::vector<int>{c.question});
            for (const MessageBoxRecord& box : link->boxes().Records()) {
                EXPECT_EQ(box.text.toStdString(), c.text);
                EXPECT_EQ(box.Buttons(), MB_YESNO);
                EXPECT_TRUE(box.type & MB_DEFBUTTON2);   // No is the default
            }
            // No: the dialog again (cancelled here), nothing written.
            EXPECT_EQ(dialogs.FileRequests().size(), answer == IDNO ? 2u : 1u);
            QStringList files = dir.entryList(QDir::Files);
            QStringList expected = c.existing;
            if (answer == IDYES)
                expected += c.written;
            expected.removeDuplicates();
            files.sort();
            expected.sort();
            EXPECT_EQ(files.join(u' ').toStdString(), expected.join(u' ').toStdString());
            for (const QString& name : files) {
                const bool replaced = answer == IDYES && c.written.contains(name);
                EXPECT_EQ(ReadAll(dir.filePath(name)) == "old", !replaced) << name.toStdString();
            }
        }
    }
}

// A capture that ends while the question is up stores a graph whose file the
// question did not name: the save writes the files asked about, not that one.
TEST_F(NumberedSaveAsTest, AGraphCapturedDuringTheQuestionIsNotWritten)
{
    for (int n : {2, 5})
        ASSERT_TRUE(Speed().StoreWave(n, 1));
    const QDir dir(Path(QStringLiteral("during")));
    ASSERT_TRUE(QDir().mkpath(dir.path()));
    for (const char* name : {"wave(2).rvs", "wave(7).rvs"}) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write("old") == 3);
    }
    child->SwitchPage(kPageSpeed);
    dialogs.ReplyFile(dir.filePath(QStringLiteral("wave.rvs")));
    link->boxes().Clear();
    link->boxes().OnBox([this](const MessageBoxRecord&) { ASSERT_TRUE(Speed().StoreWave(7, 1)); });
    link->boxes().Answer(IDYES);
    main->Commands().Execute(ID_FILE_SAVE_AS);
    link->boxes().OnBox({});

    EXPECT_EQ(link->boxes().Ids(), std::vector<int>{62440});   // about wave(2).rvs alone
    EXPECT_NE(ReadAll(dir.filePath(QStringLiteral("wave(2).rvs"))).toStdString(), "old");
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("wave(5).rvs"))));
    EXPECT_EQ(ReadAll(dir.filePath(QStringLiteral("wave(7).rvs"))).toStdString(), "old");
    EXPECT_EQ(dir.entryList(QDir::Files).join(u' ').toStdString(), "wave(2).rvs wave(5).rvs wave(7).rvs");
}
