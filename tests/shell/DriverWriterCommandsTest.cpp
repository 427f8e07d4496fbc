// The ribbon's commands that write to the driver follow the driver's hold
// (a run's or a score table's): shown disabled and refused with the hold's
// message while it holds, as they were once it lets go. The main window's
// link talks to the simulator, so a refused command is seen to send nothing.
#include "MainWindowFixture.h"

#include "driver/DriverHold.h"
#include "driver/MSCommDlg.h"
#include "shell/CommandIds.h"
#include "support/SimLink.h"

#include <QAction>

#include <map>
#include <vector>

namespace {

using Kind = CDriverHold::Kind;

// The writers, each as the ribbon offers it; the fieldbus items are enabled
// only for a document of that fieldbus.
const std::vector<UINT> kWriters = {IDC_RIBBON_BTN_SRV_ONOFF,    IDC_RIBBON_BTN_TEST_DRV,    IDC_RIBBON_BTN_ALM_RESET,
                         IDC_RIBBON_BTN_ROT_INIT,     IDC_RIBBON_BTN_GAIN_AISTART, IDM_SPD_AUTO_THURN,
                         IDM_SGAIN_THURN,             IDC_RIBBON_BTN_FFT_AISTART,  IDC_RIBBON_BTN_FFT_MANUAL,
                         IDC_RIBBON_BTN_ORIJINPOS_OFFSET};
const std::vector<UINT> kFieldbusWriters = {IDM_CCLINK_SET, IDM_PROFIBUS_SET, IDM_DEVICENET_SET, IDM_ETHERCAT_SET,
                                 IDM_ETHERNET_SET};
// Reads, the port commands, the score table and the page buttons.
const std::vector<UINT> kOthers = {IDC_RSCHK,
                        IDC_RIBBON_BTN_PORT_DISCONN,
                        IDM_PORT_SET,
                        IDC_RIBBON_BTN_GAIN_POINTMAT,
                        IDC_RIBBON_BTN_DISP_THUN_DEF,
                        IDC_RIBBON_BTN_DISP_THUN_GAIN,
                        IDC_RIBBON_BTN_RV_IO};

class DriverWriterCommandsTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // The listing carries out the origin offset and the fieldbus settings.
        PageViews::Register(kPageListing, 0, [this] {
            return new LogView(&log, {IDC_RIBBON_BTN_ORIJINPOS_OFFSET, IDM_CCLINK_SET, IDM_PROFIBUS_SET,
                                      IDM_DEVICENET_SET, IDM_ETHERCAT_SET, IDM_ETHERNET_SET});
        });
        auto backend = std::make_unique<sim::SimSerialBackend>(sim.engine());
        sim::SimSerialBackend* b = backend.get();
        main->GetCommDlg()->Comm().SetBackend(std::move(backend));
        sim.clock().AddSleepHook([b](DWORD) { b->Tick(); });
        main->GetCommDlg()->Connect(3);
        main->GetCommDlg()->Reset();
        ASSERT_TRUE(main->GetCommDlg()->IsPortOpen());
        child = NewDocument();
        ASSERT_TRUE(child);
        sim.engine().SetMode(3);
        sim.ClearTranscript();
    }

    std::map<UINT, bool> EnabledStates()
    {
        std::map<UINT, bool> states;
        for (const auto& ids : {kWriters, kFieldbusWriters, kOthers})
            for (UINT id : ids)
                states[id] = Enabled(id);
        return states;
    }

    SimLink sim{RvType::RP, SimLink::Port::Closed};
    CChildFrame* child = nullptr;
};

TEST_F(DriverWriterCommandsTest, WritersShowDisabledWhileTheDriverIsHeldAndTheVisibleButtonsFollow)
{
    ASSERT_TRUE(main->ActivateCategory(3));
    const std::map<UINT, bool> free = EnabledStates();
    for (UINT id : kWriters)
        ASSERT_TRUE(free.at(id)) << id;
    // Visible on the Tuning tab.
    const UINT visible[] = {IDC_RIBBON_BTN_SRV_ONOFF, IDC_RIBBON_BTN_ALM_RESET, IDC_RIBBON_BTN_GAIN_AISTART,
                            IDC_RIBBON_BTN_FFT_AISTART};

    for (Kind kind : {Kind::Table, Kind::Run}) {
        SCOPED_TRACE(kind == Kind::Run ? "run" : "table");
        CDriverHold hold;
        hold.Set(kind);
        for (UINT id : visible)
            EXPECT_FALSE(main->Commands().FindAction(id)->isEnabled()) << id;
        for (const auto& ids : {kWriters, kFieldbusWriters})
            for (UINT id : ids)
                EXPECT_FALSE(Enabled(id)) << id;
        for (UINT id : kOthers)
            EXPECT_EQ(Enabled(id), free.at(id)) << id;
        EXPECT_TRUE(main->Commands().FindAction(IDC_RIBBON_BTN_GAIN_POINTMAT)->isEnabled());

        hold.Set(Kind::None);
        for (UINT id : visible)
            EXPECT_TRUE(main->Commands().FindAction(id)->isEnabled()) << id;
        EXPECT_EQ(EnabledStates(), free);
    }
}

// Carried out while the driver is held, a writer sends nothing, opens nothing
// and reaches no page: the hold's message says why. Free again, each does
// its work. Other commands go on under the hold.
TEST_F(DriverWriterCommandsTest, AWriterCarriedOutWhileTheDriverIsHeldIsRefusedAndOtherCommandsGoOn)
{
    ScriptedDialogs dialogs;
    std::vector<UINT> writers = kWriters;
    writers.insert(writers.end(), kFieldbusWriters.begin(), kFieldbusWriters.end());
    for (Kind kind : {Kind::Table, Kind::Run}) {
        for (UINT id : writers) {
            SCOPED_TRACE(testing::Message() << (kind == Kind::Run ? "run " : "table ") << id);
            child->SwitchPage(kPageListing);
            sim.ClearTranscript();
            sim.boxes().Clear();
            dialogs.Clear();
            log.clear();

            CDriverHold hold;
            hold.Set(kind);
            main->Commands().Execute(id);
            EXPECT_EQ(sim.BoxIds(), std::vector<int>({kind == Kind::Run ? 62432 : 62431}));
            EXPECT_TRUE(sim.Transcript().isEmpty());
            EXPECT_TRUE(dialogs.Records().empty());
            EXPECT_TRUE(log.isEmpty()) << log.join(", ").toStdString();
            EXPECT_EQ(child->GetActivePageKind(), kPageListing);

            hold.Set(Kind::None);
            sim.boxes().Clear();
            main->Commands().Execute(id);
            const bool worked = !sim.Transcript().isEmpty() || !sim.BoxIds().empty() || !dialogs.Records().empty()
                                || log.join(" ").contains(QStringLiteral("cmd %1").arg(id));
            EXPECT_TRUE(worked) << log.join(", ").toStdString();
            for (int box : sim.BoxIds())
                EXPECT_NE(box, kind == Kind::Run ? 62432 : 62431);
        }
    }

    // Commands that do not write go on: the score table comes to the front
    // through its page, a page button switches the page.
    CDriverHold hold;
    hold.Set(Kind::Run);
    sim.boxes().Clear();
    log.clear();
    EXPECT_TRUE(main->Commands().Execute(IDC_RIBBON_BTN_GAIN_POINTMAT));
    EXPECT_TRUE(log.contains(QStringLiteral("cmd %1 4.0").arg(IDC_RIBBON_BTN_GAIN_POINTMAT)))
        << log.join(", ").toStdString();
    EXPECT_TRUE(main->Commands().Execute(IDC_RIBBON_BTN_RV_IO));
    EXPECT_EQ(child->GetActivePageKind(), kPageIOCheck);
    EXPECT_TRUE(sim.BoxIds().empty());
}

} // namespace
