// The tuning status page: its status words, its readings against the
// simulated driver, its document and its view.
#include "editdata/ListingCommands.h"
#include "platform/StringTable.h"
#include "shell/PageViews.h"
#include "shell/RvDocManager.h"
#include "shell/RvSuiteDoc.h"
#include "shell/SubDocSet.h"
#include "driver/CommDlgAccess.h"
#include "support/SimLink.h"
#include "waveform/RvThuningDoc.h"
#include "waveform/RvThuningView.h"
#include "waveform/TuningRegistration.h"
#include "waveform/TuningStatusReader.h"
#include "waveform/TuningTestSupport.h"
#include "waveform/WaveformTestSupport.h"

#include <QFile>
#include <gtest/gtest.h>
#include <memory>

namespace {

using Reader = CTuningStatusReader;

// The page's commands after the driver was identified.
const QStringList kReadings = {
    QStringLiteral("L9 80\r\n"), QStringLiteral("L9 81\r\n"), QStringLiteral("L9 82\r\n"),
    QStringLiteral("L9 87\r\n"), QStringLiteral("L9 88\r\n"), QStringLiteral("L9 89\r\n"),
    QStringLiteral("L9 66\r\n"), QStringLiteral("L9 62\r\n"), QStringLiteral("L9 63\r\n"),
    QStringLiteral("L9 64\r\n"), QStringLiteral("L9 65\r\n"), QStringLiteral("L9 70\r\n"),
    QStringLiteral("L9 71\r\n"),
};

// The offline flag lives in the shared document manager, so each test's changes to it are undone
// in TearDown.
class TuningStatus : public ::testing::Test {
protected:
    void SetUp() override { m_before = GetRvDocManager()->GetOfflineFlag(); }
    void TearDown() override { GetRvDocManager()->SetOfflineFlag(m_before); }

    // Runs one status read over the link's dialog into the fixture's document, with no third
    // object, and returns what was read.
    Reader::Result Update(SimLink& link)
    {
        Reader::Result r;
        Reader::Update(&link.dlg(), m_doc, nullptr, r);
        return r;
    }
    // The commands sent after identification ("L88" and what it needs).
    static QStringList AfterIdentification(const QStringList& transcript)
    {
        const qsizetype at = transcript.indexOf(QStringLiteral("L9 80\r\n"));
        return at < 0 ? QStringList() : transcript.mid(at);
    }

    // Kept across Update calls, so a later read in the same test finds the driver type the earlier
    // one stored.
    CRvThuningDoc m_doc;
    int m_before = 0;
};

} // namespace

TEST(TuningStatusWords, GainAdjustmentStatus)
{
    // None is 0, and the other three are the string ids of the status words.
    const UINT none = 0, notAdjusted = 4846, autoSet = 4847, manual = 4848;
    const struct {
        const char *g1, *g2, *p80, *p81, *p82;
        UINT status;
    } cases[] = {
        {"8", "0", "0", "0", "0", notAdjusted},
        {"8", "0", "0", "1.5", "0", none},       // factory switch with a gain set
        {"8", "0", "0.0", "0", "0", none},       // "0.0" is not the text "0"
        {"0", "0", "0", "0", "0", none},
        {"0", "0", "0.0", "0", "0", autoSet},
        {"0", "0", "12.5", "3", "0.2", autoSet},
        {"3", "7", "0", "0", "0", manual},
        {"0", "1", "", "", "", manual},          // the switch alone says manual
        {"F", "0", "1", "1", "1", manual},
        // Readings that failed give no status at all.
        {"", "", "0", "0", "0", none},
        {"0", "", "1", "1", "1", none},
        {"0", "0", "", "0", "0", none},
        {"8", "0", "0", "0", "", none},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Reader::GainStatusId(c.g1, c.g2, c.p80, c.p81, c.p82), c.status)
            << c.g1 << "-" << c.g2 << " " << c.p80 << " " << c.p81 << " " << c.p82;
}

TEST(TuningStatusWords, FilterSwitchBits)
{
    // 5 = low-pass 1 and notch 1.
    const char* expected[] = {"ON", "OFF", "ON", "OFF"};
    // 5 is binary 0101, so bits 0 and 2 read ON and bits 1 and 3 read OFF.
    for (int bit = 0; bit < 4; ++bit)
        EXPECT_EQ(Reader::SwitchText(5, bit), QLatin1String(expected[bit])) << bit;
    // 15 sets all four bits.
    EXPECT_EQ(Reader::SwitchText(15, 3), QStringLiteral("ON"));
    EXPECT_EQ(Reader::SwitchText(0, 0), QStringLiteral("OFF"));
}

TEST_F(TuningStatus, FreshDriverReadsEverythingInOrderAndShowsItsFiltersUntouched)
{
    SimLink link(RvType::RP);
    // Parameter 66 holds the filter switches, and 5 gives the ON, OFF, ON, OFF read below.
    link.engine().SetParam(66, QStringLiteral("5"));
    GetRvDocManager()->SetOfflineFlag(1);
    const Reader::Result r = Update(link);

    EXPECT_EQ(m_doc.m_strDriverType, QStringLiteral("RP type"));
    // A successful read clears the offline flag set just above.
    EXPECT_EQ(GetRvDocManager()->GetOfflineFlag(), 0);
    const QStringList t = link.Transcript();
    ASSERT_TRUE(t.contains(QStringLiteral("L88\r\n")));
    // The gain switch, then the readings.
    EXPECT_EQ(AfterIdentification(t), kReadings);
    // The gain switch command goes right before the first reading.
    EXPECT_EQ(t.at(t.indexOf(QStringLiteral("L9 80\r\n")) - 1), QStringLiteral("L9M 1015\r\n"));

    EXPECT_FALSE(r.Value(1579).isEmpty());
    EXPECT_EQ(r.Value(1581), QStringLiteral("0"));
    EXPECT_EQ(r.Value(1583), QStringLiteral("0"));
    EXPECT_EQ(r.Value(1587), link.engine().Param(80));
    EXPECT_EQ(r.Value(1599), link.engine().Param(89));
    EXPECT_EQ(r.Value(1604), QStringLiteral("ON"));
    EXPECT_EQ(r.Value(1606), QStringLiteral("OFF"));
    EXPECT_EQ(r.Value(1608), QStringLiteral("ON"));
    EXPECT_EQ(r.Value(1610), QStringLiteral("OFF"));
    EXPECT_EQ(r.Value(1614), link.engine().Param(62));
    EXPECT_EQ(r.Value(1628), link.engine().Param(71));
    // The series' filter values: not adjusted.
    EXPECT_TRUE(r.filterStatusShown);
    EXPECT_EQ(r.Value(1612), LoadStringId(4846));
    // A fresh driver raises no message box.
    EXPECT_TRUE(link.BoxIds().empty());
}

TEST_F(TuningStatus, TunedGainsAndAMovedFilter)
{
    SimLink link(RvType::YP);
    // A gain of 0.5 makes the status automatically set, and the filter value moved to 420 keeps
    // the filters from counting as untouched.
    link.engine().SetParam(80, QStringLiteral("0.5"));
    link.engine().SetParam(64, QStringLiteral("420"));
    const Reader::Result r = Update(link);
    EXPECT_TRUE(r.gainStatusShown);
    EXPECT_EQ(r.Value(1585), LoadStringId(4847));
    EXPECT_FALSE(r.filterStatusShown);
    EXPECT_TRUE(r.Value(1612).isEmpty());
    EXPECT_EQ(r.Value(1620), QStringLiteral("420"));

    // A refused filter read leaves its field empty and does not count as untouched.
    link.engine().SetParam(64, link.engine().DefaultParam(64));
    link.engine().ForceRefusal(QStringLiteral("L9 70"));
    const Reader::Result refused = Update(link);
    EXPECT_TRUE(refused.Value(1626).isEmpty());
    EXPECT_FALSE(refused.filterStatusShown);
}

TEST_F(TuningStatus, NvGainSwitchComesFromItsParameters)
{
    SimLink link(RvType::NV);
    // An NV type reads its gain switch from parameters 101 and 102, sent right before the
    // readings.
    link.engine().SetParam(101, QStringLiteral("8"));
    link.engine().SetParam(102, QStringLiteral("0"));
    for (int n : {80, 81, 82})
        link.engine().SetParam(n, QStringLiteral("0"));
    const Reader::Result r = Update(link);
    const QStringList t = link.Transcript();
    const qsizetype at = t.indexOf(QStringLiteral("L9 80\r\n"));
    ASSERT_GE(at, 2);
    EXPECT_EQ(t.mid(at - 2, 2), QStringList({QStringLiteral("L9 101\r\n"), QStringLiteral("L9 102\r\n")}));
    EXPECT_EQ(r.Value(1581), QStringLiteral("8"));
    // Switch 8 and 0 with all gains "0" gives not adjusted, as in GainAdjustmentStatus.
    EXPECT_EQ(r.Value(1585), LoadStringId(4846));
    EXPECT_TRUE(r.gainStatusShown);
}

TEST_F(TuningStatus, OlderTypesGetDashesForTheFiltersAndNoGains)
{
    SimLink link(RvType::P);
    const Reader::Result r = Update(link);
    // An older type raises message 3099 and sends nothing after identification.
    EXPECT_EQ(link.BoxIds(), std::vector<int>({3099}));
    EXPECT_TRUE(AfterIdentification(link.Transcript()).isEmpty());
    for (int id : Reader::kFilterIds)
        EXPECT_EQ(r.Value(id), QStringLiteral("-")) << id;
    // Every gain field stays empty, since no gain reading is sent.
    for (int id : {1579, 1581, 1583, 1585, 1587, 1588, 1591, 1593, 1596, 1599})
        EXPECT_TRUE(r.Value(id).isEmpty()) << id;
}

TEST_F(TuningStatus, ClosedPortAndFailedIdentificationLeaveEverythingEmpty)
{
    {
        SimLink link(RvType::RP, SimLink::Port::Closed);
        // Cancel in message 3000 stops the read before any command is sent.
        link.boxes().Answer(IDCANCEL);
        const Reader::Result r = Update(link);
        EXPECT_EQ(link.BoxIds(), std::vector<int>({3000}));
        EXPECT_TRUE(link.Transcript().isEmpty());
        EXPECT_TRUE(r.values.empty());
    }
    {
        // OK reopens the port and goes on.
        SimLink link(RvType::RK, SimLink::Port::Closed);
        const Reader::Result r = Update(link);
        EXPECT_EQ(link.BoxIds(), std::vector<int>({3000}));
        EXPECT_EQ(AfterIdentification(link.Transcript()), kReadings);
        EXPECT_FALSE(r.values.empty());
    }
    {
        SimLink link(RvType::RP);
        // The identification reply is an error, so the read stops after L88, sends nothing more
        // and shows no box.
        link.engine().ForceReply(QStringLiteral("L88"), QStringLiteral("Com Err"));
        const Reader::Result r = Update(link);
        EXPECT_EQ(link.Transcript(), QStringList({QStringLiteral("L88\r\n")}));
        EXPECT_TRUE(r.values.empty());
        EXPECT_TRUE(link.BoxIds().empty());
    }
}

TEST_F(TuningStatus, NewDocumentTakesTheRememberedTypeOrPType)
{
    CRvDocManager* manager = GetRvDocManager();
    const QString before = manager->GetDriverTypeText();
    // The remembered type text is used when it names a type; otherwise the document takes string
    // 5004.
    manager->SetDriverTypeText(QStringLiteral("NV type"));
    ASSERT_TRUE(m_doc.OnNewDocument());
    EXPECT_EQ(m_doc.m_strDriverType, QStringLiteral("NV type"));
    EXPECT_EQ(m_doc.m_typeMng.GetType(), RvType::NV);
    manager->SetDriverTypeText(QStringLiteral("no such type"));
    ASSERT_TRUE(m_doc.OnNewDocument());
    EXPECT_EQ(m_doc.m_strDriverType, LoadStringId(5004));
    manager->SetDriverTypeText(before);
}

TEST_F(TuningStatus, SavingThePageAsTextFailsWithTheSaveMessageAndWritesNothing)
{
    ScopedRegisteredTuning registered;
    QTemporaryDir dir;
    CRvSuiteDoc doc;
    ASSERT_NE(dynamic_cast<CRvThuningDoc*>(doc.m_subDocs.Tuning()), nullptr);
    ScriptedMessageBoxes boxes;
    const QString path = dir.filePath(QStringLiteral("status.txt"));
    // Saving in format 2 fails: one box with the save message, and no file on disk.
    doc.SaveAsPath(path, 2);
    EXPECT_FALSE(QFile::exists(path));
    ASSERT_EQ(boxes.Records().size(), 1u);
    EXPECT_EQ(boxes.Records()[0].text, QStringLiteral("Failed to save document."));
}

TEST_F(TuningStatus, RegisteredPageShowsWhatTheUpdateRead)
{
    ScopedRegisteredTuning registered;
    // Registering the tuning page also registers command 32859.
    EXPECT_NE(ListingCommands::Find(32859), nullptr);
    SimLink link(RvType::RP);
    link.engine().SetParam(81, QStringLiteral("2.5"));
    link.engine().SetParam(66, QStringLiteral("10"));
    // Installing the link's dialog lets the page's own update reach the simulated driver.
    ScopedCommDlg installed(&link.dlg());
    CRvSuiteDoc doc;
    std::unique_ptr<CView> made(PageViews::Create(2, 0));
    auto* view = qobject_cast<CRvThuningView*>(made.get());
    ASSERT_NE(view, nullptr);
    view->SetDocument(&doc);

    GetRvDocManager()->SetOfflineFlag(1);
    view->OnInitialUpdate();
    // Offline, first display sends nothing and hides the two status rows.
    EXPECT_TRUE(link.Transcript().isEmpty());  // offline: the page leaves the link alone
    EXPECT_FALSE(view->IsShown(1585));
    EXPECT_FALSE(view->IsShown(1612));

    // The update reads the driver through the installed dialog and fills the view from what it
    // read.
    view->OnUpdateStatus();
    EXPECT_EQ(doc.m_subDocs.Tuning()->m_strDriverType, QStringLiteral("RP type"));
    EXPECT_EQ(view->ValueText(1588), QStringLiteral("2.5"));
    EXPECT_TRUE(view->IsShown(1584));
    EXPECT_TRUE(view->IsShown(1585));
    EXPECT_EQ(view->ValueText(1585), LoadStringId(4847));
    // 10 is binary 1010, so bits 1 and 3 read ON and bits 0 and 2 read OFF.
    EXPECT_EQ(view->ValueText(1604), QStringLiteral("OFF"));
    EXPECT_EQ(view->ValueText(1606), QStringLiteral("ON"));
    EXPECT_EQ(view->ValueText(1610), QStringLiteral("ON"));
    EXPECT_TRUE(view->IsShown(1612));

    // The next update starts from empty fields: a refused gain stays empty.
    link.engine().ForceRefusal(QStringLiteral("L9 81"));
    // The refused gain leaves its field empty, and without it there is no gain status, so its row
    // is hidden.
    view->OnUpdateStatus();
    EXPECT_TRUE(view->ValueText(1588).isEmpty());
    EXPECT_FALSE(view->IsShown(1585));
    // Detaches the view from the suite document before either goes out of scope.
    view->SetDocument(nullptr);
}
