#pragma once
// The subsystems above the shell bring their own classes: the sub-documents,
// the page views, the driver dialogs and the commands of the listing view. The
// program, and whatever else makes documents as the program does (the
// benchmarks, the whole-program tests), calls this once before the first one.
#include "editdata/EditDataRegistration.h"
#include "editdata/ListingViewRegistration.h"
#include "generators/GeneratorRegistration.h"
#include "iocheck/IOCheckRegistration.h"
#include "iocheck/ResolverCheckRegistration.h"
#include "params/DriverSettingsRegistration.h"
#include "params/WizardRegistration.h"
#include "shell/DriverDialogRegistration.h"
#include "waveform/FFTRegistration.h"
#include "waveform/SpeedPageRegistration.h"
#include "waveform/TuningRegistration.h"
#include "waveform/WaveformRegistration.h"

inline void RegisterSubsystems()
{
    RegisterEditDataClass();
    RegisterSpeedDocClass();
    RegisterSpeedPageViews();
    RegisterTuningClasses();
    RegisterIOCheck();
    RegisterFFTPage();
    RegisterResolverCheck();
    RegisterListingView();
    RegisterDriverDialogs();
    RegisterGeneratorCommands();
    RegisterDriverSettingsCommands();
    RegisterParamWizard();
}
