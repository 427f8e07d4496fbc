// The register dialogs and the driver type dialog, run through the dialog
// script: what they show for a register, how the register texts follow the
// controls, what Set hands back, and what keeps them open.
#include "driver/RvTypeCodes.h"
#include "driver/RvTypeSBookMng.h"
#include "params/CCLinkSetDlg.h"
#include "params/ChgDrvTypeDlg.h"
#include "params/DeviceNetSetDlg.h"
#include "params/EtherCATSetDlg.h"
#include "params/EtherNetIPSetDlg.h"
#include "params/PROFIBUS_SetDlg.h"
#include "platform/DataExchange.h"
#include "platform/DialogRunner.h"
#include "platform/IPAddressCtrl.h"
#include "platform/MessageBox.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Each test fills a dialog's data members as a caller would, then lets the dialog script act on
// the open dialog; the box recorder answers and lists every message box the dialogs raise.
class DialogsTest : public ::testing::Test {
protected:
    // Runs dlg with the handler and answers with what the dialog ended with.
    template <class D> int Run(D& dlg, std::function<void(D&)> handler)
    {
        // Each handler below ends the dialog with OnOK or OnCancel, and the value DoModal returns
        // is what Run gives back.
        script.On<D>([handler](D& d) { handler(d); });
        return dlg.DoModal();
    }
    static QComboBox* Combo(CDialog& d, int id) { return d.GetDlgItemAs<QComboBox>(id); }

    ScriptedDialogs script;
    // Records each message box with its id, type and text and answers it; Answer sets the reply,
    // as the driver type test does with IDCANCEL.
    ScriptedMessageBoxes boxes;
};

TEST_F(DialogsTest, CCLinkShowsTheRegisterAndFollowsStationAndBaud)
{
    // Register 1042 is 0x412: baud digit 4, then station 12 as the decimal digits 1 and 2, so 1192
    // shows that hex text and 1191 its decimal value.
    CCCLinkSetDlg dlg;
    dlg.m_nRegister = 1042;
    dlg.m_nStation = 12;
    dlg.m_nBaudIndex = 4;
    const int result = Run<CCCLinkSetDlg>(dlg, [](CCCLinkSetDlg& d) {
        EXPECT_EQ(d.GetDlgItemText(1192), QStringLiteral("0412"));
        EXPECT_EQ(d.GetDlgItemText(1191), QStringLiteral("1042"));
        EXPECT_EQ(d.GetDlgItemText(1189), QStringLiteral("12"));
        EXPECT_EQ(Combo(d, 1188)->currentText(), QStringLiteral("4 : 10Mbps"));
        // Station 5 rewrites only the two low digits, 0412 to 0405; baud index 1 then gives 0105,
        // 261 in decimal, which OnOK stores in m_nRegister.
        d.SetDlgItemText(1189, QStringLiteral("5"));
        EXPECT_EQ(d.GetDlgItemText(1192), QStringLiteral("0405"));
        Combo(d, 1188)->setCurrentIndex(1);
        EXPECT_EQ(d.GetDlgItemText(1192), QStringLiteral("0105"));
        EXPECT_EQ(d.GetDlgItemText(1191), QStringLiteral("261"));
        d.OnOK();
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dlg.m_nRegister, 261u);
    EXPECT_EQ(dlg.m_nStation, 5u);
    EXPECT_EQ(dlg.m_nBaudIndex, 1);
}

TEST_F(DialogsTest, DeviceNetBuildsTheRegisterFromSizeBaudAndStation)
{
    CDeviceNetSetDlg dlg;
    // 0x123F holds I/O size 1 in the top digit, baud 2 in the next and station 63 (0x3F) in the
    // low byte, so the size list opens at index 1.
    dlg.m_nRegister = 0x123F;
    dlg.m_nIoSizeIndex = 1;
    dlg.m_nBaudIndex = 2;
    dlg.m_nStation = 63;
    Run<CDeviceNetSetDlg>(dlg, [](CDeviceNetSetDlg& d) {
        EXPECT_EQ(d.GetDlgItemText(1222), QStringLiteral("123F"));
        EXPECT_EQ(Combo(d, 1191)->currentIndex(), 1);
        d.SetDlgItemText(1189, QStringLiteral("10"));
        Combo(d, 1188)->setCurrentIndex(0);
        // Station 10 and baud 0 give 0x100A, shown in decimal as 4106 in 1223; size 1 is restored
        // before OnOK, so 4106 is stored.
        EXPECT_EQ(d.GetDlgItemText(1222), QStringLiteral("100A"));
        EXPECT_EQ(d.GetDlgItemText(1223), QStringLiteral("4106"));
        // The size list rebuilds the register too.
        Combo(d, 1191)->setCurrentIndex(0);
        EXPECT_EQ(d.GetDlgItemText(1222), QStringLiteral("000A"));
        Combo(d, 1191)->setCurrentIndex(1);
        d.OnOK();
    });
    EXPECT_EQ(dlg.m_nRegister, 4106u);
    EXPECT_EQ(dlg.m_nIoSizeIndex, 1);
}

TEST_F(DialogsTest, ProfibusKeepsItsSecondDigitWhateverTheHiddenListsHold)
{
    CPROFIBUS_SetDlg dlg;
    // 0x0F7D is the fixed F followed by station 125 (0x7D); its decimal text is 3965.
    dlg.m_nRegister = 0x0F7D;
    dlg.m_nStation = 125;
    Run<CPROFIBUS_SetDlg>(dlg, [](CPROFIBUS_SetDlg& d) {
        EXPECT_FALSE(Combo(d, 1188)->isVisibleTo(&d));
        EXPECT_FALSE(Combo(d, 1191)->isVisibleTo(&d));
        EXPECT_EQ(d.GetDlgItemText(1220), QStringLiteral("0F7D"));
        EXPECT_EQ(d.GetDlgItemText(1221), QStringLiteral("3965"));
        // Both lists are hidden and changing them leaves the F; only station 18, 0x12, reaches the
        // register, giving 0x0F12.
        Combo(d, 1188)->setCurrentIndex(2);
        Combo(d, 1191)->setCurrentIndex(1);
        d.SetDlgItemText(1189, QStringLiteral("18"));
        EXPECT_EQ(d.GetDlgItemText(1220), QStringLiteral("0F12"));
        d.OnOK();
    });
    EXPECT_EQ(dlg.m_nRegister, 0x0F12u);
}

TEST_F(DialogsTest, AStationOutOfRangeKeepsTheDialogOpen)
{
    // Each case types a station just outside its bus's range and presses Set; the dialog must stay
    // open with exactly one range box naming the bounds.
    const struct {
        std::function<CFieldbusRegisterDlg*()> make;
        const char* station;
        const char* range;
    } cases[] = {
        {[] { return new CCCLinkSetDlg; }, "0", "1 and 63"},
        {[] { return new CCCLinkSetDlg; }, "64", "1 and 63"},
        {[] { return new CDeviceNetSetDlg; }, "64", "0 and 63"},
        {[] { return new CPROFIBUS_SetDlg; }, "126", "0 and 125"},
    };
    for (const auto& c : cases) {
        std::unique_ptr<CFieldbusRegisterDlg> dlg(c.make());
        boxes.Clear();
        // OnInitDialog is called directly, without DoModal, so IsEnded afterwards tells whether
        // OnOK accepted the station.
        dlg->OnInitDialog();
        dlg->SetDlgItemText(1189, QString::fromLatin1(c.station));
        dlg->OnOK();
        EXPECT_FALSE(dlg->IsEnded()) << c.station;
        ASSERT_EQ(boxes.Ids(), std::vector<int>{static_cast<int>(AFX_IDP_PARSE_INT_RANGE)}) << c.station;
        EXPECT_TRUE(boxes.Records()[0].text.contains(QString::fromLatin1(c.range))) << boxes.Records()[0].text.toStdString();
    }
}

TEST_F(DialogsTest, EtherCATShowsAliasAndDeviceIdAndFollowsTheRadios)
{
    CEtherCATSetDlg dlg;
    dlg.m_nIncomingAlias = 1;
    // Alias 1 and device ID 4660 (0x1234) make 0x00011234, 70196 in decimal, with radio 2131
    // checked.
    dlg.m_nDeviceId = 4660;
    dlg.m_nRegister = 70196;
    Run<CEtherCATSetDlg>(dlg, [](CEtherCATSetDlg& d) {
        EXPECT_EQ(d.IsDlgButtonChecked(2131), 1u);
        EXPECT_EQ(d.GetDlgItemText(2126), QStringLiteral("4660"));
        EXPECT_EQ(d.GetDlgItemText(2128), QStringLiteral("00011234"));
        EXPECT_EQ(d.GetDlgItemText(2129), QStringLiteral("70196"));
        // Radio 2130 drops the alias, so 2129 shows the device ID alone; ID 65535 then shows as
        // 0000FFFF and is stored with alias mode 0.
        d.GetDlgItemAs<QRadioButton>(2130)->click();
        EXPECT_EQ(d.GetDlgItemText(2129), QStringLiteral("4660"));
        d.SetDlgItemText(2126, QStringLiteral("65535"));
        EXPECT_EQ(d.GetDlgItemText(2128), QStringLiteral("0000FFFF"));
        d.OnOK();
    });
    EXPECT_EQ(dlg.m_nRegister, 65535u);
    EXPECT_EQ(dlg.m_nAliasMode, 0);

    // A device ID above 65535 is refused on Set.
    Run<CEtherCATSetDlg>(dlg, [this](CEtherCATSetDlg& d) {
        d.SetDlgItemText(2126, QStringLiteral("65536"));
        d.OnOK();
        EXPECT_FALSE(d.IsEnded());
        EXPECT_EQ(boxes.Ids().back(), static_cast<int>(AFX_IDP_PARSE_INT_RANGE));
        d.OnCancel();
    });
}

TEST_F(DialogsTest, EtherNetIPShowsAndTakesThePackedAddresses)
{
    CEtherNetIPSetDlg dlg;
    dlg.m_nIpAddress = 3232235777u;   // 192.168.1.1
    dlg.m_nSubnetMask = 4294967040u;  // 255.255.255.0
    dlg.m_nGateway = 0;
    const int result = Run<CEtherNetIPSetDlg>(dlg, [](CEtherNetIPSetDlg& d) {
        auto* ip = qobject_cast<CIPAddressCtrl*>(d.GetDlgItem(2132));
        ASSERT_NE(ip, nullptr);
        EXPECT_EQ(ip->FieldEdit(0)->text(), QStringLiteral("192"));
        EXPECT_EQ(d.m_subnetMask->FieldEdit(3)->text(), QStringLiteral("0"));
        d.m_gateway->SetAddress(CIPAddressCtrl::MakeIpAddress(192, 168, 1, 254));
        ip->FieldEdit(3)->setText(QStringLiteral("20"));
        d.OnOK();
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dlg.m_nIpAddress, 3232235796u);
    EXPECT_EQ(dlg.m_nSubnetMask, 4294967040u);
    EXPECT_EQ(dlg.m_nGateway, 3232236030u);
}

TEST_F(DialogsTest, DriverTypeDialogOffersTheSeriesAndAsksBeforeChanging)
{
    CRvTypeSBookMng mng;
    // The manager edits the P series; 1332 names it, yet the list opens at index 0, RP, and index
    // 3 picks YP.
    mng.SetEditType(RvType::P);
    const std::vector<std::pair<QString, int>> offered = {
        {"RP type", RvType::RP}, {"RK type", RvType::RK}, {"NV type", RvType::NV}, {"YP type", RvType::YP},
        {"QP type", RvType::QP}, {"P type", RvType::P},   {"QK type", RvType::QK}, {"K type", RvType::K}};

    // OK in the question: the type manager takes the chosen series.
    CChgDrvTypeDlg dlg;
    // SetTarget hands over the manager and where to write whether the type changed: 1 after OK in
    // question box 3074, 0 after Cancel; the -1 start shows the dialog wrote it.
    int changed = -1;
    dlg.SetTarget(&mng, &changed);
    EXPECT_EQ(Run<CChgDrvTypeDlg>(dlg, [&](CChgDrvTypeDlg& d) {
                  EXPECT_EQ(d.GetDlgItemText(1332), QStringLiteral("P type"));
                  std::vector<std::pair<QString, int>> items;
                  for (int i = 0; i < d.m_cbType->count(); ++i)
                      items.emplace_back(d.m_cbType->itemText(i), d.m_cbType->itemData(i).toInt());
                  EXPECT_EQ(items, offered);
                  EXPECT_EQ(d.m_cbType->currentIndex(), 0);
                  d.m_cbType->setCurrentIndex(3);
                  d.OnOK();
              }),
              IDOK);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(mng.GetEditType(), RvType::YP);
    ASSERT_EQ(boxes.Ids(), std::vector<int>{3074});
    // The question offers OK and Cancel, with the second button, Cancel, as the default.
    EXPECT_EQ(boxes.Records()[0].type, MB_OKCANCEL | MB_DEFBUTTON2);

    // Cancel in the question: nothing changes, yet the dialog ends with OK;
    // a second run does not list the series twice.
    boxes.Answer(IDCANCEL);
    EXPECT_EQ(Run<CChgDrvTypeDlg>(dlg, [&](CChgDrvTypeDlg& d) {
                  // The same dialog object runs again and still lists eight series; index 7, K,
                  // meets the Cancel answer, so YP stays.
                  EXPECT_EQ(d.m_cbType->count(), 8);
                  d.m_cbType->setCurrentIndex(7);
                  d.OnOK();
              }),
              IDOK);
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(mng.GetEditType(), RvType::YP);
}

} // namespace
