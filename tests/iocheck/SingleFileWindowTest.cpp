// Document windows with the program's own sub-documents and pages (this test
// program links them all). A single file of each kind (.rvw, .rvs, .rvf,
// .rvi, .rvr) opened into a new window through the document template, with a
// real work folder: nothing is reported, choosing other graphs or slots and
// back keeps what the file brought, and a container saved from the window
// reads it back. The status bar's type pane as the windows close.
#include "driver/CommDlgAccess.h"
#include "editdata/EditDataRegistration.h"
#include "editdata/ListingViewRegistration.h"
#include "editdata/SBookWinDoc.h"
#include "iocheck/IOCheckRegistration.h"
#include "iocheck/ResolverCheckRegistration.h"
#include "iocheck/RvIOChkDoc.h"
#include "iocheck/RvRChkDoc.h"
#include "platform/ComPortMap.h"
#include "platform/Dialog.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "shell/ChildFrame.h"
#include "shell/CommandIds.h"
#include "shell/MainFrame.h"
#include "shell/PageViews.h"
#include "shell/RvAppCommands.h"
#include "shell/RvDocManager.h"
#include "shell/RvDocTemplate.h"
#include "shell/RvSuiteApp.h"
#include "shell/RvSuiteDoc.h"
#include "shell/SubDocSet.h"
#include "shell/common/Utilities.h"
#include "support/ScopedEnv.h"
#include "waveform/FFTRegistration.h"
#include "waveform/RvFFTWinDoc.h"
#include "waveform/RvFFTWinView.h"
#include "waveform/RvSpeedDoc.h"
#include "waveform/RvSpeedView.h"
#include "waveform/SpeedPageRegistration.h"
#include "waveform/TuningRegistration.h"
#include "waveform/WaveformRegistration.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

CSBookWinDoc& EditData(CRvSuiteDoc& d) { return *dynamic_cast<CSBookWinDoc*>(d.m_subDocs.EditData()); }
CRvSpeedDoc& Speed(CRvSuiteDoc& d) { return *dynamic_cast<CRvSpeedDoc*>(d.m_subDocs.Speed()); }
CRvFFTWinDoc& FFT(CRvSuiteDoc& d) { return *dynamic_cast<CRvFFTWinDoc*>(d.m_subDocs.FFT()); }
CRvIOChkDoc& IOCheck(CRvSuiteDoc& d) { return *dynamic_cast<CRvIOChkDoc*>(d.m_subDocs.IOCheck()); }
CRvRChkDoc& ResolverCheck(CRvSuiteDoc& d) { return *dynamic_cast<CRvRChkDoc*>(d.m_subDocs.ResolverCheck()); }

// Chooses a number in one of the page's numbered combos, as the user does.
void Choose(CChildFrame& child, int comboId, int n)
{
    // Sets the combo to the item that carries n, then calls the page's own handler. A speed page
    // and an FFT page each read their first numbered choice.
    CView* view = child.GetActiveView();
    ASSERT_TRUE(view);
    auto* combo = qobject_cast<QComboBox*>(FindDlgItem(view, comboId));
    ASSERT_TRUE(combo) << comboId;
    SetComboSelData(combo, n);
    if (auto* speed = qobject_cast<CRvSpeedView*>(view))
        speed->OnSelectGraph1();
    else if (auto* fft = qobject_cast<CRvFFTWinView*>(view))
        fft->OnSelectSlot1();
    else
        FAIL() << "no numbered choice on page " << view->GetPageKind();
}

class SingleFileWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Configuration, data and the settings file all go into the temporary folder, so no test
        // touches the user's real files.
        m_env.Set("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("config")));
        m_env.Set("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("data")));
        m_env.Set("RVSUITE_SETTING_INI", m_dir.filePath(QStringLiteral("Setting.ini")));
        // The port lister returns an empty list, so the test does not depend on the machine's
        // serial ports.
        ComPortMap::SetSystemPortLister([] { return ComPortMap::SystemPortList(); });
        m_oldCodePage = AfxGetRvSuiteApp().GetCodePage();
        AfxGetRvSuiteApp().SetCodePage(1252);
        GetRvDocManager()->SetDriverTypeText(QStringLiteral("RP type"));
        // The offline flag is set, so opening files and windows does not wait for a driver.
        GetRvDocManager()->SetOfflineFlag(1);

        m_factories = CSubDocSet::GetFactories();
        RegisterEditDataClass();
        RegisterListingView();
        RegisterSpeedDocClass();
        RegisterSpeedPageViews();
        RegisterTuningClasses();
        RegisterFFTPage();
        RegisterIOCheck();
        RegisterResolverCheck();

        AddDocTemplate(&m_template);
        main = std::make_unique<CMainFrame>();
        ASSERT_TRUE(main->Create(QStringLiteral(RV_SOURCE_DIR "/resources/english/ribbon/ribbon.xml")));
        main->SetApplicationTarget(&TheAppCommands());
    }

    void TearDown() override
    {
        // The frame and its windows are destroyed before their template is removed and the page
        // views are unregistered. Pages 2 to 7, panes 0 and 1, cover whatever the registrations in
        // SetUp added.
        main.reset();
        RemoveDocTemplate(&m_template);
        for (int page = 2; page <= 7; ++page)
            for (int pane = 0; pane < 2; ++pane)
                PageViews::Unregister(page, pane);
        CSubDocSet::SetFactories(m_factories);
        ComPortMap::SetSystemPortLister({});
        AfxGetRvSuiteApp().SetCodePage(m_oldCodePage);
        GetRvDocManager()->SetDriverTypeText(QString());
        m_env.Restore();
    }

    QTemporaryDir m_dir;
    ScopedEnv m_env;
    int m_oldCodePage = 0;
    CSubDocSet::Factories m_factories;
    CRvDocTemplate m_template;
    std::unique_ptr<CMainFrame> main;
    ScriptedMessageBoxes boxes;
};

TEST_F(SingleFileWindowTest, EachKindOfFileReopensWholeThroughItsOwnWindowAndAContainer)
{
    struct Kind {
        const char* name;    // the file saved from a first window
        const char* opened;  // the file then opened (a numbered save adds "(1)")
        int page;
        std::function<void(CRvSuiteDoc&)> fill;
        // What must survive, as one text.
        std::function<QString(CRvSuiteDoc&)> look;
        // The combo that chooses another graph or slot (0: none).
        int combo;
        // What the opened window shows: the file's content, or (a report,
        // never read back) a new check.
        bool reportOnly;
    };
    const Kind kinds[] = {
        {"data.rvw", "data.rvw", 3,
         [](CRvSuiteDoc& d) {
             EditData(d).m_strProgram[5] = QStringLiteral("memo:O5;N1G91A90F5;N2M30;");
             EditData(d).RecountPrograms();
         },
         [](CRvSuiteDoc& d) { return EditData(d).m_strProgram[5]; }, 0, false},
        {"wave.rvs", "wave(1).rvs", 4,
         [](CRvSuiteDoc& d) {
             CRvSpeedDoc& s = Speed(d);
             for (int i = 0; i < CRvSpeedDoc::kSamples; ++i)
                 s.GetTrace1(1)[static_cast<size_t>(i)] = 7.0 * i;
             // look then shows the caption, trace value [3] = 7.0 × 3 = 21 and trace value [999] =
             // 6993, so a reopened wave must keep values from deep in the trace.
             s.SetCaption(1, QStringLiteral("the file's wave"));
             ASSERT_TRUE(s.StoreWave(1, 1));
         },
         [](CRvSuiteDoc& d) {
             CRvSpeedDoc& s = Speed(d);
             return s.GetCaption(1) + QStringLiteral(" %1 %2").arg(s.GetTrace1(1)[3]).arg(s.GetTrace1(1)[999]);
         },
         CRvSpeedView::IDC_GRAPH1, false},
        {"fft.rvf", "fft(1).rvf", 5,
         [](CRvSuiteDoc& d) {
             CRvFFTWinDoc& f = FFT(d);
             for (int i = 0; i < CRvFFTWinDoc::kSamples; ++i)
                 f.GetWave(1)[i] = 5.0 * i;
             f.GetGain(1)[10] = 42.0;
             f.SetLabel(1, QStringLiteral("the file's slot"));
             ASSERT_TRUE(f.SaveSlot(1, 1));
         },
         [](CRvSuiteDoc& d) {
             CRvFFTWinDoc& f = FFT(d);
             return f.GetLabel(1) + QStringLiteral(" %1 %2").arg(f.GetWave(1)[999]).arg(f.GetGain(1)[10]);
         },
         1998, false},
        {"io.rvi", "io.rvi", 6,
         [](CRvSuiteDoc& d) {
             CRvIOChkDoc& io = IOCheck(d);
             io.m_nSampleCount = 3;
             for (int i = 0; i < 3; ++i) {
                 // Words 0x11, 0x22, 0x44 and times 0, 10, 20 are written, so look gives "the
                 // file's recording 3 68 20".
                 io.SampleWords()[i] = 0x11 << i;
                 io.SampleTimes()[i] = 10 * i;
             }
             io.m_strMemo = QStringLiteral("the file's recording");
         },
         [](CRvSuiteDoc& d) {
             CRvIOChkDoc& io = IOCheck(d);
             return io.m_strMemo + QStringLiteral(" %1 %2 %3").arg(io.m_nSampleCount).arg(io.SampleWords()[2]).arg(io.SampleTimes()[2]);
         },
         0, false},
        {"check.rvr", "check.rvr", 7,
         [](CRvSuiteDoc& d) {
             CRvRChkDoc& r = ResolverCheck(d);
             r.m_nRowCount = 2;
             r.m_strJudgement = QStringLiteral("NG !");
             r.m_strHistogram = QStringLiteral("0  1  2");
         },
         [](CRvSuiteDoc& d) {
             CRvRChkDoc& r = ResolverCheck(d);
             return QStringLiteral("%1 [%2] [%3]").arg(r.m_nRowCount).arg(r.m_strJudgement, r.m_strHistogram);
         },
         0, true},
    };

    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        CRvSuiteDoc* first = m_template.OpenDocumentFile(QString(), FALSE);
        ASSERT_TRUE(first);
        k.fill(*first);
        const QString wanted = k.look(*first);
        first->SaveAsPath(m_dir.filePath(QString::fromLatin1(k.name)), k.page);
        const QString file = m_dir.filePath(QString::fromLatin1(k.opened));
        ASSERT_TRUE(QFileInfo::exists(file));
        // A .rvr file is a report. The opened window must match a document just created by
        // OnNewDocument, not the 2 rows and "NG !" written to the file.
        const QString expected = k.reportOnly ? [] {
            CRvRChkDoc fresh;
            fresh.OnNewDocument();
            return QStringLiteral("%1 [%2] [%3]").arg(fresh.m_nRowCount).arg(fresh.m_strJudgement, fresh.m_strHistogram);
        }() : wanted;
        // Boxes are cleared before each opening, so the final check covers only this kind's
        // opening, choosing and container round trip.
        boxes.Clear();

        // Opening through the application commands must create a new child window that becomes the
        // active one, shows the file's own page and has a work folder shared with its document.
        CRvSuiteDoc* doc = TheAppCommands().OpenDocumentFile(file);
        ASSERT_TRUE(doc);
        CChildFrame* child = main->MDIGetActive();
        ASSERT_TRUE(child);
        ASSERT_EQ(child->GetActiveDocument(), doc);
        EXPECT_EQ(child->GetActivePageKind(), k.page);
        EXPECT_FALSE(child->GetWorkFolder().isEmpty());
        EXPECT_EQ(doc->GetWorkFolder(), child->GetWorkFolder());
        EXPECT_EQ(k.look(*doc).toStdString(), expected.toStdString());

        if (k.combo) {
            Choose(*child, k.combo, 2);
            // Choosing number 2 must show a different graph or slot. Choosing 1 again must bring
            // back exactly what the file held, so switching does not overwrite it.
            EXPECT_NE(k.look(*doc).toStdString(), expected.toStdString());
            Choose(*child, k.combo, 1);
            EXPECT_EQ(k.look(*doc).toStdString(), expected.toStdString()) << "after choosing 2 and back 1";
        }

        // For example, "data.rvw" becomes "data.rvw.rva" in the same folder, and that container is
        // then opened in a new document without the main window.
        const QString container = m_dir.filePath(QStringLiteral("%1.rva").arg(QString::fromLatin1(k.name)));
        doc->SaveAsPath(container, k.page);
        CRvSuiteDoc* reopened = m_template.OpenDocumentFile(container, FALSE);
        ASSERT_TRUE(reopened);
        EXPECT_EQ(k.look(*reopened).toStdString(), expected.toStdString());
        // gtest evaluates the streamed message only when the check fails, so front() is read only
        // when a box exists.
        EXPECT_TRUE(boxes.Records().empty()) << boxes.Records().front().text.toStdString();
    }
}

} // namespace

namespace {

TEST_F(SingleFileWindowTest, TheTypePaneIsBlankedOnlyWhenTheLastWindowHasGone)
{
    // The close only schedules deletion, so posted deferred deletes and events are flushed to make
    // the window actually gone before the pane is read.
    auto close = [this] {
        main->Commands().Execute(ID_FILE_CLOSE);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    };
    // Two windows on each page with a view of its subsystem.
    for (int page : {3, 4, 5, 6, 7}) {
        SCOPED_TRACE(page);
        for (int n = 0; n < 2; ++n) {
            ASSERT_TRUE(m_template.OpenDocumentFile(QString(), FALSE));
            // Both windows are switched to the page under test, so each close destroys a window
            // showing that subsystem's view.
            main->MDIGetActive()->SwitchPage(page);
        }
        main->SetPaneText(1, QStringLiteral("RP type"));
        close();
        EXPECT_EQ(main->GetPaneText(1), QStringLiteral("RP type"));
        close();
        // Only after the second close, once no window is left, does pane 1 show the string with id
        // 5011; the first close leaves "RP type" in place.
        EXPECT_EQ(main->GetPaneText(1), LoadStringId(5011));
    }
}

} // namespace
