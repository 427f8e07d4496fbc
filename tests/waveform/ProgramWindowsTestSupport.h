#pragma once
// The main window with document windows on one simulated RP driver, the
// speed and FFT pages registered: for the tests of what a close and the
// score tables of several windows do to the program.
#include "WaveformTestSupport.h"

#include "driver/CommDlgAccess.h"
#include "driver/RvTypeCodes.h"
#include "platform/DialogRunner.h"
#include "shell/ChildFrame.h"
#include "shell/CommandIds.h"
#include "shell/MainFrame.h"
#include "shell/PageViews.h"
#include "shell/RvAppCommands.h"
#include "shell/RvDocManager.h"
#include "shell/RvDocTemplate.h"
#include "shell/RvSuiteDoc.h"
#include "shell/SubDocSet.h"
#include "support/EventLoopEnds.h"
#include "support/SimLink.h"
#include "waveform/AIGainScoreMatrixDlg.h"
#include "waveform/AIGainTuneDlg.h"
#include "waveform/FFTRegistration.h"
#include "waveform/RvSpeedDoc.h"
#include "waveform/RvSpeedView.h"
#include "waveform/SpeedPageRegistration.h"
#include "waveform/WaveformRegistration.h"

#include <QApplication>
#include <QStringList>
#include <memory>
#include <optional>

class ProgramWindowsTest : public WaveformTest {
protected:
    void SetUp() override
    {
        WaveformTest::SetUp();
        m_factories = CSubDocSet::GetFactories();
        RegisterSpeedDocClass();
        RegisterSpeedPageViews();
        RegisterFFTPage();
        GetRvDocManager()->SetDriverTypeText(QString());
        NewDriver();
        AddDocTemplate(&m_template);
        NewProgram();
        NewWindow();
    }
    // A main window of its own, without a document window (the one before,
    // if any, has gone).
    void NewProgram()
    {
        main.reset();
        child = nullptr;
        main = std::make_unique<CMainFrame>();
        ASSERT_TRUE(main->Create(QStringLiteral(RV_SOURCE_DIR "/resources/english/ribbon/ribbon.xml")));
        main->SetApplicationTarget(&TheAppCommands());
        // The pages talk to the simulator, not to the main window's own link.
        SetCommDlgSource([this] { return &link->dlg(); });
        main->show();
    }
    void TearDown() override
    {
        main.reset();
        RemoveDocTemplate(&m_template);
        for (int page : {kPageSpeed, kPageFFT})
            for (int pane : {0, 1})
                PageViews::Unregister(page, pane);
        CSubDocSet::SetFactories(m_factories);
        link.reset();
        GetRvDocManager()->SetDriverTypeText(QString());
        GetRvDocManager()->SetOfflineFlag(1);
        WaveformTest::TearDown();
    }

    // A simulated RP driver at its defaults.
    void NewDriver()
    {
        link.reset();
        link = std::make_unique<SimLink>(RvType::RP);
        link->engine().SetModel(QStringLiteral("RV7124"));   // read as RV7124R
    }
    // A window of a new document, or of the document in a file.
    void NewWindow(const QString& path = QString())
    {
        ASSERT_TRUE(m_template.OpenDocumentFile(path));
        child = main->MDIGetActive();
        ASSERT_TRUE(child);
    }
    template <class V> V& PageView(int page)
    {
        child->SwitchPage(page);
        return *dynamic_cast<V*>(CChildFrame::CollectViews(child->GetPageWindow(page)).front());
    }
    CRvSpeedView& SpeedView() { return PageView<CRvSpeedView>(kPageSpeed); }
    CRvSpeedDoc& Speed() { return *dynamic_cast<CRvSpeedDoc*>(child->GetActiveDocument()->m_subDocs.Speed()); }
    CAIGainScoreMatrixDlg& Table() { return SpeedView().ScoreDlg(); }

    // A run over three cells of a chosen area, ending in its score table.
    void Run()
    {
        for (auto [g1, g2] : {std::pair{8, 6}, {9, 6}, {9, 7}})
            Speed().m_cellMarks[static_cast<size_t>(g1)][static_cast<size_t>(g2)] = 1;
        dialogs.On<CAIGainTuneDlg>([](CAIGainTuneDlg& d) {
            d.CheckDlgButton(CAIGainTuneDlg::IDC_AREA, 1);
            d.CheckDlgButton(CAIGainTuneDlg::IDC_NO_AREA, 0);
            d.OnOK();
        });
        SpeedView().OnAIGainTuning();
        ASSERT_TRUE(Table().isVisible());
        // Nothing of the run is left to save.
        child->GetActiveDocument()->SetModifiedFlag(FALSE);
        link->ClearTranscript();
        link->boxes().Clear();
    }
    // What a run changes in the driver, stored and working values.
    QStringList DriverValues() const
    {
        QStringList out;
        for (int n : {16, 19, 47, 80, 81, 82, 83})
            out << QStringLiteral("%1:%2/%3").arg(n).arg(link->engine().Param(n), link->engine().MParam(n));
        return out;
    }
    bool TestProgramsGone() const { return !link->engine().HasProgram(998) && !link->engine().HasProgram(999); }
    QStringList Writes() const
    {
        QStringList out;
        for (const QString& c : link->Transcript())
            for (const char* w : {"L7", "L11", "L16", "L17", "M", "S"})
                if (c.startsWith(QLatin1String(w))) {
                    out << c.trimmed();
                    break;
                }
        return out;
    }
    std::vector<int> Boxes() const { return link->BoxIds(); }
    // Whether the driver still had unread lines out when each command of the
    // program arrived, from now on (the driver's answers stay its own).
    void Watch()
    {
        m_late.clear();
        link->engine().SetHandler([this](const QString& command) -> std::optional<QByteArray> {
            if (link->backend().HasUnreadOutput())
                m_late << command;
            return std::nullopt;
        });
    }
    // Commands that went out while the driver still sent something before them.
    QStringList Late() const { return m_late; }
    // Windows closed are deleted once the event loop gets back to them.
    static void RunDeferredDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    std::unique_ptr<SimLink> link;
    std::unique_ptr<CMainFrame> main;
    CChildFrame* child = nullptr;
    ScriptedDialogs dialogs;

private:
    QStringList m_late;
    CSubDocSet::Factories m_factories;
    CRvDocTemplate m_template;
};
