// The fieldbus, EtherNet/IP and origin offset commands against the simulated
// driver: what goes over the wire, the waits on the virtual clock, what the
// dialogs open with, and how refusals and declined links end a command.
#include "driver/CommDlgAccess.h"
#include "driver/OriginPosOffsetDlg.h"
#include "editdata/ListingCommands.h"
#include "editdata/SBookWinView.h"
#include "params/CCLinkSetDlg.h"
#include "params/DeviceNetSetDlg.h"
#include "params/DriverSettingsFixture.h"
#include "params/DriverSettingsRegistration.h"
#include "params/EtherCATSetDlg.h"
#include "params/EtherNetIPSetDlg.h"
#include "params/FieldbusCodec.h"
#include "params/FieldbusCommands.h"
#include "params/PROFIBUS_SetDlg.h"
#include "platform/IPAddressCtrl.h"
#include "shell/CommandIds.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMap>
#include <functional>
#include <gtest/gtest.h>

namespace {

using Command = void (CFieldbusCommands::*)();
using DialogHandler = std::function<void(CDialog&)>;
// Queues a handler for the next run of one dialog class.
using Queue = std::function<void(ScriptedDialogs&, DialogHandler)>;

template <class D> Queue QueueFor()
{
    // The typed handler takes D&, which binds to the CDialog& that the generic handler expects.
    // The std::function is captured by value, so it lives on after the table entry that produced
    // it.
    return [](ScriptedDialogs& s, DialogHandler h) { s.On<D>([h](D& d) { h(d); }); };
}

void RunCommand(SettingsRoad& r, Command command)
{
    // Each run builds a fresh command object over the road's link dialog, edit data, view and
    // settings, so no state carries over from an earlier run except what the road itself holds.
    CFieldbusCommands commands(r.link.dlg(), r.Edit(), r.view, r.settings.get());
    (commands.*command)();
}

// Builds a QStringList from Latin-1 literals, so that expected transcripts can be written as a
// plain list of C strings.
QStringList Strings(std::initializer_list<const char*> texts)
{
    QStringList out;
    for (const char* t : texts)
        out << QString::fromLatin1(t);
    return out;
}

// One bus: its command, dialog, series and the field that holds the station
// (or device ID).
struct Bus {
    // Used only for SCOPED_TRACE, so that a failing expectation names the bus whose row failed.
    const char* name;
    Command command;
    Queue queue;
    // The series that SettingsRoad is built with. Each command accepts only the series that the
    // later test pairs it with.
    std::int16_t type;
    // The control the tests read and type into. The first three buses share one id, while EtherCAT
    // has its own.
    int stationId;
};

// Each bus is a file-level constant, so the case tables below can hold it by reference without
// copying.
const Bus kCCLink{"CC-Link", &CFieldbusCommands::OnCCLinkSet, QueueFor<CCCLinkSetDlg>(), RvType::RP, 1189};
const Bus kProfibus{"PROFIBUS", &CFieldbusCommands::OnProfibusSet, QueueFor<CPROFIBUS_SetDlg>(), RvType::YP, 1189};
const Bus kDeviceNet{"DeviceNet", &CFieldbusCommands::OnDeviceNetSet, QueueFor<CDeviceNetSetDlg>(), RvType::NV, 1189};
const Bus kEtherCAT{"EtherCAT", &CFieldbusCommands::OnEtherCATSet, QueueFor<CEtherCATSetDlg>(), RvType::RK, 2126};

// For every bus, the test runs one whole round: read PRM61, show it, write the typed value, wait,
// report, read back, show again. It then checks the transcript, the clock, the box and the
// document.
TEST(FieldbusCommands, EachBusReadsShowsWritesWaitsAndReadsBack)
{
    const struct {
        const Bus& bus;
        const char* register_;
        const char* shown;
        const char* typed;
        const char* written;
        int completion;
    } cases[] = {
        {kCCLink, "1042", "12", "7", "1031", 3042},        // 0412 -> 0407
        {kProfibus, "3965", "125", "3", "3843", 3057},     // 0F7D -> 0F03
        {kDeviceNet, "4671", "63", "10", "4618", 3048},    // 123F -> 120A
        {kEtherCAT, "70196", "4660", "17", "65553", 3204}, // 1:4660 -> 1:17
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bus.name);
        // A fresh road per case, so that boxes, transcript, clock and the modified flag start
        // empty for every bus.
        SettingsRoad r(c.bus.type);
        r.engine().SetParam(61, QString::fromLatin1(c.register_));
        DWORD sleptAtSet = 0;
        DWORD sleptAtBox = 0;
        // The first showing: check what was read, type the new station, note the virtual clock at
        // the moment Set is pressed, then press Set.
        c.bus.queue(r.dialogs, [&](CDialog& d) {
            EXPECT_EQ(d.GetDlgItemText(c.bus.stationId), QString::fromLatin1(c.shown));
            d.SetDlgItemText(c.bus.stationId, QString::fromLatin1(c.typed));
            sleptAtSet = r.link.Slept();
            d.OnOK();
        });
        // Shown again with what the driver holds now; Close ends the command.
        c.bus.queue(r.dialogs, [&](CDialog& d) {
            EXPECT_EQ(d.GetDlgItemText(c.bus.stationId), QString::fromLatin1(c.typed));
            d.OnCancel();
        });
        // Records the clock when the completion box appears. The difference from sleptAtSet is
        // then the wait spent between the write and the report.
        r.link.boxes().OnBox([&](const MessageBoxRecord&) { sleptAtBox = r.link.Slept(); });
        RunCommand(r, c.bus.command);

        const QString written = QString::fromLatin1(c.written);
        // Exactly one read, one write and one read-back. There is no second write, and nothing is
        // sent after the Close.
        EXPECT_EQ(r.CommandsFrom("L9 61"), QStringList({"L9 61", "L7 61 " + written, "L9 61"}));
        EXPECT_EQ(r.link.BoxIds(), std::vector<int>{c.completion});
        // The box comes exactly kRegisterWaitMs after Set, so the command sleeps once, for that
        // constant, between its write and the report.
        EXPECT_EQ(sleptAtBox - sleptAtSet, CFieldbusCommands::kRegisterWaitMs);
        EXPECT_EQ(r.engine().Param(61), written);
        // The driver and the edit data both end on the written text. The read-back, not the typed
        // text, is what reached the edit data.
        EXPECT_EQ(r.Edit().m_strParam[61], written);
        EXPECT_TRUE(r.settings->IsModified());
        // The view's listing is rebuilt once during the whole round.
        EXPECT_EQ(r.view.listings, 1);
    }
}

// Pressing Set at once writes back the value that was read. The refused write still ends in a
// read-back and a second showing.
TEST(FieldbusCommands, ARefusedWriteIsReportedAsAFailureAndReadAgain)
{
    const struct {
        const Bus& bus;
        const char* register_;
    } cases[] = {{kCCLink, "1042"}, {kProfibus, "3965"}, {kDeviceNet, "4671"}, {kEtherCAT, "70196"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bus.name);
        SettingsRoad r(c.bus.type);
        r.engine().SetParam(61, QString::fromLatin1(c.register_));
        // The trailing star makes the refusal match any write to PRM61, whatever value follows.
        r.engine().ForceRefusal(QStringLiteral("L7 61*"));
        // Set at once: the value that was read goes back.
        c.bus.queue(r.dialogs, [](CDialog& d) { d.OnOK(); });
        c.bus.queue(r.dialogs, [](CDialog& d) { d.OnCancel(); });
        RunCommand(r, c.bus.command);
        const QString reg = QString::fromLatin1(c.register_);
        EXPECT_EQ(r.CommandsFrom("L9 61"), QStringList({"L9 61", "L7 61 " + reg, "L9 61"}));
        // The single box is the failure report. ASSERT stops the case before Records()[0] could be
        // indexed on an empty list.
        ASSERT_EQ(r.link.BoxIds(), std::vector<int>{3111});
        // The report names the refused command in brackets.
        EXPECT_TRUE(r.link.boxes().Records()[0].text.contains(QStringLiteral("[L7 61]")));
        EXPECT_EQ(r.link.boxes().Records()[0].Icon(), MB_ICONWARNING);
    }
}

// Covers what the station field opens with: from the driver's register, from the edit data when
// the read is refused, and after a warning when the register gives a station the dialog cannot
// take.
TEST(FieldbusCommands, DialogsOpenWithTheFieldsTheRegisterGives)
{
    const struct {
        const char* name;
        const Bus& bus;
        const char* driver;     // PRM61 in the driver; null: the read is refused
        const char* editData;   // PRM61 the edit data held before
        const char* shown;
        std::vector<int> boxes; // shown before the dialog
    } cases[] = {
        {"letter in the station", kCCLink, "1050", "", "1", {3040}},
        {"refused read keeps the edit data's value", kCCLink, nullptr, "1042", "12", {}},
        {"refused read of an empty register", kCCLink, nullptr, "", "1", {3040}},
        {"PROFIBUS station 126", kProfibus, "3966", "", "99", {3043}},
        {"DeviceNet station 64", kDeviceNet, "4672", "", "63", {3045}},
        {"EtherCAT refused read opens empty", kEtherCAT, nullptr, "70196", "0", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsRoad r(c.bus.type);
        // The edit data is set before the run, so a refused read has something to fall back on.
        r.Edit().m_strParam[61] = QString::fromLatin1(c.editData);
        if (c.driver)
            r.engine().SetParam(61, QString::fromLatin1(c.driver));
        else
            r.engine().ForceRefusal(QStringLiteral("L9 61"));
        std::vector<int> boxesBeforeDialog;
        c.bus.queue(r.dialogs, [&](CDialog& d) {
            // The boxes are snapshotted inside the handler, so only warnings raised before the
            // dialog opened are compared. An empty expectation means the dialog opened silently.
            boxesBeforeDialog = r.link.BoxIds();
            EXPECT_EQ(d.GetDlgItemText(c.bus.stationId), QString::fromLatin1(c.shown));
            // Only a refused EtherCAT read is expected to open with control 2130 ticked.
            if (c.bus.type == RvType::RK && !c.driver) {
                EXPECT_EQ(d.IsDlgButtonChecked(2130), 1u);
            }
            d.OnCancel();
        });
        RunCommand(r, c.bus.command);
        EXPECT_EQ(boxesBeforeDialog, c.boxes);
        // Whatever boxes appeared, each one is a warning.
        for (const MessageBoxRecord& box : r.link.boxes().Records())
            EXPECT_EQ(box.Icon(), MB_ICONWARNING);
        // A refused read must leave the edit data as it was before the command.
        if (!c.driver) {
            EXPECT_EQ(r.Edit().m_strParam[61], QString::fromLatin1(c.editData));
        }
    }
}

// Each command is run three ways: on a series it does not serve, on a closed link whose reopen is
// declined, and with a dialog that ends with neither Set nor Close. In none of them is a write
// sent.
TEST(FieldbusCommands, WrongSeriesDeclinedLinkAndOtherDialogResultsEndTheCommand)
{
    const struct {
        const char* name;
        Command command;
        Queue queue;
        std::int16_t okType;
        std::int16_t wrongType;
        std::vector<int> wrongTypeBoxes;
    } cases[] = {
        {"CC-Link", kCCLink.command, kCCLink.queue, RvType::RP, RvType::P, {3099}},
        {"PROFIBUS", kProfibus.command, kProfibus.queue, RvType::YP, RvType::QP, {3099}},
        {"DeviceNet", kDeviceNet.command, kDeviceNet.queue, RvType::NV, RvType::K, {3099}},
        {"EtherCAT", kEtherCAT.command, kEtherCAT.queue, RvType::RK, RvType::NV, {}},
        {"EtherNet/IP", &CFieldbusCommands::OnEtherNetIPSet, QueueFor<CEtherNetIPSetDlg>(), RvType::RP, RvType::NV, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // A wrong series ends the command before any dialog opens.
            SettingsRoad r(c.wrongType);
            RunCommand(r, c.command);
            EXPECT_EQ(r.link.BoxIds(), c.wrongTypeBoxes);
            EXPECT_TRUE(r.dialogs.Records().empty());
            // The transcript from L88 on is joined, so a single contains check covers every write
            // command.
            EXPECT_FALSE(r.CommandsFrom("L88").join(' ').contains(QStringLiteral("L7")));
        }
        {
            SettingsRoad r(c.okType, SimLink::Port::Closed);
            // Answering Cancel to the link's question declines the reopen.
            r.link.boxes().Answer(IDCANCEL);
            RunCommand(r, c.command);
            // The only box is the one asked on the closed link, and nothing at all goes over the
            // wire after it.
            EXPECT_EQ(r.link.BoxIds(), std::vector<int>{3000});
            EXPECT_TRUE(r.link.Transcript().isEmpty());
            EXPECT_TRUE(r.dialogs.Records().empty());
        }
        {
            // A dialog that ends with neither Set nor Close (one that could
            // not open) ends the command instead of reading again for ever.
            SettingsRoad r(c.okType);
            // A dialog result of -1 is neither OK nor Cancel. The command must stop after this one
            // showing instead of looping back to read again.
            c.queue(r.dialogs, [](CDialog& d) { d.EndDialog(-1); });
            RunCommand(r, c.command);
            EXPECT_EQ(r.dialogs.Records().size(), 1u);
            EXPECT_FALSE(r.CommandsFrom("L88").join(' ').contains(QStringLiteral("L7")));
        }
    }
}

TEST(FieldbusCommands, TheDocumentIsMarkedModifiedOnlyWhenARegisterReadChangedTheEditData)
{
    // Uses one road for both runs, so the second run starts from the unmodified document the first
    // run left.
    SettingsRoad r(RvType::RP);
    r.engine().SetParam(61, QStringLiteral("1042"));
    r.Edit().m_strParam[61] = QStringLiteral("1042");
    r.dialogs.Reply<CCCLinkSetDlg>(IDCANCEL);
    RunCommand(r, &CFieldbusCommands::OnCCLinkSet);
    // The driver held what the edit data already had, so the read changed nothing and the flag
    // stays clear.
    EXPECT_FALSE(r.settings->IsModified());

    // The driver now differs from the edit data, so the same read should change the edit data and
    // mark the document.
    r.engine().SetParam(61, QStringLiteral("1043"));
    r.dialogs.Reply<CCCLinkSetDlg>(IDCANCEL);
    RunCommand(r, &CFieldbusCommands::OnCCLinkSet);
    EXPECT_TRUE(r.settings->IsModified());
    EXPECT_EQ(r.Edit().m_strParam[61], QStringLiteral("1043"));
}

// The three registers are read in one pass, shown in one dialog and written in one pass, with a
// wait after each write. They are then read back and shown again.
TEST(EtherNetIPCommand, ReadsShowsWritesTheThreeAddressesWithTheirWaits)
{
    SettingsRoad r(RvType::YP);
    r.engine().SetParam(103, QStringLiteral("3232235777"));  // 192.168.1.1
    r.engine().SetParam(104, QStringLiteral("4294967040"));  // 255.255.255.0
    r.engine().SetParam(105, QStringLiteral("3232236030"));  // 192.168.1.254
    QMap<QString, DWORD> sleptAt;
    // The handler only notes the virtual clock at the moment each command arrives, keyed by the
    // full command text.
    r.engine().SetHandler([&](const QString& command) -> std::optional<QByteArray> {
        sleptAt[command] = r.link.Slept();
        return std::nullopt;
    });
    DWORD sleptAtBox = 0;
    r.link.boxes().OnBox([&](const MessageBoxRecord&) { sleptAtBox = r.link.Slept(); });
    r.dialogs.On<CEtherNetIPSetDlg>([](CEtherNetIPSetDlg& d) {
        EXPECT_EQ(d.m_ipAddress->FieldEdit(0)->text(), QStringLiteral("192"));
        EXPECT_EQ(d.m_subnetMask->FieldEdit(2)->text(), QStringLiteral("255"));
        EXPECT_EQ(d.m_gateway->FieldEdit(3)->text(), QStringLiteral("254"));
        d.m_ipAddress->FieldEdit(3)->setText(QStringLiteral("20"));
        d.OnOK();
    });
    r.dialogs.On<CEtherNetIPSetDlg>([](CEtherNetIPSetDlg& d) {
        EXPECT_EQ(d.m_ipAddress->FieldEdit(3)->text(), QStringLiteral("20"));
        d.OnCancel();
    });
    RunCommand(r, &CFieldbusCommands::OnEtherNetIPSet);

    // All three registers are written, even the two left unchanged, in order 103, 104, 105. Every
    // read comes before the first write, and the read-back comes after the last.
    EXPECT_EQ(r.CommandsFrom("L9 103"),
              Strings({"L9 103", "L9 104", "L9 105", "L7 103 3232235796", "L7 104 4294967040", "L7 105 3232236030",
                       "L9 103", "L9 104", "L9 105"}));
    // A wait of 1500 falls after each write, including the last one before the completion box.
    // That makes 4500 in all from the first write to the box.
    EXPECT_EQ(sleptAt["L7 104 4294967040"] - sleptAt["L7 103 3232235796"], 1500u);
    EXPECT_EQ(sleptAt["L7 105 3232236030"] - sleptAt["L7 104 4294967040"], 1500u);
    EXPECT_EQ(sleptAtBox - sleptAt["L7 105 3232236030"], 1500u);
    EXPECT_EQ(r.link.BoxIds(), std::vector<int>{3206});
    // Only PRM103 is checked in the edit data, because it is the only register whose value
    // changed.
    EXPECT_EQ(r.Edit().m_strParam[103], QStringLiteral("3232235796"));
    EXPECT_TRUE(r.settings->IsModified());
}

TEST(EtherNetIPCommand, ARefusedReadShowsTheEditDataAndARefusedWriteStopsTheWrites)
{
    // A refused read of PRM104 is run once with a mask in the edit data and once with an empty
    // one. The address read from PRM103 still shows, so one refusal does not blank the other
    // fields.
    for (const char* previous : {"4294967040", ""}) {
        SettingsRoad r(RvType::RP);
        r.engine().SetParam(103, QStringLiteral("3232235777"));
        r.engine().ForceRefusal(QStringLiteral("L9 104"));
        r.Edit().m_strParam[104] = QString::fromLatin1(previous);
        DWORD mask = 1;
        r.dialogs.On<CEtherNetIPSetDlg>([&](CEtherNetIPSetDlg& d) {
            // GetAddress fills mask from the subnet control. The result is compared with what the
            // codec parses from the edit data's earlier text.
            d.m_subnetMask->GetAddress(mask);
            EXPECT_EQ(d.m_ipAddress->FieldEdit(0)->text(), QStringLiteral("192"));
            d.OnCancel();
        });
        RunCommand(r, &CFieldbusCommands::OnEtherNetIPSet);
        EXPECT_EQ(mask, CFieldbusCodec::ParseRegister(QString::fromLatin1(previous))) << previous;
    }

    SettingsRoad r(RvType::RP);
    // Only writes to PRM104 are refused. With nothing set in the driver, the dialog writes zeros.
    r.engine().ForceRefusal(QStringLiteral("L7 104*"));
    r.dialogs.On<CEtherNetIPSetDlg>([](CEtherNetIPSetDlg& d) { d.OnOK(); });
    r.dialogs.On<CEtherNetIPSetDlg>([](CEtherNetIPSetDlg& d) { d.OnCancel(); });
    RunCommand(r, &CFieldbusCommands::OnEtherNetIPSet);
    // The writes stop at the refused 104. PRM105 is never written, and the read-back of all three
    // still follows.
    EXPECT_EQ(r.CommandsFrom("L7 103 0"), Strings({"L7 103 0", "L7 104 0", "L9 103", "L9 104", "L9 105"}));
    ASSERT_EQ(r.link.BoxIds(), std::vector<int>{3111});
    EXPECT_TRUE(r.link.boxes().Records()[0].text.contains(QStringLiteral("[L7 104]")));
}

// For every series, the offset reads one register, sends L3 and writes the result. The register
// number and the written value depend on the series.
TEST(OriginOffsetCommand, RunsTheOffsetWithTheIdentifiedSeries)
{
    const struct {
        std::int16_t type;
        const char* read;
        const char* write;
    } cases[] = {
        {RvType::K, "L9 3", "L7 3 -240672"},    {RvType::QK, "L9 3", "L7 3 -240672"},
        {RvType::P, "L9 3", "L7 3 -240672"},    {RvType::QP, "L9 3", "L7 3 -240672"},
        {RvType::RK, "L9 3", "L7 3 -240672"},   {RvType::RP, "L9 3", "L7 3 -240672"},
        {RvType::NV, "L9 3", "L7 3 -240672"},   {RvType::YP, "L9 3", "L7 3 300000"},
        {RvType::D, "L9 10", "L7 10 -240672"},  {RvType::Old, "L9 10", "L7 10 -240672"},
    };
    for (const auto& c : cases) {
        SettingsRoad r(c.type);
        SCOPED_TRACE(r.engine().SeriesName().toStdString());
        // The position the simulated driver reports, used when the offset is computed.
        r.engine().SetPosition(300000);
        r.dialogs.On<COriginPosOffsetDlg>([](COriginPosOffsetDlg& d) {
            // Ticks control 1636 before Set, so the dialog ends with OK and the offset runs.
            d.CheckDlgButton(1636, 1);
            d.OnOK();
        });
        RunCommand(r, &CFieldbusCommands::OnOriginPosOffset);
        EXPECT_EQ(r.CommandsFrom(c.read), Strings({c.read, "L3", c.write}));
    }

    // On a closed link it asks first; after the reopen it always runs.
    SettingsRoad r(RvType::RP, SimLink::Port::Closed);
    r.dialogs.Reply<COriginPosOffsetDlg>(IDCANCEL);
    RunCommand(r, &CFieldbusCommands::OnOriginPosOffset);
    // The three boxes appear in this order. The dialog is cancelled, so after the read nothing
    // more is sent: no L3 and no write.
    EXPECT_EQ(r.link.BoxIds(), (std::vector<int>{3000, 3037, 3020}));
    EXPECT_EQ(r.CommandsFrom("L9 3"), QStringList({"L9 3"}));
}

TEST(DriverSettingsRegistration, TheListingViewCarriesTheCommandsOut)
{
    // Every id the registration must provide, including the ribbon's origin offset button.
    const std::vector<UINT> ids = {32802, IDM_CCLINK_SET,   IDM_PROFIBUS_SET, IDM_DEVICENET_SET,
                                   IDM_ETHERCAT_SET, IDM_ETHERNET_SET, IDC_RIBBON_BTN_ORIJINPOS_OFFSET};
    RegisterDriverSettingsCommands();
    SettingsRoad r(RvType::RP);
    // Installs the road's link dialog for this scope, so the view's command reaches the simulated
    // driver.
    ScopedCommDlg scopedLink(&r.link.dlg());
    auto view = std::make_unique<CSBookWinView>();
    view->SetDocument(r.settings.get());
    for (UINT id : ids)
        ASSERT_NE(ListingCommands::Find(id), nullptr) << id;

    r.dialogs.Reply<CCCLinkSetDlg>(IDCANCEL);
    // The view carries the command out itself. One CC-Link dialog opens, and since it is cancelled
    // only the read is sent.
    EXPECT_TRUE(view->ExecuteCommand(IDM_CCLINK_SET));
    EXPECT_EQ(r.dialogs.Count(QStringLiteral("CCCLinkSetDlg")), 1);
    EXPECT_TRUE(r.CommandsFrom("L9 61") == QStringList({"L9 61"}));
    // The view is destroyed before its commands are unregistered.
    view.reset();
    // ListingCommands is reached through static calls, so the ids are removed again for the tests
    // that follow.
    for (UINT id : ids)
        ListingCommands::Unregister(id);
}

} // namespace
