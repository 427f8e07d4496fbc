#pragma once
// The speed waveform sub-document of a settings document.
//
// It shows two display channels ("scopes"), each a pair of 1000-sample
// traces with its own sample interval and caption, and keeps ten numbered
// graphs, each one waveform record in a temporary file "<n>.spdwav" in the
// speed-wave folder of its own window's work folder. Channel 1 shows graph
// N1 and channel 2 graph N2; a capture fills channel 1 and is stored as graph
// N1. A graph whose file does not exist reads as the sample wave.
//
// Files: a single-graph ".rvs" file, the container's speed section (all ten
// graphs and the AI gain result tables) and a ".txt" export (written only).
// The form follows the final extension of the archive's file, in all-lower
// or all-upper spelling; any other name makes the save or load fail. A file
// that cannot be read is refused whole: the document, its graphs and its AI
// gain results stay as they were.
#include "driver/RvTypeSpeedMng.h"
#include "platform/PlotCanvas.h"
#include "shell/SpeedSubDoc.h"
#include "waveform/AIGainTuner.h"
#include "waveform/Shape.h"

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

class CArchive;

class CRvSpeedDoc : public CSpeedSubDoc {
public:
    static constexpr int kSamples = 1000;
    static constexpr int kGraphs = 10;
    using Trace = std::array<double, kSamples>;

    CRvSpeedDoc();
    ~CRvSpeedDoc() override;

    BOOL OnNewDocument() override;
    void Serialize(CArchive& ar) override;
    // A sub-document saved inside a container (its path is not an ".rvs"
    // file) never asks to be saved on its own.
    BOOL SaveModified() override;
    void SetWorkFolder(const QString& folder) override;
    void RefreshTypeMng() override;
    // Saves each stored graph n as path with "(n)" before its extension,
    // where that file is one of files, stopping at the first failure; then
    // graph N1 is shown in channel 1 again. The last result; with no such
    // graph stored (only the sample wave) the user is told there is no
    // captured wave to save, and 0.
    BOOL SaveNumberedFiles(const QString& path, const QStringList& files) override;
    using CSpeedSubDoc::SaveNumberedFiles;
    // "wave(2).rvs" and so on, for each stored graph.
    QStringList NumberedFilePaths(const QString& path) const override;

    // "<n>.spdwav"
    static QString MakeWaveFileName(int n);
    // The window's speed-wave and AI gain folders ("/" at the end); empty
    // without a work folder.
    QString GetSpeedWaveFolder() const;
    QString GetAIGainFolder() const;
    // The temporary file of graph n; empty without a work folder.
    QString GetWaveFilePath(int n) const;

    // Channels: 1 = channel 1, any other value = channel 2.
    // One waveform record; a record that cannot be read changes nothing.
    void SerializeWave(CArchive& ar, int channel);
    BOOL SaveWaveFile(const QString& path, int channel);
    BOOL LoadWaveFile(const QString& path, int channel);
    // Writes the channel as graph n ("Tmp file I/O failure" and 0 when the
    // folder cannot be made).
    BOOL StoreWave(int n, int channel);
    // Loads the file into the channel, or gives the channel the sample wave
    // when there is no file (then 1).
    BOOL RestoreWave(const QString& path, int channel);
    void MakeSampleWave(int channel);
    // sin(i x 3.14159265 / 180) x 1000 for i up to 180, then 0.
    static void FillSampleWave(double* trace);

    QString GetCaption(int channel) const;
    void SetCaption(int channel, const QString& caption);
    // "No.%d [caption]", or "No.%d" without a caption.
    QString MakeGraphTitle(int channel) const;
    Trace& GetTrace1(int channel);  // first capture
    Trace& GetTrace2(int channel);  // second capture
    double& GetIntervalRef(int channel);
    // Channel 1's interval, or the tuning's monitor interval (ms) while an
    // AI gain record is shown.
    double GetDisplayInterval() const;

    // Graph pane layout, single / double scope.
    int GetCursorTop() const { return m_bDoubleScope ? 32 : 40; }
    int GetCursorBottom() const { return m_bDoubleScope ? 213 : 440; }
    int GetCursorTextShift() const { return m_bDoubleScope ? -232 : 0; }
    int GetAngleTextShift() const { return m_bDoubleScope ? 6 : 0; }

    CRvTypeSpeedMng& GetTypeMng() { return m_typeMng; }
    CAIGainTuner& GetTuner() { return m_tuner; }

    QString m_strMemo;
    QString m_strCaption1;
    QString m_strCaption2;
    int m_nCursorSpinPos = 0;    // last position of the cursor spin, 0..1000
    int m_nScrollPos = 0;        // per cent of the scrollable range
    int m_nFilter1 = 1;          // smoothing passes of scope 1, 0..10
    int m_bShowMove1 = 1;
    int m_bShowSpeed1 = 1;
    int m_bShowAccel = 0;        // both scopes
    int m_bShowMax = 1;          // both scopes
    int m_nFilter2 = 1;
    int m_bShowMove2 = 1;
    int m_bShowSpeed2 = 1;
    double m_dRpmScale = 1.0;
    double m_dPulseScale = 1.0;
    double m_dTimeScale = 1.0;
    Trace m_trace1Second{};
    Trace m_trace1First{};
    Trace m_trace2Second{};
    Trace m_trace2First{};
    double m_dInterval2 = 2.0;   // ms
    int m_nTuneAreaMode = 0;     // AI gain start dialog: 1 = an area of cells is chosen
    std::array<std::array<int, 16>, 16> m_cellMarks{};  // [G1][G2], 1 = selected
    QString m_strSerialNo;
    QString m_strFileVersion;
    QString m_strFirmVersion;
    COLORREF m_textColour = RGB(255, 255, 255);
    CShape m_shape;
    int m_nGraph1 = 1;           // graph shown in channel 1, 1..10
    int m_nGraph2 = 2;
    int m_bDoubleScope = 0;
    int m_nTuneResultView = 0;   // non-zero: the pane shows an AI gain record
    int m_nSaveGraph = 1;        // graph written by an ".rvs" file or an export
    std::array<QString, 10> m_autoTunePrm;  // parameters 80 to 89
    double m_dInterval1 = 2.0;   // ms
    QString m_strModel;

private:
    struct Graph;
    struct Section;
    void ResetToNew();
    // The graph numbers whose temporary file exists, in order.
    std::vector<int> StoredGraphs() const;
    void StoreSingle(CArchive& ar);
    void LoadSingle(CArchive& ar);
    void StoreSection(CArchive& ar);
    void LoadSection(CArchive& ar);
    void StoreText(CArchive& ar);
    void StoreAIGainBlock(CArchive& ar);
    // Reads the AI gain block; its tables go into staging, a folder beside the AI gain folder.
    void LoadAIGainBlock(CArchive& ar, Section& section, const QString& staging);
    void CommitAIGainBlock(Section& section, const QString& staging);
    // Shows the graph in channel 1, or makes the save fail.
    void RestoreForSave(int n);

    CRvTypeSpeedMng m_typeMng;
    CAIGainTuner m_tuner;
};
