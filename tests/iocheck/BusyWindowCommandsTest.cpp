// A driver command of the window whose own operation runs (a speed capture in
// its recording or its stream, FFT Test Mode, an I/O check recording, a
// resolver check sweep) ends that operation at once and reaches the driver
// only once the driver has sent all it still owed: every reply the command
// reads is its own. From another window the same command is refused, naming
// the busy window.
#include "IOCheckWindowsTestSupport.h"

#include "driver/DriverHold.h"
#include "driver/LinkOperation.h"
#include "driver/OriginPosOffsetDlg.h"
#include "driver/TestDrvDlg.h"
#include "editdata/ListingCommands.h"
#include "params/CCLinkSetDlg.h"
#include "params/DriverSettingsRegistration.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "waveform/RvFFTWinView.h"

#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <functional>
#include <optional>

namespace {

class BusyWindowCommandsTest : public AllPagesWindowsTest {
protected:
    void SetUp() override
    {
        AllPagesWindowsTest::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        m_oldIni = qgetenv("RVSUITE_SETTING_INI");
        const QString ini = m_dir.filePath(QStringLiteral("Setting.ini"));
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[RvSuiteSetting]\r\nFactoryResetCode=12345\r\n");
        f.close();
        qputenv("RVSUITE_SETTING_INI", ini.toUtf8());
        dialogs.OnEvery<CTestDrvDlg>([](CTestDrvDlg& d) { d.OnOK(); });
        // The listing carries out the fieldbus settings and the origin offset.
        RegisterDriverSettingsCommands();
    }
    void TearDown() override
    {
        for (UINT id : {IDM_CCLINK_SET, IDC_RIBBON_BTN_ORIJINPOS_OFFSET})
            ListingCommands::Unregister(id);
        qputenv("RVSUITE_SETTING_INI", m_oldIni);
        AllPagesWindowsTest::TearDown();
    }

    // Every command line the driver gets from now on, with whether anything
    // it had sent before was still unread by the program then.
    struct Arrival {
        QString command;
        bool unread;
    };
    void Watch(std::vector<Arrival>& arrivals)
    {
        link->engine().SetHandler([this, &arrivals](const QString& command) -> std::optional<QByteArray> {
            arrivals.push_back({command, link->backend().HasUnreadOutput()});
            return std::nullopt;
        });
    }

    QTemporaryDir m_dir;
    QByteArray m_oldIni;
};

struct Busy {
    const char* name;
    UINT what;
    std::function<void()> start;
    std::function<bool()> running;
    const char* end;  // what the operation sends as it ends
};

struct Command {
    const char* name;
    UINT id;
    const char* first;         // the command's own first line
    std::vector<int> results;  // the box that reports its success, one of these
    // Where no box reports success: how its last line starts.
    const char* last = nullptr;
    // Its dialogs' answers, for one run.
    std::function<void(ScriptedDialogs&)> answer = {};
    // Only the listing carries it out: the Edit tab puts the listing in front.
    bool listing = false;
};

const Command kCommands[] = {
    {"Alarm reset", IDC_RIBBON_BTN_ALM_RESET, "S7", {3105}},
    {"Servo on/off", IDC_RIBBON_BTN_SRV_ONOFF, "L21", {3109, 3110}},
    {"Trial run", IDC_RIBBON_BTN_TEST_DRV, "L88", {3112, 3113}},
    {"Initialization", IDC_RIBBON_BTN_ROT_INIT, "L17 12345", {3103}},
    // Reads the register, writes it, reads it again.
    {"CC-Link settings", IDM_CCLINK_SET, "L88", {3042}, nullptr,
     [](ScriptedDialogs& d) {
         d.On<CCCLinkSetDlg>([](CCCLinkSetDlg& dlg) { dlg.OnOK(); });
         d.On<CCCLinkSetDlg>([](CCCLinkSetDlg& dlg) { dlg.OnCancel(); });
     }},
    // The current position taken as the offset, confirmed by Yes.
    {"Origin offset", IDC_RIBBON_BTN_ORIJINPOS_OFFSET, "L88", {}, "L7 3 ",
     [](ScriptedDialogs& d) {
         d.On<COriginPosOffsetDlg>([](COriginPosOffsetDlg& dlg) {
             dlg.CheckDlgButton(1636, 1);
             dlg.OnOK();
         });
     },
     true},
};

TEST_F(BusyWindowCommandsTest, ADriverCommandOfTheBusyWindowEndsItsOperationAndRunsOnceTheDriverHasSentWhatItOwed)
{
    // A slow line: every line of a stream or a burst takes 10 ms.
    link->backend().SetLinePacing(10);
    const QPointer<CRvSpeedView> speed = Page<CRvSpeedView>(child, kPageSpeed);
    const QPointer<CRvFFTWinView> fft = Page<CRvFFTWinView>(child, kPageFFT);
    const QPointer<CRvIOChkView> io = IOPage(child);
    const QPointer<CRvRChkView> sweep = ResolverPage(child);
    ASSERT_TRUE(speed && fft && io && sweep);
    const auto capture = [&](DWORD into) {
        return [&, into] {
            child->SwitchPage(kPageSpeed);
            speed->OnMonitorStart();
            // The driver records for 2 s, then sends 1001 lines.
            link->Advance(into);
        };
    };
    const Busy busy[] = {
        {"speed capture while the driver records", CLinkOperation::IDS_SPEED_CAPTURE, capture(500),
         [&] { return speed->Capture().IsCapturing() != FALSE; }, "L80 0"},
        {"speed capture while the driver sends", CLinkOperation::IDS_SPEED_CAPTURE, capture(5000),
         [&] { return speed->Capture().IsCapturing() != FALSE; }, "L80 0"},
        {"FFT test mode while the driver sends", CLinkOperation::IDS_TEST_MODE,
         [&] {
             child->SwitchPage(kPageFFT);
             fft->OnTestMode();
             link->Advance(2000);
         },
         [&] { return fft->GetTimerId() != 0; }, "L80 0"},
        {"I/O check recording in the middle of a burst", CLinkOperation::IDS_RECORDING,
         [&] {
             link->engine().SetIoMonitorLinesPerRequest(40);
             child->SwitchPage(kPageIOCheck);
             io->OnMonitorStart();
             link->Advance(1000);
             io->Monitor().OnTimer(CIOMonitor::kTimerId);
             link->Advance(100);
         },
         [&] { return io->Monitor().IsMonitoring(); }, "L80 0"},
        // Left for the listing, it goes on to the end of its step.
        {"resolver check sweep with the servo off in a step", CLinkOperation::IDS_SWEEP,
         [&] {
             child->SwitchPage(kPageResolverCheck);
             link->ClearTranscript();
             sweep->Page().OnStart();
             ASSERT_TRUE(AdvanceUntil(
                 [&] {
                     return link->Transcript().contains(QStringLiteral("S3 G90.1A1.000F2\r\n"))
                         && link->engine().Mode() == 5;
                 },
                 10000));
         },
         [&] { return sweep->Page().IsInStep(); }, "M10"},
    };
    for (const Busy& b : busy) {
        for (const Command& c : kCommands) {
            SCOPED_TRACE(std::string(b.name) + ", " + c.name);
            // A driver with CC-Link, whose register the initialization clears.
            link->engine().SetFieldbus(QStringLiteral("cclink"));
            b.start();
            ASSERT_TRUE(b.running());
            ASSERT_TRUE(link->dlg().HasOperations());
            if (c.listing)
                child->SwitchPage(kPageListing);
            if (c.answer)
                c.answer(dialogs);
            Clear();
            std::vector<Arrival> arrivals;
            Watch(arrivals);
            main->Commands().Execute(c.id);
            link->engine().SetHandler({});

            EXPECT_FALSE(b.running());
            EXPECT_FALSE(link->dlg().HasOperations());
            EXPECT_FALSE(link->dlg().IsOwed());
            // Nothing of the operation came between, and nothing it owed was
            // still on its way when the command's lines went out.
            const QStringList sent = link->Transcript();
            ASSERT_FALSE(sent.isEmpty());
            const qsizetype first = sent.indexOf(QString::fromLatin1(c.first) + QStringLiteral("\r\n"));
            ASSERT_GE(first, 0) << sent.join(u'|').toStdString();
            for (const QString& s : sent.mid(0, first))
                EXPECT_EQ(s, QString::fromLatin1(b.end) + QStringLiteral("\r\n"));
            for (const Arrival& a : arrivals)
                EXPECT_FALSE(a.unread) << a.command.toStdString();
            // The command reports its own success, and no refusal came first.
            const std::vector<int> boxes = Boxes();
            if (c.last) {
                EXPECT_TRUE(sent.last().startsWith(QLatin1String(c.last))) << sent.join(u'|').toStdString();
            } else {
                ASSERT_FALSE(boxes.empty());
                EXPECT_NE(std::find(c.results.begin(), c.results.end(), boxes.back()), c.results.end())
                    << boxes.back();
            }
            for (int id : boxes)
                EXPECT_TRUE(id != CDriverHold::IDS_OWN_OPERATION && id != CDriverHold::IDS_LINK_ELSEWHERE) << id;
        }
    }
}

TEST_F(BusyWindowCommandsTest, FromAnotherWindowTheCommandsAreRefusedNamingTheBusyWindow)
{
    CChildFrame* busyWindow = child;
    const QPointer<CRvSpeedView> speed = Page<CRvSpeedView>(busyWindow, kPageSpeed);
    NewWindow();
    CChildFrame* other = child;
    Front(busyWindow);
    speed->OnMonitorStart();
    ASSERT_TRUE(speed->Capture().IsCapturing());
    Front(other);
    for (const Command& c : kCommands) {
        SCOPED_TRACE(c.name);
        Clear();
        main->Commands().Execute(c.id);
        EXPECT_TRUE(link->Transcript().isEmpty());
        ASSERT_EQ(Boxes(), std::vector<int>{CDriverHold::IDS_LINK_ELSEWHERE});
        EXPECT_EQ(link->boxes().Records().front().text,
                  Format(LoadStringId(CDriverHold::IDS_LINK_ELSEWHERE), Title(busyWindow),
                         LoadStringId(CLinkOperation::IDS_SPEED_CAPTURE),
                         LoadStringId(CLinkOperation::HowToEndId(CLinkOperation::IDS_SPEED_CAPTURE))));
        EXPECT_TRUE(speed->Capture().IsCapturing());
    }
}

} // namespace
