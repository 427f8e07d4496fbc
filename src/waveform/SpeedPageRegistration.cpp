/*
 * Registers page 4's panes: 0 the control strip view, 1 the graph view.
 */
#include "waveform/SpeedPageRegistration.h"

#include "shell/PageViews.h"
#include "waveform/RvSpeedView.h"
#include "waveform/SpeedGraphView.h"

void RegisterSpeedPageViews()
{
    PageViews::Register(4, 0, [] { return new CRvSpeedView; });
    PageViews::Register(4, 1, [] { return new CSpeedGraphView; });
}
