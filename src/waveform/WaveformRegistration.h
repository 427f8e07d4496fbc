#pragma once
// The settings document lives below the waveform library, so the program
// tells it which class is its speed waveform (sub-document 1).
void RegisterSpeedDocClass();
