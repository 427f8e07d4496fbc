// Closing the program, or the document window, while the I/O check page
// records on a simulated driver: the page's last exchange (the driver's
// monitor switched off) comes once every question is answered without
// Cancel, while the windows are still up; Cancel leaves the recording going.
// A page that does not record leaves another window's recording alone.
#include "IOCheckTestSupport.h"

#include "driver/CommDlgAccess.h"
#include "driver/RvTypeCodes.h"
#include "iocheck/IOCheckRegistration.h"
#include "iocheck/IOCheckStrings.h"
#include "iocheck/RvIOChkView.h"
#include "iocheck/SetIORepeatDlg.h"
#include "platform/DialogRunner.h"
#include "platform/StringTable.h"
#include "shell/ChildFrame.h"
#include "shell/CommandIds.h"
#include "shell/MainFrame.h"
#include "shell/PageViews.h"
#include "shell/RvAppCommands.h"
#include "shell/RvDocTemplate.h"
#include "shell/RvSuiteDoc.h"
#include "shell/SubDocSet.h"
#include "support/EventLoopEnds.h"
#include "support/SimLink.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <functional>
#include <memory>

namespace {

class IOCheckCloseTest : public IOCheckTest {
protected:
    void SetUp() override
    {
        IOCheckTest::SetUp();
        m_factories = CSubDocSet::GetFactories();
        RegisterIOCheck();
        GetRvDocManager()->SetDriverTypeText(QStringLiteral("RP type"));
        AddDocTemplate(&m_template);
    }
    void TearDown() override
    {
        main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        link.reset();
        RemoveDocTemplate(&m_template);
        PageViews::Unregister(kPageIOCheck, 0);
        PageViews::Unregister(kPageIOCheck, 1);
        CSubDocSet::SetFactories(m_factories);
        IOCheckTest::TearDown();
    }

    // The main window on a new simulated driver; the repeat dialog asks for
    // recording until stopped.
    void OpenProgram()
    {
        // One link at a time: each answers the boxes while it lives.
        link.reset();
        link = std::make_unique<SimLink>(RvType::RP);
        main = std::make_unique<CMainFrame>();
        ASSERT_TRUE(main->Create(QStringLiteral(RV_SOURCE_DIR "/resources/english/ribbon/ribbon.xml")));
        main->SetApplicationTarget(&TheAppCommands());
        // The page talks to the simulator, not to the main window's own link.
        SetCommDlgSource([this] { return &link->dlg(); });
        main->show();
        script.OnEvery<CSetIORepeatDlg>([](CSetIORepeatDlg& d) {
            d.SetDlgItemText(CSetIORepeatDlg::IDC_REPEAT, QStringLiteral("999"));
            d.OnOK();
        });
    }
    // A new document window on its I/O check page.
    void OpenIOPage(QPointer<CChildFrame>& w, QPointer<CRvIOChkView>& f)
    {
        ASSERT_TRUE(m_template.OpenDocumentFile(QString()));
        w = main->MDIGetActive();
        ASSERT_TRUE(w);
        w->SwitchPage(kPageIOCheck);
        f = qobject_cast<CRvIOChkView*>(CChildFrame::CollectViews(w->GetPageWindow(kPageIOCheck)).front());
        ASSERT_TRUE(f);
    }
    // The page records; the first second's samples have come.
    void Record(CRvIOChkView& f)
    {
        f.OnMonitorStart();
        link->Advance(1000);
        f.Monitor().OnTimer(CIOMonitor::kTimerId);
        ASSERT_TRUE(f.Monitor().IsMonitoring());
    }
    // The main window with one document window recording on the I/O check page.
    void StartRecording()
    {
        ASSERT_NO_FATAL_FAILURE(OpenProgram());
        ASSERT_NO_FATAL_FAILURE(OpenIOPage(window, form));
        ASSERT_NO_FATAL_FAILURE(Record(*form));
        ASSERT_TRUE(window->GetActiveDocument()->IsModified());
        link->ClearTranscript();
        link->boxes().Clear();
    }
    bool WindowsShown() const { return main->isVisible() && window && window->isVisible(); }

    std::unique_ptr<SimLink> link;
    ScriptedDialogs script;
    std::unique_ptr<CMainFrame> main;
    QPointer<CChildFrame> window;
    QPointer<CRvIOChkView> form;

private:
    CSubDocSet::Factories m_factories;
    CRvDocTemplate m_template;
};

TEST_F(IOCheckCloseTest, TheMonitorIsSwitchedOffOnceTheCloseIsAnsweredWhileTheWindowsAreUp)
{
    const struct {
        const char* name;
        bool program;    // the program's close, else the document window's
        int answer;      // to the save question
        bool silent;     // the driver does not answer the monitor's switching off
    } cases[] = {
        {"program, No", true, IDNO, false},
        {"program, Cancel", true, IDCANCEL, false},
        {"program, driver silent", true, IDNO, true},
        {"document window, No", false, IDNO, false},
        {"document window, Cancel", false, IDCANCEL, false},
        {"document window, driver silent", false, IDNO, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartRecording();
        // When the driver hears the monitor switched off (a silent one
        // answers nothing), and when the link reports the silence.
        std::vector<bool> shownAtSwitchOff;
        link->engine().SetHandler([&](const QString& command) -> std::optional<QByteArray> {
            if (command != u"L80 0")
                return std::nullopt;
            shownAtSwitchOff.push_back(WindowsShown());
            return c.silent ? std::optional<QByteArray>(QByteArray()) : std::nullopt;
        });
        std::vector<bool> shownAtBox;
        link->boxes().OnBox([&](const MessageBoxRecord& r) {
            if (r.id == 3018)
                shownAtBox.push_back(WindowsShown());
        });
        link->boxes().Answer(c.answer);

        bool ended = false;
        if (c.program && c.answer == IDNO)
            ended = EventLoopEnds([this] { main->close(); });
        else if (c.program)
            main->close();
        else
            main->Commands().Execute(ID_FILE_CLOSE);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        link->engine().SetHandler({});
        link->boxes().OnBox({});

        ASSERT_FALSE(link->boxes().Records().empty());
        EXPECT_EQ(link->boxes().Records().front().Buttons(), UINT(MB_YESNOCANCEL));
        if (c.answer == IDCANCEL) {
            EXPECT_TRUE(link->Transcript().isEmpty());
            EXPECT_TRUE(WindowsShown());
            ASSERT_TRUE(form);
            EXPECT_TRUE(form->Monitor().IsMonitoring());
            EXPECT_EQ(link->dlg().GetRecvMode(), 2);
            EXPECT_TRUE(link->engine().IoMonitorOn());
        } else {
            EXPECT_EQ(link->Transcript(), QStringList{"L80 0\r\n"});
            EXPECT_EQ(shownAtSwitchOff, std::vector<bool>{true});
            EXPECT_EQ(link->dlg().GetRecvMode(), 0);
            EXPECT_FALSE(window);
            EXPECT_EQ(ended, c.program);
            if (c.silent) {
                EXPECT_EQ(shownAtBox, std::vector<bool>{true});
            } else {
                EXPECT_TRUE(shownAtBox.empty());
                EXPECT_FALSE(link->engine().IoMonitorOn());
            }
        }
        main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(IOCheckCloseTest, APageThatDoesNotRecordLeavesAnotherWindowsRecordingGoing)
{
    // Window A's I/O check page never started; window B records.
    QPointer<CChildFrame> idleWindow;
    QPointer<CRvIOChkView> idle;
    const struct {
        const char* name;
        std::function<void()> act;
    } cases[] = {
        {"A's Stop", [&] { qobject_cast<QPushButton*>(idle->GetDlgItem(1031))->click(); }},
        {"A's page-leave notice", [&] { idle->OnPageLeave(0, 0); }},
        {"A's window closed",
         [&] {
             idleWindow->GetActiveDocument()->SetModifiedFlag(FALSE);
             main->MDIActivate(idleWindow);
             main->Commands().Execute(ID_FILE_CLOSE);
             QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
             EXPECT_FALSE(idleWindow);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(OpenProgram());
        ASSERT_NO_FATAL_FAILURE(OpenIOPage(idleWindow, idle));
        ASSERT_NO_FATAL_FAILURE(OpenIOPage(window, form));
        ASSERT_NO_FATAL_FAILURE(Record(*form));
        const CRvIOChkDoc* idleDoc = idle->GetIOChkDoc();
        const QString idleStatus = idle->GetDlgItemText(1001);
        link->ClearTranscript();

        c.act();
        EXPECT_TRUE(link->Transcript().isEmpty());
        EXPECT_EQ(link->dlg().GetRecvMode(), 2);
        EXPECT_TRUE(link->engine().IoMonitorOn());
        if (idle) {
            EXPECT_TRUE(idleDoc->m_strStopTime.isEmpty());
            EXPECT_EQ(idle->GetDlgItemText(1044), QString());
            EXPECT_EQ(idle->GetDlgItemText(1001), idleStatus);
        }

        // B's recording goes on: its timer asks for the next lines, which come.
        ASSERT_TRUE(form->Monitor().IsMonitoring());
        EXPECT_TRUE(form->IsTimerActive());
        EXPECT_EQ(form->GetDlgItemText(1001), LoadStringId(IDS_IOCHK_RECEIVING));
        const int samples = form->GetIOChkDoc()->m_nSampleCount;
        link->Advance(1000);
        form->Monitor().OnTimer(CIOMonitor::kTimerId);
        EXPECT_EQ(link->Transcript(), QStringList{"L81\r\n"});
        EXPECT_GT(form->GetIOChkDoc()->m_nSampleCount, samples);
        EXPECT_TRUE(form->Monitor().IsMonitoring());

        main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
