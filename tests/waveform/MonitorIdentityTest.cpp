// The driver-identity step of the monitor pages.
#include "driver/RvTypeSpeedMng.h"
#include "platform/StringTable.h"
#include "shell/RvDocManager.h"
#include "support/SimLink.h"
#include "waveform/MonitorIdentity.h"

#include <gtest/gtest.h>

namespace {

// Keeps the page's texts with distinct starting values, so a test can tell which ones Read
// replaced. Labels gives Read setters for the status and identity, and Texts gives it pointers to
// the type, model and ROM strings.
struct Page {
    QString status = QStringLiteral("old status");
    QString identity = QStringLiteral("old identity");
    QString type = QStringLiteral("P type"), model = QStringLiteral("RV old"), rom = QStringLiteral("Ver old");
    CMonitorIdentity::Labels Labels()
    {
        return {[this](const QString& t) { status = t; }, [this](const QString& t) { identity = t; }};
    }
    CMonitorIdentity::Texts Texts() { return {&type, &model, &rom}; }
};

} // namespace

TEST(MonitorIdentity, ClosedLinkShowsTheStatusAndKeepsTheTexts)
{
    SimLink link(RvType::RP, SimLink::Port::Closed);
    CRvTypeSpeedMng mng;
    Page page;
    // With the port closed, Read returns false and writes only the status, string 4000. It sends
    // nothing over the link.
    EXPECT_FALSE(CMonitorIdentity::Read(&link.dlg(), mng, nullptr, nullptr, page.Labels(), page.Texts()));
    EXPECT_EQ(page.status, LoadStringId(4000));
    EXPECT_EQ(page.identity, QStringLiteral("old identity"));
    EXPECT_EQ(page.type, QStringLiteral("P type"));
    EXPECT_TRUE(link.Transcript().isEmpty());
}

TEST(MonitorIdentity, FailedIdentificationKeepsEverything)
{
    SimLink link(RvType::RP);
    // A silent engine makes identification fail, so the texts, the status and the offline flag all
    // keep their prior values.
    link.engine().SetSilent(true);
    CRvTypeSpeedMng mng;
    Page page;
    GetRvDocManager()->SetOfflineFlag(1);
    EXPECT_FALSE(CMonitorIdentity::Read(&link.dlg(), mng, nullptr, nullptr, page.Labels(), page.Texts()));
    EXPECT_EQ(page.type, QStringLiteral("P type"));
    EXPECT_EQ(page.model, QStringLiteral("RV old"));
    EXPECT_EQ(page.rom, QStringLiteral("Ver old"));
    EXPECT_EQ(page.status, QStringLiteral("old status"));
    EXPECT_EQ(GetRvDocManager()->GetOfflineFlag(), 1);
}

TEST(MonitorIdentity, NcProgramOutputParameterByTypeAndRule)
{
    using Rule = CMonitorIdentity::NcOutputRule;
    const struct {
        std::int16_t type;
        Rule rule;
        int param;
    } cases[] = {
        {RvType::D, Rule::DType, 32},  {RvType::Old, Rule::DType, 26}, {RvType::Old, Rule::DAndOldType, 32},
        {RvType::P, Rule::DAndOldType, 26}, {RvType::RP, Rule::DType, 26}, {RvType::QK, Rule::DType, 26},
    };
    // Per these cases, the DType rule gives 32 only for the D type, and DAndOldType gives 32 for
    // the Old type as well. Every other case gives 26.
    for (const auto& c : cases)
        EXPECT_EQ(CMonitorIdentity::NcOutputParam(c.type, c.rule), c.param) << c.type;
}

TEST(MonitorIdentity, IdentifiedDriverFillsThePageAndResetsTheNcOutput)
{
    SimLink link(RvType::RP);
    // Parameter 26 starts at 2. Read asks box 3001 once, reads the parameter (L9 26) and writes 1
    // back (L7 26 1).
    link.engine().SetParam(26, QStringLiteral("2"));
    CRvTypeSpeedMng mng;
    Page page;
    GetRvDocManager()->SetOfflineFlag(1);
    double version = -1;
    ASSERT_TRUE(CMonitorIdentity::Read(&link.dlg(), mng, nullptr, nullptr, page.Labels(), page.Texts(),
                                       CMonitorIdentity::NcOutputRule::DType, &version));
    EXPECT_EQ(page.type, QStringLiteral("RP type"));
    // The identity is the model followed by the type in brackets. The status is cleared, the
    // version is filled in and the offline flag drops to 0.
    EXPECT_EQ(page.identity, page.model + QStringLiteral("[RP type]"));
    EXPECT_TRUE(page.status.isEmpty());
    EXPECT_GT(version, 0.0);
    EXPECT_EQ(GetRvDocManager()->GetOfflineFlag(), 0);
    EXPECT_EQ(link.BoxIds(), std::vector<int>{3001});
    const QStringList t = link.Transcript();
    ASSERT_GE(t.size(), 2);
    EXPECT_EQ(t.at(t.size() - 2), QStringLiteral("L9 26\r\n"));
    EXPECT_EQ(t.last(), QStringLiteral("L7 26 1\r\n"));

    // Read again: the parameter now reads 1, no question, nothing written.
    link.ClearTranscript();
    // No rule or version pointer is given, and since the parameter now reads 1, no further box
    // appears.
    ASSERT_TRUE(CMonitorIdentity::Read(&link.dlg(), mng, nullptr, nullptr, page.Labels(), page.Texts()));
    EXPECT_EQ(link.Transcript().last(), QStringLiteral("L9 26\r\n"));
    EXPECT_EQ(link.BoxIds().size(), 1u);
}
