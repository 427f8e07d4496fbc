// The type managers against the driver simulator: identification of every
// series, the gain switch, the interface kind and the I/O parameter reads.
#include "driver/RvTypeCodes.h"
#include "driver/RvTypeFFTMng.h"
#include "driver/RvTypeMng.h"
#include "driver/RvTypeSBookMng.h"
#include "platform/StringTable.h"
#include "support/SimLink.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

// Converts to std::string so gtest failure messages print the text itself rather than a QString
// object.
std::string Str(const QString& s) { return s.toStdString(); }

// Commands the driver received, joined for readable comparisons.
std::string Sent(SimLink& link)
{
    // Joins every command the simulator received with "|" and rewrites CR LF as the four visible
    // characters backslash-r-backslash-n, so expectations are plain literals; two commands "L88"
    // and "L9M 1006" become "L88\\r\\n|L9M 1006\\r\\n".
    return Str(link.Transcript().join(QStringLiteral("|")).replace(QStringLiteral("\r\n"), QStringLiteral("\\r\\n")));
}

// One row of expectations per simulated series: what identification must report and which commands
// it must send for a simulator built with that type.
struct Series {
    std::int16_t type;
    const char* name;
    // The reply string is also what IdentifyDriver and DetectTypeOnly hand back unchanged as the
    // reply or version text.
    const char* reply;    // ROM version the simulator answers
    // The number IdentifyDriver must parse out of the reply, e.g. "Ver3.70QP.A" gives 3.7 and
    // "Ver4.02.00QP3" gives 4.02.
    double version;
    // Where a model query goes out, the expected text is the driver's model followed by the series
    // letter: the RP simulator's text plus "R" gives "RV7124R", and the NV one plus "N" gives
    // "RV8101N".
    const char* model;
    const char* sent;     // commands of the identification
    const char* kind;     // interface kind text
};

// Old, D and K identify with L88 alone and report the generic "RV Series"; RK and RP also ask L9M
// 1019 before the model query L9M 1006; the other rows ask L88 and then L9M 1006.
const Series kSeries[] = {
    {RvType::Old, "Old type", "Ver1.00A.0", 1.0, "RV Series", "L88\\r\\n", "-"},
    {RvType::D, "D type", "Ver2.10D.A", 2.1, "RV Series", "L88\\r\\n", "-"},
    {RvType::K, "K type", "Ver3.40K.A", 3.4, "RV Series", "L88\\r\\n", "-"},
    {RvType::QK, "QK type", "Ver3.30QK.A", 3.3, "RV3108Q", "L88\\r\\n|L9M 1006\\r\\n", "-"},
    {RvType::P, "P type", "Ver3.70P.A", 3.7, "RV3116", "L88\\r\\n|L9M 1006\\r\\n", "-"},
    {RvType::QP, "QP type", "Ver3.70QP.A", 3.7, "RV7124Q", "L88\\r\\n|L9M 1006\\r\\n", "-"},
    {RvType::RK, "RK type", "Ver4.02.00QP3", 4.02, "RV7152R", "L88\\r\\n|L9M 1019\\r\\n|L9M 1006\\r\\n", "CC-Link"},
    {RvType::RP, "RP type", "Ver4.02.00QP3", 4.02, "RV7124R", "L88\\r\\n|L9M 1019\\r\\n|L9M 1006\\r\\n", "CC-Link"},
    {RvType::NV, "NV type", "Ver6.00.00NV", 6.0, "RV8101N", "L88\\r\\n|L9M 1006\\r\\n", "CC-Link"},
    {RvType::YP, "YP type", "Ver7.01.00YP", 7.01, "RV9108Y", "L88\\r\\n|L9M 1006\\r\\n", "CC-Link"},
};

} // namespace

TEST(RvTypeMngDriver, IdentifiesEverySeriesOfTheSimulator)
{
    // Each series gets its own simulator and manager, so no state carries over between rows.
    for (const Series& s : kSeries) {
        SCOPED_TRACE(s.name);
        SimLink link(s.type);
        CRvTypeMng m;
        // Forcing Undefined first means a matching type can only have come from the driver's
        // answers.
        m.SetType(RvType::Undefined);
        QString name, model, reply;
        // A -1 start shows that IdentifyDriver really wrote the version.
        double version = -1;
        ASSERT_TRUE(m.IdentifyDriver(&link.dlg(), name, model, reply, version));
        EXPECT_EQ(m.GetType(), s.type);
        EXPECT_EQ(Str(name), s.name);
        EXPECT_EQ(Str(reply), s.reply);
        EXPECT_EQ(version, s.version);
        EXPECT_EQ(Str(model), s.model);
        EXPECT_EQ(Sent(link), s.sent);
        // The base keeps neither version nor model.
        EXPECT_EQ(m.GetModelText(), QString());

        // Clearing here makes the next transcript check cover only the interface-kind read.
        link.ClearTranscript();
        EXPECT_EQ(Str(m.ReadIoInterfaceName(&link.dlg())), s.kind);
        // The interface query L9M 1020 goes out only for types IsNewGenType accepts; for the rest
        // the kind text comes back without any command.
        EXPECT_EQ(Sent(link), CRvTypeMng::IsNewGenType(s.type) ? "L9M 1020\\r\\n" : "");

        // DetectTypeOnly asks the ROM version and nothing for the model.
        CRvTypeMng other;
        // A fresh manager is used so the detected type cannot be left over from the identification
        // above.
        link.ClearTranscript();
        QString version2;
        ASSERT_TRUE(other.DetectTypeOnly(&link.dlg(), name, version2));
        EXPECT_EQ(other.GetType(), s.type);
        EXPECT_EQ(Str(version2), s.reply);
        // DetectTypeOnly never sends the model query; of the new-generation types, only NV and YP
        // skip the sub-version query L9M 1019.
        EXPECT_EQ(Sent(link), CRvTypeMng::IsNewGenType(s.type) && s.type != RvType::NV && s.type != RvType::YP
                                  ? "L88\\r\\n|L9M 1019\\r\\n"
                                  : "L88\\r\\n");
        // Any message box shown during the whole pass would fail the row.
        EXPECT_TRUE(link.BoxIds().empty());
    }
}

TEST(RvTypeMngDriver, RkAndRpAreToldApartBySubVersion)
{
    // The reply to L9M 1019 decides between the two: "8" and "12" must give RK, while "7", "3" and
    // the non-numeric "x" must give RP.
    struct { const char* sub; std::int16_t type; } cases[] = {{"8", RvType::RK}, {"7", RvType::RP}, {"3", RvType::RP},
                                                              {"12", RvType::RK}, {"x", RvType::RP}};
    for (auto c : cases) {
        SimLink link(RvType::RP);
        // Only the answer to L9M 1019 is overridden; the ROM version stays the RP simulator's.
        link.engine().ForceReply("L9M 1019", QLatin1String(c.sub));
        CRvTypeMng m;
        QString name, reply;
        ASSERT_TRUE(m.DetectTypeOnly(&link.dlg(), name, reply));
        EXPECT_EQ(m.GetType(), c.type) << c.sub;
    }
    // A refused sub-version means RK.
    SimLink refused(RvType::RP);
    refused.engine().ForceRefusal("L9M 1019");
    CRvTypeMng m;
    QString name, model, reply;
    double version;
    // A refused sub-version turns the type into RK, but the model is still read, so the RP
    // simulator's model with the "R" suffix comes back.
    ASSERT_TRUE(m.IdentifyDriver(&refused.dlg(), name, model, reply, version));
    EXPECT_EQ(m.GetType(), RvType::RK);
    EXPECT_EQ(Str(model), "RV7124R");
}

TEST(RvTypeMngDriver, LostSubVersionKeepsRpAndTheModelIsTheSuffixAlone)
{
    SimLink link(RvType::RP);
    // With no answer to L9M 1019 the link shows box 3018 and closes the port. The model query then
    // cannot go out, yet IdentifyDriver still reports success with the type left at RP.
    link.engine().ForceSilence("L9M 1019");
    CRvTypeMng m;
    QString name, model, reply;
    double version;
    ASSERT_TRUE(m.IdentifyDriver(&link.dlg(), name, model, reply, version));
    EXPECT_EQ(m.GetType(), RvType::RP);
    EXPECT_EQ(Str(model), "R");
    EXPECT_EQ(link.BoxIds(), std::vector<int>({3018}));
    EXPECT_FALSE(link.dlg().IsPortOpen());
}

TEST(RvTypeMngDriver, RefusedModelQueryGivesStarAndSuffix)
{
    SimLink link(RvType::NV);
    // When the model query is refused, the model text is "*" followed by the series letter, here
    // "N" for NV.
    link.engine().ForceRefusal("L9M 1006");
    CRvTypeMng m;
    QString name, model, reply;
    double version;
    ASSERT_TRUE(m.IdentifyDriver(&link.dlg(), name, model, reply, version));
    EXPECT_EQ(Str(model), "*N");
}

TEST(RvTypeMngDriver, ModelTextOfPDependsOnTheVersion)
{
    // For P, the model query depends on the parsed version: it is sent at 3.60 but not at 3.59,
    // where the generic text is reported without a second command.
    struct { const char* rom; const char* model; const char* sent; } cases[] = {
        {"Ver3.60P.A", "RV3116", "L88\\r\\n|L9M 1006\\r\\n"},
        {"Ver3.59P.A", "RV Series", "L88\\r\\n"},
    };
    for (auto c : cases) {
        SimLink link(RvType::P);
        link.engine().SetRomVersion(QLatin1String(c.rom));
        CRvTypeMng m;
        QString name, model, reply;
        double version;
        ASSERT_TRUE(m.IdentifyDriver(&link.dlg(), name, model, reply, version));
        EXPECT_EQ(m.GetType(), RvType::P);
        EXPECT_EQ(Str(model), c.model);
        EXPECT_EQ(Sent(link), c.sent);
    }
}

TEST(RvTypeMngDriver, FailedOrShortRomVersionLeavesTheType)
{
    {
        SimLink link(RvType::NV);
        // With no answer to the ROM query the call fails and leaves every output and the preset K
        // type untouched. Box 3018 is shown once.
        link.engine().ForceSilence("L88");
        CRvTypeMng m;
        m.SetType(RvType::K);
        QString name = "keep", model = "keep", reply = "keep";
        double version = -1;
        EXPECT_FALSE(m.IdentifyDriver(&link.dlg(), name, model, reply, version));
        EXPECT_EQ(m.GetType(), RvType::K);
        EXPECT_EQ(Str(name + model + reply), "keepkeepkeep");
        EXPECT_EQ(version, -1);
        EXPECT_EQ(link.BoxIds(), std::vector<int>({3018}));
        // The port is closed now: no further command goes out.
        EXPECT_FALSE(m.DetectTypeOnly(&link.dlg(), name, reply));
        EXPECT_EQ(Sent(link), "L88\\r\\n");
    }
    {
        // Seven characters or fewer: success, type as before, model of that type.
        SimLink link(RvType::NV);
        // A seven-character reply is accepted and its number parsed (3.65), but no type is derived
        // from it. The model is then built from the kept QK type: the NV simulator's model plus
        // "Q" gives "RV8101Q".
        link.engine().SetRomVersion("Ver3.65");
        CRvTypeMng m;
        m.SetType(RvType::QK);
        QString name = "keep", model, reply;
        double version;
        EXPECT_TRUE(m.IdentifyDriver(&link.dlg(), name, model, reply, version));
        EXPECT_EQ(m.GetType(), RvType::QK);
        EXPECT_EQ(Str(name), "keep");
        EXPECT_EQ(Str(reply), "Ver3.65");
        EXPECT_EQ(version, 3.65);
        EXPECT_EQ(Str(model), "RV8101Q");
    }
    {
        // With the port closed from the start the call fails before sending anything and shows no
        // box; the manager reports P afterwards.
        SimLink link(RvType::RP, SimLink::Port::Closed);
        CRvTypeMng m;
        QString name, model, reply;
        double version;
        EXPECT_FALSE(m.IdentifyDriver(&link.dlg(), name, model, reply, version));
        EXPECT_EQ(m.GetType(), RvType::P);
        EXPECT_EQ(Sent(link), "");
        EXPECT_TRUE(link.BoxIds().empty());
    }
}

TEST(RvTypeMngDriver, FftManagerKnowsQP2)
{
    SimLink link(RvType::QP);
    // The ROM version carries "QP2" and the number 3.90, so the two managers below disagree on the
    // same driver.
    link.engine().SetRomVersion("Ver3.90QP2.A");
    QString name, model, reply;
    double version;

    CRvTypeMng base;
    ASSERT_TRUE(base.IdentifyDriver(&link.dlg(), name, model, reply, version));
    EXPECT_EQ(base.GetType(), RvType::QP);
    EXPECT_EQ(Str(model), "RV7124Q");

    link.ClearTranscript();
    CRvTypeFFTMng fft;
    // The FFT manager maps this reply to QP2 with its own type name, but it sends the same
    // commands and gets the same model text as the base.
    ASSERT_TRUE(fft.IdentifyDriver(&link.dlg(), name, model, reply, version));
    EXPECT_EQ(fft.GetType(), RvType::QP2);
    EXPECT_EQ(Str(name), "QP2 type");
    EXPECT_EQ(Str(model), "RV7124Q");
    EXPECT_EQ(Sent(link), "L88\\r\\n|L9M 1006\\r\\n");

    // Below 3.8 the FFT manager sees a QP as well; the base never models QP2.
    link.engine().SetRomVersion("Ver3.70QP2.A");
    ASSERT_TRUE(fft.DetectTypeOnly(&link.dlg(), name, reply));
    EXPECT_EQ(fft.GetType(), RvType::QP);
    // Forcing QP2 on the base shows that its model lookup has no entry for that type: even at
    // version 3.9 it answers with the generic text and sends no query.
    base.SetType(RvType::QP2);
    link.ClearTranscript();
    base.ReadModelName(&link.dlg(), 3.9, model, name);
    EXPECT_EQ(Str(model), "RV Series");
    EXPECT_EQ(Sent(link), "");
}

TEST(RvTypeMngDriver, EditDataManagerKeepsVersionAndModel)
{
    SimLink link(RvType::YP);
    CRvTypeSBookMng m;
    // Edit type and version are set as text. The version text is later read back formatted with
    // six decimals, e.g. "3.65" gives "3.650000".
    m.SetEditTypeText("5");
    m.SetVersionText("3.65");
    QString name, model, reply;
    double version;

    // DetectType sends only L88: it updates the type but leaves the model empty and the stored
    // version text as it was.
    ASSERT_TRUE(m.DetectType(&link.dlg(), name));
    EXPECT_EQ(m.GetType(), RvType::YP);
    EXPECT_EQ(m.GetModelText(), QString());
    EXPECT_EQ(Str(m.GetVersionText()), "3.650000");
    EXPECT_EQ(Sent(link), "L88\\r\\n");

    link.ClearTranscript();
    // IdentifyTypeAndModel adds the model query and stores the model text, but the version text
    // still keeps the value set by hand.
    ASSERT_TRUE(m.IdentifyTypeAndModel(&link.dlg(), name, model));
    EXPECT_EQ(Str(m.GetModelText()), "RV9108Y");
    EXPECT_EQ(Str(m.GetVersionText()), "3.650000");
    EXPECT_EQ(Sent(link), "L88\\r\\n|L9M 1006\\r\\n");

    // Only IdentifyDriver overwrites the stored version with the parsed ROM version, 7.01 for the
    // YP simulator.
    ASSERT_TRUE(m.IdentifyDriver(&link.dlg(), name, model, reply, version));
    EXPECT_EQ(Str(m.GetVersionText()), "7.010000");
    EXPECT_EQ(Str(m.GetModelText()), "RV9108Y");
    // The edit type is the edit data's own until synchronised.
    EXPECT_EQ(m.GetEditType(), RvType::P);
    EXPECT_EQ(m.IsEditTypeConnected(), 0);

    // Through the base interface the same overrides run.
    link.engine().SetModel("RV9116");
    // Called through a base reference, the edit-data manager's overrides still run, so the new
    // driver model "RV9116" is stored with the "Y" suffix.
    CRvTypeMng& base = m;
    ASSERT_TRUE(base.IdentifyDriver(&link.dlg(), name, model, reply, version));
    EXPECT_EQ(Str(base.GetModelText()), "RV9116Y");

    // Once the ROM query goes unanswered all three entry points fail, and the model text from the
    // last success stays.
    link.engine().ForceSilence("L88");
    EXPECT_FALSE(m.IdentifyDriver(&link.dlg(), name, model, reply, version));
    EXPECT_FALSE(m.DetectType(&link.dlg(), name));
    EXPECT_FALSE(m.IdentifyTypeAndModel(&link.dlg(), name, model));
    EXPECT_EQ(Str(m.GetModelText()), "RV9116Y");
}

TEST(RvTypeMngDriver, GainSwitchOfNewGenerationTypes)
{
    // Both digits are the characters of the L9M 1015 reply. The switch counts as zero when the
    // first digit is 0 and the second is 0 or 1. A refused or empty reply gives empty digits and
    // not zero.
    struct { const char* reply; BOOL zero; const char* g1; const char* g2; } cases[] = {
        {"00", TRUE, "0", "0"},  {"01", TRUE, "0", "1"},  {"02", FALSE, "0", "2"}, {"10", FALSE, "1", "0"},
        {"F0", FALSE, "F", "0"}, {"*", FALSE, "", ""},   {"", FALSE, "", ""},
    };
    for (std::int16_t type : {RvType::RK, RvType::RP, RvType::YP}) {
        for (auto c : cases) {
            SCOPED_TRACE(std::string(c.reply) + " type " + std::to_string(type));
            SimLink link(type);
            // The reply is forced twice because IsGainSwitchZero and ReadGainSwitchDigits each
            // send their own query.
            link.engine().ForceReply("L9M 1015", QLatin1String(c.reply), 2);
            CRvTypeMng m;
            m.SetType(type);
            EXPECT_EQ(m.IsGainSwitchZero(&link.dlg()), c.zero);
            // Starting from "x" and "y" shows that a failed read empties the digits rather than
            // leaving them unchanged.
            QString g1 = "x", g2 = "y";
            m.ReadGainSwitchDigits(&link.dlg(), g1, g2);
            EXPECT_EQ(Str(g1), c.g1);
            EXPECT_EQ(Str(g2), c.g2);
            EXPECT_EQ(Sent(link), "L9M 1015\\r\\n|L9M 1015\\r\\n");
            EXPECT_TRUE(link.BoxIds().empty());
        }
    }
    // No reply at all is no switch at zero.
    SimLink silent(RvType::RP);
    silent.engine().ForceSilence("L9M 1015");
    CRvTypeMng m;
    m.SetType(RvType::RP);
    // A query that gets no answer is not treated as a switch at zero.
    EXPECT_FALSE(m.IsGainSwitchZero(&silent.dlg()));
}

TEST(RvTypeMngDriver, GainSwitchOfOlderTypesReadsTheRamDump)
{
    // The low bit of each digit pair is not tested: "11" reads 0x0101.
    struct { const char* gain; BOOL zero; } cases[] = {{"00", TRUE}, {"01", TRUE}, {"02", FALSE}, {"11", TRUE}, {"12", FALSE}, {"40", FALSE}};
    for (auto c : cases) {
        // No SetType here: the manager is checked against the P simulator's RAM dump with its type
        // as constructed.
        SimLink link(RvType::P);
        link.engine().SetGainSwitch(QLatin1String(c.gain));
        CRvTypeMng m;
        EXPECT_EQ(m.IsGainSwitchZero(&link.dlg()), c.zero) << c.gain;
        // Older types read two bytes of RAM with one L99 dump command instead of a parameter
        // query.
        EXPECT_EQ(Sent(link), "L99 FFFF83B0 FFFF83B1\\r\\n");
    }
    // The third line counts; a failed or short third line is no switch at zero.
    struct { QStringList lines; BOOL zero; } thirds[] = {
        {{"FFFF83B0 : 07 07", "FFFF83B0 : 07 07", "FFFF83B0 : 00 01"}, TRUE},
        {{"FFFF83B0 : 00 00", "FFFF83B0 : 00 00", "FFFF83B0 : 04 00"}, FALSE},
        {{"a", "b", "*"}, FALSE},
        {{"a", "b", "FFFF83B0 : 0"}, FALSE},
    };
    for (const auto& t : thirds) {
        SimLink link(RvType::QK);
        // Every L99 command is answered with the given lines; the reply pattern ends in "*", so
        // the whole dump command is matched.
        link.engine().ForceReplyLines("L99 *", t.lines);
        CRvTypeMng m;
        m.SetType(RvType::QK);
        EXPECT_EQ(m.IsGainSwitchZero(&link.dlg()), t.zero) << Str(t.lines.back());
    }
    SimLink silent(RvType::K);
    silent.engine().ForceSilence("L99 *");
    CRvTypeMng k;
    k.SetType(RvType::K);
    EXPECT_FALSE(k.IsGainSwitchZero(&silent.dlg()));
}

TEST(RvTypeMngDriver, GainSwitchDigitsOfOlderTypesComeFromOneLine)
{
    SimLink link(RvType::QP);
    // For older types the two digits are the two byte texts of the dump line, kept as written
    // ("0A", "0B") rather than converted.
    link.engine().ForceReply("L99 *", "FFFF83B0 : 0A 0B");
    CRvTypeMng m;
    m.SetType(RvType::QP);
    QString g1, g2;
    m.ReadGainSwitchDigits(&link.dlg(), g1, g2);
    EXPECT_EQ(Str(g1), "0A");
    EXPECT_EQ(Str(g2), "0B");
    EXPECT_EQ(Sent(link), "L99 FFFF83B0 FFFF83B1\\r\\n");

    // After a refusal both digits are emptied, even though they held values from the previous
    // read.
    link.engine().ForceRefusal("L99 *");
    m.ReadGainSwitchDigits(&link.dlg(), g1, g2);
    EXPECT_TRUE(g1.isEmpty() && g2.isEmpty());
}

TEST(RvTypeMngDriver, GainSwitchParametersOfNV)
{
    // NV reads parameters 101 and 102. The switch counts as zero only when both are 0. A refused
    // 101 ends the check before 102 is asked, and 102 is still asked when 101 is nonzero.
    struct { const char* p101; const char* p102; BOOL zero; const char* sent; } cases[] = {
        {"0", "0", TRUE, "L9 101\\r\\n|L9 102\\r\\n"},
        {"0", "1", FALSE, "L9 101\\r\\n|L9 102\\r\\n"},
        {"3", "0", FALSE, "L9 101\\r\\n|L9 102\\r\\n"},
        {"*", "0", FALSE, "L9 101\\r\\n"},
    };
    for (auto c : cases) {
        SimLink link(RvType::NV);
        link.engine().ForceReply("L9 101", QLatin1String(c.p101));
        link.engine().ForceReply("L9 102", QLatin1String(c.p102));
        CRvTypeMng m;
        m.SetType(RvType::NV);
        EXPECT_EQ(m.IsGainSwitchZero(&link.dlg()), c.zero) << c.p101 << c.p102;
        EXPECT_EQ(Sent(link), c.sent);
    }

    // Digits: each accepted value as a number; an invalid one shows 3080.
    SimLink link(RvType::NV);
    link.engine().ForceReply("L9 101", "15");
    link.engine().ForceReply("L9 102", "16");
    CRvTypeMng m;
    m.SetType(RvType::NV);
    QString g1, g2;
    m.ReadGainSwitchDigits(&link.dlg(), g1, g2);
    EXPECT_EQ(Str(g1), "15");
    // The rejected value "16" leaves its digit empty and raises one warning box with only an OK
    // button.
    EXPECT_EQ(Str(g2), "");
    ASSERT_EQ(link.BoxIds(), std::vector<int>({3080}));
    EXPECT_EQ(link.boxes().Records()[0].type, MB_OK | MB_ICONWARNING);

    int value = -1;
    link.engine().ForceReply("L9 102", "7");
    // Selector 2 reads parameter 102 and returns its value as an int.
    EXPECT_TRUE(m.ReadGainSwitchPrm(&link.dlg(), 2, value));
    EXPECT_EQ(value, 7);
    // Other selectors and other types succeed without a query.
    link.ClearTranscript();
    // Selector 3 succeeds and gives 0.
    EXPECT_TRUE(m.ReadGainSwitchPrm(&link.dlg(), 3, value));
    EXPECT_EQ(value, 0);
    CRvTypeMng rp;
    rp.SetType(RvType::RP);
    // For RP the call succeeds without sending anything to the driver.
    EXPECT_TRUE(rp.ReadGainSwitchPrm(&link.dlg(), 1, value));
    EXPECT_EQ(Sent(link), "");
}

TEST(RvTypeMngDriver, ClearGainSwitchParameters)
{
    {
        SimLink link(RvType::NV);
        link.engine().SetParam(101, "3");
        link.engine().SetParam(102, "4");
        CRvTypeMng m;
        m.SetType(RvType::NV);
        EXPECT_TRUE(m.ClearGainSwitchPrms(&link.dlg()));
        // Parameter 101 is written first and then 102. The simulator keeps the written values, so
        // the following check reads both as 0.
        EXPECT_EQ(Sent(link), "L7 101 0\\r\\n|L7 102 0\\r\\n");
        EXPECT_TRUE(m.IsGainSwitchZero(&link.dlg()));
    }
    {
        SimLink link(RvType::NV);
        // Refusing the first write fails the call before the second write is sent.
        link.engine().ForceRefusal("L7 101 0");
        CRvTypeMng m;
        m.SetType(RvType::NV);
        EXPECT_FALSE(m.ClearGainSwitchPrms(&link.dlg()));
        EXPECT_EQ(Sent(link), "L7 101 0\\r\\n");
    }
    {
        SimLink link(RvType::NV);
        link.engine().ForceRefusal("L7 102 0");
        CRvTypeMng m;
        m.SetType(RvType::NV);
        // A refused second write also fails the call, even though the first write succeeded.
        EXPECT_FALSE(m.ClearGainSwitchPrms(&link.dlg()));
    }
    SimLink link(RvType::RP);
    CRvTypeMng rp;
    rp.SetType(RvType::RP);
    // Types other than NV have nothing to clear: the call succeeds and sends nothing.
    EXPECT_TRUE(rp.ClearGainSwitchPrms(&link.dlg()));
    EXPECT_EQ(Sent(link), "");
}

TEST(RvTypeMngDriver, InterfaceKinds)
{
    struct { const char* reply; const char* text; } cases[] = {
        {"0", "Parallel I/O (NPN)"}, {"1", "Parallel I/O (PNP)"}, {"2", "CC-Link"},  {"3", "PROFIBUS"},
        {"4", "DeviceNet"},          {"5", "EtherCAT"},           {"6", "EtherNet/IP"}, {"7", "N/A"},
        {"02", "N/A"},               {"*", ""},
    };
    for (auto c : cases) {
        SimLink link(RvType::YP);
        link.engine().ForceReply("L9M 1020", QLatin1String(c.reply));
        CRvTypeMng m;
        m.SetType(RvType::YP);
        EXPECT_EQ(Str(m.ReadIoInterfaceName(&link.dlg())), c.text) << c.reply;
    }
}

TEST(RvTypeMngDriver, IoAssignmentReadsTheParametersOnline)
{
    // Each signal that needs a value asks it again.
    SimLink link(RvType::YP);
    // Parameter 36 is answered twice because two signals each ask it again; YP then reads the L9M
    // values 52, 53, 54, 56, 57 and 58, skipping 55.
    link.engine().ForceReply("L9 36", "4");
    link.engine().ForceReply("L9 36", "4");
    CRvTypeMng m;
    m.SetType(RvType::YP);
    std::array<QString, 32> names;
    m.ReadIoAssignment(&link.dlg(), names.data(), 2);
    EXPECT_EQ(Sent(link), "L9 36\\r\\n|L9 36\\r\\n|L9M 52\\r\\n|L9M 53\\r\\n|L9M 54\\r\\n|L9M 56\\r\\n|L9M 57\\r\\n|"
                          "L9M 58\\r\\n");
    // Names carry a number padded to two characters, " 9" against "10", before the signal text.
    EXPECT_EQ(Str(names[4]), " 9 Select program number (4)");
    EXPECT_EQ(Str(names[5]), "10 Select program number (5)");

    link.ClearTranscript();
    // The count 2 makes this reply serve both requests for parameter 36. The new value changes
    // only the second of the two signal texts.
    link.engine().ForceReply("L9 36", "3", 2);
    m.ReadIoAssignment(&link.dlg(), names.data(), 2);
    EXPECT_EQ(Str(names[4]), " 9 Select program number (4)");
    EXPECT_EQ(Str(names[5]), "10 Program number setting(1)");

    // A record is used instead of the driver.
    link.ClearTranscript();
    const std::int16_t record[7] = {0, 999, 1, 0, 0, 0, 0};
    // With a record of seven values the names come from it and no command goes out, even though
    // the port is open.
    m.ReadIoAssignment(&link.dlg(), names.data(), 2, record);
    EXPECT_EQ(Sent(link), "");
    EXPECT_EQ(Str(names[9]), "Servo ON (Not)");

    // Refused or lost values match none of the listed texts.
    link.engine().ForceRefusal("L9M *", 6);
    link.engine().ForceRefusal("L9 36", 2);
    m.ReadIoAssignment(&link.dlg(), names.data(), 0);
    EXPECT_EQ(Str(names[4]), Str(LoadStringId(4502)));
    EXPECT_EQ(Str(names[9]), "PRG.STP.IN");
    EXPECT_EQ(Str(names[10]), "CNT.ROT.ST");
    EXPECT_EQ(Str(names[29]), Str(LoadStringId(4506)));

    // An older type asks parameter 36 only.
    SimLink k(RvType::K);
    k.engine().ForceReply("L9 36", "3");
    CRvTypeMng km;
    km.SetType(RvType::K);
    km.ReadIoAssignment(&k.dlg(), names.data(), 1);
    // Type K reads parameter 36 only and uses its own wording for the program number input.
    EXPECT_EQ(Sent(k), "L9 36\\r\\n");
    EXPECT_EQ(Str(names[4]), "Program No. selection input (bit 4)");

    // Link closed and no record: nothing is asked.
    SimLink closed(RvType::RP, SimLink::Port::Closed);
    CRvTypeMng rp;
    rp.SetType(RvType::RP);
    // With the port closed and no record, no query is sent and the names take their default texts.
    rp.ReadIoAssignment(&closed.dlg(), names.data(), 2);
    EXPECT_EQ(Sent(closed), "");
    EXPECT_EQ(Str(names[9]), "Servo ON");
}

TEST(RvTypeMngDriver, IdentificationDoesNotTellTheParameterInformation)
{
    // Parameter 72 is read on P/QP firmware above 3.62 only.
    SimLink link(RvType::P);
    // The driver reports 3.60, while the edit data starts at 3.65, above the 3.62 limit for
    // parameter 72.
    link.engine().SetRomVersion("Ver3.60P.A");
    CRvTypeSBookMng m;
    m.SetEditType(RvType::QP);
    m.SetVersionText("3.65");
    // The parameter information is built from the edit type and version text as they are when it
    // is called.
    m.CreatePrmInfo();
    const int flagAbove = m.GetFlagA(72);
    QString name, model, reply;
    double version;
    // Identification changes the stored version text to the driver's 3.60 but leaves the built
    // parameter information alone; only RecreatePrmInfo rebuilds it from the new version.
    ASSERT_TRUE(m.IdentifyDriver(&link.dlg(), name, model, reply, version));
    EXPECT_EQ(Str(m.GetVersionText()), "3.600000");
    EXPECT_EQ(m.GetFlagA(72), flagAbove);
    m.RecreatePrmInfo();
    EXPECT_NE(m.GetFlagA(72), flagAbove);
}
