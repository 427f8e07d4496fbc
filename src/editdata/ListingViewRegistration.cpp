/*
 * Registers the listing view for the listing page and adds the listing's compare commands.
 */
#include "editdata/ListingViewRegistration.h"

#include "editdata/CompareRegistration.h"
#include "editdata/SBookWinView.h"
#include "shell/ChildFrame.h"
#include "shell/PageViews.h"

void RegisterListingView()
{
    PageViews::Register(kPageListing, 0, [] { return new CSBookWinView; });
    RegisterCompareCommands();
}
