// The listing view: its listing, its command table and update rules, its
// first display, printing, and the road a user takes through the main window.
#include "driver/CommDlgAccess.h"
#include "editdata/CompareRegistration.h"
#include "editdata/EditDataRegistration.h"
#include "editdata/ListingCommands.h"
#include "editdata/ChkPrgCapaDlg.h"
#include "editdata/HensyuDlg.h"
#include "editdata/ListingViewRegistration.h"
#include "editdata/NcNewDlg.h"
#include "editdata/NcPrgEdit.h"
#include "editdata/SBookCommandIds.h"
#include "editdata/SBookListingText.h"
#include "editdata/SBookWinDoc.h"
#include "editdata/SBookWinView.h"
#include "editdata/TransferFixture.h"
#include "platform/AppPrinter.h"
#include "platform/DialogRunner.h"
#include "shell/CommandIds.h"
#include "shell/MainWindowFixture.h"
#include "shell/SubDocSet.h"

#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A settings document with the real edit data, a listing view on it and a
// simulated driver behind GetCommDlg.
class ViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Saved before the registrations below, which change the process-wide factory set;
        // TearDown hands it back so each test starts from the same factories.
        m_factories = CSubDocSet::GetFactories();
        RegisterEditDataClass();
        RegisterCompareCommands();
        AfxGetRvSuiteApp().SetCodePage(1252);
        // The listing's first line ends with this text in brackets, which the offline
        // first-display test checks for.
        GetRvDocManager()->SetDriverTypeText(QStringLiteral("RP type"));
        doc = std::make_unique<CRvSuiteDoc>();
        // A fatal failure here skips the test body, so no test runs on a half-built document.
        ASSERT_TRUE(doc->OnNewDocument());
        view = std::make_unique<CSBookWinView>();
        // Edit() and GetEditData go through this document, so the view must have it before any
        // test body runs.
        view->SetDocument(doc.get());
    }
    void TearDown() override
    {
        // The view holds a pointer to the document, so it goes first; both are gone before the
        // process-wide driver text and factories are put back.
        view.reset();
        doc.reset();
        GetRvDocManager()->SetDriverTypeText(QString());
        CSubDocSet::SetFactories(m_factories);
    }
    // Dereferenced without a check; tests that doubt the edit data exists assert on GetEditData
    // first.
    CSBookWinDoc& Edit() { return *view->GetEditData(); }
    // Runs the view's update handler on a fresh command UI for the id and reports only its enabled
    // state.
    bool Enabled(UINT id)
    {
        CCmdUI ui(id);
        view->UpdateCommand(ui);
        return ui.m_bEnabled;
    }

    // Declared before scopedLink, which takes this link's dialog; members are destroyed in reverse
    // order, so the scope ends before the link it points at.
    SimLink link{RvType::RP};
    ScopedCommDlg scopedLink{&link.dlg()};
    ScriptedDialogs script;
    std::unique_ptr<CRvSuiteDoc> doc;
    std::unique_ptr<CSBookWinView> view;

private:
    CSubDocSet::Factories m_factories;
};

TEST_F(ViewTest, ListingIsTheWholeTextOfTheEditData)
{
    // Everything below dereferences Edit(), so a missing edit data ends the test here.
    ASSERT_NE(view->GetEditData(), nullptr);
    Edit().m_strProgram[3] = QStringLiteral("M1:O3;N1G105;N2M30;");
    Edit().m_strParam[1] = QStringLiteral("1");
    // Brings the program count in line with the slot filled above before either text is built.
    Edit().RecountPrograms();
    view->BuildListing();
    // Compared with a text built separately from the same edit data and code page, so the view
    // adds nothing of its own.
    EXPECT_EQ(view->ListingText(), CSBookListingText(Edit(), 1252).Text());
    EXPECT_TRUE(view->Edit()->isReadOnly());
    // Written anew, not added to.
    view->BuildListing();
    EXPECT_EQ(view->ListingText(), CSBookListingText(Edit(), 1252).Text());
}

TEST_F(ViewTest, FirstDisplayOfflineBuildsTheListingAndLeavesTheDocumentUnmodified)
{
    GetRvDocManager()->SetOfflineFlag(1);
    // Set beforehand so the final check shows OnInitialUpdate clears the flag rather than merely
    // not setting it.
    doc->SetModifiedFlag(TRUE);
    view->OnInitialUpdate();
    // Offline, the first display sends nothing to the driver.
    EXPECT_TRUE(link.Transcript().isEmpty());
    EXPECT_TRUE(view->ListingText().startsWith(QStringLiteral("ZEL ROTIVEN RV Series  [RP type]")));
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(ViewTest, FirstDisplayOnlineAsksTheDriverFirst)
{
    // Online, the view queries the driver before building, and the ROM version it reports lands in
    // the edit data's firmware field.
    GetRvDocManager()->SetOfflineFlag(0);
    link.engine().SetRomVersion(QStringLiteral("Ver4.05.00QP3"));
    view->OnInitialUpdate();
    // value(0) gives an empty string when nothing was sent, so an empty transcript fails here
    // instead of crashing.
    EXPECT_EQ(link.Transcript().value(0), QStringLiteral("L88\r\n"));
    EXPECT_EQ(Edit().m_strFirmware, QStringLiteral("Ver4.05.00QP3"));
    EXPECT_FALSE(view->ListingText().isEmpty());
    // The offline flag is process-wide and this fixture's TearDown leaves it alone, so it is set
    // back by hand.
    GetRvDocManager()->SetOfflineFlag(1);
}

TEST_F(ViewTest, CommandsRunOnTheEditDataAndRebuildTheListing)
{
    link.engine().SetProgram(8, QStringLiteral("O8;N1G105;"));
    // Reads programs and parameters from the simulated driver; exactly one message box comes up,
    // the one listed.
    view->ExecuteCommand(SBookCmd::IDM_RRVXPGPR);
    EXPECT_EQ(link.BoxIds(), std::vector<int>{3026});
    // Either form passes: the check only needs the program-8 header followed by that program's
    // text, with or without its O word.
    EXPECT_TRUE(view->ListingText().contains(QStringLiteral("Program number:  8\r\nO8;")) ||
                view->ListingText().contains(QStringLiteral("Program number:  8\r\nN1G105;")));
    EXPECT_TRUE(view->ListingText().contains(QStringLiteral("<< Parameter >>")));

    view->ExecuteCommand(SBookCmd::IDM_NEWDATA);  // OK to 3015
    // New data empties the edit data, and the listing rebuilt after it has no parameter section.
    EXPECT_FALSE(view->ListingText().contains(QStringLiteral("<< Parameter >>")));
}

TEST_F(ViewTest, UpdateRules)
{
    // With all edit data empty there is nothing to store, so every store command is disabled.
    for (UINT id : {SBookCmd::IDM_STORE_ALL, SBookCmd::IDM_STORE_PRG_PARAM, SBookCmd::IDC_RIBBON_BTN_PRM_STORE,
                    SBookCmd::IDM_STORE_PRG, SBookCmd::IDC_RIBBON_BTN_PNTTBL_STORE})
        EXPECT_FALSE(Enabled(id)) << id;
    // One parameter, one program and the point-table flag together enable all five store commands;
    // which part each command needs is not separated here.
    Edit().m_strParam[1] = QStringLiteral("1");
    Edit().m_strProgram[0] = QStringLiteral(":O0;N1M30;");
    Edit().m_bPointTable = 1;
    for (UINT id : {SBookCmd::IDM_STORE_ALL, SBookCmd::IDM_STORE_PRG_PARAM, SBookCmd::IDC_RIBBON_BTN_PRM_STORE,
                    SBookCmd::IDM_STORE_PRG, SBookCmd::IDC_RIBBON_BTN_PNTTBL_STORE})
        EXPECT_TRUE(Enabled(id)) << id;
    // Handled commands are enabled, the comparison always; the listing's commands that other
    // libraries register stay disabled until they are registered (the generators' test sees them
    // registered).
    for (UINT id :
         {SBookCmd::IDM_RRVXPGPR, SBookCmd::IDM_RRVXPG, SBookCmd::IDC_RIBBON_BTN_PRM_READ,
          SBookCmd::IDC_RIBBON_BTN_PNTTBL_READ, SBookCmd::IDM_COPY_FILE_ALL, SBookCmd::IDM_COPY_FILE_PRG,
          SBookCmd::IDM_COPY_FILE_PARAM, SBookCmd::IDM_COPY_DRIVER_FILE, SBookCmd::IDM_NEWDATA, SBookCmd::IDM_NEWPRG,
          SBookCmd::IDC_RIBBON_BTN_PRM_CLEAR, SBookCmd::IDC_RIBBON_BTN_PNTTBL_CLEAR, SBookCmd::IDM_HENSYU,
          SBookCmd::IDM_CHKPRGCAPA, ID_FILE_PRINT, SBookCmd::ID_FILE_PRINT_DIRECT, ID_FILE_PRINT_PREVIEW,
          SBookCmd::IDC_RIBBON_BTN_DIFF_ALL, SBookCmd::IDC_RIBBON_BTN_DIFF_PARAM, SBookCmd::IDC_RIBBON_BTN_DIFF_PGM,
          SBookCmd::IDC_RIBBON_BTN_DIFF_PTABLE})
        EXPECT_TRUE(Enabled(id)) << id;
    for (UINT id : {SBookCmd::IDM_TABLEPRG})
        EXPECT_FALSE(Enabled(id)) << id;
}

TEST_F(ViewTest, RegisteredListingCommandsRunOnTheViewLinkAndEditDataWithTheirUpdateRule)
{
    // Counts calls: 1 per IDM_TOBUNKATU run and 10 per IDM_TABLEPRG run, so the total shows which
    // ran how often.
    int runs = 0;
    bool enable = false;
    // The update rule enables only when it is given edit data and enable is set, so flipping
    // enable changes the command without registering again.
    ListingCommands::Register(
        SBookCmd::IDM_TOBUNKATU,
        [&](CSBookWinView& v, CMSCommDlg& l, CSBookWinDoc& d) {
            ++runs;
            EXPECT_EQ(&v, view.get());
            EXPECT_EQ(&l, &link.dlg());
            EXPECT_EQ(&d, view->GetEditData());
        },
        [&](CSBookWinView&, const CSBookWinDoc* d, CCmdUI* ui) { ui->Enable(d && enable); });
    // Without an update rule the command is enabled because the view carries it out.
    ListingCommands::Register(SBookCmd::IDM_TABLEPRG, [&](CSBookWinView&, CMSCommDlg&, CSBookWinDoc&) { runs += 10; });
    // Registered before this view is made and unregistered right after, so the commands still work
    // below only if the view keeps what was registered when it was built.
    auto fresh = std::make_unique<CSBookWinView>();
    fresh->SetDocument(doc.get());
    // The fixture's view becomes the new one; the old view, made before the registration, is
    // destroyed.
    view.swap(fresh);
    fresh.reset();
    ListingCommands::Unregister(SBookCmd::IDM_TOBUNKATU);
    ListingCommands::Unregister(SBookCmd::IDM_TABLEPRG);

    EXPECT_FALSE(Enabled(SBookCmd::IDM_TOBUNKATU));
    enable = true;
    EXPECT_TRUE(Enabled(SBookCmd::IDM_TOBUNKATU));
    EXPECT_TRUE(Enabled(SBookCmd::IDM_TABLEPRG));
    // The listing's own ids nobody registered stay disabled.
    EXPECT_FALSE(Enabled(SBookCmd::IDM_POINTTBL_SET));
    EXPECT_TRUE(view->ExecuteCommand(SBookCmd::IDM_TOBUNKATU));
    EXPECT_TRUE(view->ExecuteCommand(SBookCmd::IDM_TABLEPRG));
    // 1 from IDM_TOBUNKATU plus 10 from IDM_TABLEPRG: each ran exactly once, through its
    // registered handler.
    EXPECT_EQ(runs, 11);
}

// Every command that changes the user's data leaves the settings document
// modified, whoever registered it; looking at the data does not.
TEST_F(ViewTest, CommandsThatChangeTheEditDataModifyTheSettingsDocument)
{
    link.engine().SetProgram(8, QStringLiteral("O8;N1G105;"));
    doc->SetModifiedFlag(FALSE);
    script.Reply<CChkPrgCapaDlg>(IDOK);
    view->ExecuteCommand(SBookCmd::IDM_CHKPRGCAPA);
    view->ExecuteCommand(SBookCmd::IDM_NEWPRG);   // nothing to clear
    // A capacity check answered OK and a new program with nothing to clear only look at the data,
    // so the flag stays false.
    EXPECT_FALSE(doc->IsModified());
    view->ExecuteCommand(SBookCmd::IDM_RRVXPG);
    // Reading from the driver writes program 8 into the edit data, which marks the settings
    // document.
    EXPECT_TRUE(doc->IsModified());

    doc->SetModifiedFlag(FALSE);
    ListingCommands::Register(SBookCmd::IDM_TABLEPRG, [](CSBookWinView&, CMSCommDlg&, CSBookWinDoc& d) {
        // Toggled rather than set, so the handler changes the value whatever it started as.
        d.m_nStoreFlag[5] = d.m_nStoreFlag[5] ? 0 : 1;
    });
    // Made while the handler is registered, so only this view carries IDM_TABLEPRG; the fixture's
    // view does not.
    auto fresh = std::make_unique<CSBookWinView>();
    fresh->SetDocument(doc.get());
    ListingCommands::Unregister(SBookCmd::IDM_TABLEPRG);
    fresh->ExecuteCommand(SBookCmd::IDM_TABLEPRG);
    // The handler never touches the settings document, so the flag is set by what runs around the
    // command.
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(ViewTest, PrintingUsesTheProgramsPrinter)
{
    // Printers count as installed while this lives.
    const ScopedPrintersInstalled some(true);
    QPrinter* seen = nullptr;
    // Records the printer the preview dialog was given; comparing addresses shows it is the
    // application's own printer object.
    script.On<QPrintPreviewDialog>([&](QPrintPreviewDialog& d) { seen = d.printer(); });
    view->ExecuteCommand(ID_FILE_PRINT_PREVIEW);
    EXPECT_EQ(seen, &AppPrinter());
    seen = nullptr;
    script.On<QPrintDialog>([&](QPrintDialog& d) { seen = d.printer(); });
    view->ExecuteCommand(ID_FILE_PRINT);
    EXPECT_EQ(seen, &AppPrinter());
}

TEST(ListingPrint, PagesFollowTheTextLength)
{
    QTemporaryDir dir;
    // Prints a header line plus the given number of program lines to a PDF and returns the page
    // count PrintText reports.
    auto pages = [&](int lines) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("p%1.pdf").arg(lines)));
        QString text = QStringLiteral("ZEL ROTIVEN RV Series  [RP type]");
        for (int i = 0; i < lines; ++i)
            text += QStringLiteral("\r\nN%1G105;\t\t\t[\t\t\t]").arg(i);
        return CSBookWinView::PrintText(&printer, text);
    };
    // Ten short lines fit on one page.
    EXPECT_EQ(pages(10), 1);
    // Only a range is checked for 400 lines, so the exact number of lines per page can vary
    // without failing.
    const int many = pages(400);
    EXPECT_GE(many, 4);
    EXPECT_LE(many, 20);
    // A non-empty file shows the pages were really written, not only counted.
    EXPECT_GT(QFileInfo(dir.filePath(QStringLiteral("p400.pdf"))).size(), 0);
}

// The road of a user: a new document, the Edit tab, read all, save, reopen.
class ListingWindowTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        // The base SetUp builds the main window first; the factory set is saved after it, so
        // TearDown restores the set as it stood once the window existed.
        MainWindowTest::SetUp();
        m_factories = CSubDocSet::GetFactories();
        RegisterEditDataClass();
        // Without this the listing category would not show a CSBookWinView.
        RegisterListingView();
        AfxGetRvSuiteApp().SetCodePage(1252);
    }
    void TearDown() override
    {
        // The base teardown runs while the registered factories are still in place.
        MainWindowTest::TearDown();
        CSubDocSet::SetFactories(m_factories);
        // Forced offline whatever a test set, since the flag outlives the test.
        GetRvDocManager()->SetOfflineFlag(1);
    }
    CSBookWinView* ListingView()
    {
        // Null when no child frame is active, and qobject_cast gives null when the active view is
        // not a listing view.
        CChildFrame* frame = main->MDIGetActive();
        return frame ? qobject_cast<CSBookWinView*>(frame->GetActiveView()) : nullptr;
    }

private:
    CSubDocSet::Factories m_factories;
};

TEST_F(ListingWindowTest, ReadAllSaveAndReopenShowTheSameListing)
{
    // The simulated driver holds program 12, a serial number and one M parameter, each expected in
    // the listing.
    SimLink link{RvType::RP};
    ScopedCommDlg scopedLink{&link.dlg()};
    link.engine().SetProgram(12, QStringLiteral("O12;N1G105;N2M30;"));
    link.engine().SetSerial(QStringLiteral("SN-1"));
    link.engine().SetMParam(40, QStringLiteral("100"));
    ScriptedDialogs script;

    CChildFrame* frame = NewDocument();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(main->ActivateCategory(4));
    CSBookWinView* view = ListingView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(frame->GetActivePageKind(), 3);

    // Sent through the main window's command table, so it reaches the active listing view the way
    // a menu choice would.
    main->Commands().Execute(SBookCmd::IDM_RRVXPGPR);
    const QString listing = view->ListingText();
    EXPECT_TRUE(listing.contains(QStringLiteral("<< Serial No. >>\r\nSN-1")));
    EXPECT_TRUE(listing.contains(QStringLiteral("Program number: 12\r\nN1G105;\t\t\t[\t\t\t]\r\nN2M30;")));
    EXPECT_TRUE(listing.contains(QStringLiteral("<< Parameter >>")));
    EXPECT_EQ(main->GetPaneText(1), QStringLiteral("RP type"));
    EXPECT_TRUE(Enabled(SBookCmd::IDM_STORE_ALL));
    EXPECT_TRUE(Enabled(SBookCmd::IDC_RIBBON_BTN_DIFF_ALL));

    const QString path = m_dir.filePath(QStringLiteral("work.rva"));
    ASSERT_TRUE(frame->GetActiveDocument()->OnSaveDocument(path));
    frame->close();
    // Reopening builds a new frame and view from the file alone, so the listing text must come
    // wholly from what was saved.
    ASSERT_NE(TheAppCommands().OpenDocumentFile(path), nullptr);
    ASSERT_TRUE(main->ActivateCategory(4));
    CSBookWinView* reopened = ListingView();
    ASSERT_NE(reopened, nullptr);
    // A different view object, so the equality below is not the old view read twice.
    EXPECT_NE(reopened, view);
    EXPECT_EQ(reopened->ListingText(), listing);
}

// Tried as a new user would: a program added in the NC editor is unsaved
// work, so closing the window asks, and Cancel keeps it.
TEST_F(ListingWindowTest, AProgramAddedInTheEditorIsAskedAboutOnClose)
{
    // The port is closed, so nothing here reaches a driver.
    SimLink link{RvType::RP, SimLink::Port::Closed};
    ScopedCommDlg scopedLink{&link.dlg()};
    ScriptedDialogs script;
    CChildFrame* frame = NewDocument();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(main->ActivateCategory(4));
    // A fresh document starts unmodified, so the later flag comes from the editor.
    EXPECT_FALSE(frame->GetActiveDocument()->IsModified());

    script.On<CNcNewDlg>([](CNcNewDlg& d) {
        d.NumberEdit()->setText(QStringLiteral("7"));
        d.MemoEdit()->setText(QStringLiteral("first"));
        d.OnOK();
    });
    // The editor is cancelled after typing, yet the program made in the new-program step stays, as
    // the memo in the listing shows.
    script.On<CHensyuDlg>([](CHensyuDlg& d) {
        d.m_editPrg->SetWindowText(QStringLiteral("N1M30;\r\n"));
        d.OnCancel();
    });
    main->Commands().Execute(SBookCmd::IDM_HENSYU);
    ASSERT_TRUE(ListingView()->ListingText().contains(QStringLiteral("Memo:first")));
    EXPECT_TRUE(frame->GetActiveDocument()->IsModified());

    // Cleared so the count below covers only the close; the next box is answered Cancel.
    link.boxes().Clear();
    link.boxes().Answer(IDCANCEL);
    main->Commands().Execute(ID_FILE_CLOSE);
    // Delivers pending deferred deletions, so a frame that had been scheduled for deletion would
    // be gone before the frames are counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(link.BoxIds(), std::vector<int>{61699});
    // Cancel kept the window: still one child frame, and still the active one.
    ASSERT_EQ(main->ChildFrames().size(), 1);
    EXPECT_EQ(main->MDIGetActive(), frame);
}

// An edit-data file opens into a window titled with its name; one that does
// not open reports why and leaves no window.
TEST_F(ListingWindowTest, EditDataFilesOpenTitledOrLeaveNoWindow)
{
    ScriptedDialogs script;
    // Written straight from a CSBookWinDoc, without the settings container around it.
    const QString good = m_dir.filePath(QStringLiteral("prog.rvw"));
    {
        CSBookWinDoc data;
        data.OnNewDocument();
        data.m_strProgram[3] = QStringLiteral("A:O3;N1M30;");
        ASSERT_TRUE(data.OnSaveDocument(good));
    }
    CRvSuiteDoc* doc = TheAppCommands().OpenDocumentFile(good);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetTitle(), QStringLiteral("prog.rvw"));
    EXPECT_TRUE(doc->GetPathName().isEmpty());   // Save asks where the container goes
    EXPECT_EQ(main->windowTitle(), QStringLiteral("ZEL ROTIVEN RvSuite-E Ver1.34 - prog.rvw"));
    EXPECT_FALSE(doc->IsModified());

    // Empty, and a record that ends after its version.
    for (const QByteArray& bytes : {QByteArray(), QByteArray("\x08Ver 1.50")}) {
        // The same path is rewritten, truncated first, for each bad content.
        const QString bad = m_dir.filePath(QStringLiteral("bad.rvw"));
        QFile f(bad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        // Cleared so each bad file's box count starts at zero.
        boxes.Clear();
        EXPECT_EQ(TheAppCommands().OpenDocumentFile(bad), nullptr);
        EXPECT_EQ(boxes.Records().size(), 1u);
        // The only frame left is the good file's window.
        EXPECT_EQ(main->ChildFrames().size(), 1);
    }
}

TEST_F(ListingWindowTest, SaveAsOfANameWithoutExtensionTakesTheChosenType)
{
    ScriptedDialogs script;
    ASSERT_NE(NewDocument(), nullptr);
    ASSERT_TRUE(main->ActivateCategory(4));
    ListingView()->GetEditData()->m_strProgram[2] = QStringLiteral("M:O2;N1M30;");
    // The answer gives a name with no extension and picks a file type in its last field; the
    // document must add that type's extension itself.
    script.OnFile([&](const FileDialogRequest&) {
        return FileDialogAnswer{IDOK, {m_dir.filePath(QStringLiteral("typed"))}, 1};
    });
    main->Commands().Execute(ID_FILE_SAVE_AS);
    CSBookWinDoc loaded;
    // Opening under the .rvw name fails if the file had been saved under the bare name.
    ASSERT_TRUE(loaded.OnOpenDocument(m_dir.filePath(QStringLiteral("typed.rvw"))));
    EXPECT_EQ(loaded.m_strProgram[2], QStringLiteral("M:O2;N1M30;"));
}

} // namespace
