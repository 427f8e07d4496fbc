#pragma once
// Everything that parametrises an AI gain tuning run: the test and check
// moves with their NC program texts, the motion parameters written for the
// run, the settling judgement (two bands with weights and ten conditions),
// the backup of the driver parameters a run changes, the cell cursor of the
// searches and the actuator model's gain table.
//
// Cells are (G1, G2), each 0..15; (0, 0) is never a tuning cell.
#include "platform/Types.h"

#include <QString>
#include <array>
#include <memory>

class CGainPIDTable;

// One settling-judgement condition.
struct _STCONDITIONDATA {
    int check = 0;      // takes part (conditions 1 to 3 always do)
    int amplitude = 0;  // half-width of the band around the final position, arc-seconds
    int times = 0;      // excursions out of the band at which the condition fails
    int minus = 0;      // points deducted when it fails
    bool operator==(const _STCONDITIONDATA&) const = default;
};

// Working row of the judgement for one condition.
struct _STCONDITIONSCORE {
    double band = 0.0;  // the amplitude in pulses
    int zone = 0;       // 0 not yet set, 1 below, 2 inside, 3 above the band
    int count = 0;      // excursions counted
    int penalty = 0;    // points deducted
};

class CAIGainTuneCondition {
public:
    static constexpr int kConditions = 10;
    // Driver parameters backed up at the start of a run, in the order they are
    // read and written back: everything a run writes (72 by the integral gain
    // stages, 83 by the auto tuning), so Cancel leaves the driver as it was.
    static constexpr int kBackupCount = 13;
    static constexpr std::array<int, kBackupCount> kBackupParams{1, 16, 17, 19, 67, 81, 80, 82, 89, 13, 47, 72, 83};
    // Parameters whose stored values ("L9") are backed up too: the driver's
    // auto tuning stores its gains and the response level, and a power cycle
    // would bring those back.
    static constexpr int kStoredBackupCount = 4;
    static constexpr std::array<int, kStoredBackupCount> kStoredBackupParams{81, 80, 82, 83};

    // Move 90.0 degrees in 1.0 s, program 998, no gain table, the RP type's defaults.
    CAIGainTuneCondition();
    ~CAIGainTuneCondition();
    CAIGainTuneCondition(const CAIGainTuneCondition&) = delete;
    CAIGainTuneCondition& operator=(const CAIGainTuneCondition&) = delete;

    // The defaults of a driver type code; the move, the program number, the
    // start cell, the gain table and the backup are left as they are.
    void SetDefaults(int typeCode);
    // Replaces the gain table with the model's: 1 when the type and model
    // are known (the table may still be null when it cannot be made), else 0
    // and no table.
    int CreatePidTable(const QString& model, int typeCode);
    CGainPIDTable* GetPidTable() const { return m_pGainTable.get(); }
    // Replaces the gain table with one made elsewhere (a table of another source, tests).
    void SetPidTable(std::unique_ptr<CGainPIDTable> table);
    // The gain table's values; 0.0 without a table.
    double GetIGain(int g1, int g2) const;
    double GetPGain(int g1, int g2) const;
    double GetDGain(int g1, int g2) const;

    // ms per sample of the captured traces: ceil(move time + 0.5).
    int GetMonitorInterval() const;
    // Samples in 500 ms; 0 when that exceeds 1000 or no sample period is known.
    int GetJudgeWindow() const;
    int ArcsecToPulse(int arcsec) const;
    // Settling band 1 or 2 in pulses; 0 for any other argument.
    int GetStabilityBand(int which) const;

    // Conditions by index 0..9; other indexes give 0 or change nothing.
    _STCONDITIONDATA GetConditionData(int index) const;
    void SetConditionData(int index, const _STCONDITIONDATA& data);
    BOOL IsConditionEnabled(int index) const;
    int GetConditionBand(int index) const;
    int GetConditionTimes(int index) const;
    int GetConditionMinus(int index) const;
    void SetConditionCheck(int index, int value);
    void SetConditionAmplitude(int index, int value);
    void SetConditionTimes(int index, int value);
    void SetConditionMinus(int index, int value);

    // Cell cursor. A valid cell has both digits in 0..15 and is not (0, 0);
    // an invalid candidate is stored as (-1, -1).
    static BOOL IsValidCell(int g1, int g2);
    BOOL GetCandidate(int& g1, int& g2) const;
    BOOL SetCandidate(int g1, int g2);
    BOOL IsStartCell(int g1, int g2) const;
    BOOL CandidateG1UpG2Down(int k);
    BOOL CandidateG1DownG2Up(int k);
    BOOL CandidateG1Up(int k);
    BOOL CandidateG1Down(int k);
    BOOL CandidateG2Up(int k);
    BOOL CandidateG2Down(int k);
    BOOL LowerCandidateG2(int k);
    void ClearCheckResults();

    QString GetCheckMoveText() const { return m_strCheckMove; }
    QString GetTestMoveText() const { return m_strTestMove; }
    // Builds both program texts from the present angles, times and dwell.
    void FormatCheckMoveText();
    void FormatTestMoveText();
    QString GetBackup(int index) const;
    void SetBackup(int index, const QString& value);
    // By index into kStoredBackupParams.
    QString GetStoredBackup(int index) const;
    void SetStoredBackup(int index, const QString& value);

    double m_dSamplePeriod = 0.0;   // seconds per sample
    int m_nPulsesPerRev = 0;        // reply of "L9M 1014 "
    double m_dMoveAngle = 90.0;     // degrees
    double m_dMoveTime = 1.0;       // seconds
    int m_nProgramNo = 998;         // test program; the check program is the next number
    int m_nCamCurve = 1;            // parameter 1: 1 MS, 3 MT, 4 TR
    int m_bAutoTuning = 0;
    int m_nTuningMode = 0;          // 0 speed priority, 1 adjustment priority
    int m_bUsePrm67 = 1;
    int m_bUsePrm72 = 1;
    double m_dCheckAngle = 0.1;
    double m_dCheckTime = 0.1;
    int m_nCheckDeviation = 200;    // parameter 19 during the check move
    int m_nInPosRange = 10000;      // parameter 16
    int m_nInPosSampling = 1;       // parameter 17
    int m_nMotorDeviation = 1000;   // parameter 19 during the test move
    int m_nStab1Amplitude = 30;     // arc-seconds
    double m_dStab1Weight = 0.1;    // points per ms
    int m_nStab2Amplitude = 5;
    double m_dStab2Weight = 0.02;
    std::array<_STCONDITIONDATA, kConditions> m_conditions{};
    int m_nShownG1 = 0, m_nShownG2 = 0;          // cell the graph pane shows
    int m_nCandidateG1 = -1, m_nCandidateG2 = -1;
    int m_nCurrentG1 = 0, m_nCurrentG2 = 0;
    int m_nStartG1 = -1, m_nStartG2 = -1;
    int m_nScanG1 = 0;
    std::array<int, 16> m_stable{};             // by G2: the check move ran without alarm

private:
    QString m_strCheckMove;
    QString m_strTestMove;
    std::array<QString, kBackupCount> m_backup;
    std::array<QString, kStoredBackupCount> m_storedBackup;
    std::unique_ptr<CGainPIDTable> m_pGainTable;
};
