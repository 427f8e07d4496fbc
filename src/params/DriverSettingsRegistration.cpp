/*
 * Registers listing-view commands. Series conversion runs CSeriesConversion, and each fieldbus
 * command builds a fresh CFieldbusCommands for the call and invokes one of its member functions
 * through a member pointer.
 */
#include "params/DriverSettingsRegistration.h"

#include "editdata/ListingCommands.h"
#include "editdata/SBookWinView.h"
#include "params/FieldbusCommands.h"
#include "params/SeriesConversion.h"
#include "shell/CommandIds.h"

namespace {
constexpr UINT IDM_CHGDRVTYPE = 32802;
} // namespace

void RegisterDriverSettingsCommands()
{
    ListingCommands::Register(IDM_CHGDRVTYPE, [](CSBookWinView& view, CMSCommDlg&, CSBookWinDoc& doc) {
        // The view's document is passed as the second document; the serial link argument is not
        // used here.
        CSeriesConversion(doc, view, view.GetDocument()).OnChgDrvType();
    });
    using Handler = void (CFieldbusCommands::*)();
    const struct {
        UINT id;
        Handler handler;
    } commands[] = {
        {IDM_CCLINK_SET, &CFieldbusCommands::OnCCLinkSet},
        {IDM_PROFIBUS_SET, &CFieldbusCommands::OnProfibusSet},
        {IDM_DEVICENET_SET, &CFieldbusCommands::OnDeviceNetSet},
        {IDM_ETHERCAT_SET, &CFieldbusCommands::OnEtherCATSet},
        {IDM_ETHERNET_SET, &CFieldbusCommands::OnEtherNetIPSet},
        {IDC_RIBBON_BTN_ORIJINPOS_OFFSET, &CFieldbusCommands::OnOriginPosOffset},
    };
    for (const auto& c : commands) {
        // The handler is copied out so each lambda captures its own member pointer by value rather
        // than the loop variable.
        const Handler handler = c.handler;
        ListingCommands::Register(c.id, [handler](CSBookWinView& view, CMSCommDlg& link, CSBookWinDoc& doc) {
            // A new command object per call keeps no state between invocations; view.GetDocument()
            // becomes the settings document that MarkModified also flags.
            CFieldbusCommands commands(link, doc, view, view.GetDocument());
            (commands.*handler)();
        });
    }
}
