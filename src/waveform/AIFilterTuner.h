#pragma once
// Tunes the driver's anti-vibration filters from measured frequency
// responses. Each trial runs the driver's test motion, captures the speed
// wave, transforms it, looks for a resonance peak in a band of the gain
// spectrum and switches on or tunes one more filter: low-pass 1 and 2
// (parameters 62, 63), notch 1 and 2 (64, 65 with their Q values 70, 71),
// chosen by the filter switch, parameter 66 (bit 0 low-pass 1, bit 1
// low-pass 2, bit 2 notch 1, bit 3 notch 2). While tuning, every write goes
// to the working value ("L7M"); at the end the result is stored ("L7") or
// the values read at the start are written back.
//
// The settings (pattern to the notch method) belong to the document and are
// kept between runs; the read and applied sets are refilled by each start.
// A restore writes back only what the current start has read.
#include "platform/Types.h"

#include <QString>
#include <array>
#include <vector>

class CCommandWait;
class CMSCommDlg;
class CRvFFTWinDoc;

// One row of the spectrum table.
struct _ST_AI_FILTER_VIB_DATA {
    double number = 0.0;     // row index + 1
    double frequency = 0.0;  // Hz
    double level = 0.0;      // dB
    double line = 0.0;       // the regression line here, dB
    double threshold = 0.0;  // line + k sigma, dB
};

class CAIFilterTuner {
public:
    // What the tuner needs of the FFT page while trials run.
    class Host {
    public:
        virtual ~Host() = default;
        // Set by the progress box's stop button.
        virtual int GetAbortFlag() = 0;
        virtual void SetSerialText(const QString& text) = 0;  // control 1021
        virtual void SetStatusText(const QString& text) = 0;  // control 1001
        // The captured samples become display 1, its slot and the graphs.
        virtual void AnalyseSpeedData() = 0;
        // The progress box shows the applied filters and the trial number.
        virtual void ShowTrial() = 0;
        // The trials' waits drop input but for what the page keeps here
        // (its progress box, whose Stop must work).
        virtual void KeepInput(CCommandWait& wait) = 0;
    };

    struct Candidate {
        int row = 0;
        double frequency = 0.0;
    };
    using Table = std::vector<_ST_AI_FILTER_VIB_DATA>;

    // Results of a run.
    enum Result { kNoCandidate = 0, kFilterSet = 1, kFailed = 2, kNoFreeFilter = 3, kAborted = 4 };

    static constexpr int kRows = 256;
    static constexpr int kMaxTrials = 5;
    // The read set, in reading order, and the applied set.
    static constexpr std::array<int, 9> kReadParams = {19, 62, 63, 64, 65, 66, 69, 70, 71};
    static constexpr std::array<int, 7> kAppliedParams = {62, 63, 64, 65, 66, 70, 71};

    CAIFilterTuner();

    // 100, 200 or 300 Hz for presets 0 to 2, else the specified value.
    int GetLowPassHz() const;
    // Row number / 0.256 Hz (the bin frequency of a 1000-point wave).
    static double BinToFrequency(double number);
    // 20 log10 x; -100 for 0.
    static double AmplitudeToDb(double x);

    BOOL Start(Host* host, CMSCommDlg& link, CRvFFTWinDoc& doc);
    // The trials. Their waits keep the window painted and drop input but
    // for what the host keeps (CCommandWait); a close of the program asked
    // meanwhile ends the run after the trial, as the Stop does (kAborted), and
    // is carried out once the command has returned.
    int RunRounds(Host* host, CMSCommDlg& link, CRvFFTWinDoc& doc);
    BOOL StoreFilterParameters(CMSCommDlg& link);
    // source 1: the read values as working values; else the applied values stored.
    BOOL RestoreFilterParameters(CMSCommDlg& link, int source);

    BOOL ReadParameterSet(CMSCommDlg& link);
    void KeepAppliedValues();
    BOOL WriteFrequencyParameter(CMSCommDlg& link, int param, int value);
    BOOL WriteQParameter(CMSCommDlg& link, int param, double q);
    BOOL ApplyLowPass(CMSCommDlg& link);
    int ApplyNotch(const Table& table, const Candidate& candidate, CMSCommDlg& link, int notch);
    int DecideFilter(const Table& table, const Candidate& candidate, CMSCommDlg& link);
    int AnalyseSpectrum(CRvFFTWinDoc& doc, CMSCommDlg& link);
    void RequestWaveform(CMSCommDlg& link);
    // Waits while the capture runs; FALSE when it did not complete: the link
    // closed on the way, or no complete line came for 10 s, which ends as a
    // reply time-out (port closed, message 3018).
    BOOL WaitWhileBusy(CMSCommDlg& link, CCommandWait& wait);

    void BuildSpectrumTable(const double* gain, Table& table) const;
    BOOL FindNotchCandidate(const Table& table, Candidate& candidate) const;
    double ComputeNotchQ(const Table& table, const Candidate& candidate) const;

    // The value last written to (or read for) a parameter of the applied set;
    // empty for others.
    QString GetAppliedValue(int param) const;
    void SetAppliedValue(int param, const QString& value);
    // The value the current start read for a parameter of the read set; empty
    // when it has not been read in this run.
    QString GetReadValue(int param) const;
    int GetTrialCounter() const { return m_nTrial; }

    // Settings, edited by the AI filter dialogs.
    int m_nPattern = 0;        // 0 low-pass and notch, 1 low-pass only, 2 notch only
    int m_nLowPassPreset = 0;  // 0 100 Hz, 1 200 Hz, 2 300 Hz, 3 specified
    int m_nLowPassHz = 100;    // the specified low-pass
    int m_nBandLower = 100;    // peak search band, lower limit included
    int m_nBandUpper = 500;    // upper limit excluded
    int m_nQMode = 0;          // 0 fixed Q, 1 from the spectrum
    double m_dFixedQ = 1.0;
    int m_nCountLevel = 1;     // threshold of 1, 2 or 3 sigma
    int m_nNotchMethod = 0;    // 0 maximum, 1 excess over the line, 2 both

private:
    static int ReadIndex(int param);
    static int AppliedIndex(int param);

    std::array<QString, 9> m_readSet;
    std::array<QString, 7> m_applied;
    // How many entries of the read set the current start has read.
    int m_nReadThisRun = 0;
    int m_nTrial = 1;
};
