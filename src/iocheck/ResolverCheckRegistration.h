#pragma once
// The settings document lives below the check library, so the program tells
// it which class is its resolver check (sub-document 4) and which view shows
// page 7.
void RegisterResolverCheck();
