// The wizard's model without any window: opening and closing an edit data of
// every series, the written form of every parameter, the store boxes, and the
// rules the pages apply when they come to the front.
#include "params/ParaWizardModel.h"
#include "params/WizardFixture.h"

#include <functional>
#include <gtest/gtest.h>

using namespace wizard_test;

namespace {

// Parameter numbers the tests treat as the filter group: ClearIncompleteGroups empties all seven
// together, and CollectFromPages sets all their flags from m_bStoreFilter.
constexpr int kFilter[] = {62, 63, 64, 65, 66, 70, 71};
// Parameter numbers the tests treat as the auto-tuning group: all eight flags follow
// m_bStoreTuning, and the filter page reads m_nValue[83] from this group to decide whether tuning
// can be stored.
constexpr int kTuning[] = {79, 80, 81, 82, 83, 87, 88, 89};

// Runs the whole cycle a page edit goes through (Load, Open, Close) with no page touched, and
// returns the model so its written texts can be compared with the edit data it was loaded from.
CParaWizardModel OpenedAndClosed(CSBookWinDoc& doc)
{
    CParaWizardModel m(&doc.m_typeMng);
    m.Load(doc.m_strParam, doc.m_nStoreFlag, doc.m_nParamCount);
    m.Open();
    m.Close();
    return m;
}

// Whatever the wizard writes is a value the series accepts, nothing read
// from the driver is lost, and a text the series leaves empty stays empty
// (an empty 31 used to come back as "0 msec", below its minimum of 1).
TEST(WizardModel, OpeningAndClosingWritesOnlyValidValuesForEverySeries)
{
    // Each series is checked twice: once with values read from a driver, and once with an edit
    // data whose texts were cleared.
    for (std::int16_t type : AllSeries()) {
        for (bool cleared : {false, true}) {
            auto t = cleared ? ClearedEditData(type) : LoadedEditData(type);
            const CSBookWinDoc& before = *t->doc;
            const CParaWizardModel m = OpenedAndClosed(*t->doc);
            const auto info = PrmInfoOf(type);
            for (int n = 1; n <= 120; ++n) {
                const QString& text = m.m_strParam[n];
                // Only texts the cycle changed must be valid, so a driver text the parameter
                // information rejects but the wizard leaves alone does not fail the test.
                if (text != before.m_strParam[n]) {
                    EXPECT_TRUE(info->IsValidValue(text, n)) << type << " PRM" << n << " " << text.toStdString();
                }
                // For read data, emptiness must match both ways: the wizard neither empties a
                // value nor fills a text that was empty.
                if (!cleared) {
                    EXPECT_EQ(text.isEmpty(), before.m_strParam[n].isEmpty()) << type << " PRM" << n;
                }
            }
            // These four parameters can be written as an empty text (see the 0 and "0" cases in
            // WrittenFormOfEveryParameter); when the series does not offer them, a cleared edit
            // data must not gain a value.
            for (int n : {30, 31, 32, 72}) {
                if (cleared && !m.IsOffered(n)) {
                    EXPECT_TRUE(m.m_strParam[n].isEmpty()) << type << " PRM" << n;
                }
            }
        }
    }
}

// A group is incomplete only by the values the series reads: the P and QP
// series never read 79, and their auto-tuning values stay.
TEST(WizardModel, GroupsAreEmptiedOnlyForValuesTheSeriesReads)
{
    // RP reads 79 and its loaded data is complete, so all three series must keep the tuning group
    // untouched: the cleared marker stays 0, PRM80's text stays, and PRM87's flag stays.
    for (std::int16_t type : {RvType::P, RvType::QP, RvType::RP}) {
        auto t = LoadedEditData(type);
        for (int n : kTuning)
            t->doc->m_nStoreFlag[n] = 1;
        const QString p80 = t->doc->m_strParam[80];
        // Guards the check on PRM80 below, which would pass trivially if the text were already
        // empty.
        ASSERT_FALSE(p80.isEmpty()) << type;
        CParaWizardModel m(&t->doc->m_typeMng);
        m.Load(t->doc->m_strParam, t->doc->m_nStoreFlag, 120);
        m.ClearIncompleteGroups();
        EXPECT_EQ(m.m_bTuningCleared, 0) << type;
        EXPECT_EQ(m.m_strParam[80], p80) << type;
        EXPECT_EQ(m.m_nStoreFlag[87], 1) << type;
    }
    // One missing filter value empties the whole group and clears its flags.
    auto t = LoadedEditData(RvType::RP);
    // Only PRM63 is emptied, yet the whole filter group is expected to go.
    t->doc->m_strParam[63].clear();
    for (int n : kFilter)
        t->doc->m_nStoreFlag[n] = 1;
    CParaWizardModel m(&t->doc->m_typeMng);
    m.Load(t->doc->m_strParam, t->doc->m_nStoreFlag, 120);
    // Open runs the group check by itself: the cleared markers are read right after it, with no
    // explicit ClearIncompleteGroups call.
    m.Open();
    EXPECT_EQ(m.m_bFilterCleared, 1);
    EXPECT_EQ(m.m_bTuningCleared, 0);
    // The emptying reaches the texts and flags only at Close, where all seven filter texts come
    // back empty and all seven flags come back 0.
    m.Close();
    for (int n : kFilter) {
        EXPECT_TRUE(m.m_strParam[n].isEmpty()) << n;
        EXPECT_EQ(m.m_nStoreFlag[n], 0) << n;
    }
    // A cleared edit data has every group it reads cleared.
    auto c = ClearedEditData(RvType::NV);
    CParaWizardModel cm(&c->doc->m_typeMng);
    cm.Load(c->doc->m_strParam, c->doc->m_nStoreFlag, 120);
    cm.ClearIncompleteGroups();
    // NV reads the filter, tuning and gain groups, and a cleared edit data has none of them
    // complete, so each of the three markers is 1 and the sum is 3.
    EXPECT_EQ(cm.m_bFilterCleared + cm.m_bTuningCleared + cm.m_bGainCleared, 3);
}

TEST(WizardModel, WrittenFormOfEveryParameter)
{
    CRvTypeSBookMng mng;
    mng.SetEditType(RvType::RK);
    mng.CreatePrmInfo();
    using Set = std::function<void(CParaWizardModel&)>;
    const Set none = [](CParaWizardModel&) {};
    // Builders for the page edit of a case: each writes one page field for parameter n, whether
    // integer, real or text.
    auto value = [](int n, int v) { return Set([n, v](CParaWizardModel& m) { m.m_nValue[n] = v; }); };
    auto real = [](int n, double v) { return Set([n, v](CParaWizardModel& m) { m.m_dValue[n] = v; }); };
    auto text = [](int n, const char* v) {
        return Set([n, v](CParaWizardModel& m) { m.m_strValue[n] = QString::fromUtf8(v); });
    };
    const struct {
        int n;
        const char* before;
        // The edit applied between setting the driver text and rebuilding; none leaves the page
        // fields as they are, so the case checks how the driver text alone is rewritten.
        Set set;
        const char* after;
    } cases[] = {
        {1, "1", text(1, "1:MS"), "1:MS"},
        {4, "3:x", text(4, "3"), "3:x"},  // no item offered the value: the text stays
        {2, "", real(2, 1.25), "1.25 sec"},
        {2, "", real(2, 0.014), "0.01 sec"},
        {3, "", value(3, -5), "-5 Pulse"},
        {5, "", real(5, 2.25), "2.3 rpm"},
        {6, "", real(6, 0.1), "0.1 sec"},
        {8, "", value(8, 9999999), "9999999 Pulse"},
        {11, "", value(11, 60), "60 sec"},
        {11, "", [](CParaWizardModel& m) { m.m_nValue[11] = 60; m.m_bInfinity = 1; }, "999 sec"},
        {14, "", real(14, 2.0), "2 rpm"},
        {15, "", real(15, 1.0), "1 sec"},
        {16, "", value(16, 2000), "2000 Pulse"},
        {17, "", value(17, 5), "5 Time"},
        {18, "", text(18, "12"), "12 Pulse"},
        {18, "", text(18, ""), ""},
        {19, "", value(19, 4000), "4000 Pulse"},
        {20, "", value(20, 4866), "4866 Pulse"},
        {21, "", value(21, 5), "5 p/ms2"},
        {21, "", [](CParaWizardModel& m) { m.m_nValue[21] = 2; m.m_bMaxTorqueDecel = 1; }, "999 p/ms2"},
        {22, "", value(22, 1000), "1000 msec"},
        {23, "", text(23, "3:stop"), "3:stop"},
        {24, "", text(24, "40"), "40 Celsius"},
        {26, "x", text(26, "1:out"), "x"},  // not offered by the series
        {27, "", value(27, 250), "250 msec"},
        {30, "5 %", value(30, 5), "5 %"},
        {30, "", value(30, 0), ""},
        {31, "", value(31, 0), ""},
        {32, "1", text(32, "1"), "1"},
        {32, "", text(32, "0"), ""},
        {33, "", value(33, 10), "10 %"},
        {37, "", value(37, 1500), "1500 Pulse"},
        {45, "", value(45, 100), "100 Pulse"},
        {46, "", value(46, 200), "200 Pulse"},
        {47, "", value(47, 100), "100 msec"},
        {50, "", value(50, 33792), "33792 P/rev"},
        {52, "0", text(52, "1:stop"), "1:stop"},
        {62, "200", none, "200 Hz"},
        {62, "", none, ""},
        {66, "1 x", none, "1"},
        {67, "", value(67, 100000), "100000 Pulse"},
        {72, "", real(72, 0.3), ""},
        {72, "1.0", real(72, 1.0), "1"},
        {72, "0.3", real(72, 0.3), "0.3"},
        {80, "1.5", real(80, 9.0), "1.5"},
        {88, "100", none, "100 P/ms"},
        {101, "8 x", value(101, 3), "8 x"},
        {40, "abc", none, "abc"},
    };
    for (const auto& c : cases) {
        // A new model for each case, so no page field from an earlier case can affect the text
        // being checked.
        CParaWizardModel m(&mng);
        m.m_strParam[c.n] = QString::fromUtf8(c.before);
        c.set(m);
        m.RebuildTexts();
        EXPECT_EQ(m.m_strParam[c.n], QString::fromUtf8(c.after)) << "PRM" << c.n << " from " << c.before;
    }
}

TEST(WizardModel, StoreBoxesAndTheFlagsTheyStandFor)
{
    // Built without a type manager: the store boxes are distributed and collected from the flags
    // alone.
    CParaWizardModel m;
    // Odd parameters start flagged and even ones unflagged, so a box that copies its own flag
    // shows the parity, e.g. box 3 is 1 and box 22 is 0.
    for (int n = 1; n <= 120; ++n)
        m.m_nStoreFlag[n] = n % 2;
    m.m_nStoreFlag[80] = 1;
    // The group boxes are expected to follow one member each: the filter box follows PRM62 (set to
    // 0 here), and the tuning box follows PRM80 (set to 1).
    m.m_nStoreFlag[62] = 0;
    m.DistributeToPages();
    EXPECT_EQ(m.m_nStoreBox[3], 1);
    EXPECT_EQ(m.m_nStoreBox[22], 0);
    EXPECT_EQ(m.m_nStoreBox[57], 1);
    EXPECT_EQ(m.m_nStoreBox[72], 0);
    EXPECT_EQ(m.m_bStoreFilter, 0);
    EXPECT_EQ(m.m_bStoreTuning, 1);
    EXPECT_EQ(m.m_bStoreGain, 1);

    // The parameters expected to have a box of their own; flipping each box must flip exactly that
    // flag.
    const std::vector<int> rows = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                                   17, 19, 21, 22, 23, 26, 27, 28, 29, 33, 34, 35, 36, 37, 38, 39,
                                   42, 45, 46, 47, 48, 50, 51, 52, 53, 54, 56, 57, 67, 72};
    // Snapshot of the flags, because CollectFromPages overwrites m_nStoreFlag in place.
    int before[121];
    std::copy(std::begin(m.m_nStoreFlag), std::end(m.m_nStoreFlag), before);
    for (int n : rows)
        m.m_nStoreBox[n] = 1 - m.m_nStoreBox[n];
    // Group boxes chosen to differ from what DistributeToPages set, so the expected values show
    // that each group's flags follow its box.
    m.m_bStoreFilter = 1;
    m.m_bStoreTuning = 0;
    m.m_bStoreGain = 1;
    m.CollectFromPages();
    for (int n = 1; n <= 120; ++n) {
        // Precedence of the expectation: a row of its own, then the filter group (box 1), then the
        // tuning group (box 0), then gain parameters 101 and 102 (box 1). Every other flag must
        // keep its value.
        int expected = before[n];
        if (std::find(rows.begin(), rows.end(), n) != rows.end())
            expected = 1 - before[n];
        else if (std::find(std::begin(kFilter), std::end(kFilter), n) != std::end(kFilter))
            expected = 1;
        else if (std::find(std::begin(kTuning), std::end(kTuning), n) != std::end(kTuning))
            expected = 0;  // every tuning flag follows the box set from 80's
        else if (n == 101 || n == 102)
            expected = 1;
        EXPECT_EQ(m.m_nStoreFlag[n], expected) << "PRM" << n;
    }
}

// Reading "999 sec" for PRM11 ticks m_bInfinity and puts 60 into the page value; Close writes "999
// sec" back, so the special text survives the round trip.
TEST(WizardModel, SpecialValuesOfParameters11And21)
{
    CRvTypeSBookMng mng;
    mng.SetEditType(RvType::RK);
    mng.CreatePrmInfo();
    CParaWizardModel m(&mng);
    m.m_strParam[1] = QStringLiteral("1:MS");
    m.m_strParam[11] = QStringLiteral("999 sec");
    m.Open();
    EXPECT_EQ(m.m_bInfinity, 1);
    EXPECT_EQ(m.m_nValue[11], 60);
    m.Close();
    EXPECT_EQ(m.m_strParam[11], QStringLiteral("999 sec"));

    // type: series of the edit data; value: PRM21 before the call; special: whether the series
    // reads value as its special rate; offered: what ApplyMaxTorqueDecel returns; ticked: the box
    // afterwards; after: PRM21 afterwards.
    const struct {
        std::int16_t type;
        int value;
        bool special;
        bool offered;
        int ticked;
        int after;
    } rates[] = {
        {RvType::RK, 999, true, true, 1, 2},     {RvType::YP, 9999, true, true, 1, 2},
        {RvType::YP, 999, false, true, 0, 999},  {RvType::P, 999, true, false, 0, 2},
        {RvType::NV, 120, false, true, 0, 120},
    };
    // Traced cases: RK with 999 and YP with 9999 are special, so the box is ticked and the value
    // becomes 2. YP with 999 is not special and stays 999. P with 999 is special but not offered,
    // so the value still becomes 2 while the box stays unticked.
    for (const auto& r : rates) {
        CRvTypeSBookMng typeMng;
        typeMng.SetEditType(r.type);
        typeMng.CreatePrmInfo();
        CParaWizardModel rate(&typeMng);
        rate.m_nValue[21] = r.value;
        bool special = false;
        EXPECT_EQ(rate.ApplyMaxTorqueDecel(special), r.offered) << r.type;
        EXPECT_EQ(special, r.special) << r.type;
        EXPECT_EQ(rate.m_bMaxTorqueDecel, r.ticked) << r.type;
        EXPECT_EQ(rate.m_nValue[21], r.after) << r.type;
    }
}

TEST(WizardModel, WhatTheIoAndFilterPagesShowPerSeries)
{
    const struct {
        std::int16_t type;
        bool older;
        bool fixed53;
        bool show72;
        bool tuning;
        bool gain;
    } cases[] = {
        {RvType::K, true, false, false, false, false},  {RvType::QK, true, false, false, false, false},
        {RvType::P, true, false, false, true, false},   {RvType::QP, true, false, false, true, false},
        {RvType::RK, false, false, true, false, false}, {RvType::RP, false, false, true, true, false},
        {RvType::NV, false, true, true, true, true},     {RvType::YP, false, false, true, true, false},
    };
    for (const auto& c : cases) {
        auto t = LoadedEditData(c.type);
        CParaWizardModel m(&t->doc->m_typeMng);
        m.Load(t->doc->m_strParam, t->doc->m_nStoreFlag, 120);
        m.Open();
        // All I/O boxes are ticked first, so the check on box 53 shows whether the rules untick
        // it.
        for (int n = 52; n <= 57; ++n)
            m.m_nStoreBox[n] = 1;
        bool older = false;
        bool fixed53 = false;
        m.ApplyIoTypeRules(older, fixed53);
        EXPECT_EQ(older, c.older) << c.type;
        EXPECT_EQ(fixed53, c.fixed53) << c.type;
        // Box 53 is unticked for the older series and for NV, where the I/O function is fixed;
        // every other series keeps it ticked.
        EXPECT_EQ(m.m_nStoreBox[53], c.older || c.fixed53 ? 0 : 1) << c.type;
        // Older series must set the page text of PRM52 to "1"; other series compare the text with
        // itself, so for them the check only runs the call.
        EXPECT_EQ(m.m_strValue[52], c.older ? QStringLiteral("1") : m.m_strValue[52]) << c.type;

        // A nonzero PRM83 value and ticked tuning and gain boxes let the rules show the filter
        // page's sections by series alone: only series with tuning keep the tuning box enabled and
        // ticked.
        m.m_nValue[83] = 5;
        m.m_bStoreTuning = m.m_bStoreGain = 1;
        const auto look = m.ApplyFilterPageRules();
        EXPECT_EQ(look.show72, c.show72) << c.type;
        EXPECT_EQ(look.tuningShown, c.tuning) << c.type;
        EXPECT_EQ(look.tuningBoxEnabled, c.tuning) << c.type;
        EXPECT_EQ(m.m_bStoreTuning, c.tuning ? 1 : 0) << c.type;
        EXPECT_EQ(look.gainShown, c.gain) << c.type;
        EXPECT_EQ(look.headingsShown, c.tuning || c.gain) << c.type;
        // Before auto tuning has run there is nothing to store.
        m.m_nValue[83] = 0;
        EXPECT_FALSE(m.ApplyFilterPageRules().tuningBoxEnabled) << c.type;
        EXPECT_EQ(m.m_bStoreTuning, 0) << c.type;
    }
}

} // namespace
