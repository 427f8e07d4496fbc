// What a file dialog may hand back, and what a file open may take: a save
// asks before replacing a file, about the name it writes; a folder is
// entered and a pattern filters; a pipe, a socket or a device is refused
// without anything waiting on it.
#include "platform/Archive.h"
#include "platform/DialogRunner.h"
#include "platform/Document.h"
#include "platform/File.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBox.h"
#include "support/ScopedEnv.h"
#include "support/SpecialFiles.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

constexpr int kReplace = 62440;
constexpr int kNotAFile = 62441;
constexpr int kReplaceSeveral = 62442;

bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

class FileChoice : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString At(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }

    QTemporaryDir dir;
    ScriptedDialogs script;
    ScriptedMessageBoxes boxes;
};

// A document whose content is a few bytes.
class BytesDoc : public CDocument {
public:
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar.Write("doc", 3);
    }
};

} // namespace

TEST_F(FileChoice, ASaveAsksOnceAboutThePathItWritesAndNoShowsTheDialogAgain)
{
    ASSERT_TRUE(WriteBytes(At("old.rva"), "keep"));
    ASSERT_TRUE(WriteBytes(At("x.txt"), "text"));
    const QString filter = QStringLiteral("RvSuite(*.rva)|*.rva||");
    const auto container = [](const QString& p) { return p.endsWith(QStringLiteral(".rva")) ? p : p + ".rva"; };
    ASSERT_TRUE(WriteBytes(At("x.rvw.rva"), "keep"));
    const struct {
        const char* name;
        DWORD flags;
        bool container;      // the caller writes a container whatever the name
        const char* typed;
        int answer;          // to the question, when asked
        const char* asked;   // the name asked about, "" when not asked
        const char* path;    // chosen, "" when the save does not happen
    } cases[] = {
        {"the extension added", OFN_OVERWRITEPROMPT, false, "old", IDNO, "old.rva", ""},
        {"the name typed whole", OFN_OVERWRITEPROMPT, false, "old.rva", IDNO, "old.rva", ""},
        {"yes replaces", OFN_OVERWRITEPROMPT, false, "old", IDYES, "old.rva", "old.rva"},
        {"not asked for", OFN_HIDEREADONLY, false, "old", IDNO, "", "old.rva"},
        {"a new name", OFN_OVERWRITEPROMPT, false, "new", IDNO, "", "new.rva"},
        {"the typed name exists, the written one not", OFN_OVERWRITEPROMPT, true, "x.txt", IDNO, "", "x.txt.rva"},
        {"the written name exists", OFN_OVERWRITEPROMPT, true, "x.rvw", IDNO, "x.rvw.rva", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        script.Clear();
        boxes.Clear();
        script.ReplyFile(At(c.typed));
        boxes.Answer(c.answer);
        CFileDialog dlg(FALSE, QStringLiteral("rva"), QStringLiteral("NoName"), c.flags, filter);
        if (c.container)
            dlg.SetFinalPath(container);
        const bool saves = *c.path != 0;
        EXPECT_EQ(dlg.DoModal(), saves ? IDOK : IDCANCEL);
        EXPECT_EQ(dlg.GetPathName(), saves ? At(c.path) : QString());
        if (!*c.asked) {
            EXPECT_TRUE(boxes.Records().empty());
            continue;
        }
        ASSERT_EQ(boxes.Records().size(), 1u);
        const MessageBoxRecord& box = boxes.Records()[0];
        EXPECT_EQ(box.id, kReplace);
        EXPECT_EQ(box.text, QString::fromUtf8(c.asked) + QStringLiteral(" already exists.\nDo you want to replace it?"));
        EXPECT_EQ(box.Buttons(), MB_YESNO);
        EXPECT_TRUE(box.type & MB_DEFBUTTON2);   // No is the default
        if (c.answer == IDNO) {
            // Back in the dialog, in the same folder with the name typed.
            ASSERT_EQ(script.FileRequests().size(), 2u);
            EXPECT_EQ(script.FileRequests()[1].directory, dir.path());
            EXPECT_EQ(script.FileRequests()[1].fileName, QString::fromUtf8(c.typed));
        }
    }
    QFile kept(At("old.rva"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "keep");
}

// A save that writes numbered files beside the name chosen asks once, about
// those of them that exist; a pipe among them is refused by its name.
TEST_F(FileChoice, ASaveOfSeveralFilesAsksOnceAboutThoseThatExist)
{
    ASSERT_TRUE(WriteBytes(At("w.rvs"), "keep"));
    ASSERT_TRUE(WriteBytes(At("w(1).rvs"), "keep"));
    ASSERT_TRUE(WriteBytes(At("w(3).rvs"), "keep"));
    ASSERT_EQ(mkfifo(QFile::encodeName(At("p(2).rvs")).constData(), 0600), 0);
    const auto numbered = [](const QString& path) {
        QStringList paths;
        for (int n = 1; n <= 3; ++n)
            paths << path.chopped(4) + QStringLiteral("(%1).rvs").arg(n);
        return paths;
    };
    const struct {
        const char* typed;
        int answer;
        int box;
        const char* text;   // of the box
        bool chosen;
    } cases[] = {
        {"w.rvs", IDNO, kReplaceSeveral,
         "The following files already exist:\nw(1).rvs\nw(3).rvs\nDo you want to replace them?", false},
        {"w.rvs", IDYES, kReplaceSeveral, "", true},
        {"p.rvs", IDYES, kNotAFile, "", false},
        {"new.rvs", IDNO, 0, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.answer == IDYES ? " yes" : " no"));
        script.Clear();
        boxes.Clear();
        script.ReplyFile(At(c.typed));
        boxes.Answer(c.answer);
        CFileDialog dlg(FALSE, QStringLiteral("rva"), QString(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                        QStringLiteral("Speed(*.rvs)|*.rvs||"));
        dlg.SetWrittenPaths(numbered);
        EXPECT_EQ(dlg.DoModal(), c.chosen ? IDOK : IDCANCEL);
        EXPECT_EQ(dlg.GetPathName(), c.chosen ? At(c.typed) : QString());   // the name chosen, not those written
        EXPECT_EQ(boxes.Ids(), c.box ? std::vector<int>{c.box} : std::vector<int>());
        if (*c.text && !boxes.Records().empty()) {
            EXPECT_EQ(boxes.Records()[0].text.toStdString(), c.text);
            EXPECT_EQ(boxes.Records()[0].Buttons(), MB_YESNO);
            EXPECT_TRUE(boxes.Records()[0].type & MB_DEFBUTTON2);
        }
        EXPECT_EQ(script.FileRequests().size(), c.chosen ? 1u : 2u);   // else shown again
    }
}

TEST_F(FileChoice, PipesSocketsAndDevicesAreRefusedNamingThem)
{
    SpecialFiles special(dir.path(), QStringLiteral("x"), QStringLiteral(".rva"));
    ASSERT_TRUE(special.Made());
    for (const auto& entry : special.Entries()) {
        for (const BOOL open : {TRUE, FALSE}) {
            SCOPED_TRACE(std::string(entry.kind) + (open ? " open" : " save"));
            script.Clear();
            boxes.Clear();
            script.ReplyFile(entry.path);
            CFileDialog dlg(open, QStringLiteral("rva"), QString(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                            QStringLiteral("RvSuite(*.rva)|*.rva||"));
            EXPECT_EQ(dlg.DoModal(), IDCANCEL);   // shown again, then cancelled
            ASSERT_EQ(boxes.Records().size(), 1u);
            EXPECT_EQ(boxes.Records()[0].id, kNotAFile);
            EXPECT_TRUE(boxes.Records()[0].text.startsWith(entry.path + u'\n')) << boxes.Records()[0].text.toStdString();
            ASSERT_EQ(script.FileRequests().size(), 2u);
            EXPECT_EQ(script.FileRequests()[1].directory, QFileInfo(entry.path).absolutePath());
        }
    }
}

TEST_F(FileChoice, AFolderIsEnteredAndAPatternFiltersTheList)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    const QString filter = QStringLiteral("RvSuite(*.rva)|*.rva|SBookWin(*.rvw)|*.rvw||");
    const QStringList own = FileFilterToNameFilters(filter);
    const struct {
        const char* name;
        BOOL open;
        const char* typed;
        const char* directory;   // where the dialog shows again
        const char* pattern;     // the entry added to its file types, "" for none
        const char* ext;         // of the name chosen then with the last file type
    } cases[] = {
        {"a folder to save in", FALSE, "sub", "sub", "", ".rvw"},
        {"a folder to open", TRUE, "sub", "sub", "", ".rva"},
        {"a star", FALSE, "*", "", "*", ".rva"},
        {"a pattern with an extension", FALSE, "sub/*.rvw", "sub", "*.rvw", ".rva"},
        {"a question mark to open", TRUE, "a?.rva", "", "a?.rva", ".rva"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        script.Clear();
        script.ReplyFile(At(c.typed));
        // The pattern's entry, left chosen, names no extension: the default one.
        script.OnFile([&](const FileDialogRequest& r) {
            return FileDialogAnswer{IDOK, {QDir(r.directory).filePath(QStringLiteral("new"))},
                                    static_cast<int>(r.nameFilters.size()) - 1};
        });
        CFileDialog dlg(c.open, QStringLiteral("rva"), QStringLiteral("NoName"), OFN_HIDEREADONLY, filter);
        ASSERT_EQ(dlg.DoModal(), IDOK);
        ASSERT_EQ(script.FileRequests().size(), 2u);
        const FileDialogRequest& again = script.FileRequests()[1];
        EXPECT_EQ(again.directory, QDir::cleanPath(At(c.directory)));
        EXPECT_EQ(again.nameFilters, *c.pattern ? own + QStringList{QString::fromUtf8(c.pattern)} : own);
        EXPECT_EQ(again.fileName, *c.pattern ? QString() : QStringLiteral("NoName"));
        EXPECT_EQ(dlg.GetPathName(), QDir(again.directory).filePath(QStringLiteral("new") + c.ext));
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());   // nothing was written
}

// The toolkit's own dialog asks nothing (DoModal does, about the final
// name) and enters a folder typed as the name.
TEST_F(FileChoice, TheToolkitDialogLeavesTheQuestionToDoModalAndEntersATypedFolder)
{
    QTemporaryDir home;   // the dialog keeps its layout in the user's settings
    ASSERT_TRUE(home.isValid());
    ScopedEnv env;
    env.Set("XDG_CONFIG_HOME", home.path());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    FileDialogRequest request;
    request.open = false;
    request.flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    request.defaultExt = QStringLiteral("rva");
    request.directory = dir.path();
    request.nameFilters = QStringList{QStringLiteral("RvSuite(*.rva)")};
    const std::unique_ptr<QFileDialog> dlg = CreateFileDialog(request, nullptr);
    EXPECT_TRUE(dlg->testOption(QFileDialog::DontConfirmOverwrite));

    auto* name = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->setText(QStringLiteral("sub"));
    QMetaObject::invokeMethod(dlg.get(), "accept");   // Return in the name field
    EXPECT_NE(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(QDir(dlg->directory()).canonicalPath(), QDir(At("sub")).canonicalPath());
}

// The open itself neither waits on nor keeps anything but a regular file,
// whoever opens it.
TEST_F(FileChoice, OnlyARegularFileOpensAndNothingWaits)
{
    SpecialFiles special(dir.path());
    ASSERT_TRUE(special.Made());
    std::vector<SpecialFiles::Entry> entries = special.Entries();
    entries.push_back({"folder", dir.path()});
    const UINT modes[] = {CFile::modeRead, CFile::modeCreate | CFile::modeWrite, CFile::modeReadWrite};
    for (const auto& entry : entries) {
        for (const UINT mode : modes) {
            SCOPED_TRACE(std::string(entry.kind) + " mode " + std::to_string(mode));
            HangGuard guard(std::chrono::seconds(5));
            CFile file;
            CFileException error;
            EXPECT_FALSE(file.Open(entry.path, mode, &error));
            EXPECT_FALSE(guard.Finish()) << "the open waited";
            EXPECT_NE(error.m_cause, CFileException::none);
            EXPECT_EQ(error.m_strFileName, entry.path);
        }
    }
    // A regular file still reads and writes as before.
    CFile out(At("plain"), CFile::modeCreate | CFile::modeWrite);
    out.Write("abc", 3);
    out.Close();
    CFile in(At("plain"), CFile::modeRead);
    char buffer[4] = {};
    EXPECT_EQ(in.Read(buffer, 4), 3u);
    EXPECT_STREQ(buffer, "abc");
}

TEST_F(FileChoice, ADocumentNeitherReadsNorReplacesAPipe)
{
    SpecialFiles special(dir.path(), QStringLiteral("doc"));
    ASSERT_TRUE(special.Made());
    for (const auto& entry : special.Entries()) {
        SCOPED_TRACE(entry.kind);
        struct stat before {};
        ASSERT_EQ(stat(QFile::encodeName(entry.path).constData(), &before), 0);
        boxes.Clear();
        HangGuard guard(std::chrono::seconds(5));
        BytesDoc doc;
        EXPECT_FALSE(doc.OnOpenDocument(entry.path));
        EXPECT_FALSE(doc.OnSaveDocument(entry.path));
        EXPECT_FALSE(guard.Finish()) << "the document waited";
        EXPECT_EQ(boxes.Ids(), std::vector<int>({kNotAFile, kNotAFile}));
        struct stat after {};
        ASSERT_EQ(stat(QFile::encodeName(entry.path).constData(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
    }
}
