/*
 * Checks CRvInfoDoc::ReadFromDriver against a SimLink: the exact order of queries, how the replies
 * fill CRvInfoRecord, which fields become N/A for an older type or a refused query, and that a
 * null link or type manager leaves the record alone.
 */
#include "driver/RvTypeSBookMng.h"
#include "shell/RvInfoDoc.h"
#include "support/SimLink.h"

#include <gtest/gtest.h>

namespace {

// Turns command strings into the CRLF-ended lines the transcript records.
QStringList Lines(std::initializer_list<const char*> commands)
{
    QStringList out;
    for (const char* c : commands)
        out << QString::fromLatin1(c) + QStringLiteral("\r\n");
    return out;
}

TEST(RvInfoDoc, ReadsANewerDriverWithTheExactQueries)
{
    SimLink link(RvType::RP);
    link.engine().SetGainSwitch(QStringLiteral("35"));
    link.engine().SetAlarms({QStringLiteral("11"), QStringLiteral("F1")});
    link.engine().SetAlarmHistory({QStringLiteral("21A"), QStringLiteral("3B4")});
    link.engine().ForceRefusal(QStringLiteral("L9M 1005"));
    CRvTypeSBookMng typeMng;
    QString type, model;
    ASSERT_TRUE(typeMng.IdentifyTypeAndModel(&link.dlg(), type, model));
    // Identifying the type and model has already queried the link, so clearing leaves only
    // ReadFromDriver's queries.
    link.ClearTranscript();

    CRvInfoDoc doc;
    doc.ReadFromDriver(&link.dlg(), &typeMng);

    // The order is fixed: the L9M queries, then L22, L13 and L91. The P-type test below shows that
    // 1015 is sent only for this type.
    EXPECT_EQ(link.Transcript(), Lines({"L9M 1005", "L9M 1003", "L9M 1007", "L9M 1008", "L9M 1004", "L9M 1001",
                                        "L9M 1002", "L9M 1015", "L22", "L13", "L91"}));
    const CRvInfoRecord& r = doc.m_info;
    EXPECT_EQ(r.m_nType, RvType::RP);
    EXPECT_EQ(r.m_strModel, model);
    EXPECT_FALSE(r.m_strModel.isEmpty());
    EXPECT_EQ(r.m_strActSerial, QStringLiteral("*"));   // a refusal shows as it came
    EXPECT_EQ(r.m_strMotorSoftVer, link.engine().MParam(1003));
    EXPECT_EQ(r.m_strDrvSerial, link.engine().MParam(1004));
    EXPECT_EQ(r.m_strTypeName, QStringLiteral("RP type"));
    EXPECT_EQ(r.m_strGainSw, QStringLiteral("3-5"));
    EXPECT_EQ(r.m_strAlarm, QStringLiteral("11 F1 "));
    EXPECT_EQ(r.m_strAlarmHistory, QStringLiteral("21A 3B4 "));
}

// For the P type, 1015 is not sent and the gain switch reads N/A. A refused L22 turns the alarm
// field into N/A.
TEST(RvInfoDoc, OlderDriverHasNoGainSwitchAndFailedAlarmQueryIsNA)
{
    SimLink link(RvType::P);
    link.engine().ForceRefusal(QStringLiteral("L22"));
    CRvTypeSBookMng typeMng;
    typeMng.SetTypeByName(QStringLiteral("P type"));

    CRvInfoDoc doc;
    doc.ReadFromDriver(&link.dlg(), &typeMng);

    EXPECT_FALSE(link.Transcript().contains(QStringLiteral("L9M 1015\r\n")));
    EXPECT_EQ(doc.m_info.m_nType, RvType::P);
    EXPECT_EQ(doc.m_info.m_strGainSw, QStringLiteral("N/A"));
    EXPECT_EQ(doc.m_info.m_strAlarm, QStringLiteral("N/A"));
}

// A null link or a null type manager sends nothing, and the record keeps its model and its default
// type of 5.
TEST(RvInfoDoc, NothingWithoutLinkOrTypeManager)
{
    SimLink link(RvType::RP);
    CRvTypeSBookMng typeMng;
    CRvInfoDoc doc;
    doc.m_info.m_strModel = QStringLiteral("kept");
    doc.ReadFromDriver(nullptr, &typeMng);
    doc.ReadFromDriver(&link.dlg(), nullptr);
    EXPECT_TRUE(link.Transcript().isEmpty());
    EXPECT_EQ(doc.m_info.m_strModel, QStringLiteral("kept"));
    EXPECT_EQ(doc.m_info.m_nType, 5);
}

} // namespace
