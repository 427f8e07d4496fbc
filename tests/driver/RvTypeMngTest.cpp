/*
 * Checks CRvTypeMng, which maps the type codes 0 to 12 to display names and back, range-checks
 * SetType, answers per-code family and support questions, converts auto-tuning levels, gives
 * position ranges, and parses and detects the type from the ROM version reply. Most tests build a
 * manager through WithType and then read its answers. ScriptedMessageBoxes captures message boxes,
 * so a test can assert which string ids were shown. Calls that take a link are given nullptr, and
 * the assertions fix what each such call yields without one.
 */
#include "driver/RvTypeCodes.h"
#include "driver/RvTypeMng.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"

#include <gtest/gtest.h>

namespace {

// Returns a fresh manager set to the given code. SetType ignores codes outside 0 to 12, so such a
// code leaves the default P in place.
CRvTypeMng WithType(int type)
{
    CRvTypeMng m;
    m.SetType(type);
    return m;
}

} // namespace

TEST(RvTypeMng, TypeNamesAndCodesConvertBothWays)
{
    const char* names[] = {"Undefine", "Old type", "D type",  "K type",  "QK type",    "P type", "QP type",
                           "QP2 type", "RK type",  "RP type", "FY1st type", "NV type", "YP type"};
    // Each code from 0 to 12 must round-trip: the name at its index converts back to the same
    // code, so the table order must follow the codes.
    for (int code = 0; code <= 12; ++code) {
        EXPECT_EQ(CRvTypeMng::TypeNameFromCode(code), QLatin1String(names[code])) << code;
        EXPECT_EQ(CRvTypeMng::TypeCodeFromName(QLatin1String(names[code])), code) << code;
    }
    // Codes outside 0 to 12 have no name and give an empty string.
    EXPECT_EQ(CRvTypeMng::TypeNameFromCode(13), QString());
    EXPECT_EQ(CRvTypeMng::TypeNameFromCode(-1), QString());
    // Unknown names give 0, except "Other type", which is taken as P. Matching is case-sensitive,
    // so "p type" is unknown.
    EXPECT_EQ(CRvTypeMng::TypeCodeFromName("Other type"), RvType::P);
    EXPECT_EQ(CRvTypeMng::TypeCodeFromName("p type"), 0);
    EXPECT_EQ(CRvTypeMng::TypeCodeFromName(""), 0);

    // The names follow the string table of the language in use.
    SetBuiltinStringLanguage(StringLanguage::Japanese);
    // String 5014 of the Japanese table must convert to YP, so TypeCodeFromName compares against
    // the table in use. English is set back afterwards so later tests see English names.
    EXPECT_EQ(CRvTypeMng::TypeCodeFromName(LoadStringId(5014)), RvType::YP);
    SetBuiltinStringLanguage(StringLanguage::English);
}

TEST(RvTypeMng, SetTypeAndSetTypeByName)
{
    CRvTypeMng m;
    // A new manager starts as P. The out-of-range codes 13 and -1 leave it unchanged, while 0 is
    // accepted.
    EXPECT_EQ(m.GetType(), RvType::P);
    EXPECT_EQ(m.GetTypeName(), "P type");
    m.SetType(13);
    EXPECT_EQ(m.GetType(), RvType::P);
    m.SetType(-1);
    EXPECT_EQ(m.GetType(), RvType::P);
    m.SetType(0);
    EXPECT_EQ(m.GetType(), 0);
    m.SetType(12);
    EXPECT_EQ(m.GetType(), RvType::YP);
    EXPECT_EQ(m.SetTypeByName("NV type"), RvType::NV);
    EXPECT_EQ(m.GetType(), RvType::NV);
    // An unknown name is not ignored the way a bad code is: it sets the type to 0 and returns 0.
    EXPECT_EQ(m.SetTypeByName("nonsense"), 0);
    EXPECT_EQ(m.GetType(), 0);
    // IsValidTypeCode accepts only 1 to 12, so 0 can be set but is not valid.
    for (int code = -1; code <= 13; ++code)
        EXPECT_EQ(CRvTypeMng::IsValidTypeCode(code), code >= 1 && code <= 12 ? 1 : 0) << code;
}

TEST(RvTypeMng, TypeTestsByCode)
{
    // code: NV, YP, RK/RP/YP, RP/NV/YP, auto-tunable, new generation, supported
    struct { int code, nv, yp, rkrpyp, rpnvyp, tunable, newgen, supported; } cases[] = {
        {0, 0, 0, 0, 0, 0, 0, 0},  {1, 0, 0, 0, 0, 0, 0, 0},  {2, 0, 0, 0, 0, 0, 0, 0},
        {3, 0, 0, 0, 0, 0, 0, 1},  {4, 0, 0, 0, 0, 0, 0, 1},  {5, 0, 0, 0, 0, 1, 0, 1},
        {6, 0, 0, 0, 0, 1, 0, 1},  {7, 0, 0, 0, 0, 0, 0, 0},  {8, 0, 0, 1, 0, 0, 1, 1},
        {9, 0, 0, 1, 1, 1, 1, 1},  {10, 0, 0, 0, 0, 0, 0, 0}, {11, 1, 0, 0, 1, 1, 1, 1},
        {12, 0, 1, 1, 1, 1, 1, 1},
    };
    // Every check in the loop passes flag 0, which shows nothing, so the box log must stay empty.
    ScriptedMessageBoxes boxes;
    for (auto c : cases) {
        CRvTypeMng m = WithType(c.code);
        SCOPED_TRACE(c.code);
        EXPECT_EQ(m.IsTypeNV(), c.nv);
        EXPECT_EQ(m.IsTypeYP(), c.yp);
        EXPECT_EQ(m.IsTypeRkRpYp(), c.rkrpyp);
        EXPECT_EQ(m.IsTypeRpNvYp(), c.rpnvyp);
        EXPECT_EQ(m.IsAutoTunableType(), c.tunable);
        // The static IsNewGenType and CheckNewGenType(0) must agree for each code. For example, 8
        // (RK) is new generation but not auto-tunable.
        EXPECT_EQ(CRvTypeMng::IsNewGenType(c.code), c.newgen);
        EXPECT_EQ(m.CheckNewGenType(0), c.newgen);
        EXPECT_EQ(m.CheckSupportedType(0), c.supported);
    }
    EXPECT_TRUE(boxes.Records().empty());

    // With flag 1 only a failed check shows its message.
    WithType(RvType::K).CheckSupportedType(1);
    WithType(RvType::K).CheckNewGenType(1);
    WithType(RvType::D).CheckSupportedType(1);
    WithType(RvType::YP).CheckNewGenType(1);
    ASSERT_EQ(boxes.Ids(), std::vector<int>({3099, 3098}));
    EXPECT_EQ(boxes.Records()[0].type, MB_OK | MB_ICONWARNING);
    EXPECT_EQ(boxes.Records()[1].text, LoadStringId(3098));
}

TEST(RvTypeMng, BaseSlotsGiveNeutralAnswers)
{
    // The base class's virtual slots do nothing. Text is left as it is, the edit type reads as
    // connected with code 0 and empty texts, and both detection calls return true without touching
    // their outputs, even with no link.
    CRvTypeMng m;
    QString text = "5";
    m.FillDefaultIfEmpty(text, 1);
    m.FormatParamText(text, 1);
    EXPECT_EQ(text, "5");
    EXPECT_EQ(m.IsEditTypeConnected(), 1);
    EXPECT_EQ(m.GetEditType(), 0);
    EXPECT_EQ(m.GetEditTypeText(), QString());
    EXPECT_EQ(m.GetModelText(), QString());
    QString name = "x", model = "y";
    EXPECT_TRUE(m.DetectType(nullptr, name));
    EXPECT_TRUE(m.IdentifyTypeAndModel(nullptr, name, model));
    EXPECT_EQ(name, "x");
}

TEST(RvTypeMng, AutoTuningLevelConversions)
{
    // For P, values below 1000 give level 1, values below 1500 give level 2, and 1500 up gives
    // level 3. NV moves the top step to 2000, so 1500 is still level 2 there. A negative value
    // gives level 1.
    struct { int type, value, level; } toLevel[] = {
        {RvType::P, 999, 1},   {RvType::P, 1000, 2},  {RvType::P, 1499, 2},  {RvType::P, 1500, 3},
        {RvType::NV, 999, 1},  {RvType::NV, 1499, 2}, {RvType::NV, 1500, 2}, {RvType::NV, 1999, 2},
        {RvType::NV, 2000, 3}, {RvType::YP, 1500, 3}, {RvType::RP, -5, 1},
    };
    for (auto c : toLevel)
        EXPECT_EQ(WithType(c.type).Prm87ToLevel(c.value), c.level) << c.type << " " << c.value;

    // NV level 3 gives 2000 and 1500. Level 4 gives prm87 0 but prm89 2000, and level 0 gives 0
    // for both. At level 2, YP and RP share prm87 1000 with NV but have their own prm89 (3950 and
    // 500).
    struct { int type, level, prm87, prm89; } toPrm[] = {
        {RvType::NV, 1, 500, 500},  {RvType::NV, 2, 1000, 1000}, {RvType::NV, 3, 2000, 1500},
        {RvType::NV, 4, 0, 2000},   {RvType::NV, 0, 0, 0},       {RvType::YP, 2, 1000, 3950},
        {RvType::YP, 1, 500, 2400}, {RvType::RP, 2, 1000, 500},  {RvType::P, 3, 1500, 700},
    };
    for (auto c : toPrm) {
        EXPECT_EQ(WithType(c.type).LevelToPrm87(c.level), c.prm87) << c.type << " " << c.level;
        EXPECT_EQ(WithType(c.type).LevelToPrm89(c.level), c.prm89) << c.type << " " << c.level;
    }
}

TEST(RvTypeMng, PositionRange)
{
    int lo = 0, hi = 0;
    // YP gets the wider range -4194304 to 4194303, that is -2^22 to 2^22-1. The other sampled
    // codes all get -540672 to 540671.
    WithType(RvType::YP).GetPositionRange(lo, hi);
    EXPECT_EQ(lo, -4194304);
    EXPECT_EQ(hi, 4194303);
    for (int type : {0, 5, 8, 9, 11}) {
        WithType(type).GetPositionRange(lo, hi);
        EXPECT_EQ(lo, -540672);
        EXPECT_EQ(hi, 540671);
    }
}

TEST(RvTypeMng, GainSwitchTextAndNoLink)
{
    // Gain switch text must be a plain decimal from 0 to 15 with no sign, leading zero or blank.
    for (int i = 0; i <= 15; ++i)
        EXPECT_EQ(CRvTypeMng::IsGainSwitchText(QString::number(i)), 1);
    for (const char* t : {"16", "-1", "00", "01", " 1", "1 ", "", "*", "Com Err", "A"})
        EXPECT_EQ(CRvTypeMng::IsGainSwitchText(QLatin1String(t)), 0) << t;

    ScriptedMessageBoxes boxes;
    CRvTypeMng nv = WithType(RvType::NV);
    int value = 7;
    // With no link, NV's read fails and zeroes its out value. RP's digit read empties both texts,
    // P's I/O interface name is "-" while RP's is empty, and detection fails with the name and the
    // type unchanged, all without a box.
    EXPECT_FALSE(nv.ReadGainSwitchPrm(nullptr, 1, value));
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(nv.IsGainSwitchZero(nullptr));
    EXPECT_FALSE(nv.ClearGainSwitchPrms(nullptr));
    QString g1 = "x", g2 = "y";
    WithType(RvType::RP).ReadGainSwitchDigits(nullptr, g1, g2);
    EXPECT_TRUE(g1.isEmpty() && g2.isEmpty());
    EXPECT_EQ(WithType(RvType::P).ReadIoInterfaceName(nullptr), "-");
    EXPECT_EQ(WithType(RvType::RP).ReadIoInterfaceName(nullptr), QString());
    QString name = "keep", reply = "keep";
    EXPECT_FALSE(nv.DetectTypeOnly(nullptr, name, reply));
    double version = 1.0;
    EXPECT_FALSE(nv.IdentifyDriver(nullptr, name, g1, reply, version));
    EXPECT_EQ(name, "keep");
    EXPECT_EQ(nv.GetType(), RvType::NV);
    EXPECT_TRUE(boxes.Records().empty());
}

TEST(RvTypeMng, VersionNumberFromRomVersionReply)
{
    // The number is read right after "Ver" and ends at the first character that cannot continue
    // it. "Ver4.00.00QP3" stops at the second dot and gives 4.0, and a non-digit straight after
    // "Ver" gives 0.
    struct { const char* reply; double version; } cases[] = {
        {"Ver3.65QP.A", 3.65}, {"Ver4.00.00QP3", 4.0}, {"Ver2.1", 2.1},    {"Ver7.10YP", 7.1},
        {"Ver", 0.0},          {"", 0.0},              {"VerX3.5", 0.0},  {"Ver12", 12.0},
    };
    for (auto c : cases)
        EXPECT_EQ(CRvTypeMng::VersionFromReply(QLatin1String(c.reply)), c.version) << c.reply;
}

TEST(RvTypeMng, DetectionRulesOnTheRomVersionReply)
{
    // The cases pin down the rules. "NV" anywhere gives NV. A "Y" gives YP at 7.10 and 7.5 but 0
    // at 6.99 and 8.00. QP text gives QP at 3.65 and 3.90 but P at 3.57, and QK text gives QK at
    // 3.20 but K at 3.17. Plain 3.55 is P, 3.00 is K, 2.10 is D and 1.19 is Old, while 4.00 and
    // 5.00 give 0.
    struct { const char* reply; int type; } cases[] = {
        {"Ver3.65QP.A", RvType::QP},      {"Ver3.50NV.A", RvType::NV},     {"Ver7.10YP.A", RvType::YP},
        {"Ver8.00YP.A", 0},               {"Ver6.99YP.A", 0},              {"Ver3.57QP.A", RvType::P},
        {"Ver3.90QP2.A", RvType::QP},     {"Ver3.55.00A", RvType::P},      {"Ver3.20QK.A", RvType::QK},
        {"Ver3.17QK.A", RvType::K},       {"Ver3.00.00A", RvType::K},      {"Ver2.10.00A", RvType::D},
        {"Ver1.19.00A", RvType::Old},     {"Ver5.00.00A", 0},              {"Ver4.00.00A", 0},
        {"Ver7.5nv.yA", 0},               // case-sensitive: no "NV", no "Y"
        {"Ver7.5xx.Y", RvType::YP},
        {"Ver9.00NVxx", RvType::NV},      // "NV" anywhere, whatever the version
    };
    for (auto c : cases) {
        CRvTypeMng m;
        QString name;
        // The version is parsed first and passed along with the raw reply. The type found is
        // stored and also written to name as its display name.
        m.DetectTypeFromVersion(nullptr, CRvTypeMng::VersionFromReply(QLatin1String(c.reply)),
                                QLatin1String(c.reply), name);
        EXPECT_EQ(m.GetType(), c.type) << c.reply;
        EXPECT_EQ(name, CRvTypeMng::TypeNameFromCode(c.type)) << c.reply;
    }
    // Seven characters or fewer change nothing.
    CRvTypeMng m;
    m.SetType(RvType::RK);
    QString name = "before";
    // "Ver3.65" is exactly seven characters, so detection keeps the earlier RK type and the name.
    m.DetectTypeFromVersion(nullptr, 3.65, "Ver3.65", name);
    EXPECT_EQ(m.GetType(), RvType::RK);
    EXPECT_EQ(name, "before");
}
