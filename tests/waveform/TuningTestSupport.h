/*
 * Registers the tuning classes for the life of one test, then puts back the saved factory set and
 * unregisters a page view and a listing command when destroyed.
 */
#pragma once
// The tuning classes registered for one test, and taken back afterwards.
#include "editdata/ListingCommands.h"
#include "shell/PageViews.h"
#include "shell/SubDocSet.h"
#include "waveform/TuningRegistration.h"

class ScopedRegisteredTuning {
public:
    // The factory set is saved before registering, so the destructor restores the set as it was
    // before the test.
    ScopedRegisteredTuning() : m_factories(CSubDocSet::GetFactories()) { RegisterTuningClasses(); }
    ~ScopedRegisteredTuning()
    {
        CSubDocSet::SetFactories(m_factories);
        PageViews::Unregister(2, 0);
        ListingCommands::Unregister(32859);
    }
    // Copying is disabled so that only one object restores the factories and unregisters.
    ScopedRegisteredTuning(const ScopedRegisteredTuning&) = delete;
    ScopedRegisteredTuning& operator=(const ScopedRegisteredTuning&) = delete;

private:
    CSubDocSet::Factories m_factories;
};
