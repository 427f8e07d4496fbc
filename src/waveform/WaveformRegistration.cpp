/*
 * Installs a factory that makes CRvSpeedDoc for the speed slot and keeps every other factory as it
 * was.
 */
#include "waveform/WaveformRegistration.h"
#include "shell/SubDocSet.h"
#include "waveform/RvSpeedDoc.h"

void RegisterSpeedDocClass()
{
    CSubDocSet::Factories f = CSubDocSet::GetFactories();
    f.speed = [] { return new CRvSpeedDoc; };
    CSubDocSet::SetFactories(f);
}
