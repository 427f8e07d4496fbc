#pragma once
// A settings document with the real speed document, a simulated driver
// behind GetCommDlg, scripted dialogs, and a page for the capture whose
// window timers run on the simulator's virtual clock.
#include "WaveformTestSupport.h"

#include "driver/CommDlgAccess.h"
#include "platform/DialogRunner.h"
#include "shell/RvDocManager.h"
#include "shell/RvSuiteDoc.h"
#include "shell/SubDocSet.h"
#include "shell/common/Utilities.h"
#include "support/SimLink.h"
#include "support/VirtualTimers.h"
#include "waveform/RvSpdGraphNumDlg.h"
#include "waveform/RvSpeedDoc.h"
#include "waveform/SpeedCapture.h"
#include "waveform/WaveformRegistration.h"

#include <QComboBox>
#include <QStringList>
#include <map>
#include <memory>
#include <vector>

class TestSpeedPage : public CSpeedCapture::Page {
public:
    TestSpeedPage(VirtualClock& clock, CRvSuiteDoc& settings) : timers(clock), m_settings(settings), capture(*this)
    {
        QObject::connect(&capture, &CSpeedCapture::captureEnded, [this](int ending) { endings.push_back(ending); });
    }

    CRvSuiteDoc* GetSettingsDoc() override { return &m_settings; }
    CRvSpeedDoc* GetSpeedDoc() override { return dynamic_cast<CRvSpeedDoc*>(m_settings.m_subDocs.Speed()); }
    QWidget* GetOwner() override { return nullptr; }
    void SetItemText(int id, const QString& text) override { texts[id] = text; }
    int GetSelectedGraph() override { return selectedGraph; }
    void SelectGraph(int n) override { selectedGraph = n; }
    void ShowSingleScope() override { ++singleScopeShown; }
    void Reconnect(const CDriverHold* writer) override
    {
        ++reconnects;
        capture.Reconnect(writer);
    }
    UINT SetTimer(UINT event, UINT elapse) override
    {
        timers.Set(event, elapse, [this](UINT id) { capture.OnTimer(id); });
        return event;
    }
    void KillTimer(UINT event) override { timers.Kill(event); }
    void EnableMainWindow(BOOL enable) override { mainWindow.push_back(enable); }

    QString Status() const { return texts.count(1001) ? texts.at(1001) : QString(); }

    VirtualTimers timers;
    std::map<int, QString> texts;
    int selectedGraph = 1;
    int singleScopeShown = 0;
    int reconnects = 0;
    std::vector<BOOL> mainWindow;
    std::vector<int> endings;

private:
    CRvSuiteDoc& m_settings;

public:
    CSpeedCapture capture;
};

class SpeedPageTest : public WaveformTest {
protected:
    void SetUp() override
    {
        WaveformTest::SetUp();
        m_factories = CSubDocSet::GetFactories();
        RegisterSpeedDocClass();
        GetRvDocManager()->SetDriverTypeText(QString());
        settings = std::make_unique<CRvSuiteDoc>();
        ASSERT_TRUE(settings->OnNewDocument());
        settings->SetWorkFolder(Work());
    }
    void TearDown() override
    {
        page.reset();
        scopedLink.reset();
        link.reset();
        settings.reset();
        GetRvDocManager()->SetDriverTypeText(QString());
        GetRvDocManager()->SetOfflineFlag(1);
        CSubDocSet::SetFactories(m_factories);
        WaveformTest::TearDown();
    }
    // A simulated driver of the type and a page on it.
    void Connect(std::int16_t type, SimLink::Port port = SimLink::Port::Open)
    {
        // One simulated driver at a time: each installs its own clock.
        page.reset();
        scopedLink.reset();
        link.reset();
        link = std::make_unique<SimLink>(type, port);
        scopedLink = std::make_unique<ScopedCommDlg>(&link->dlg());
        page = std::make_unique<TestSpeedPage>(link->clock(), *settings);
    }
    CRvSpeedDoc& Speed() { return *page->GetSpeedDoc(); }
    // A 10 degree move in half a second; its recording is complete 2 s later.
    void RecordAMove()
    {
        QString reply;
        ASSERT_TRUE(link->dlg().Query(QStringLiteral("S3 G91.1G11A10F0.5\r\n"), reply)) << reply.toStdString();
        link->Advance(3000);
        link->ClearTranscript();
    }
    // The graph-number dialog answers with OK on graph n.
    void ChooseGraph(int n)
    {
        script.On<CRvSpdGraphNumDlg>([n](CRvSpdGraphNumDlg& d) {
            SetComboSelData(d.GetDlgItemAs<QComboBox>(CRvSpdGraphNumDlg::IDC_GRAPH), n);
            d.OnOK();
        });
    }
    // Lets virtual time pass in steps, dispatching what falls due.
    void Wait(DWORD ms, DWORD step = 100)
    {
        for (DWORD t = 0; t < ms; t += step)
            link->Advance(step);
    }
    // The commands from "L89" on.
    QStringList CaptureCommands() const
    {
        const QStringList t = link->Transcript();
        const qsizetype from = t.indexOf(QStringLiteral("L89\r\n"));
        return from < 0 ? QStringList() : t.mid(from);
    }

    ScriptedDialogs script;
    std::unique_ptr<CRvSuiteDoc> settings;
    std::unique_ptr<SimLink> link;
    std::unique_ptr<ScopedCommDlg> scopedLink;
    std::unique_ptr<TestSpeedPage> page;

private:
    CSubDocSet::Factories m_factories;
};
