#pragma once
// The searches of AI gain tuning over the 16 x 16 gain grid, run by the
// speed page on its document's tuner: a first good cell from the driver's
// auto tuning, from a scan of alarm-check moves and a line of test moves, or
// from a sweep of an area the user marked; then a climb to better
// neighbours, speed first (along the diagonal G1 + 1, G2 - 1) or adjustment
// first (over the neighbours, ending with the integral limiter and integral
// gain multiplier stages). A cell is measured at most once per table.
//
// TRUE = go on; FALSE = the run ends, the tuner's failure code tells why
// (-1 when a candidate's check move met an alarm). Every search step first
// runs the event pump; a confirmed Cancel ends it with failure code 0.
//
// While it lives the search runs the tuner's waits through the page's pump.
#include "platform/Types.h"

#include <QString>
#include <functional>

class CAIGainTuner;
class CAIGainViewServices;
class CMSCommDlg;
class CRvSpeedDoc;

class CAIGainSearch {
public:
    // MeasureCell results.
    enum Status {
        kMeasured = 0,
        kOutOfRange = 1,     // the cell's gains lie outside the driver's limits: step past it
        kCheckAlarm = 2,     // the alarm-check move met an alarm (stored with score -1)
        kFailed = 4,         // the tuner's failure code tells why
    };

    CAIGainSearch(CRvSpeedDoc& doc, CMSCommDlg* comm, CAIGainViewServices& services);
    ~CAIGainSearch();
    CAIGainSearch(const CAIGainSearch&) = delete;
    CAIGainSearch& operator=(const CAIGainSearch&) = delete;

    // ---- first stages ----
    BOOL TuneSelectedArea();
    BOOL TuneWithAutoTuning();
    BOOL TuneFromAutoTuning();
    BOOL TuneByScan();
    BOOL FindStableG1();
    BOOL ScanStableG2(int& found);
    BOOL SearchG2Line();

    // ---- neighbour searches ----
    // Speed priority.
    BOOL SearchGainArea();
    BOOL SearchGainAreaBack();
    // Adjustment priority.
    BOOL SearchGainAreaNext();
    BOOL SearchGainAreaNextBack();
    BOOL EvaluateNeighbours(int& best, int& bestG1, int& bestG2);
    BOOL EvaluateCandidate(int& best, int& bestG1, int& bestG2);
    BOOL FinishSearch(int g1, int g2);
    // The integral limiter (67) and integral gain multiplier (72) stages at the adopted cell.
    // One of them alone (param 67 or 72): steps it while the score rises.
    BOOL TuneSingleStage(int param, int g1, int g2, int best);
    BOOL TunePrm67And72(int g1, int g2, int best);

    // ---- one cell ----
    // The stored score when the cell is measured; else measures it.
    BOOL MeasureCandidate(int g1, int g2, int& score, int& outOfRange);
    // Check move and test move of the working record's cell.
    int MeasureCell();

private:
    CAIGainTuner& Tuner();
    // Runs the pump; TRUE (failure code 0 set) once Cancel was confirmed.
    bool AbortRequested();
    int Score(int g1, int g2) const;
    void SetCurrent(int g1, int g2);
    void Adopt(int g1, int g2);
    // Writes parameter 67 or 72 for a stage; a refusal is failure code 1.
    bool WriteStageParam(int param, const QString& value);
    // Resets the table, measures the adopted cell again and saves the table:
    // FALSE ends the run; score receives the cell's new score.
    bool MeasureStage(int g1, int g2, int& score);
    bool SaveTable();
    // A failure that leaves the driver in no state to go on (code set, not -1).
    bool HardFailure() const;

    CRvSpeedDoc& m_doc;
    CMSCommDlg* m_comm;
    CAIGainViewServices& m_services;
    std::function<int()> m_previousPump;
};
