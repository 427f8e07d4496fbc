// The files the user names in the program's file dialogs: a save asks before
// it replaces a file, about the file it writes; a pipe, a socket or a device
// is refused by name and nothing waits on it; a folder or a pattern is never
// written as a file.
#include "MainWindowFixture.h"

#include "shell/CommandIds.h"
#include "shell/MemoDlg.h"
#include "shell/RvInfoDlg.h"
#include "support/SpecialFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <sys/stat.h>

namespace {

// Id that the recorded message box carries when a save asks whether to replace an existing file.
constexpr int kReplace = 62440;
// Id of the box that refuses a chosen path that is not a regular file. Its text must begin with
// that path followed by a newline.
constexpr int kNotAFile = 62441;

class UserFileChoiceTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        CRecentFileList::Instance().ReadList();   // this test's own, empty list
    }
    // Every file the tests make or name lives in the fixture's folder m_dir, so Read and the
    // folder listings see only this test's files.
    QString At(const char* name) const { return m_dir.filePath(QString::fromUtf8(name)); }
    static bool Write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        // Success needs the open to succeed and every byte to be written. Callers ASSERT on the
        // result, so a short write stops the test before anything is measured.
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    }
    static QByteArray Read(const QString& path)
    {
        QFile f(path);
        // A file that cannot be opened reads as "(missing)". A save that deleted the file
        // therefore fails the comparison with its earlier content, instead of comparing two empty
        // arrays.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
    }
    static QString ReplaceText(const char* name)
    {
        // The expected box text for a name: for "x.txt.rva" it is "x.txt.rva already exists.", a
        // newline, then "Do you want to replace it?".
        return QString::fromUtf8(name) + QStringLiteral(" already exists.\nDo you want to replace it?");
    }
    // The driver information dialog's Save, with a memo should it be asked for.
    void SaveInformationText(ScriptedDialogs& dialogs)
    {
        // The memo reply is registered before the Save runs, so a memo would be accepted if it
        // were asked for. The callers then check that CMemoDlg was never shown when the save was
        // refused.
        dialogs.On<CMemoDlg>([](CMemoDlg& d) { d.OnOK(); });
        CRvInfoDlg dlg(main.get());
        // The information dialog is never shown. Its Save handler is called directly with the main
        // window as parent.
        dlg.OnSaveText();
    }
    void Close()
    {
        main->Commands().Execute(ID_FILE_CLOSE);
        // Deferred deletes and pending events are flushed after the close command, so
        // ChildFrames() already reflects a window that the command closed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
};

TEST_F(UserFileChoiceTest, SaveAsAndTheInformationTextAskBeforeReplacingAFileAndNoKeepsIt)
{
    ASSERT_TRUE(NewDocument());
    ASSERT_TRUE(Write(At("old.rva"), "container"));
    ASSERT_TRUE(Write(At("info.txt"), "information"));
    const struct {
        const char* name;
        const char* typed;
        const char* file;
    } cases[] = {
        {"Save As, extension added", "old", "old.rva"},
        {"Save As, extension typed", "old.rva", "old.rva"},
        {"information text", "info", "info.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only "info.txt" ends with ".txt", so the third case goes through the information dialog
        // and the first two go through Save As.
        const bool info = QByteArray(c.file).endsWith(".txt");
        const QByteArray before = Read(At(c.file));
        // The boxes are cleared and a fresh ScriptedDialogs is made on each pass, so the records
        // and file requests counted below belong to this case alone.
        boxes.Clear();
        ScriptedDialogs dialogs;
        // Only one reply is queued. When the dialog is shown again after No, nothing answers it
        // and it is cancelled.
        dialogs.ReplyFile(At(c.typed));
        boxes.Answer(IDNO);
        if (info)
            SaveInformationText(dialogs);
        else
            main->Commands().Execute(ID_FILE_SAVE_AS);
        ASSERT_EQ(boxes.Records().size(), 1u);
        EXPECT_EQ(boxes.Records()[0].id, kReplace);
        EXPECT_EQ(boxes.Records()[0].text, ReplaceText(c.file));
        // The second button must be the default, so pressing Enter on the question does not
        // replace the file.
        EXPECT_TRUE(boxes.Records()[0].type & MB_DEFBUTTON2);
        EXPECT_EQ(dialogs.FileRequests().size(), 2u);   // No: the dialog again, then cancelled
        EXPECT_EQ(dialogs.Count(QStringLiteral("CMemoDlg")), 0);
        EXPECT_EQ(Read(At(c.file)), before);
    }
    // Three refusals leave the document unnamed and add nothing to the recent list.
    EXPECT_TRUE(main->MDIGetActive()->GetActiveDocument()->GetPathName().isEmpty());
    EXPECT_EQ(CRecentFileList::Instance().GetSize(), 0);
}

// Closing an unnamed document saves a container: a name that is none gets
// ".rva", and the question is about that file, not the one typed.
TEST_F(UserFileChoiceTest, SavingAnUnnamedDocumentAsksAboutTheContainerItWrites)
{
    CChildFrame* child = NewDocument();
    ASSERT_TRUE(child);
    // A modified flag makes closing ask to save; the box with id 61699 answered YES is that
    // question.
    child->GetActiveDocument()->SetModifiedFlag(TRUE);
    ASSERT_TRUE(Write(At("x.txt"), "text"));
    ASSERT_TRUE(Write(At("x.txt.rva"), "container"));
    ScriptedDialogs dialogs;
    dialogs.ReplyFile(At("x.txt"));
    boxes.Answer(IDYES);   // save the changes
    boxes.Answer(IDNO);    // but not over x.txt.rva
    Close();
    EXPECT_EQ(main->ChildFrames().size(), 1);   // nothing saved: the window stays
    // The save question comes first, then the replace question about the container name that the
    // ".rva" rule derives from "x.txt".
    EXPECT_EQ(boxes.Ids(), std::vector<int>({61699, kReplace}));
    ASSERT_EQ(boxes.Records().size(), 2u);
    EXPECT_EQ(boxes.Records()[1].text, ReplaceText("x.txt.rva"));
    // Neither file changes: x.txt was only the typed name, and x.txt.rva was kept because the
    // answer was No.
    EXPECT_EQ(Read(At("x.txt.rva")), "container");
    EXPECT_EQ(Read(At("x.txt")), "text");

    // A container name that is free is written without a question.
    boxes.Clear();
    // The same ScriptedDialogs is reused, with only a new reply queued. y.txt.rva does not exist,
    // so the only box is the save question.
    dialogs.ReplyFile(At("y.txt"));
    boxes.Answer(IDYES);
    Close();
    EXPECT_TRUE(main->ChildFrames().isEmpty());
    EXPECT_EQ(boxes.Ids(), std::vector<int>({61699}));
    EXPECT_TRUE(QFile::exists(At("y.txt.rva")));
}

TEST_F(UserFileChoiceTest, APipeASocketOrADeviceIsRefusedByNameAndNothingWaits)
{
    // Each SpecialFiles makes special entries in m_dir with the given prefix and extension.
    // Entries() gives each one's path and kind.
    SpecialFiles containers(m_dir.path(), QStringLiteral("c"), QStringLiteral(".rva"));
    SpecialFiles texts(m_dir.path(), QStringLiteral("t"), QStringLiteral(".txt"));
    ASSERT_TRUE(containers.Made() && texts.Made());
    ASSERT_TRUE(NewDocument());
    enum class Way { Open, Recent, SaveAs, Information };
    const struct {
        const char* name;
        Way way;
        const SpecialFiles* files;
    } ways[] = {
        {"File > Open", Way::Open, &containers},
        {"File > Open, a text", Way::Open, &texts},
        {"a recent file", Way::Recent, &containers},
        {"Save As", Way::SaveAs, &containers},
        {"information text", Way::Information, &texts},
    };
    for (const auto& w : ways) {
        for (const auto& entry : w.files->Entries()) {
            SCOPED_TRACE(std::string(w.name) + ", " + entry.kind);
            struct stat before {};
            // The entry's inode and mode are taken before the attempt, so the check afterwards
            // proves the entry was neither replaced by a regular file nor changed in type.
            ASSERT_EQ(stat(QFile::encodeName(entry.path).constData(), &before), 0);
            boxes.Clear();
            ScriptedDialogs dialogs;
            // The guard allows five seconds. Finish() must return false; a true result is reported
            // as having waited on the file.
            HangGuard guard(std::chrono::seconds(5));
            switch (w.way) {
            case Way::Open:
                dialogs.ReplyFile(entry.path);
                main->Commands().Execute(ID_FILE_OPEN);
                break;
            case Way::Recent:
                // The entry is put at index 0 of the recent list, and opening that index must
                // report failure.
                CRecentFileList::Instance().Add(entry.path);
                EXPECT_FALSE(TheAppCommands().OpenRecentFile(0));
                break;
            case Way::SaveAs:
                dialogs.ReplyFile(entry.path);
                main->Commands().Execute(ID_FILE_SAVE_AS);
                break;
            case Way::Information:
                dialogs.ReplyFile(entry.path);
                SaveInformationText(dialogs);
                break;
            }
            EXPECT_FALSE(guard.Finish()) << "waited on the file";
            ASSERT_EQ(boxes.Records().size(), 1u);
            EXPECT_EQ(boxes.Records()[0].id, kNotAFile);
            EXPECT_TRUE(boxes.Records()[0].text.startsWith(entry.path + u'\n')) << boxes.Records()[0].text.toStdString();
            // Still exactly the one frame from NewDocument: nothing was opened and nothing was
            // closed.
            EXPECT_EQ(main->ChildFrames().size(), 1);
            EXPECT_EQ(dialogs.Count(QStringLiteral("CMemoDlg")), 0);
            struct stat after {};
            ASSERT_EQ(stat(QFile::encodeName(entry.path).constData(), &after), 0);
            EXPECT_EQ(after.st_ino, before.st_ino);
            EXPECT_EQ(after.st_mode, before.st_mode);
        }
    }
}

TEST_F(UserFileChoiceTest, AFolderOrAPatternTypedAsTheNameIsNeverSaved)
{
    ASSERT_TRUE(NewDocument());
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("sub")));
    // The listing is taken after "sub" is made, so each pass must leave the top level exactly as
    // it was.
    const QStringList before = QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    // One existing folder and three wildcard patterns.
    for (const char* typed : {"sub", "*", "?", "a*b"}) {
        SCOPED_TRACE(typed);
        boxes.Clear();
        ScriptedDialogs dialogs;
        dialogs.ReplyFile(At(typed));
        main->Commands().Execute(ID_FILE_SAVE_AS);
        ASSERT_EQ(dialogs.FileRequests().size(), 2u);   // shown again, in the folder or filtered, then cancelled
        // No box at all: these names are neither refused with a message nor met with a replace
        // question.
        EXPECT_TRUE(boxes.Records().empty());
        EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
        // "sub" stays empty, so nothing was written inside the folder either.
        EXPECT_TRUE(QDir(At("sub")).isEmpty());
    }
    EXPECT_TRUE(main->MDIGetActive()->GetActiveDocument()->GetPathName().isEmpty());
}

} // namespace
