#pragma once
// The settings document and the document window live below the waveform
// library, so the program tells them which classes make the FFT data
// (sub-document 2) and the two panes of page 5.
void RegisterFFTPage();
