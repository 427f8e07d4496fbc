#pragma once
// The settings document lives below the edit data's library, so the program
// tells it which class is its edit data (sub-document 0).
void RegisterEditDataClass();
