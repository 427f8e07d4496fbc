// Closing a document window and quitting ask before unsaved work is lost;
// saving, Save As and opening a container that is already open.
#include "MainWindowFixture.h"

#include "platform/StringTable.h"
#include "shell/CommandIds.h"

#include <QCoreApplication>
#include <QFile>

namespace {

class UnsavedWorkTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        CRecentFileList::Instance().ReadList();   // this test's own, empty list
    }
    CChildFrame* ModifiedDocument()
    {
        CChildFrame* child = NewDocument();
        if (child)
            child->GetActiveDocument()->SetModifiedFlag(TRUE);
        return child;
    }
    // Closes the active window as File > Close does; the windows left.
    qsizetype CloseActive()
    {
        main->Commands().Execute(ID_FILE_CLOSE);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        return main->ChildFrames().size();
    }
};

TEST_F(UnsavedWorkTest, ClosingAModifiedWindowAsksAndEachAnswerDoesItsPart)
{
    ASSERT_TRUE(ModifiedDocument());
    boxes.Answer(IDCANCEL);
    EXPECT_EQ(CloseActive(), 1);   // Cancel keeps the window
    ASSERT_EQ(boxes.Records().size(), 1u);
    const MessageBoxRecord& box = boxes.Records()[0];
    EXPECT_EQ(box.id, 61699);
    EXPECT_EQ(box.text, QStringLiteral("Save changes to RvSuite1?"));
    EXPECT_EQ(box.Buttons(), static_cast<UINT>(MB_YESNOCANCEL));

    // Yes without a container yet: the Save As of a container; cancelling it keeps the window.
    ScriptedDialogs dialogs;
    dialogs.CancelFile();
    boxes.Answer(IDYES);
    EXPECT_EQ(CloseActive(), 1);
    ASSERT_EQ(dialogs.FileRequests().size(), 1u);
    EXPECT_FALSE(dialogs.FileRequests()[0].open);
    EXPECT_EQ(dialogs.FileRequests()[0].filter, QStringLiteral("RvSuite Files (*.rva)|*.rva||"));
    EXPECT_EQ(dialogs.FileRequests()[0].fileName, QStringLiteral("RvSuite1"));

    // Yes and a name: the container is written, then the window closes.
    const QString path = m_dir.filePath(QStringLiteral("kept"));
    dialogs.ReplyFile(path);
    boxes.Answer(IDYES);
    EXPECT_EQ(CloseActive(), 0);
    EXPECT_TRUE(QFile::exists(path + QStringLiteral(".rva")));
    EXPECT_EQ(CRecentFileList::Instance().GetAt(0), path + QStringLiteral(".rva"));

    // No closes without saving; an unmodified window closes without a question.
    ASSERT_TRUE(ModifiedDocument());
    boxes.Clear();
    boxes.Answer(IDNO);
    EXPECT_EQ(CloseActive(), 0);
    ASSERT_TRUE(NewDocument());
    EXPECT_EQ(CloseActive(), 0);
    EXPECT_EQ(boxes.Ids(), std::vector<int>{61699});
}

TEST_F(UnsavedWorkTest, YesSavesAContainerUnderItsOwnPath)
{
    CChildFrame* child = ModifiedDocument();
    ASSERT_TRUE(child);
    const QString path = m_dir.filePath(QStringLiteral("own.rva"));
    ASSERT_TRUE(child->GetActiveDocument()->OnSaveDocument(path));
    child->GetActiveDocument()->SetPathName(path, FALSE);
    QFile::remove(path);
    child->GetActiveDocument()->SetModifiedFlag(TRUE);
    ScriptedDialogs dialogs;
    boxes.Answer(IDYES);
    EXPECT_EQ(CloseActive(), 0);
    EXPECT_TRUE(dialogs.FileRequests().empty());
    EXPECT_TRUE(QFile::exists(path));
}

TEST_F(UnsavedWorkTest, QuittingAsksForEveryModifiedDocumentBeforeAnyWindowCloses)
{
    ASSERT_TRUE(ModifiedDocument());
    ASSERT_TRUE(NewDocument());          // unmodified: not asked about
    ASSERT_TRUE(ModifiedDocument());

    // Cancel for the second keeps all three, whatever the first was told.
    boxes.Answer(IDNO);
    boxes.Answer(IDCANCEL);
    EXPECT_FALSE(main->close());
    EXPECT_EQ(main->ChildFrames().size(), 3);
    ASSERT_EQ(boxes.Records().size(), 2u);
    EXPECT_EQ(boxes.Records()[0].text, QStringLiteral("Save changes to RvSuite1?"));
    EXPECT_EQ(boxes.Records()[1].text, QStringLiteral("Save changes to RvSuite3?"));

    // No for both: every window closes, and nothing is asked twice.
    boxes.Clear();
    boxes.Answer(IDNO);
    boxes.Answer(IDNO);
    EXPECT_TRUE(main->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_TRUE(main->ChildFrames().isEmpty());
    EXPECT_EQ(boxes.Ids(), std::vector<int>({61699, 61699}));
}

TEST_F(UnsavedWorkTest, PlainSaveLeavesTheRecentFilesAsTheyAre)
{
    ScriptedDialogs dialogs;
    const QString a = m_dir.filePath(QStringLiteral("a.rva"));
    const QString b = m_dir.filePath(QStringLiteral("b.rva"));
    CChildFrame* first = NewDocument();
    ASSERT_TRUE(first);
    dialogs.ReplyFile(a);
    main->Commands().Execute(ID_FILE_SAVE_AS);
    ASSERT_TRUE(NewDocument());
    dialogs.ReplyFile(b);
    main->Commands().Execute(ID_FILE_SAVE_AS);
    EXPECT_EQ(CRecentFileList::Instance().Files(), QStringList({b, a}));

    main->MDIActivate(first);
    first->GetActiveDocument()->SetModifiedFlag(TRUE);
    main->Commands().Execute(ID_FILE_SAVE);
    EXPECT_FALSE(first->GetActiveDocument()->IsModified());
    EXPECT_EQ(CRecentFileList::Instance().Files(), QStringList({b, a}));
    EXPECT_EQ(dialogs.FileRequests().size(), 2u);   // saved in place, no dialog
}

TEST_F(UnsavedWorkTest, OpeningAnOpenContainerBringsItsWindowForward)
{
    CChildFrame* first = NewDocument();
    ASSERT_TRUE(first);
    const QString path = m_dir.filePath(QStringLiteral("one.rva"));
    ScriptedDialogs dialogs;
    dialogs.ReplyFile(path);
    main->Commands().Execute(ID_FILE_SAVE_AS);
    CChildFrame* second = NewDocument();
    ASSERT_EQ(main->MDIGetActive(), second);

    CRvSuiteDoc* doc = TheAppCommands().OpenDocumentFile(path);
    EXPECT_EQ(doc, first->GetActiveDocument());
    EXPECT_EQ(main->MDIGetActive(), first);
    EXPECT_EQ(main->ChildFrames().size(), 2);
}

} // namespace
