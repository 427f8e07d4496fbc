// The dialogs that set up an AI gain run, offscreen: the start dialog, the
// detail settings and the area selection, with the values they store and the
// checks they make; and cutting typed values on their decimal text.
#include "SpeedPageTestSupport.h"

#include "driver/RvTypeCodes.h"
#include "platform/Dialog.h"
#include "platform/SettingsStore.h"
#include "platform/VSFlexGrid.h"
#include "shell/common/RegistryAccess.h"
#include "waveform/AIGainAreaSelection.h"
#include "waveform/AIGainRegistry.h"
#include "waveform/AIGainSettingDlg.h"
#include "waveform/AIGainTuneAreaSelDlg.h"
#include "waveform/AIGainTuneDlg.h"
#include "waveform/DecimalCut.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMouseEvent>

namespace {

TEST(DecimalCut, CutsOnTheDecimalTextNotOnTheBinaryValue)
{
    const struct {
        double value;
        int decimals;
        double cut;
    } cases[] = {
        {0.29, 2, 0.29},  {0.57, 2, 0.57},   {0.999, 2, 0.99}, {45.67, 1, 45.6}, {0.125, 2, 0.12},
        {0.019, 2, 0.01}, {0.555, 2, 0.55},  {0.25, 1, 0.2},   {360, 1, 360},    {1e-5, 2, 0.0},
        {9.0, 2, 9.0},    {-45.67, 1, -45.7},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CDecimalCut::Cut(c.value, c.decimals), c.cut) << c.value << " to " << c.decimals;
    // A value cut once stays as it is: nothing drifts on the next OK.
    EXPECT_EQ(CDecimalCut::Cut(CDecimalCut::Cut(0.29, 2), 2), 0.29);
}

// Each test starts from SpeedPageTest's setup with an RP-type driver connected. The helpers reach
// the tuner's condition the dialogs write into, the ids of the message boxes the link recorded (in
// order), and how many AI gain settings the registry holds.
class AIGainDialogTest : public SpeedPageTest {
protected:
    void SetUp() override
    {
        SpeedPageTest::SetUp();
        ConnectType(RvType::RP);
    }
    // Connects, sets the driver type text from the table and refreshes the type manager. It then
    // asserts that the manager reports the same code, so a test never runs against another type
    // than it asked for.
    void ConnectType(std::int16_t type)
    {
        Connect(type);
        // The type code indexes this table directly, so it must lie within its 13 entries; only 8,
        // 9, 11 and 12 carry a name.
        static const char* const names[] = {"", "", "", "", "", "", "", "", "RK type", "RP type", "", "NV type", "YP type"};
        Speed().m_strDriverType = QString::fromLatin1(names[type]);
        Speed().RefreshTypeMng();
        ASSERT_EQ(Speed().GetTypeMng().GetType(), type);
    }
    // The dialogs read and write this one condition through Speed(), so what one dialog stores is
    // what the next one opens with.
    CAIGainTuneCondition& Condition() { return Speed().GetTuner().Condition(); }
    std::vector<int> Boxes() const { return link->BoxIds(); }
    // How many of the registry ids 2 to 50 hold a value.
    static int StoredSettings()
    {
        CRegistryAccess registry;
        int n = 0;
        for (int id = CAIGainRegistry::kFirstId; id <= CAIGainRegistry::kLastId; ++id) {
            // Read returns 0 when the id holds a value; the buffer only receives it.
            char16_t buffer[128] = {};
            n += registry.Read(id, buffer) == 0 ? 1 : 0;
        }
        return n;
    }
};

// ---- start dialog ----

TEST_F(AIGainDialogTest, StartDialogCutsTheTypedMoveAndStoresItWithTheGraph)
{
    // Each case gives the typed time and angle, the values stored after the cut, and two pieces of
    // the test move text: the outward move to minus the angle and the move back, both at the cut
    // time.
    const struct {
        const char* time;
        const char* angle;
        double storedTime, storedAngle;
        const char* outward;
        const char* back;
    } cases[] = {
        {"0.999", "45.67", 0.99, 45.6, "N5A-45.6F0.99", "N7A45.6F0.99"},
        {"0.29", "90", 0.29, 90.0, "N5A-90.0F0.29", "N7A90.0F0.29"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        // Each pass must start with nothing stored. The end of the pass removes the settings file
        // so that this holds for the next pass too.
        ASSERT_EQ(StoredSettings(), 0);
        CAIGainTuneDlg dlg(nullptr, &Speed(), 3);
        dlg.OnInitDialog();
        EXPECT_EQ(GetComboSelData(dlg.GetDlgItemAs<QComboBox>(CAIGainTuneDlg::IDC_GRAPH)), 3);
        dlg.SetDlgItemText(CAIGainTuneDlg::IDC_TIME, QString::fromLatin1(c.time));
        dlg.SetDlgItemText(CAIGainTuneDlg::IDC_ANGLE, QString::fromLatin1(c.angle));
        dlg.SetDlgItemText(CAIGainTuneDlg::IDC_PROGRAM, QStringLiteral("500"));
        SetComboSelData(dlg.GetDlgItemAs<QComboBox>(CAIGainTuneDlg::IDC_GRAPH), 5);
        dlg.OnOK();

        // With 0.999 and 45.67 the stored pair is 0.99 and 45.6, and the move text reads
        // A-45.6F0.99 outward and A45.6F0.99 back.
        EXPECT_EQ(dlg.GetModalResult(), IDOK);
        EXPECT_EQ(Condition().m_dMoveTime, c.storedTime);
        EXPECT_EQ(Condition().m_dMoveAngle, c.storedAngle);
        EXPECT_EQ(Condition().m_nProgramNo, 500);
        EXPECT_TRUE(Condition().GetTestMoveText().contains(QString::fromLatin1(c.outward)));
        EXPECT_TRUE(Condition().GetTestMoveText().contains(QString::fromLatin1(c.back)));
        EXPECT_EQ(Speed().m_nGraph1, 5);
        EXPECT_EQ(link->Transcript(), QStringList({"L1\r\n"}));
        // The persistent settings, all 49 of them.
        EXPECT_EQ(StoredSettings(), 49);
        QFile::remove(SettingsStore::FilePath(SettingsStore::Root::CurrentUser));
        link->ClearTranscript();
    }
    EXPECT_EQ(Boxes(), std::vector<int>(2, CAIGainTuneDlg::IDS_CONFIRM_START));
}

TEST_F(AIGainDialogTest, StartDialogStaysOpenUntilItsChecksPass)
{
    struct Case {
        const char* name;
        const char* angle;
        int area;
        int answer;             // to the start question
        bool refuseAlarmQuery;
        std::vector<int> boxes;
        QStringList sent;
    };
    // The checks run in this order: angle, area, the start question, then the alarm query. A
    // failing check stops everything after it, so only the last case gets as far as sending L1.
    const Case cases[] = {
        {"angle below 1", "0.5", 0, IDOK, false, {61715}, {}},
        {"area without cells", "90", 1, IDOK, false, {CAIGainTuneDlg::IDS_NO_AREA}, {}},
        {"start not confirmed", "90", 0, IDCANCEL, false, {CAIGainTuneDlg::IDS_CONFIRM_START}, {}},
        {"alarm query refused", "90", 0, IDOK, true, {CAIGainTuneDlg::IDS_CONFIRM_START}, {"L1\r\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        link->boxes().Clear();
        link->ClearTranscript();
        link->boxes().Answer(c.answer);
        if (c.refuseAlarmQuery)
            link->engine().ForceRefusal(QStringLiteral("L1"));
        CAIGainTuneDlg dlg(nullptr, &Speed(), 1);
        dlg.OnInitDialog();
        dlg.SetDlgItemText(CAIGainTuneDlg::IDC_ANGLE, QString::fromLatin1(c.angle));
        dlg.CheckDlgButton(c.area ? CAIGainTuneDlg::IDC_AREA : CAIGainTuneDlg::IDC_NO_AREA, 1);
        dlg.OnOK();
        EXPECT_FALSE(dlg.IsEnded());
        EXPECT_EQ(Boxes(), c.boxes);
        EXPECT_EQ(link->Transcript(), c.sent);
        // 90.0 is what the condition held before, so a refused OK writes nothing back.
        EXPECT_EQ(Condition().m_dMoveAngle, 90.0);
    }
    EXPECT_EQ(StoredSettings(), 0);
}

// The driver answers the L1 query with alarm 11. After the start confirmation the dialog shows the
// alarm box and ends as Cancel. It keeps neither the typed 2.5 nor any settings, so m_dMoveTime
// stays at 1.0.
TEST_F(AIGainDialogTest, StartDialogEndsAsCancelledWhenTheDriverHasAnAlarm)
{
    link->engine().SetAlarms({QStringLiteral("11")});
    CAIGainTuneDlg dlg(nullptr, &Speed(), 1);
    dlg.OnInitDialog();
    dlg.SetDlgItemText(CAIGainTuneDlg::IDC_TIME, QStringLiteral("2.5"));
    dlg.OnOK();
    EXPECT_EQ(dlg.GetModalResult(), IDCANCEL);
    EXPECT_EQ(Boxes(), std::vector<int>({CAIGainTuneDlg::IDS_CONFIRM_START, CAIGainTuneDlg::IDS_ALARM_PRESENT}));
    EXPECT_EQ(Condition().m_dMoveTime, 1.0);
    EXPECT_EQ(StoredSettings(), 0);
}

// OnInitDialog fills the shared condition from the registry, so the cam curve 4 and condition 6
// saved beforehand appear in Condition().
TEST_F(AIGainDialogTest, StartDialogLoadsTheRegistryAndWarnsWhenItCannotSave)
{
    CAIGainTuneCondition stored;
    stored.m_nCamCurve = 4;
    stored.SetConditionData(6, {1, 77, 5, 9});
    ASSERT_EQ(CAIGainRegistry::Save(stored), 0);
    CAIGainTuneDlg dlg(nullptr, &Speed(), 1);
    dlg.OnInitDialog();
    EXPECT_EQ(Condition().m_nCamCurve, 4);
    EXPECT_EQ(Condition().GetConditionData(6), (_STCONDITIONDATA{1, 77, 5, 9}));

    // The settings file cannot be written: a warning, and the run starts all the same.
    const QString conf = SettingsStore::FilePath(SettingsStore::Root::CurrentUser);
    // Putting a directory at the settings file's path makes the save fail. The dialog still holds
    // what it loaded, and OK still ends as IDOK after the extra box.
    ASSERT_TRUE(QFile::remove(conf));
    ASSERT_TRUE(QDir().mkpath(conf));
    dlg.OnOK();
    EXPECT_EQ(dlg.GetModalResult(), IDOK);
    EXPECT_EQ(Boxes(), std::vector<int>({CAIGainTuneDlg::IDS_CONFIRM_START, CAIGainTuneDlg::IDS_REGISTRY_FAILED}));
}

TEST_F(AIGainDialogTest, AreaButtonFollowsTheAreaChoice)
{
    Speed().m_nTuneAreaMode = 1;
    CAIGainTuneDlg dlg(nullptr, &Speed(), 1);
    dlg.OnInitDialog();
    EXPECT_TRUE(dlg.IsDlgButtonChecked(CAIGainTuneDlg::IDC_AREA));
    EXPECT_TRUE(dlg.GetDlgItem(CAIGainTuneDlg::IDC_AREA_SELECT)->isEnabled());
    // A real click is used so that the button's signal runs the dialog's handler, which disables
    // the select button.
    dlg.GetDlgItemAs<QAbstractButton>(CAIGainTuneDlg::IDC_NO_AREA)->click();
    EXPECT_FALSE(dlg.GetDlgItem(CAIGainTuneDlg::IDC_AREA_SELECT)->isEnabled());
}

// ---- detail settings ----

TEST_F(AIGainDialogTest, DetailSettingsCutTheirDecimalsAndWriteTheConditionOnOK)
{
    // Each field keeps its own number of decimals: 0.25 at one becomes 0.2, 0.125 at two becomes
    // 0.12, 0.019 becomes 0.01, and 0.29 stays 0.29.
    CAIGainSettingDlg dlg(nullptr, &Speed());
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.GetDlgItemText(CAIGainSettingDlg::IDC_CAM), QStringLiteral("MS"));
    dlg.SetDlgItemText(CAIGainSettingDlg::IDC_CHECK_ANGLE, QStringLiteral("0.25"));
    dlg.SetDlgItemText(CAIGainSettingDlg::IDC_CHECK_TIME, QStringLiteral("0.125"));
    dlg.SetDlgItemText(CAIGainSettingDlg::IDC_BAND1_WEIGHT, QStringLiteral("0.019"));
    dlg.SetDlgItemText(CAIGainSettingDlg::IDC_BAND2_WEIGHT, QStringLiteral("0.29"));
    // Combo index 2 is stored as cam curve 4, so the index and the stored value differ.
    dlg.GetDlgItemAs<QComboBox>(CAIGainSettingDlg::IDC_CAM)->setCurrentIndex(2);
    dlg.CheckDlgButton(CAIGainSettingDlg::IDC_ADJUST_MODE, 1);
    // The box one past IDC_CONDITION4 is condition 5, which the condition keeps at index 4; its
    // box and the amplitude 40 are stored there.
    dlg.CheckDlgButton(CAIGainSettingDlg::IDC_CONDITION4 + 1, 1);   // condition 5
    dlg.SetDlgItemText(CAIGainSettingDlg::kAmplitudeIds[4], QStringLiteral("40"));
    dlg.OnOK();

    ASSERT_EQ(dlg.GetModalResult(), IDOK);
    const CAIGainTuneCondition& c = Condition();
    EXPECT_EQ(c.m_dCheckAngle, 0.2);
    EXPECT_EQ(c.m_dCheckTime, 0.12);
    EXPECT_EQ(c.m_dStab1Weight, 0.01);
    EXPECT_EQ(c.m_dStab2Weight, 0.29);
    // The check move text is built from the cut values: A0.2F0.12 forward and A-0.2F0.12 back.
    EXPECT_EQ(c.GetCheckMoveText(), QStringLiteral("N1G105;N2G92.1A0;N3G11;N4G91.1;N5A0.2F0.12;N6A-0.2F0.12;N7M30;"));
    EXPECT_EQ(c.m_nCamCurve, 4);
    EXPECT_EQ(c.m_nTuningMode, 1);
    EXPECT_EQ(c.GetConditionData(4), (_STCONDITIONDATA{1, 40, 1, 0}));
    EXPECT_TRUE(Boxes().empty());

    // Opened again, it shows what was stored and stores it unchanged.
    CAIGainSettingDlg again(nullptr, &Speed());
    again.OnInitDialog();
    EXPECT_EQ(again.GetDlgItemText(CAIGainSettingDlg::IDC_BAND2_WEIGHT), QStringLiteral("0.29"));
    EXPECT_TRUE(again.GetDlgItem(CAIGainSettingDlg::IDC_USE_PRM67)->isEnabled());
    again.OnOK();
    EXPECT_EQ(c.m_dStab2Weight, 0.29);
    EXPECT_EQ(c.m_dCheckTime, 0.12);
}

// Limits follow the series. YP accepts 80000 in position and 4194304 deviation. RP refuses 80000
// but accepts 10000 in position, and takes deviations up to 540672 but not 540673. A refusal shows
// one box and keeps the dialog open.
TEST_F(AIGainDialogTest, DetailSettingsRangesFollowTheDriverType)
{
    struct Case {
        std::int16_t type;
        const char* inPosition;
        const char* deviation;
        bool accepted;
    };
    const Case cases[] = {
        {RvType::YP, "80000", "4194304", true},
        {RvType::RP, "80000", "540672", false},
        {RvType::RP, "10000", "540672", true},
        {RvType::RP, "10000", "540673", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.inPosition << " " << c.deviation);
        ConnectType(c.type);
        CAIGainSettingDlg dlg(nullptr, &Speed());
        dlg.OnInitDialog();
        dlg.SetDlgItemText(CAIGainSettingDlg::IDC_INPOS_RANGE, QString::fromLatin1(c.inPosition));
        dlg.SetDlgItemText(CAIGainSettingDlg::IDC_CHECK_DEVIATION, QString::fromLatin1(c.deviation));
        dlg.SetDlgItemText(CAIGainSettingDlg::IDC_MOTOR_DEVIATION, QString::fromLatin1(c.deviation));
        dlg.OnOK();
        EXPECT_EQ(dlg.IsEnded(), c.accepted);
        EXPECT_EQ(Boxes().size(), c.accepted ? 0u : 1u);
    }
}

TEST_F(AIGainDialogTest, AutoTuningIsOfferedOnlyToTypesThatHaveIt)
{
    // Set once before and once after the reconnect, so the dialog sees 1 whatever the reconnect
    // does to the condition; OK on RK then writes 0.
    Condition().m_bAutoTuning = 1;
    ConnectType(RvType::RK);
    Condition().m_bAutoTuning = 1;
    CAIGainSettingDlg dlg(nullptr, &Speed());
    dlg.OnInitDialog();
    EXPECT_FALSE(dlg.GetDlgItem(CAIGainSettingDlg::IDC_AUTO_TUNING)->isEnabled());
    EXPECT_FALSE(dlg.IsDlgButtonChecked(CAIGainSettingDlg::IDC_AUTO_TUNING));
    dlg.OnOK();
    EXPECT_EQ(Condition().m_bAutoTuning, 0);

    ConnectType(RvType::RP);
    Condition().m_bAutoTuning = 1;
    CAIGainSettingDlg rp(nullptr, &Speed());
    rp.OnInitDialog();
    EXPECT_TRUE(rp.GetDlgItem(CAIGainSettingDlg::IDC_AUTO_TUNING)->isEnabled());
    EXPECT_TRUE(rp.IsDlgButtonChecked(CAIGainSettingDlg::IDC_AUTO_TUNING));
}

TEST_F(AIGainDialogTest, ConditionChecksEnableTheirFieldsAndInitializeWaitsForOK)
{
    Condition().SetConditionData(4, {1, 50, 2, 5});
    CAIGainSettingDlg dlg(nullptr, &Speed());
    dlg.OnInitDialog();
    const int amplitude = CAIGainSettingDlg::kAmplitudeIds[4];
    // For each of the amplitude, times and minus columns, the ids one below the field, the field
    // itself and two above follow the box. The id one above is left out of this list and checked
    // on its own below.
    const std::vector<int> fields = {amplitude - 1, amplitude, amplitude + 2,
                                     CAIGainSettingDlg::kTimesIds[4] - 1, CAIGainSettingDlg::kTimesIds[4],
                                     CAIGainSettingDlg::kTimesIds[4] + 2, CAIGainSettingDlg::kMinusIds[4] - 1,
                                     CAIGainSettingDlg::kMinusIds[4], CAIGainSettingDlg::kMinusIds[4] + 2};
    for (int id : fields)
        EXPECT_TRUE(dlg.GetDlgItem(id)->isEnabled()) << id;
    // Another field's bad entry does not keep the condition's fields from following its box.
    dlg.SetDlgItemText(CAIGainSettingDlg::IDC_CHECK_TIME, QStringLiteral("x"));
    dlg.GetDlgItemAs<QCheckBox>(CAIGainSettingDlg::IDC_CONDITION4 + 1)->click();
    for (int id : fields)
        EXPECT_FALSE(dlg.GetDlgItem(id)->isEnabled()) << id;
    EXPECT_TRUE(dlg.GetDlgItem(amplitude + 1)->isEnabled());   // the spin is left as it is
    EXPECT_EQ(dlg.GetDlgItemText(CAIGainSettingDlg::IDC_CHECK_TIME), QStringLiteral("x"));
    EXPECT_TRUE(Boxes().empty());
    // Conditions 1 to 3 have no box.
    EXPECT_EQ(dlg.GetDlgItem(1699)->inherits("QCheckBox"), false);

    // Initialize fills the fields with defaults, 30 for the amplitude and 0.1 for the check time,
    // but leaves the condition alone; Cancel then keeps it as it was.
    dlg.OnBnClickedInitialize();
    EXPECT_EQ(dlg.GetDlgItemText(amplitude), QStringLiteral("30"));
    EXPECT_EQ(dlg.GetDlgItemText(CAIGainSettingDlg::IDC_CHECK_TIME), QStringLiteral("0.1"));
    EXPECT_EQ(Condition().GetConditionData(4), (_STCONDITIONDATA{1, 50, 2, 5}));
    dlg.OnCancel();
    EXPECT_EQ(Condition().GetConditionData(4), (_STCONDITIONDATA{1, 50, 2, 5}));
}

// ---- area selection ----

TEST(AIGainAreaSelection, PressAndReleaseSpanARectangleThatCtrlToggles)
{
    auto cells = [](const CAIGainAreaSelection& s) {
        QStringList out;
        for (int g1 = 0; g1 < 16; ++g1)
            for (int g2 = 0; g2 < 16; ++g2)
                if (s.IsSelected(g1, g2))
                    out << QStringLiteral("%1,%2").arg(g1).arg(g2);
        return out;
    };
    const QStringList nine = {"2,1", "2,2", "2,3", "3,1", "3,2", "3,3", "4,1", "4,2", "4,3"};
    CAIGainAreaSelection s;
    s.Mark(9, 9, true);
    // Grid rows and columns carry two header lines, hence the +2. A press at cell (2, 3) and a
    // release at (4, 1) span rows 2 to 4 and columns 1 to 3 whichever corner comes first: nine
    // cells, replacing the mark at (9, 9).
    EXPECT_TRUE(s.MouseDown(2 + 2, 3 + 2, CAIGainAreaSelection::kLeftButton, 0));
    s.MouseUp(4 + 2, 1 + 2, CAIGainAreaSelection::kLeftButton, 0);
    EXPECT_EQ(cells(s), nine);
    EXPECT_TRUE(s.IsOkEnabled());

    // With Ctrl the same rectangle is toggled and the rest kept.
    s.Mark(3, 2, false);
    s.Mark(9, 9, true);
    // With Ctrl the press returns false and clears nothing. The release flips the nine cells,
    // eight of them on and (3, 2) turned off just before, which leaves only (3, 2) and (9, 9).
    EXPECT_FALSE(s.MouseDown(2 + 2, 3 + 2, CAIGainAreaSelection::kLeftButton, CAIGainAreaSelection::kCtrl));
    s.MouseUp(4 + 2, 1 + 2, CAIGainAreaSelection::kLeftButton, CAIGainAreaSelection::kCtrl);
    EXPECT_EQ(cells(s), QStringList({"3,2", "9,9"}));

    // A press in a header or with another button spans nothing.
    for (const auto& [row, col, button] : {std::tuple{1, 5, 1}, std::tuple{5, 0, 1}, std::tuple{5, 5, 4}}) {
        // Row 1 and column 0 are headers and button 4 spans nothing, so each press returns false
        // and the release after it changes no cell.
        EXPECT_FALSE(s.MouseDown(row, col, button, 0));
        s.MouseUp(6, 6, 1, 0);
        EXPECT_EQ(cells(s), QStringList({"3,2", "9,9"}));
    }

    // The cell G1 0, G2 0 alone offers no OK.
    s.MouseDown(2, 2, 1, 0);
    s.MouseUp(2, 2, 1, 0);
    EXPECT_EQ(cells(s), QStringList({"0,0"}));
    EXPECT_FALSE(s.IsOkEnabled());
}

TEST(AIGainAreaSelection, ShiftAndArrowKeysChooseFromTheGridsCurrentCell)
{
    CAIGainAreaSelection s;
    s.Mark(0, 5, true);
    // Grid rows 3 to 5 and columns 2 to 6 are cells g1 1 to 3 and g2 0 to 4, 3 times 5 = 15 cells,
    // and the earlier mark at (0, 5) is dropped.
    s.ShiftReleased(5, 6, 3, 2);   // rows 3..5, columns 2..6
    int n = 0;
    for (int g1 = 0; g1 < 16; ++g1)
        for (int g2 = 0; g2 < 16; ++g2)
            n += s.IsSelected(g1, g2) ? 1 : 0;
    EXPECT_EQ(n, 15);
    EXPECT_FALSE(s.IsSelected(0, 5));
    EXPECT_TRUE(s.IsOkEnabled());

    // A release at grid (2, 2) picks cell (0, 0) alone, which leaves OK off. Then (2, 3), cell (0,
    // 1), turns it on, and a release on the header row turns it off again.
    s.ArrowPressed();
    s.ArrowReleased(2, 2);   // cell (0, 0)
    EXPECT_TRUE(s.IsSelected(0, 0));
    EXPECT_FALSE(s.IsSelected(1, 0));
    EXPECT_FALSE(s.IsOkEnabled());
    s.ArrowPressed();
    s.ArrowReleased(2, 3);
    EXPECT_TRUE(s.IsOkEnabled());
    s.ArrowReleased(1, 3);   // a header
    EXPECT_FALSE(s.IsOkEnabled());
}

class AreaDialogTest : public AIGainDialogTest {
protected:
    // Sends real press and release events to the grid's viewport at the centres of two cells,
    // shifted past the header lines. The release carries no buttons held, as after a real release,
    // and both events carry the same modifiers.
    void Click(CAIGainTuneAreaSelDlg& dlg, int fromG1, int fromG2, int toG1, int toG2,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        CVSFlexGrid* g = dlg.Grid();
        auto at = [g](int g1, int g2) { return g->visualItemRect(g->item(g1 + 2, g2 + 2)).center(); };
        const QPoint from = at(fromG1, fromG2);
        const QPoint to = at(toG1, toG2);
        QMouseEvent press(QEvent::MouseButtonPress, from, g->viewport()->mapToGlobal(from), Qt::LeftButton,
                          Qt::LeftButton, modifiers);
        QApplication::sendEvent(g->viewport(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, to, g->viewport()->mapToGlobal(to), Qt::LeftButton,
                            Qt::NoButton, modifiers);
        QApplication::sendEvent(g->viewport(), &release);
    }
    DWORD Colour(CAIGainTuneAreaSelDlg& dlg, int g1, int g2)
    {
        return dlg.Grid()->Cell(CVSFlexGrid::CellBackColour, g1 + 2, g2 + 2).toUInt();
    }
};

TEST_F(AreaDialogTest, TheGridShowsTheMarksAndOKWritesTheChoiceBack)
{
    CAIGainTuneAreaSelDlg dlg;
    dlg.SetDocument(&Speed());
    dlg.resize(700, 600);
    dlg.OnInitDialog();
    EXPECT_FALSE(dlg.GetDlgItem(IDOK)->isEnabled());   // no marks yet
    EXPECT_EQ(dlg.Grid()->TextMatrix(0, 5), QStringLiteral("G2"));
    EXPECT_EQ(dlg.Grid()->TextMatrix(1, 12), QStringLiteral("A"));
    EXPECT_EQ(dlg.Grid()->TextMatrix(17, 1), QStringLiteral("F"));

    Click(dlg, 0, 0, 0, 0);
    EXPECT_EQ(Colour(dlg, 0, 0), CAIGainTuneAreaSelDlg::kSelectedColour);
    EXPECT_FALSE(dlg.GetDlgItem(IDOK)->isEnabled());
    // Ctrl adds cells g1 2 to 4, g2 1 to 3 to (0, 0), ten in all, which the sum below counts after
    // OK; (5, 2) lies outside and stays free.
    Click(dlg, 2, 3, 4, 1, Qt::ControlModifier);
    EXPECT_TRUE(dlg.GetDlgItem(IDOK)->isEnabled());
    EXPECT_EQ(Colour(dlg, 3, 2), CAIGainTuneAreaSelDlg::kSelectedColour);
    EXPECT_EQ(Colour(dlg, 5, 2), CAIGainTuneAreaSelDlg::kFreeColour);

    dlg.OnOK();
    const auto& marks = Speed().m_cellMarks;
    int n = 0;
    for (const auto& row : marks)
        for (int m : row)
            n += m;
    EXPECT_EQ(n, 10);
    EXPECT_EQ(marks[0][0], 1);   // written as chosen; the run never tunes it
    EXPECT_EQ(marks[4][1], 1);

    // Shown again; Cancel after another choice leaves the marks.
    CAIGainTuneAreaSelDlg again;
    again.SetDocument(&Speed());
    again.resize(700, 600);
    again.OnInitDialog();
    EXPECT_TRUE(again.GetDlgItem(IDOK)->isEnabled());
    EXPECT_EQ(Colour(again, 4, 1), CAIGainTuneAreaSelDlg::kSelectedColour);
    // A plain click replaces the loaded choice with (7, 7) alone, repainting (4, 1) free; Cancel
    // must then leave the document's marks untouched.
    Click(again, 7, 7, 7, 7);
    EXPECT_EQ(Colour(again, 4, 1), CAIGainTuneAreaSelDlg::kFreeColour);
    again.OnCancel();
    EXPECT_EQ(Speed().m_cellMarks, marks);
    EXPECT_EQ(Speed().m_cellMarks[7][7], 0);
}

} // namespace
