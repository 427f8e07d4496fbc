/*
 * Registers the listing's parameter settings command; each call builds a fresh
 * CParamSettingCommand with the view's document as the settings document.
 */
#include "params/WizardRegistration.h"

#include "editdata/ListingCommands.h"
#include "editdata/SBookWinView.h"
#include "params/ParamSettingCommand.h"
#include "shell/RvSuiteDoc.h"

void RegisterParamWizard()
{
    // Always enabled, as the document window keeps it.
    ListingCommands::Register(IDM_ROMPARA, [](CSBookWinView& view, CMSCommDlg&, CSBookWinDoc& doc) {
        CParamSettingCommand(doc, view, view.GetDocument()).OnParamSetting();
    });
}
