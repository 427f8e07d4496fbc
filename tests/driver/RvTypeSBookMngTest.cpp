/*
 * Checks CRvTypeSBookMng, which keeps an edit type apart from the connected type and owns a
 * parameter-information object for the edit type's series. KQK serves K and QK, PQP serves P and
 * QP, and RPRK serves RK and RP; NV and YP have their own classes, and other codes get none.
 * ExpectAnswersLike compares the forwarders with a freshly made object of the expected class, so a
 * test passes only if the manager built the right series with the right own type and firmware
 * version. CreatePrmInfo, SetEditTypeText, SyncEditType and BindParameterSet build the object, but
 * SetEditType alone does not.
 */
#include "driver/PrmInfoKQK.h"
#include "driver/PrmInfoNV.h"
#include "driver/PrmInfoPQP.h"
#include "driver/PrmInfoRPRK.h"
#include "driver/PrmInfoYP.h"
#include "driver/RvTypeCodes.h"
#include "driver/RvTypeSBookMng.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Do the manager's forwarders answer like this parameter information, for
// every parameter number?
void ExpectAnswersLike(const CRvTypeSBookMng& m, const CPrmInfo& info)
{
    // The range -1 to 121 runs one past each end of parameters 0 to 120, so out-of-range numbers
    // must also answer as the series object does.
    for (int n = -1; n <= 121; ++n) {
        SCOPED_TRACE(n);
        ASSERT_EQ(m.GetIntMin(n), info.GetIntMin(n));
        ASSERT_EQ(m.GetIntMax(n), info.GetIntMax(n));
        ASSERT_EQ(m.GetRealMin(n), info.GetRealMin(n));
        ASSERT_EQ(m.GetRealMax(n), info.GetRealMax(n));
        ASSERT_EQ(m.GetIntDefault(n), info.GetIntDefault(n));
        ASSERT_EQ(m.GetLongDefault(n), info.GetLongDefault(n));
        ASSERT_EQ(m.GetRealDefault(n), info.GetRealDefault(n));
        ASSERT_EQ(m.GetFlagA(n), info.GetFlagA(n));
        ASSERT_EQ(m.GetFlagB(n), info.GetFlagB(n));
        ASSERT_EQ(m.GetFlagC(n), info.GetFlagC(n));
        // The manager's default-store flag is the series object's flag D.
        ASSERT_EQ(m.GetDefaultStoreFlag(n), info.GetFlagD(n));
        const short kind = info.GetDisplayKind(n);
        // Selectable means display kind 1, 3, 4, 5 or 6; any other kind is not.
        ASSERT_EQ(m.IsKindSelectable(n), kind == 1 || kind == 3 || kind == 4 || kind == 5 || kind == 6 ? 1 : 0);
        ASSERT_EQ(m.IsIoParamNo(n), CPrmInfo::IsIoParamNo(n));
    }
}

// A series object describing the given type, as the manager makes it.
template <typename T>
std::unique_ptr<CPrmInfo> Info(int type, double version = 0.0)
{
    // Sets the own type and the firmware version directly, as the manager would, because the
    // answers may depend on both. The version defaults to 0.0.
    auto info = std::make_unique<T>();
    info->m_nOwnType = static_cast<short>(type);
    info->SetFirmwareVersion(version);
    return info;
}

void ExpectNoPrmInfo(const CRvTypeSBookMng& m)
{
    // With no object, every query answers 0 for these sampled numbers, and IsDefaultValue is false
    // even for "0".
    for (int n : {1, 11, 40, 55, 82}) {
        EXPECT_EQ(m.GetIntMax(n), 0);
        EXPECT_EQ(m.GetRealMax(n), 0.0);
        EXPECT_EQ(m.GetIntDefault(n), 0);
        EXPECT_EQ(m.IsKindSelectable(n), 0);
        EXPECT_EQ(m.IsIoParamNo(n), 0);
        EXPECT_EQ(m.IsDefaultValue("0", n), 0);
        EXPECT_EQ(m.GetFlagA(n), 0);
    }
}

} // namespace

TEST(RvTypeSBookMng, NewManagerHasEditTypePAndNoParameterInformation)
{
    // The edit type starts as P with the text "5", and the version 0.0 reads back with six
    // decimals. No information exists until CreatePrmInfo, so FillDefaultIfEmpty and
    // FormatParamText leave their text untouched.
    CRvTypeSBookMng m;
    EXPECT_EQ(m.GetType(), RvType::P);
    EXPECT_EQ(m.GetEditType(), RvType::P);
    EXPECT_EQ(m.GetEditTypeText(), "5");
    EXPECT_EQ(m.GetEditTypeName(), "P type");
    EXPECT_EQ(m.GetModelText(), QString());
    EXPECT_EQ(m.GetVersionText(), "0.000000");
    ExpectNoPrmInfo(m);
    QString text;
    m.FillDefaultIfEmpty(text, 1);
    EXPECT_EQ(text, QString());
    text = "1";
    m.FormatParamText(text, 1);
    EXPECT_EQ(text, "1");

    EXPECT_TRUE(m.CreatePrmInfo());
    ExpectAnswersLike(m, *Info<CPrmInfoPQP>(RvType::P));
}

TEST(RvTypeSBookMng, EachEditTypeGetsItsSeriesInformation)
{
    // Pairs of types share a class, so each case also carries its type as the own type. The five
    // codes without a series make CreatePrmInfo return FALSE.
    struct { int type; std::unique_ptr<CPrmInfo> info; } cases[] = {
        {RvType::K, Info<CPrmInfoKQK>(RvType::K)},    {RvType::QK, Info<CPrmInfoKQK>(RvType::QK)},
        {RvType::P, Info<CPrmInfoPQP>(RvType::P)},    {RvType::QP, Info<CPrmInfoPQP>(RvType::QP)},
        {RvType::RK, Info<CPrmInfoRPRK>(RvType::RK)}, {RvType::RP, Info<CPrmInfoRPRK>(RvType::RP)},
        {RvType::NV, Info<CPrmInfoNV>(RvType::NV)},   {RvType::YP, Info<CPrmInfoYP>(RvType::YP)},
        {RvType::Old, nullptr}, {RvType::D, nullptr}, {RvType::QP2, nullptr}, {RvType::FY1st, nullptr},
        {RvType::Undefined, nullptr},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.type);
        CRvTypeSBookMng m;
        m.SetEditType(static_cast<std::int16_t>(c.type));
        EXPECT_EQ(m.CreatePrmInfo(), c.info ? TRUE : FALSE);
        if (c.info)
            ExpectAnswersLike(m, *c.info);
        else
            ExpectNoPrmInfo(m);
    }
    // The series tables differ, so the comparison above tells them apart.
    CRvTypeSBookMng nv;
    // This guards against a false pass: if the NV and RP tables agreed everywhere,
    // ExpectAnswersLike could not tell the classes apart.
    nv.SetEditTypeText("11");
    bool differs = false;
    auto rp = Info<CPrmInfoRPRK>(RvType::RP);
    for (int n = 0; n <= 120; ++n)
        differs |= nv.GetIntMax(n) != rp->GetIntMax(n) || nv.GetFlagA(n) != rp->GetFlagA(n);
    EXPECT_TRUE(differs);
}

TEST(RvTypeSBookMng, SetEditTypeTextAcceptsOnlyTypeCodes)
{
    CRvTypeSBookMng m;
    m.SetEditTypeText("11");
    EXPECT_EQ(m.GetEditType(), RvType::NV);
    ExpectAnswersLike(m, *Info<CPrmInfoNV>(RvType::NV));
    // Each rejected text leaves NV and its information in place. 13 and -3 are out of range, 0 is
    // undefined, "" and "x" are not numbers, and 65547 would be 11 if cut to 16 bits.
    for (const char* text : {"13", "0", "", "-3", "x", "65547"}) {
        m.SetEditTypeText(QLatin1String(text));
        EXPECT_EQ(m.GetEditType(), RvType::NV) << text;
    }
    ExpectAnswersLike(m, *Info<CPrmInfoNV>(RvType::NV));
    // 7 is a type code without a series table: accepted, no information.
    m.SetEditTypeText("7");
    EXPECT_EQ(m.GetEditType(), RvType::QP2);
    ExpectNoPrmInfo(m);
}

TEST(RvTypeSBookMng, SetEditTypeKeepsTheOldInformationUntilRecreated)
{
    CRvTypeSBookMng m;
    m.SetEditTypeText("12");
    // Until RecreatePrmInfo replaces it, the answers still come from the YP object. DeletePrmInfo
    // then leaves none.
    m.SetEditType(RvType::K);
    EXPECT_EQ(m.GetEditType(), RvType::K);
    ExpectAnswersLike(m, *Info<CPrmInfoYP>(RvType::YP));
    EXPECT_TRUE(m.RecreatePrmInfo());
    ExpectAnswersLike(m, *Info<CPrmInfoKQK>(RvType::K));
    m.DeletePrmInfo();
    ExpectNoPrmInfo(m);
    // With 99 stored, CreatePrmInfo fails for lack of a series.
    m.SetEditType(99); // not checked
    EXPECT_EQ(m.GetEditType(), 99);
    EXPECT_FALSE(m.CreatePrmInfo());
}

TEST(RvTypeSBookMng, SyncEditTypeAndConnectedTest)
{
    CRvTypeSBookMng m;
    // Connected means the edit type equals the connected type. Both start as P, so setting RK
    // breaks the match until SyncEditType copies the type over and builds RK's information.
    EXPECT_EQ(m.IsEditTypeConnected(), 1);
    m.SetType(RvType::RK);
    EXPECT_EQ(m.IsEditTypeConnected(), 0);
    m.SyncEditType();
    EXPECT_EQ(m.GetEditType(), RvType::RK);
    EXPECT_EQ(m.IsEditTypeConnected(), 1);
    ExpectAnswersLike(m, *Info<CPrmInfoRPRK>(RvType::RK));
}

TEST(RvTypeSBookMng, EditTypeTests)
{
    // auto-tunable, new generation, YP, NV, supported
    struct { int type, tunable, newgen, yp, nv, supported; } cases[] = {
        {0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0}, {2, 0, 0, 0, 0, 0}, {3, 0, 0, 0, 0, 1}, {4, 0, 0, 0, 0, 1},
        {5, 1, 0, 0, 0, 1}, {6, 1, 0, 0, 0, 1}, {7, 0, 0, 0, 0, 0}, {8, 0, 1, 0, 0, 1}, {9, 1, 1, 0, 0, 1},
        {10, 0, 0, 0, 0, 0}, {11, 1, 1, 0, 1, 1}, {12, 1, 1, 1, 0, 1},
    };
    for (auto c : cases) {
        CRvTypeSBookMng m;
        // These results match the per-code table of the base manager's tests for the edit code.
        m.SetType(RvType::P); // the connected type does not matter
        m.SetEditType(static_cast<std::int16_t>(c.type));
        SCOPED_TRACE(c.type);
        EXPECT_EQ(m.IsEditTypeAutoTunable(), c.tunable);
        EXPECT_EQ(m.IsEditTypeNewGen(), c.newgen);
        EXPECT_EQ(m.IsEditTypeYP(), c.yp);
        EXPECT_EQ(m.IsEditTypeNV(), c.nv);
        EXPECT_EQ(m.IsEditTypeSupported(), c.supported);
    }
    // The base answers through the same slots.
    std::unique_ptr<CRvTypeMng> base = std::make_unique<CRvTypeSBookMng>();
    base->SetEditType(RvType::NV);
    EXPECT_EQ(base->IsEditTypeNewGen(), 1);
    EXPECT_EQ(base->GetEditTypeName(), "NV type");
}

TEST(RvTypeSBookMng, FirmwareVersionReachesPQPInformation)
{
    // Parameter 72 exists on P/QP firmware above 3.62 only.
    CRvTypeSBookMng m;
    m.SetEditType(RvType::QP);
    // The version text is parsed to a number and read back with six decimals. The ASSERT confirms
    // that parameter 72's flag A changes with the version, so the comparison means something.
    m.SetVersionText("3.65");
    EXPECT_EQ(m.GetVersionText(), "3.650000");
    m.CreatePrmInfo();
    ExpectAnswersLike(m, *Info<CPrmInfoPQP>(RvType::QP, 3.65));
    ASSERT_NE(Info<CPrmInfoPQP>(RvType::QP, 3.65)->GetFlagA(72), Info<CPrmInfoPQP>(RvType::QP)->GetFlagA(72));

    // A later version text reaches the existing object; an empty one is ignored.
    m.SetVersionText("3.60");
    ExpectAnswersLike(m, *Info<CPrmInfoPQP>(RvType::QP, 3.60));
    m.SetVersionText("");
    EXPECT_EQ(m.GetVersionText(), "3.600000");
}

TEST(RvTypeSBookMng, BindParameterSetConvertsToTheEditSeries)
{
    // Each array has 121 entries for parameters 0 to 120. Results start at -1 so that a written
    // entry can be told apart.
    QString texts[121];
    int flags[121];
    std::int16_t results[121];
    for (int n = 0; n <= 120; ++n) {
        texts[n] = "1";
        flags[n] = 1;
        results[n] = -1;
    }
    CRvTypeSBookMng m;
    m.SetEditType(RvType::NV);
    // Converts RP-series texts and flags into the NV edit series. This creates NV's information
    // and writes every result from 1 to 120.
    m.BindParameterSet(texts, flags, RvType::RP, results);
    ExpectAnswersLike(m, *Info<CPrmInfoNV>(RvType::NV));
    // Every result was written by the conversion.
    for (int n = 1; n <= 120; ++n)
        EXPECT_GE(results[n], 0) << n;

    // A source series without a table leaves everything as it was.
    for (int n = 0; n <= 120; ++n)
        results[n] = -1;
    // FY1st has no series table, so results[5] keeps its -1.
    m.BindParameterSet(texts, flags, RvType::FY1st, results);
    EXPECT_EQ(results[5], -1);

    // An edit type without a table converts nothing.
    CRvTypeSBookMng none;
    none.SetEditType(RvType::QP2);
    // The QP2 edit type has no series either, so neither a result nor information is made.
    none.BindParameterSet(texts, flags, RvType::RP, results);
    EXPECT_EQ(results[5], -1);
    ExpectNoPrmInfo(none);
}
