/*
 * Tests for CSBookLinkPrep's preparation of a transfer with the connected driver. Each
 * TransferTest builds a simulated engine, link, document and view for one driver type; the tests
 * set the engine's ROM version, parameters or forced replies first, then build a CSBookLinkPrep on
 * the fixture and call it. The checks read back the commands the engine recorded, the message-box
 * ids the link showed, and the fields written into the document and view. The static speed rule is
 * tested on its own first, then through PrepareDriverTransfer's three switches, failed or missing
 * replies, and the loop that opens the port.
 */
#include "editdata/SBookLinkPrep.h"
#include "editdata/TransferFixture.h"

#include <gtest/gtest.h>

namespace {

// The table pins the rule with worked numbers: reply "2" gives 300 on QP type, except 140 for
// RV7124Q and 240 for RV4116; on K type it gives 180 at version 3.40 and 150 at 3.55. Reply "12"
// gives 112 on QP type but 100 on P type. A "*" reply gives 100, and an oversized reply is clamped
// to 2147483647.
TEST(MaxSpeedRule, FromTheParameter40Reply)
{
    // The reply is the driver's answer to parameter 40; the type, model and version are what that
    // answer is read against.
    const struct {
        const char* reply;
        const char* type;
        const char* model;
        double version;
        int speed;
    } cases[] = {
        {"2", "QP type", "RV7124Q", 3.60, 140},  // before the third-character test
        {"2", "QP type", "RV2108", 3.60, 300},
        {"2", "QP type", "RV4116", 3.60, 240},
        {"2", "QP type", "RV7124", 3.60, 300},
        {"2", "QP type", "RV", 3.60, 300},
        {"2", "QP type", "R", 3.60, 300},
        {"2", "K type", "RV3108", 3.40, 180},
        {"2", "K type", "RV3108", 3.55, 150},
        {"0", "K type", "RV3108", 3.40, 100},
        {"1", "QP type", "RV7124", 3.20, 100},
        {"12", "QP type", "RV7124", 3.20, 112},
        {"5", "QP type", "RV7124", 3.20, 105},
        {"12", "P type", "RV3116", 3.20, 100},
        {"*", "QP type", "RV7124", 3.20, 100},
        {"99999999999", "QP type", "RV7124", 3.20, 2147483647},  // no overflow past the int range
    };
    // Each case's inputs are streamed into the failure message, so a failing row names itself.
    for (const auto& c : cases)
        EXPECT_EQ(CSBookLinkPrep::SpeedFromPrm40Reply(QString::fromLatin1(c.reply), QString::fromLatin1(c.type),
                                                      QString::fromLatin1(c.model), c.version),
                  c.speed)
            << c.reply << " " << c.type << " " << c.model << " " << c.version;
}

// QP and RP types ask with the M form "L9M 40" and take the engine's M parameter 40, which is set
// to 240 for every case. K type sends the plain "L9 40" and uses the version rule, so 3.40 gives
// 180 and 3.55 gives 150. D type sends neither form and keeps 100.
TEST(LinkPrep, ReadsTheMaximumSpeedByTypeAndVersion)
{
    const struct {
        std::int16_t type;
        const char* rom;
        const char* prm40;   // "L9 40" answer
        const char* command; // the speed command sent, empty for none
        int speed;
    } cases[] = {
        {RvType::QP, "Ver3.70QP.A", "2", "L9M 40", 240},   // M form: the driver's own 240
        {RvType::QP, "Ver3.65QP.A", "2", "L9M 40", 240},
        {RvType::K, "Ver3.40K.A", "2", "L9 40", 180},
        {RvType::K, "Ver3.55K.A", "2", "L9 40", 150},
        {RvType::K, "Ver3.40K.A", "0", "L9 40", 100},
        {RvType::RP, "Ver4.02.00QP3", "2", "L9M 40", 240},
        {RvType::D, "Ver2.10D.A", "2", "", 100},
    };
    for (const auto& c : cases) {
        // A new fixture for each case, so recorded commands and document fields never carry over
        // from the previous row.
        TransferTest t(c.type);
        t.engine().SetRomVersion(QString::fromLatin1(c.rom));
        t.engine().SetParam(40, QString::fromLatin1(c.prm40));
        t.engine().SetMParam(40, QStringLiteral("240"));
        // Switches 1,1,0 are the ones under which the maximum speed is stored, as the next test
        // shows by contrast.
        EXPECT_EQ(CSBookLinkPrep(t.link.dlg(), *t.doc, t.view).PrepareDriverTransfer(1, 1, 0), 1);
        const QStringList sent = t.Commands();
        const bool m = sent.contains(QStringLiteral("L9M 40"));
        const bool plain = sent.contains(QStringLiteral("L9 40"));
        // An empty expected command means neither the M form nor the plain form of parameter 40
        // may appear.
        if (*c.command)
            EXPECT_TRUE(sent.contains(QString::fromLatin1(c.command))) << c.rom;
        else
            EXPECT_FALSE(m || plain) << c.rom;
        EXPECT_EQ(t.doc->m_nMaxSpeed, c.speed) << c.rom;
    }
}

// Each block uses its own fixture. The three switch values decide whether the connected type is
// applied to the edit data and whether the serial number is read with "L89".
TEST(LinkPrep, SwitchesDecideTypeHandlingAndSerialNumber)
{
    {   // 0,0,0: facts of the identification only; speed and serial stay.
        TransferTest t(RvType::RP);
        t.doc->m_strSerial = QStringLiteral("old");
        EXPECT_EQ(CSBookLinkPrep(t.link.dlg(), *t.doc, t.view).PrepareDriverTransfer(0, 0, 0), 1);
        EXPECT_EQ(t.doc->m_strDriverType, QStringLiteral("RP type"));
        EXPECT_EQ(t.doc->m_strFirmware, QStringLiteral("Ver4.02.00QP3"));
        EXPECT_EQ(t.doc->m_strIfSpec, QStringLiteral("2"));
        EXPECT_EQ(t.doc->m_strSerial, QStringLiteral("old"));
        // With switches 0,0,0, "L9M 40" is still sent, yet the speed stays 100 rather than the 240
        // the engine would report.
        EXPECT_EQ(t.doc->m_nMaxSpeed, 100);
        EXPECT_TRUE(t.Commands().contains(QStringLiteral("L9M 40")));
        EXPECT_FALSE(t.Commands().contains(QStringLiteral("L89")));
        EXPECT_EQ(t.view.pane, QStringLiteral("RP type"));
        EXPECT_EQ(t.view.typeAll, QStringList{QStringLiteral("RP type")});
        EXPECT_EQ(t.view.pageSyncs, 0);
        // The edit type stays 5; only the 1,1,0 case below changes it, to 9.
        EXPECT_EQ(t.doc->m_typeMng.GetEditType(), 5);  // not applied
        EXPECT_EQ(GetRvDocManager()->GetOfflineFlag(), 0);
    }
    {   // 1,1,0: the edit data takes the connected type and reads the serial number.
        TransferTest t(RvType::RP);
        EXPECT_EQ(CSBookLinkPrep(t.link.dlg(), *t.doc, t.view).PrepareDriverTransfer(1, 1, 0), 1);
        // Applying the type resyncs the pages once and sets the model text from the type manager.
        EXPECT_EQ(t.doc->m_typeMng.GetEditType(), 9);
        EXPECT_EQ(t.view.pageSyncs, 1);
        EXPECT_EQ(t.Commands().last(), QStringLiteral("L89"));
        EXPECT_EQ(t.doc->m_strSerial, t.engine().Serial());
        EXPECT_EQ(t.doc->m_strModel, t.doc->m_typeMng.GetModelText());
        EXPECT_EQ(t.doc->m_nMaxSpeed, 240);
    }
    {   // 1,1,1 with another edit type: result 0, no serial number.
        TransferTest t(RvType::RP);
        // With the third switch set, a connected type other than the edit type makes the call
        // return 0 before the serial number is asked for.
        EXPECT_EQ(CSBookLinkPrep(t.link.dlg(), *t.doc, t.view).PrepareDriverTransfer(1, 1, 1), 0);
        EXPECT_FALSE(t.Commands().contains(QStringLiteral("L89")));
        EXPECT_EQ(t.doc->m_typeMng.GetEditType(), 5);
    }
    {   // 1,1,1 with the same type: no change, serial number read.
        TransferTest t(RvType::P);
        // When the types already match there is nothing to apply, so no page sync happens, but the
        // serial number is still read.
        EXPECT_EQ(CSBookLinkPrep(t.link.dlg(), *t.doc, t.view).PrepareDriverTransfer(1, 1, 1), 1);
        EXPECT_EQ(t.Commands().last(), QStringLiteral("L89"));
        EXPECT_EQ(t.view.pageSyncs, 0);
    }
}

// A D type driver with parameter 32 at 2 gets "L7 32 1" and message box 3001, captioned "Message",
// that names parameter 32. A QP type reads parameter 26 instead, writes nothing, shows no box and
// does not ask "L9M 1020".
TEST(LinkPrep, NcProgramOutputTwoIsSetToOne)
{
    TransferTest t(RvType::D);
    t.engine().SetParam(32, QStringLiteral("2"));
    CSBookLinkPrep(t.link.dlg(), *t.doc, t.view).PrepareDriverTransfer(0, 0, 0);
    EXPECT_TRUE(t.Commands().contains(QStringLiteral("L9 32")));
    EXPECT_TRUE(t.Commands().contains(QStringLiteral("L7 32 1")));
    ASSERT_EQ(t.link.BoxIds(), std::vector<int>{3001});
    EXPECT_TRUE(t.link.boxes().Records()[0].text.contains(QStringLiteral("parameter 32")));
    EXPECT_EQ(t.link.boxes().Records()[0].caption, QStringLiteral("Message"));

    TransferTest other(RvType::QP);
    other.engine().SetParam(26, QStringLiteral("1"));
    CSBookLinkPrep(other.link.dlg(), *other.doc, other.view).PrepareDriverTransfer(0, 0, 0);
    EXPECT_TRUE(other.Commands().contains(QStringLiteral("L9 26")));
    EXPECT_TRUE(other.CommandsStartingWith(QStringLiteral("L7")).isEmpty());
    EXPECT_TRUE(other.link.BoxIds().empty());
    EXPECT_FALSE(other.Commands().contains(QStringLiteral("L9M 1020")));  // not a new-generation type
}

// A reply that failed is no value; a "*" may be the link's refusal as well
// as the driver's, so it leaves the serial number and the interface kind
// empty as a lost reply does.
TEST(LinkPrep, AFailedReplyIsNoSerialNumberAndNoInterfaceKind)
{
    // Each row is one way a reply can fail: the refusal "*", the link's "Com Err", and an empty
    // answer.
    const struct {
        const char* name;
        const char* reply;
    } cases[] = {{"refused", "*"}, {"no reply", "Com Err"}, {"empty", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TransferTest t(RvType::RP);
        // Non-empty values are set beforehand, so the checks prove these fields are cleared rather
        // than just left alone.
        t.doc->m_strSerial = QStringLiteral("old");
        t.doc->m_strIfSpec = QStringLiteral("2");
        // The same failed reply is forced for both the serial-number command and the
        // interface-kind command.
        for (const char* command : {"L89", "L9M 1020"})
            t.engine().ForceReply(QString::fromLatin1(command), QString::fromLatin1(c.reply));
        EXPECT_EQ(CSBookLinkPrep(t.link.dlg(), *t.doc, t.view).PrepareDriverTransfer(1, 1, 0), 1);
        EXPECT_EQ(t.Commands().last(), QStringLiteral("L89"));
        EXPECT_TRUE(t.doc->m_strSerial.isEmpty());
        EXPECT_TRUE(t.doc->m_strIfSpec.isEmpty());
    }
}

// A silent engine leaves "L88" as the only command sent. The call still returns 1, but it writes
// nothing to the document or the pane.
TEST(LinkPrep, NoAnswerToTheIdentificationStopsThePreparation)
{
    TransferTest t(RvType::RP);
    t.engine().SetSilent(true);
    t.doc->m_strSerial = QStringLiteral("kept");
    EXPECT_EQ(CSBookLinkPrep(t.link.dlg(), *t.doc, t.view).PrepareDriverTransfer(1, 1, 0), 1);
    EXPECT_EQ(t.Commands(), QStringList{QStringLiteral("L88")});
    EXPECT_EQ(t.doc->m_strSerial, QStringLiteral("kept"));
    EXPECT_TRUE(t.view.pane.isEmpty());
}

// With the port closed, box 3000 asks the user. IDCANCEL ends the loop with false and no command
// sent.
TEST(LinkPrep, PortOpenLoopAsksUntilTheUserCancelsOrThePortOpens)
{
    {
        TransferTest t(RvType::RP, SimLink::Port::Closed);
        t.link.boxes().Answer(IDCANCEL);
        EXPECT_FALSE(CSBookLinkPrep(t.link.dlg(), *t.doc, t.view).RunPortOpenLoop());
        EXPECT_EQ(t.link.BoxIds(), std::vector<int>{3000});
        EXPECT_TRUE(t.Commands().isEmpty());
    }
    // IDOK retries the port, which then opens; box 3037 follows, the identification "L88" goes
    // first, and the view is listed once.
    TransferTest t(RvType::RP, SimLink::Port::Closed);
    t.link.boxes().Answer(IDOK);
    EXPECT_TRUE(CSBookLinkPrep(t.link.dlg(), *t.doc, t.view).RunPortOpenLoop());
    EXPECT_EQ(t.link.BoxIds(), (std::vector<int>{3000, 3037}));
    EXPECT_EQ(t.Commands().first(), QStringLiteral("L88"));
    EXPECT_EQ(t.view.listings, 1);
    EXPECT_EQ(t.doc->m_strDriverType, QStringLiteral("RP type"));
}

} // namespace
