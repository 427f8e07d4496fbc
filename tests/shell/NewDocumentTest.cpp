/*
 * Drives the New command, the port-setting dialog and the information page against a simulated or
 * refusing serial link. Each test checks what reached the link, the stored last port, the message
 * boxes and the resulting document. UseSimulator installs a SimLink's comm dialog for one test and
 * marks the global offline state, so tests that need a link call it before running commands.
 * ScriptedDialogs handlers act as the user inside each modal dialog. Tests that call NewDocument
 * before UseSimulator make their document before the simulator is installed.
 */
#include "MainWindowFixture.h"

#include "driver/MSCommDlg.h"
#include "driver/OfflineState.h"
#include "driver/ComPortList.h"
#include "driver/PortSetDlg.h"
#include "platform/StringTable.h"
#include "platform/TermiosSerialBackend.h"
#include "shell/CommandIds.h"
#include "shell/RvNewTypeDlg.h"
#include "shell/RvSettingDoc.h"
#include "shell/RvSettingView.h"
#include "shell/common/Utilities.h"
#include "support/SimLink.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <sys/stat.h>

namespace {

class NewDocumentTest : public MainWindowTest {
protected:
    // The simulator behind GetCommDlg, port closed as at start-up.
    void UseSimulator(std::int16_t type = RvType::RP)
    {
        // The link starts closed, so nothing is sent until a command opens a port.
        sim = std::make_unique<SimLink>(type, SimLink::Port::Closed);
        sim->engine().SetRomVersion(QStringLiteral("Ver4.02.00QP3"));
        scoped = std::make_unique<ScopedCommDlg>(&sim->dlg());
        // Starts the global offline state at 1 whatever earlier tests left, so only a successful
        // open in this test can clear it.
        TheOfflineState().SetOffline(1);
    }
    static int StoredPort()
    {
        int port = -1;
        // Returns -1 when LoadLastComPort reports failure. This lets a test tell "nothing stored"
        // from a stored port 0.
        return LoadLastComPort(port) == 0 ? port : -1;
    }
    // Follows the active frame without a null check, so callers assert MDIGetActive first. After
    // several News it reads the newest document.
    CRvSettingDoc* SettingDoc() { return main->MDIGetActive()->GetActiveDocument()->m_subDocs.Setting(); }

    std::unique_ptr<SimLink> sim;
    std::unique_ptr<ScopedCommDlg> scoped;
};

TEST_F(NewDocumentTest, OfflineNewTakesTheChosenTypeAndLeavesTheLinkAlone)
{
    UseSimulator();
    const struct {
        int row;
        const char* type;
    } cases[] = {{0, "RP type"}, {1, "RK type"}, {3, "YP type"}, {4, "P type"}};   // "Other type" is the P type
    for (const auto& c : cases) {
        // A new script each pass, so the handler sees this pass's row and fills a fresh types
        // list.
        ScriptedDialogs dialogs;
        QStringList types;
        dialogs.On<CRvNewTypeDlg>([&](CRvNewTypeDlg& d) {
            for (int i = 0; i < d.m_pType->count(); ++i)
                types << d.m_pType->itemText(i);
            // Offline is the preselected mode, and in it the port combo is disabled.
            EXPECT_TRUE(d.m_pOffline->isChecked());
            EXPECT_FALSE(d.m_pPort->isEnabled());
            d.m_pType->setCurrentIndex(c.row);
            d.OnOK();
        });
        main->Commands().Execute(ID_FILE_NEW);
        EXPECT_EQ(types, QStringList({"RP type", "RK type", "NV type", "YP type", "Other type"}));
        ASSERT_TRUE(main->MDIGetActive());
        EXPECT_EQ(SettingDoc()->m_strDriverType, QString::fromLatin1(c.type));
        // An offline New leaves the manager offline. The checks after the loop show that nothing
        // was sent and no box was raised.
        EXPECT_EQ(GetRvDocManager()->GetOfflineFlag(), 1);
    }
    EXPECT_TRUE(sim->Transcript().isEmpty());
    EXPECT_TRUE(sim->BoxIds().empty());
    // Showing the information page of an offline document does not touch the link.
    ASSERT_TRUE(main->ActivateCategory(2));
    EXPECT_TRUE(sim->Transcript().isEmpty());
}

TEST_F(NewDocumentTest, CancelMakesNoDocument)
{
    ScriptedDialogs dialogs;
    // Cancel in the type dialog ends the command before any child frame exists.
    dialogs.Reply<CRvNewTypeDlg>(IDCANCEL);
    main->Commands().Execute(ID_FILE_NEW);
    EXPECT_EQ(main->MDIGetActive(), nullptr);
}

TEST_F(NewDocumentTest, OnlineNewOpensThePortAndIdentifiesTheDriver)
{
    UseSimulator();
    // Registered 3 then 10 and listed in numeric order, so index 1 is COM10.
    AddPort(3);
    AddPort(10);
    ScriptedDialogs dialogs;
    QStringList ports;
    dialogs.On<CRvNewTypeDlg>([&](CRvNewTypeDlg& d) {
        for (int i = 0; i < d.m_pPort->count(); ++i)
            ports << d.m_pPort->itemText(i);
        // Switching to online disables the type choice and enables the port list.
        d.OnOnline();
        EXPECT_FALSE(d.m_pType->isEnabled());
        EXPECT_TRUE(d.m_pPort->isEnabled());
        d.m_pPort->setCurrentIndex(1);
        d.OnOK();
    });
    main->Commands().Execute(ID_FILE_NEW);
    EXPECT_EQ(ports, QStringList({"COM3", "COM10"}));
    // The chosen port is both stored as the last port and the one the backend opened.
    EXPECT_EQ(StoredPort(), 10);
    EXPECT_EQ(sim->backend().LastPort(), 10);
    ASSERT_EQ(sim->boxes().Records().size(), 1u);
    EXPECT_EQ(sim->boxes().Records()[0].id, 3037);
    EXPECT_EQ(sim->boxes().Records()[0].text, QStringLiteral("It opend the communication port."));
    EXPECT_EQ(sim->boxes().Records()[0].Icon(), static_cast<UINT>(MB_ICONINFORMATION));
    // An online New sends two commands: the second identifies the driver as RP type.
    EXPECT_EQ(sim->Transcript(), QStringList({"L88\r\n", "L9M 1019\r\n"}));
    EXPECT_EQ(GetRvDocManager()->GetOfflineFlag(), 0);
    ASSERT_TRUE(main->MDIGetActive());
    EXPECT_EQ(SettingDoc()->m_strDriverType, QStringLiteral("RP type"));

    // The information page reads the driver again when it is first shown.
    sim->ClearTranscript();
    // A new interface kind in the simulator shows that the page reads the link again. The last
    // command differs from New's, and m_strIfSpec takes the new value.
    sim->engine().SetInterfaceKind(QStringLiteral("5"));
    ASSERT_TRUE(main->ActivateCategory(2));
    EXPECT_EQ(sim->Transcript().first(), QStringLiteral("L88\r\n"));
    EXPECT_EQ(sim->Transcript().last(), QStringLiteral("L9M 1020\r\n"));
    EXPECT_EQ(SettingDoc()->m_strIfSpec, QStringLiteral("5"));
    EXPECT_EQ(main->GetPaneText(1), QStringLiteral("RP type"));
}

TEST_F(NewDocumentTest, OnlineNewWithAPortThatDoesNotOpenMakesAnOfflineDocument)
{
    UseSimulator();
    AddPort(4);
    // Every open now fails, so the online New has to fall back to an offline document.
    sim->backend().SetOpenFails(true);
    // Seeds the manager's driver type text, which the fallback document is expected to carry.
    GetRvDocManager()->SetDriverTypeText(QStringLiteral("NV type"));
    ScriptedDialogs dialogs;
    dialogs.On<CRvNewTypeDlg>([](CRvNewTypeDlg& d) {
        d.OnOnline();
        d.OnOK();
    });
    main->Commands().Execute(ID_FILE_NEW);
    // One error box, 3018, and an empty transcript: nothing is sent through a port that never
    // opened.
    ASSERT_EQ(sim->BoxIds(), std::vector<int>({3018}));
    EXPECT_EQ(sim->boxes().Records()[0].Icon(), static_cast<UINT>(MB_ICONERROR));
    EXPECT_TRUE(sim->Transcript().isEmpty());
    // The flag stays offline, yet a document is still made.
    EXPECT_EQ(GetRvDocManager()->GetOfflineFlag(), 1);
    ASSERT_TRUE(main->MDIGetActive());
    EXPECT_EQ(SettingDoc()->m_strDriverType, QStringLiteral("NV type"));   // the type of the last New
}

TEST_F(NewDocumentTest, WithoutPortsTheListShowsADashOfflineStoresZeroAndOnlineCannotConfirm)
{
    // No simulator and no AddPort here, so the only entry is the dash and the fixture's boxes
    // record any message.
    ScriptedDialogs dialogs;
    dialogs.On<CRvNewTypeDlg>([](CRvNewTypeDlg& d) {
        ASSERT_EQ(d.m_pPort->count(), 1);
        EXPECT_EQ(d.m_pPort->itemText(0), QStringLiteral("-"));
        d.OnOnline();
        // Online mode disables OK because the dash is not a port. Returning to offline enables OK
        // again.
        EXPECT_FALSE(d.GetDlgItem(IDOK)->isEnabled());
        d.OnOffline();
        EXPECT_TRUE(d.GetDlgItem(IDOK)->isEnabled());
        d.OnOK();
    });
    main->Commands().Execute(ID_FILE_NEW);
    // Confirming offline with only the dash stores 0, which StoredPort tells apart from nothing
    // stored (-1).
    EXPECT_EQ(StoredPort(), 0);
    EXPECT_TRUE(boxes.Records().empty());
    EXPECT_TRUE(main->MDIGetActive());
}

TEST_F(NewDocumentTest, PortSetDialogListsPortsInOrderAndSelectsTheStoredOne)
{
    // Registered out of order. The dialog sorts by number, so stored port 4 lands at index 1 and
    // COM10 at index 2.
    AddPort(10);
    AddPort(3);
    AddPort(4);
    ASSERT_EQ(SaveLastComPort(4), 0);
    ScriptedDialogs dialogs;
    dialogs.On<CPortSetDlg>([](CPortSetDlg& d) {
        ASSERT_EQ(d.m_cbPort->count(), 3);
        EXPECT_EQ(d.m_cbPort->itemText(0), QStringLiteral("COM3"));
        EXPECT_EQ(d.m_cbPort->itemText(2), QStringLiteral("COM10"));
        EXPECT_EQ(d.m_cbPort->currentIndex(), 1);
        // Each row's tooltip holds the device path that AddPort registered.
        EXPECT_TRUE(d.m_cbPort->itemData(2, Qt::ToolTipRole).toString().endsWith("/tty10"));
        d.m_cbPort->setCurrentIndex(2);
        d.OnOK();
    });
    CPortSetDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    int port = 0;
    ASSERT_EQ(LoadLastComPort(port), 0);
    // Confirming index 2 stored port 10.
    EXPECT_EQ(port, 10);

    // A stored port that is gone selects nothing.
    ASSERT_EQ(SaveLastComPort(7), 0);
    // Port 7 is not registered, so no row is selected. This handler does not press OK, and the
    // result of DoModal is not checked.
    dialogs.On<CPortSetDlg>([](CPortSetDlg& d) { EXPECT_EQ(d.m_cbPort->currentIndex(), -1); });
    dlg.DoModal();
}

// Values of the port list that could not be read are listed as COM0.
TEST(PortSetList, UnreadValuesAreComZero)
{
    ComPortListing listing;
    listing.ports = {10, 3};
    listing.opened = true;
    // Count 4 with only two numbers read: the two missing values become COM0, and sorting puts
    // them first.
    listing.count = 4;
    QComboBox combo;
    // The 2 returned is the index of the given port 3 in the list COM0, COM0, COM3, COM10.
    EXPECT_EQ(AddComPortItems(&combo, PortSetNumbers(listing), 3), 2);
    QStringList items;
    for (int i = 0; i < combo.count(); ++i)
        items << combo.itemText(i);
    EXPECT_EQ(items, QStringList({"COM0", "COM0", "COM3", "COM10"}));
}

TEST_F(NewDocumentTest, PortSetDialogWithoutPortsOffersOnlyCancel)
{
    ScriptedDialogs dialogs;
    dialogs.On<CPortSetDlg>([](CPortSetDlg& d) {
        ASSERT_EQ(d.m_cbPort->count(), 1);
        EXPECT_EQ(d.m_cbPort->itemText(0), QStringLiteral("-"));
        EXPECT_FALSE(d.GetDlgItem(IDOK)->isEnabled());
    });
    CPortSetDlg dlg;
    // With OK disabled the dialog ends as Cancel, and the following check shows no last port was
    // saved.
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    int port = -1;
    EXPECT_NE(LoadLastComPort(port), 0);
}

TEST_F(NewDocumentTest, PortSettingConnectsAndIdentifiesOrReportsThePortThatDidNotOpen)
{
    // The document exists before the simulator does, and the port setting later connects it.
    ASSERT_TRUE(NewDocument());
    UseSimulator(RvType::NV);
    sim->engine().SetRomVersion(QStringLiteral("Ver6.00.00NV"));
    AddPort(3);
    ScriptedDialogs dialogs;
    // OnEvery answers both runs of the dialog below, each choosing COM3.
    dialogs.OnEvery<CPortSetDlg>([](CPortSetDlg& d) {
        d.m_cbPort->setCurrentIndex(0);
        d.OnOK();
    });

    main->Commands().Execute(IDM_PORT_SET);
    EXPECT_EQ(sim->backend().LastPort(), 3);
    // The port setting sends only the first command, while the online New for RP also sends a
    // second.
    EXPECT_EQ(sim->Transcript(), QStringList({"L88\r\n"}));
    ASSERT_EQ(sim->BoxIds(), std::vector<int>({3037}));
    // The same message 3037 that New shows with an information icon appears here with the
    // "Message" caption and no icon.
    EXPECT_EQ(sim->boxes().Records()[0].caption, QStringLiteral("Message"));
    EXPECT_EQ(sim->boxes().Records()[0].Icon(), 0u);
    EXPECT_EQ(GetRvDocManager()->GetOfflineFlag(), 0);
    EXPECT_EQ(main->GetPaneText(1), QStringLiteral("NV type"));
    EXPECT_EQ(main->MDIGetActive()->GetActiveDocument()->m_subDocs.Setting()->m_strDriverType,
              QStringLiteral("NV type"));

    sim->boxes().Clear();
    // Disconnecting forces the second port setting to open the port again, and that open now
    // fails.
    sim->dlg().DisConnect();
    sim->backend().SetOpenFails(true);
    main->Commands().Execute(IDM_PORT_SET);
    ASSERT_EQ(sim->BoxIds(), std::vector<int>({3038}));
    EXPECT_EQ(sim->boxes().Records()[0].caption, QStringLiteral("Message"));
    EXPECT_EQ(sim->boxes().Records()[0].Icon(), static_cast<UINT>(MB_ICONWARNING));
}

TEST_F(NewDocumentTest, APortThatDoesNotOpenGivesItsReasonUnderTheMessage)
{
    // A real device the user may not open: the online New (3018), the port
    // setting and the ribbon's Connect (3038) each add why, and what to do, on
    // a line of its own.
    ScriptedMessageBoxes boxes;
    // A real CMSCommDlg on the termios backend, installed only for this test by ScopedCommDlg.
    CMSCommDlg link;
    link.Comm().SetBackend(std::make_unique<TermiosSerialBackend>());
    ScopedCommDlg scoped(&link);
    AddPort(10);
    // Every open step fails with EACCES while the injector is set.
    TermiosSerialBackend::SetFaultInjector([](auto step) { return step == TermiosSerialBackend::Step::Open ? EACCES : 0; });
    // A serial device its group may use.
    TermiosSerialBackend::SetOwnerLookup([](const QString&, TermiosSerialBackend::NodeOwner& o) {
        // Describes the device as a character node of owner root and group dialout with mode 0660.
        // The reason text is then expected to suggest adding the user to a group.
        o = {QStringLiteral("root"), QStringLiteral("dialout"), 20, S_IFCHR | 0660};
        return true;
    });
    ScriptedDialogs dialogs;
    dialogs.On<CRvNewTypeDlg>([](CRvNewTypeDlg& d) {
        d.OnOnline();
        d.OnOK();
    });
    dialogs.On<CPortSetDlg>([](CPortSetDlg& d) { d.OnOK(); });
    main->Commands().Execute(ID_FILE_NEW);
    main->Commands().Execute(IDM_PORT_SET);
    // The information page must be showing for IDC_RSCHK to reach a handler.
    ASSERT_TRUE(main->MDIGetActive()->SwitchPage(kPageInformation));
    main->Commands().Execute(IDC_RSCHK);
    // Both hooks are static, so they are cleared before any ASSERT can end the test and leave them
    // set for later tests.
    TermiosSerialBackend::SetFaultInjector({});
    TermiosSerialBackend::SetOwnerLookup({});

    const QString reason = link.OpenFailureText();
    EXPECT_TRUE(reason.contains(QStringLiteral("sudo usermod -aG"))) << reason.toStdString();
    // One 3018 from the online New, then 3038 from the port setting and 3038 from the Connect
    // command.
    ASSERT_EQ(boxes.Ids(), std::vector<int>({3018, 3038, 3038}));
    EXPECT_EQ(boxes.Records()[0].text, LoadStringId(3018) + u'\n' + reason);
    EXPECT_EQ(boxes.Records()[1].text, LoadStringId(3038) + u'\n' + reason);
    EXPECT_EQ(boxes.Records()[2].text, LoadStringId(3038) + u'\n' + reason);
}

TEST_F(NewDocumentTest, InformationUpdateShowsTheDriverOrDashes)
{
    ASSERT_TRUE(NewDocument());
    UseSimulator();
    sim->engine().SetSerial(QStringLiteral("SN123"));
    sim->engine().SetModel(QStringLiteral("RV7124Q"));
    ASSERT_TRUE(main->ActivateCategory(2));
    auto* view = qobject_cast<CRvSettingView*>(main->MDIGetActive()->GetActiveView());
    ASSERT_TRUE(view);
    // Nothing read yet: "-", not blanks.
    for (int id : {1569, 1570, 1571, 1572, 1573, 1574})
        EXPECT_EQ(view->ValueText(id), QStringLiteral("-")) << id;

    // Port closed and Cancel: every value "-", no time.
    sim->boxes().Answer(IDCANCEL);
    // With the port closed the update asks through box 3000. The scripted Cancel leaves every
    // value as a dash and the time field 1576 empty.
    view->OnUpdateInfo();
    EXPECT_EQ(sim->BoxIds(), std::vector<int>({3000}));
    for (int id : {1569, 1570, 1571, 1572, 1573, 1574})
        EXPECT_EQ(view->ValueText(id), QStringLiteral("-")) << id;
    EXPECT_TRUE(view->ValueText(1576).isEmpty());

    // With port 1 stored, the update opens COM1 and fills result, port, type, serial and a time.
    ASSERT_EQ(SaveLastComPort(1), 0);
    view->OnUpdateInfo();
    EXPECT_EQ(view->ValueText(1569), QStringLiteral("OK"));
    EXPECT_EQ(view->ValueText(1570), QStringLiteral("COM1"));
    EXPECT_EQ(view->ValueText(1571), QStringLiteral("RP type"));
    EXPECT_FALSE(view->ValueText(1572).isEmpty());
    EXPECT_EQ(view->ValueText(1573), QStringLiteral("SN123"));
    EXPECT_NE(view->ValueText(1574), QStringLiteral("-"));
    EXPECT_FALSE(view->ValueText(1576).isEmpty());
    EXPECT_EQ(main->GetPaneText(1), QStringLiteral("RP type"));

    // A refused serial number stays "-"; a refused interface kind is no
    // kind, read on identification or for the I/F value.
    SettingDoc()->m_strIfSpec = QStringLiteral("2");
    sim->engine().ForceRefusal(QStringLiteral("L89"));
    sim->engine().ForceRefusal(QStringLiteral("L9M 1020"), 2);
    // m_strIfSpec was preset to "2", so seeing it empty shows the refused read cleared it rather
    // than leaving the old value.
    view->OnUpdateInfo();
    EXPECT_EQ(view->ValueText(1573), QStringLiteral("-"));
    EXPECT_TRUE(SettingDoc()->m_strIfSpec.isEmpty());
    EXPECT_TRUE(view->ValueText(1574).isEmpty());
}

} // namespace
