/*
 * Hands the waveform classes to the layers below: the FFT document factory, and CRvFFTWinView and
 * CFFTGraphView as panes 0 and 1 of page 5.
 */
#include "waveform/FFTRegistration.h"

#include "shell/PageViews.h"
#include "shell/SubDocSet.h"
#include "waveform/FFTGraphView.h"
#include "waveform/RvFFTWinDoc.h"
#include "waveform/RvFFTWinView.h"

void RegisterFFTPage()
{
    CSubDocSet::Factories f = CSubDocSet::GetFactories();
    f.fft = [] { return new CRvFFTWinDoc; };
    CSubDocSet::SetFactories(f);
    PageViews::Register(5, 0, [] { return new CRvFFTWinView; });
    PageViews::Register(5, 1, [] { return new CFFTGraphView; });
}
