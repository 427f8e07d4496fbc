#pragma once
// The program tells the document windows that page 3 is the edit data's listing,
// with the listing's compare commands.
void RegisterListingView();
