// Rules shared by every series: number formatting, value texts, value checks
// and the conversion of a parameter set between series.
#include "driver/PrmInfo.h"
#include "driver/PrmInfoKQK.h"
#include "driver/PrmInfoNV.h"
#include "driver/PrmInfoPQP.h"
#include "driver/PrmInfoRPRK.h"
#include "driver/PrmInfoYP.h"
#include "driver/RvTypeCodes.h"
#include "platform/Format.h"
#include "platform/StringTable.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <memory>

namespace {

// Same choice of class as in the table test, but any code not listed gives nullptr, so callers
// pass only the supported codes.
std::unique_ptr<CPrmInfo> MakeSeries(short type)
{
    std::unique_ptr<CPrmInfo> p;
    switch (type) {
    case RvType::K: case RvType::QK: p = std::make_unique<CPrmInfoKQK>(); break;
    case RvType::P: case RvType::QP: p = std::make_unique<CPrmInfoPQP>(); break;
    case RvType::RK: case RvType::RP: p = std::make_unique<CPrmInfoRPRK>(); break;
    case RvType::NV: p = std::make_unique<CPrmInfoNV>(); break;
    case RvType::YP: p = std::make_unique<CPrmInfoYP>(); break;
    default: return nullptr;
    }
    p->m_nOwnType = type;
    return p;
}

// Eight codes, two for each of the first three classes; the pair test converts between all 64
// ordered pairs.
constexpr short SupportedTypes[] = {RvType::K, RvType::QK, RvType::P, RvType::QP,
                                    RvType::RK, RvType::RP, RvType::NV, RvType::YP};

// The parameter set of an edit data, as the edit data holds it.
struct ParamSet {
    // Entry n holds parameter n's text; entry 0 exists but is never filled by DefaultsOf, and
    // conversion leaves it as it is.
    std::array<QString, CPrmInfo::ParamCount> texts;
    // Value-initialized, so every store flag and result starts at 0.
    std::array<int, CPrmInfo::ParamCount> flags{};
    std::array<short, CPrmInfo::ParamCount> results{};

    // Every parameter at the series' default in its display form, with the
    // series' initial store flags, as a cleared edit data of that series.
    static ParamSet DefaultsOf(const CPrmInfo& info)
    {
        ParamSet s;
        for (int n = 1; n < CPrmInfo::ParamCount; ++n) {
            // Only parameters with flag A get a default text; every other text stays empty.
            if (info.GetFlagA(n)) {
                // MakeDefaultText gives a bare number and FormatParamText then adds the unit or
                // choice text, e.g. PRM1's "1" becomes "1:MS".
                info.MakeDefaultText(s.texts[n], n);
                info.FormatParamText(s.texts[n], n);
            }
            // The initial store flag of each parameter is its flag D.
            s.flags[n] = info.GetFlagD(n);
        }
        return s;
    }

    void ConvertTo(CPrmInfo& target, short sourceType)
    {
        // Bind gives the target pointers into this set's own arrays, so ConvertToType edits texts,
        // flags and results in place; sourceType names the series the texts come from.
        target.Bind(texts.data(), flags.data(), sourceType, results.data());
        target.ConvertToType();
    }
};

// A series with no table: every answer is the base class's own.
class BareInfo : public CPrmInfo {};

} // namespace

TEST(FormatParamNumber, RoundsHalfUpToFourSignificantDigits)
{
    struct Case { double value; int decimals; const char* text; };
    // Halves round up toward plus infinity: 1.25 to one decimal gives "1.3" but -1.25 gives
    // "-1.2", and -0.5 with no decimals gives "0"; trailing zeros drop, 3 gives "3"; at most four
    // significant digits, so 1234.5 gives "1235" and 12345 switches to "1.235e+004"; negative
    // decimals round left of the point, 1234 with -2 gives "1200".
    const Case cases[] = {
        {0.05, 1, "0.1"},     {0.05, 2, "0.05"},  {-0.05, 2, "-0.05"}, {12.5, 1, "12.5"},
        {3, 1, "3"},          {0, 1, "0"},        {1.25, 1, "1.3"},    {1.5, 1, "1.5"},
        {100, 1, "100"},      {0.125, 2, "0.13"}, {-1.25, 1, "-1.2"},  {-12.34, 1, "-12.3"},
        {1234.5, 1, "1235"},  {9.995, 2, "9.99"}, {12345, 1, "1.235e+004"},
        {10000, 0, "1e+004"}, {-12345, 1, "-1.235e+004"}, {0.005, 3, "0.00"},
        {0.0123, 4, "0.01"},  {1234, -2, "1200"}, {0.5, 0, "1"},       {-0.5, 0, "0"},
        {1.5, INT_MIN, "0"},   {1.5, INT_MAX, "1.5"},
        // Below ten thousand the text stays fixed even when four digits round up to it.
        {9999.6, 1, "10000"}, {-9999.7, 1, "-10000"}, {9999.4, 1, "9999"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatParamNumber(c.value, c.decimals), QString::fromLatin1(c.text))
            << c.value << " with " << c.decimals << " decimals";
}

TEST(FormatParamNumber, SmallValueThatRoundsToATenthIsNotShownTenTimesSmaller)
{
    // One significant digit of 9.5 hundredths rounds to ten hundredths.
    EXPECT_EQ(FormatParamNumber(0.095, 3), QStringLiteral("0.1"));
    EXPECT_EQ(FormatParamNumber(-0.0996, 4), QStringLiteral("-0.1"));
    // Far below one hundredth the digit is 0, not the first digit of an exponent form.
    EXPECT_EQ(FormatParamNumber(5e-7, 7), QStringLiteral("0.00"));
}

TEST(PrmInfoParse, TakesTheLeadingNumberLeniently)
{
    struct IntCase { const char* text; int value; };
    // Optional leading space and sign, then digits up to the first other character: "500 msec"
    // gives 500, "1.9" gives 1, and "- 5" gives 0 because a space follows the sign; no digits
    // gives 0, and values beyond int saturate to INT_MAX or INT_MIN.
    const IntCase ints[] = {
        {"500 msec", 500}, {"  -12abc", -12}, {"+7", 7},  {"1:MS", 1},   {"abc", 0},
        {"", 0},           {"- 5", 0},        {"1.9", 1}, {"99999999999", INT_MAX},
        {"-99999999999", INT_MIN}, {"\t42", 42},
    };
    for (const IntCase& c : ints) {
        EXPECT_EQ(CPrmInfo::ParseInt(QString::fromUtf8(c.text)), c.value) << c.text;
        // ParseLong gives the same values as ParseInt for each of these texts, the saturated ones
        // included.
        EXPECT_EQ(CPrmInfo::ParseLong(QString::fromUtf8(c.text)), c.value) << c.text;
    }
    EXPECT_EQ(CPrmInfo::ParseInt(QStringLiteral("１２")), 0); // full-width digits are not digits

    struct RealCase { const char* text; double value; };
    // ParseReal reads a decimal mantissa with an optional exponent and stops where the exponent is
    // incomplete, so "1e" gives 1 and "1.2e+" gives 1.2; "inf", "nan" and a hex prefix give 0, so
    // no non-finite value comes out of these texts.
    const RealCase reals[] = {
        {"1.5 sec", 1.5}, {"-.5", -0.5}, {"1e3x", 1000}, {"1e", 1}, {"1.2e+", 1.2},
        {"2.", 2},        {".", 0},      {"inf", 0},     {"nan", 0}, {"0x10", 0},
        {"", 0},          {" +3.25E-2 Hz", 0.0325},
    };
    for (const RealCase& c : reals)
        EXPECT_DOUBLE_EQ(CPrmInfo::ParseReal(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST(PrmInfoText, FormatParamTextGivesTheDisplayFormOnce)
{
    CPrmInfoRPRK rp;
    rp.m_nOwnType = RvType::RP;
    struct Case { int n; const char* in; const char* out; };
    // Each text is formatted twice and must stay the same, so FormatParamText can be applied to a
    // text that is already in display form.
    const Case cases[] = {
        {22, "500", "500 msec"},    // integer with unit
        {2, "1.5", "1.5 sec"},      // real, two decimals
        {14, "0.05", "0.05 rpm"},
        {5, "2", "2 rpm"},          // real, one decimal
        {3, "-12", "-12 Pulse"},    // long with unit
        {1, "1", "1:MS"},           // choice
        {1, "9", "9"},              // choice without a text stays
        {32, "1", "1"},             // choices exist, but shown as a number
        {40, "abc", "abc"},         // plain number: untouched
        {22, "abc", "0 msec"},      // no number reads as 0
        {58, "0", "0:Ready state"},
        {0, "1", "1"},
        {-1, "1", "1"},
        {121, "1", "1"},
    };
    for (const Case& c : cases) {
        QString text = QString::fromUtf8(c.in);
        rp.FormatParamText(text, c.n);
        EXPECT_EQ(text, QString::fromUtf8(c.out)) << "PRM" << c.n;
        rp.FormatParamText(text, c.n);
        EXPECT_EQ(text, QString::fromUtf8(c.out)) << "PRM" << c.n << " twice";
    }
    // An empty text stays empty, while "abc" for the same parameter becomes "0 msec".
    QString empty;
    rp.FormatParamText(empty, 22);
    EXPECT_TRUE(empty.isEmpty());
}

TEST(PrmInfoText, UnitsAndChoicesComeFromTheStringTable)
{
    // Unit texts are looked up by parameter number; 1 has no unit and 121 lies outside the table,
    // and both give an empty string.
    EXPECT_EQ(CPrmInfo::GetUnitText(2), QStringLiteral("sec"));
    EXPECT_EQ(CPrmInfo::GetUnitText(24), QStringLiteral("Celsius"));
    EXPECT_EQ(CPrmInfo::GetUnitText(50), QStringLiteral("P/rev"));
    EXPECT_EQ(CPrmInfo::GetUnitText(1), QString());
    EXPECT_EQ(CPrmInfo::GetUnitText(121), QString());
    EXPECT_EQ(CPrmInfo::GetTextKind(32), 0);
    EXPECT_EQ(CPrmInfo::GetTextKind(-5), 0);

    CPrmInfoNV nv;
    // LookUpChoiceText(n, i) returns the string-table text of choice i; an unused choice, index 8
    // or -1, or number 121 gives an empty string.
    EXPECT_EQ(nv.LookUpChoiceText(29, 6), LoadBuiltinString(StringLanguage::English, 4683));
    EXPECT_EQ(nv.LookUpChoiceText(29, 7), LoadBuiltinString(StringLanguage::English, 4860));
    EXPECT_EQ(nv.LookUpChoiceText(29, 3), QString());
    EXPECT_EQ(nv.LookUpChoiceText(1, 8), QString());
    EXPECT_EQ(nv.LookUpChoiceText(1, -1), QString());
    EXPECT_EQ(nv.LookUpChoiceText(121, 0), QString());

    // Japanese texts where the table has them.
    EXPECT_EQ(LoadBuiltinString(StringLanguage::Japanese, 4665), QStringLiteral("3:近回り"));
    EXPECT_EQ(LoadBuiltinString(StringLanguage::Japanese, 4523), QStringLiteral("Pulse"));
    // Each listed id has a non-empty English text, so no lookup of these ids falls back to an
    // empty string.
    for (UINT id : {4100u, 4464u, 4523u, 4658u, 4703u, 4809u, 4860u})
        EXPECT_FALSE(LoadBuiltinString(StringLanguage::English, id).isEmpty()) << id;
}

TEST(PrmInfoText, KAndPSeriesShowOnlyTimingForParameter58)
{
    // For 58 the K and P classes offer only choice 0, built from string 4100; choice 1 is empty.
    const QString timing = QStringLiteral("0:") + LoadStringId(4100);
    EXPECT_EQ(timing, QStringLiteral("0:Timing"));
    for (short type : {RvType::K, RvType::QK, RvType::P, RvType::QP}) {
        auto info = MakeSeries(type);
        EXPECT_EQ(info->LookUpChoiceText(58, 0), timing) << type;
        EXPECT_EQ(info->LookUpChoiceText(58, 1), QString()) << type;
        // Empty in these four codes, although the base class answers "1:MS" for the same call.
        EXPECT_EQ(info->GetChoiceText(1, 1), QString()) << type;
        QString text = QStringLiteral("0");
        info->FormatParamText(text, 58);
        EXPECT_EQ(text, timing) << type;
    }
    for (short type : {RvType::RK, RvType::NV, RvType::YP}) {
        auto info = MakeSeries(type);
        // The other three series keep the base class's text for choice 0 of 58.
        EXPECT_EQ(info->LookUpChoiceText(58, 0), LoadStringId(4655)) << type;
    }
}

TEST(PrmInfoBase, AnswersNeutrallyWithoutATable)
{
    BareInfo bare;
    EXPECT_EQ(bare.GetValueType(1), -1);
    EXPECT_EQ(bare.IsPresent(1), 0);
    EXPECT_EQ(bare.CheckSpecialValue(11, QStringLiteral("5")), 1);
    // Without a table every value text passes and every text counts as the default.
    EXPECT_EQ(bare.IsValidValue(QStringLiteral("abc"), 1), 1);
    EXPECT_EQ(bare.IsDefaultValue(QStringLiteral("abc"), 1), 1);
    EXPECT_EQ(bare.GetChoiceText(1, 1), QStringLiteral("1:MS"));
    EXPECT_EQ(bare.LookUpChoiceText(58, 0), LoadStringId(4655));
    // The base column is read only for a valid number and index.
    EXPECT_EQ(bare.GetChoiceText(121, 0), QString());
    EXPECT_EQ(bare.GetChoiceText(-1, 0), QString());
    EXPECT_EQ(bare.GetChoiceText(1, 8), QString());
    QString text = QStringLiteral("x");
    // With no table MakeDefaultText leaves the text as it was.
    bare.MakeDefaultText(text, 1);
    EXPECT_EQ(text, QStringLiteral("x"));
}

TEST(PrmInfoChecks, SharedChecksOnValueTexts)
{
    CPrmInfoRPRK rk;
    rk.m_nOwnType = RvType::RK;
    // The I/O parameters are exactly 52 through 60; both boundaries are checked from each side,
    // and the conversion tests use the same range.
    EXPECT_EQ(CPrmInfo::IsIoParamNo(51), 0);
    EXPECT_EQ(CPrmInfo::IsIoParamNo(52), 1);
    EXPECT_EQ(CPrmInfo::IsIoParamNo(60), 1);
    EXPECT_EQ(CPrmInfo::IsIoParamNo(61), 0);

    // 999 passes where a special check allows it, whatever the range.
    EXPECT_EQ(rk.IsValidValueOr999(11, QStringLiteral("999")), 1);
    EXPECT_EQ(rk.IsValidValueOr999(11, QStringLiteral("998")), 0);
    EXPECT_EQ(rk.IsValidValueOr999(11, QStringLiteral("100 sec")), 1);
    EXPECT_EQ(rk.IsValidValueOr999(121, QStringLiteral("998")), 1);

    struct ModeCase { const char* text; int valid; };
    // For 29 only 1, 2 and 6 pass; "6:x" is read as 6, and "abc" reads as 0 and fails.
    const ModeCase modes[] = {{"1", 1}, {"2", 1}, {"6:x", 1}, {"0", 0}, {"3", 0}, {"7", 0}, {"abc", 0}};
    for (const ModeCase& c : modes)
        EXPECT_EQ(CPrmInfo::IsValidModeValue(29, QString::fromUtf8(c.text)), c.valid) << c.text;
    EXPECT_EQ(CPrmInfo::IsValidModeValue(-1, QStringLiteral("7")), 1);

    // A real value that is no number, or beyond every limit, is out of range.
    EXPECT_EQ(rk.IsInRealRange(2, std::nan("")), 0);
    // "1e999" parses beyond every double limit and "nan" parses to 0, below PRM2's minimum; both
    // fail.
    EXPECT_EQ(rk.IsValidValue(QStringLiteral("1e999"), 2), 0);
    EXPECT_EQ(rk.IsValidValue(QStringLiteral("nan"), 2), 0);
    // The text saturates to INT_MAX when parsed, so it fails PRM22's integer range instead of
    // wrapping into it.
    EXPECT_EQ(rk.IsValidValue(QStringLiteral("99999999999999"), 22), 0);

    // The leading number is compared with the default: "1 sec" matches PRM2's default 1 and "1.01
    // sec" does not; "2:CCW" reads as 2, not PRM4's default.
    EXPECT_EQ(rk.IsDefaultValue(QStringLiteral("1 sec"), 2), 1);
    EXPECT_EQ(rk.IsDefaultValue(QStringLiteral("1.01 sec"), 2), 0);
    // 0.3 matches because RK's own type lowers the default of 72.
    EXPECT_EQ(rk.IsDefaultValue(QStringLiteral("0.3"), 72), 1);
    EXPECT_EQ(rk.IsDefaultValue(QStringLiteral("33792 P/rev"), 50), 1);
    EXPECT_EQ(rk.IsDefaultValue(QStringLiteral("2:CCW"), 4), 0);
    EXPECT_EQ(rk.IsDefaultValue(QStringLiteral("x"), 121), 1);
}

TEST(PrmInfoDefaults, DefaultTextsAreBareNumbers)
{
    CPrmInfoKQK qk;
    qk.m_nOwnType = RvType::QK;
    struct Case { int n; const char* text; };
    // Bare numbers without units or choice texts; 72 gives QK's 0.3 because of the own type.
    const Case cases[] = {
        {1, "1"}, {2, "1"}, {5, "2"}, {6, "0.1"}, {8, "9999999"}, {9, "-9999999"},
        {11, "60"}, {20, "4866"}, {72, "0.3"}, {87, "1000"},
    };
    for (const Case& c : cases) {
        QString text = QStringLiteral("old");
        qk.MakeDefaultText(text, c.n);
        EXPECT_EQ(text, QString::fromLatin1(c.text)) << "PRM" << c.n;
    }
    QString text = QStringLiteral("old");
    qk.MakeDefaultText(text, 121);
    // A number outside the table leaves the text untouched.
    EXPECT_EQ(text, QStringLiteral("old"));

    // Groups 1 and 2 get their default when empty; other groups and filled texts stay.
    struct FillCase { int n; const char* in; const char* out; };
    // In the K table 1 is in group 1, 20 in group 2, 62 in group 3 and 79 in group 0.
    const FillCase fills[] = {{1, "", "1"}, {20, "", "4866"}, {62, "", ""}, {79, "", ""},
                              {1, "3", "3"}, {121, "", ""}};
    for (const FillCase& c : fills) {
        QString t = QString::fromLatin1(c.in);
        qk.FillDefaultIfEmpty(t, c.n);
        EXPECT_EQ(t, QString::fromLatin1(c.out)) << "PRM" << c.n;
    }
}

TEST(PrmInfoDefaults, PulseUnitsMatterOnlyWithTheYPSeries)
{
    CPrmInfoPQP p;
    p.m_nOwnType = RvType::P;
    // With P as the own type and nothing bound the answer is 0; once YP is bound as the source
    // type, the listed pulse parameters answer 1.
    EXPECT_EQ(p.IsPulseUnitWithYP(3), 0);
    p.Bind(nullptr, nullptr, RvType::YP, nullptr);
    for (int n : {3, 8, 9, 16, 19, 20, 21, 37, 45, 46, 50, 67, 73, 88, 89})
        EXPECT_EQ(p.IsPulseUnitWithYP(n), 1) << "PRM" << n;
    for (int n : {1, 2, 5, 22, 40, 62, 121, -1})
        EXPECT_EQ(p.IsPulseUnitWithYP(n), 0) << "PRM" << n;

    CPrmInfoYP yp;
    yp.m_nOwnType = RvType::YP;
    // With YP as its own type, 21 answers 1 with nothing bound.
    EXPECT_EQ(yp.IsPulseUnitWithYP(21), 1);
    EXPECT_EQ(yp.IsPulseUnitWithYP(24), 0);
}

TEST(PrmInfoBinding, IndexesOutsideTheSetAreNeverTouched)
{
    CPrmInfoNV nv;
    CPrmInfoYP yp;
    ParamSet set;
    // Every flag starts at 1, so any flag that gets cleared shows as 0.
    set.flags.fill(1);
    nv.Bind(set.texts.data(), set.flags.data(), RvType::YP, set.results.data());
    // Numbers outside the set must cause no write into the bound arrays, and IsValidValueAt
    // answers 1 for them.
    nv.ClearIfAbsent(121, yp);
    nv.ClearIfAbsent(-1, yp);
    EXPECT_EQ(nv.IsValidValueAt(121), 1);
    EXPECT_EQ(nv.IsValidValueAt(-1), 1);
    // ClearIfAbsent clears the store flag of a parameter that the given table marks absent, and
    // keeps the flag of a present one.
    nv.ClearIfAbsent(3, yp); // not present in YP
    EXPECT_EQ(set.flags[3], 0);
    nv.ClearIfAbsent(1, yp);
    EXPECT_EQ(set.flags[1], 1);

    // Nothing bound: nothing is read or written.
    CPrmInfoNV unbound;
    EXPECT_EQ(unbound.IsValidValueAt(5), 1);
    unbound.ClearIfAbsent(3, yp);
    unbound.m_nSourceType = RvType::P;
    // ConvertToType with no arrays bound has nothing to read or write; the test checks only that
    // the calls return.
    unbound.ConvertToType();
}

TEST(PrmInfoConvert, PToYPCarriesOverWhatYPCanHold)
{
    auto p = MakeSeries(RvType::P);
    ParamSet set = ParamSet::DefaultsOf(*p);
    set.texts[5] = QStringLiteral("50 rpm"); // inside P's 1..100, outside YP's 1..20
    set.flags[5] = 1;
    set.texts[14] = QStringLiteral("12.5 rpm");
    set.flags[14] = 1;
    set.texts[22] = QString(); // empty value
    set.flags[22] = 1;

    CPrmInfoYP yp;
    yp.m_nOwnType = RvType::YP;
    // Converts in place from P to YP; the result codes are 0 for kept, 1 for NG and 2 for N/A.
    set.ConvertTo(yp, RvType::P);

    // Kept.
    EXPECT_EQ(set.texts[14], QStringLiteral("12.5 rpm"));
    EXPECT_EQ(set.results[14], 0);
    EXPECT_EQ(set.flags[14], 1);
    EXPECT_EQ(set.texts[1], QStringLiteral("1:MS"));
    EXPECT_EQ(set.results[1], 0);
    // Outside the new limits: emptied, NG.
    EXPECT_EQ(set.texts[5], QString());
    EXPECT_EQ(set.results[5], 1);
    // An NG value loses its store flag as well as its text.
    EXPECT_EQ(set.flags[5], 0);
    // Empty: N/A.
    EXPECT_EQ(set.results[22], 2);
    // An empty text is N/A rather than NG and also loses its store flag.
    EXPECT_EQ(set.flags[22], 0);
    // Pulse units absent in YP: YP's default as a bare number, N/A.
    EXPECT_EQ(set.texts[3], QStringLiteral("0"));
    // The values come from YP's table defaults for 8, 16 and 21 and replace P's texts, not a
    // conversion of them.
    EXPECT_EQ(set.texts[8], QStringLiteral("99999999"));
    EXPECT_EQ(set.texts[16], QStringLiteral("15000"));
    EXPECT_EQ(set.texts[21], QStringLiteral("9999"));
    for (int n : {3, 8, 16, 21}) {
        EXPECT_EQ(set.results[n], 2) << "PRM" << n;
        EXPECT_EQ(set.flags[n], 0) << "PRM" << n;
    }
    // Absent but not in pulses: emptied, N/A.
    EXPECT_EQ(set.texts[30], QString());
    EXPECT_EQ(set.results[30], 2);
}

TEST(PrmInfoConvert, IoParametersAreKeptOrResetToTheNewDefaultChoice)
{
    // K has no I/O functions: every I/O value gets RK's default choice.
    auto k = MakeSeries(RvType::K);
    // K's defaults leave the I/O texts empty, so each one is set to "1" with its store flag on.
    ParamSet set = ParamSet::DefaultsOf(*k);
    for (int n = 52; n <= 60; ++n) {
        set.texts[n] = QStringLiteral("1");
        set.flags[n] = 1;
    }
    auto rk = MakeSeries(RvType::RK);
    set.ConvertTo(*rk, RvType::K);
    EXPECT_EQ(set.texts[52], LoadStringId(4644)); // "0:" servo on
    EXPECT_EQ(set.texts[58], LoadStringId(4655));
    // I/O parameters never end as NG or N/A: each one is kept or reset to a choice, and a reset
    // clears its store flag.
    for (int n = 52; n <= 60; ++n) {
        EXPECT_EQ(set.results[n], 0) << "PRM" << n;
        EXPECT_EQ(set.flags[n], 0) << "PRM" << n;
    }

    // RP to NV: valid values stay with their store flags; 53 is fixed in NV.
    auto rp = MakeSeries(RvType::RP);
    ParamSet io = ParamSet::DefaultsOf(*rp);
    io.texts[52] = QStringLiteral("1:x");
    io.flags[52] = 1;
    io.texts[53] = QStringLiteral("0");
    io.flags[53] = 1;
    io.texts[54] = QString();
    io.flags[54] = 1;
    auto nv = MakeSeries(RvType::NV);
    io.ConvertTo(*nv, RvType::RP);
    EXPECT_EQ(io.texts[52], QStringLiteral("1:x"));
    EXPECT_EQ(io.flags[52], 1);
    // NV's 53 has range 1 to 1 with default 1, so RP's "0" is out of range and is reset.
    EXPECT_EQ(io.texts[53], LoadStringId(4647)); // NV's default 1
    EXPECT_EQ(io.flags[53], 0);
    // An empty I/O value is reset to the default choice, while an empty value elsewhere becomes
    // N/A.
    EXPECT_EQ(io.texts[54], LoadStringId(4648)); // empty: default
    EXPECT_EQ(io.flags[54], 0);
}

TEST(PrmInfoConvert, EverySeriesPairGivesSoundResults)
{
    // Defaults of the source series, plus some values no series accepts.
    for (short from : SupportedTypes) {
        for (short to : SupportedTypes) {
            auto source = MakeSeries(from);
            auto target = MakeSeries(to);
            ParamSet set = ParamSet::DefaultsOf(*source);
            // Injected values: "7" and "garbage" on I/O parameters, "-1" for 38, and a text and
            // result 42 at entry 0 as a marker.
            set.texts[52] = QStringLiteral("7");
            set.texts[57] = QStringLiteral("garbage");
            set.texts[38] = QStringLiteral("-1");
            set.texts[0] = QStringLiteral("zero");
            set.results[0] = 42;
            set.ConvertTo(*target, from);
            // Entry 0 lies below the converted range 1 to ParamCount - 1, so its text and marker
            // result must come through unchanged.
            EXPECT_EQ(set.texts[0], QStringLiteral("zero"));
            EXPECT_EQ(set.results[0], 42);
            for (int n = 1; n < CPrmInfo::ParamCount; ++n) {
                const short r = set.results[n];
                // ASSERT ends this pair at the first result other than 0, 1 or 2.
                ASSERT_TRUE(r == 0 || r == 1 || r == 2) << from << "->" << to << " PRM" << n;
                if (CPrmInfo::IsIoParamNo(n)) {
                    EXPECT_EQ(r, 0) << from << "->" << to << " PRM" << n;
                }
                // A kept non-empty text must pass the target's own check, so no value the target
                // rejects survives the conversion.
                if (r == 0 && !set.texts[n].isEmpty()) {
                    EXPECT_EQ(target->IsValidValue(set.texts[n], n), 1)
                        << from << "->" << to << " PRM" << n << " " << set.texts[n].toStdString();
                }
                // NG and N/A both clear the store flag.
                if (r != 0) {
                    EXPECT_EQ(set.flags[n], 0) << from << "->" << to << " PRM" << n;
                }
            }
            // "-1" for 38 must come out NG for all 64 pairs, never kept and never N/A.
            EXPECT_EQ(set.results[38], 1) << from << "->" << to;
        }
    }
}

TEST(PrmInfoConvert, UnknownSourceTypeChangesNothing)
{
    // Codes outside the eight supported ones, among them 13 and -1.
    for (short from : {RvType::Undefined, RvType::Old, RvType::D, RvType::QP2, RvType::FY1st,
                       short(13), short(-1)}) {
        ParamSet set;
        for (int n = 0; n < CPrmInfo::ParamCount; ++n) {
            set.texts[n] = Format("v%d", n);
            set.flags[n] = n % 2;
            set.results[n] = 7;
        }
        // A full copy lets whole arrays be compared after the conversion.
        const ParamSet before = set;
        CPrmInfoRPRK rp;
        rp.m_nOwnType = RvType::RP;
        // Every text, flag and result stays as set, including result 7, which is no result code
        // that conversion writes.
        set.ConvertTo(rp, from);
        EXPECT_EQ(set.texts, before.texts) << from;
        EXPECT_EQ(set.flags, before.flags) << from;
        EXPECT_EQ(set.results, before.results) << from;
    }
}
