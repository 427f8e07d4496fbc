#pragma once
// The program gives the listing its "Parameter settings" command (32778).
#include "platform/Types.h"

constexpr UINT IDM_ROMPARA = 32778;

void RegisterParamWizard();
