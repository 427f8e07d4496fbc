#pragma once
// The tuning status page (its document as sub-document 6 and its view as
// page 2) and the edit data listing's auto tuning command (32859), which the
// program brings in at start-up.
void RegisterTuningClasses();
