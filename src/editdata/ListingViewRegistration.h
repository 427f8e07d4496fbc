#pragma once
// The program tells the document windows that page 3 is the edit data's listing.
void RegisterListingView();
