#pragma once
// What the AI gain tuning engine needs of the speed page that runs it: the
// capture step of one cell, the caption label, the progress box and the abort
// flag its Cancel sets. The speed page's view implements it; tests give a
// stand-in, so the engine runs without a window.
#include <QString>

class CRvSpeedDoc;
class QWidget;

class CAIGainViewServices {
public:
    // The step a run is at, as the speed document's m_nTuneResultView holds
    // it and the progress box tells it.
    enum ProgressStep {
        kNoResult = 0,
        kFirstStageDone = 1,
        kAutoTuning = 2,
        kAlarmCheck = 3,
        kSpeedSearch1 = 4,     // the scan's line of test moves
        kAdjustSearch1 = 5,
        kSpeedSearch2 = 6,     // the climb to better neighbours
        kAdjustSearch2 = 7,
        kReceiving = 8,
        kAreaSweep = 9,
    };

    virtual ~CAIGainViewServices() = default;

    // Captures both traces of the working record's cell, judges and stores
    // the record, sets the page's scales for it and resets the working
    // record: 1 done, 0 when a trace did not arrive (the tuner's failure
    // code tells why).
    virtual int CaptureSpeedRecord(CRvSpeedDoc* doc) = 0;
    // The caption label of channel 1 (control 1027).
    virtual void ShowCellCaption(const QString& caption) = 0;

    // The progress box: shown (the main window disabled), refreshed from the
    // document.
    virtual void ShowProgress(CRvSpeedDoc* doc) = 0;
    virtual void UpdateProgress(CRvSpeedDoc* doc) = 0;
    // Dispatches every pending event and returns the abort flag (1 once the
    // user confirmed Cancel).
    virtual int PumpMessages() = 0;
    virtual int GetAbortFlag() const = 0;
};
