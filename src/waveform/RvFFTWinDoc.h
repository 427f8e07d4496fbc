#pragma once
// The FFT sub-document of a settings document: the results of the FFT
// page's frequency-response measurements.
//
// Ten numbered slots, each a time wave of 1000 samples with its 256-point
// gain and phase spectrum, live as temporary files "<n>.fftwav" in the FFT
// folder of the window's work folder; a slot without a file reads as the test
// data. Two display buffers hold the slots that the page's two graphs show.
// The document also keeps the identity of the driver measured, the eight
// filter parameter texts read from it, the graph settings, the FFT type
// manager and the AI filter tuner.
//
// Files: a single-slot ".rvf" file, the container's FFT section (all ten
// slots) and a ".txt" export (written only). The form follows the final
// extension of the archive's file, in all-lower or all-upper spelling; any
// other name makes the save or load fail. A file that cannot be read is
// refused whole: the document and its slots stay as they were.
#include "driver/RvTypeFFTMng.h"
#include "platform/PlotCanvas.h"
#include "shell/FFTSubDoc.h"
#include "waveform/AIFilterTuner.h"

#include <QString>
#include <array>

class CArchive;

class CRvFFTWinDoc : public CFFTSubDoc {
public:
    static constexpr int kSamples = 1000;
    static constexpr int kBins = 256;
    static constexpr int kSlots = 10;
    static constexpr int kFilterCount = 8;
    using Wave = std::array<double, kSamples>;
    using Spectrum = std::array<double, kBins>;

    struct Display {
        Wave wave{};
        Spectrum gain{};
        Spectrum phase{};
        QString label;   // time stamp of the measurement
        int slot = 1;    // 1..10
    };

    // The name printed before filter text i, 19 characters.
    static QString FilterName(int index);
    static QString FilterDefault(int index);

    CRvFFTWinDoc();
    ~CRvFFTWinDoc() override;

    BOOL OnNewDocument() override;
    void Serialize(CArchive& ar) override;
    // A document saved inside a container (its path is not an ".rvf" file)
    // never asks to be saved on its own.
    BOOL SaveModified() override;
    void RefreshTypeMng() override;
    // Saves slots 1 to 10 as path with "(n)" before its extension, those
    // whose file is one of files, stopping at the first failure; display 1
    // then shows its own slot again.
    BOOL SaveNumberedFiles(const QString& path, const QStringList& files) override;
    using CFFTSubDoc::SaveNumberedFiles;
    // "fft(1).rvf" to "fft(10).rvf".
    QStringList NumberedFilePaths(const QString& path) const override;

    // "<n>.fftwav"
    static QString GetSlotFileName(int slot);
    // The window's FFT folder ("/" at the end); empty without a work folder.
    QString GetFFTWaveFolder() const;
    // The temporary file of slot n; empty without a work folder.
    QString GetSlotFilePath(int slot) const;

    // Displays: 1 = display 1, any other value = display 2.
    // Loads the slot file into the display, or the test data when there is
    // no file (then TRUE).
    BOOL RestoreSlot(const QString& path, int display);
    // Writes the display as slot n ("Tmp file I/O failure" and FALSE when the
    // folder cannot be made).
    BOOL SaveSlot(int slot, int display);
    BOOL StoreSlotFile(const QString& path, int display);
    // A file that cannot be read changes nothing.
    BOOL LoadSlotFile(const QString& path, int display);
    void FillTestData(int display);
    // Display 2 takes display 1's wave, spectrum and label (not its slot).
    void CopyDisplay();

    Display& GetDisplay(int display) { return display == 1 ? m_display1 : m_display2; }
    const Display& GetDisplay(int display) const { return display == 1 ? m_display1 : m_display2; }
    double* GetWave(int display) { return GetDisplay(display).wave.data(); }
    double* GetGain(int display) { return GetDisplay(display).gain.data(); }
    double* GetPhase(int display) { return GetDisplay(display).phase.data(); }
    QString GetLabel(int display) const { return GetDisplay(display).label; }
    void SetLabel(int display, const QString& label) { GetDisplay(display).label = label; }
    int GetSlot(int display) const { return GetDisplay(display).slot; }
    void SetSlot(int display, int slot) { GetDisplay(display).slot = slot; }
    // "No.%d [label]", or "No.%d" without a label.
    QString GetDisplayCaption(int display) const;
    BOOL IsSameSlot() const { return m_display1.slot == m_display2.slot; }

    CRvTypeFFTMng& GetTypeMng() { return m_typeMng; }
    CAIFilterTuner& GetTuner() { return m_tuner; }

    QString m_strSerialNo;
    std::array<QString, kFilterCount> m_astrFilterPrm;
    QString m_strVersion;
    QString m_strFirmVersion;
    int m_bDoubleGraph = 1;
    int m_nGraphCode1 = 0;   // 0 wave, 1 gain, 2 gain dB / log Hz, 3 phase, 4 phase / log Hz
    int m_nGraphCode2 = 2;
    COLORREF m_captionColour = RGB(255, 255, 255);
    int m_nPointCount = 1000;
    QString m_strModel;
    int m_nSaveSlot = 1;     // the slot an ".rvf" file or an export writes

private:
    struct Slot;
    struct Contents;
    void ResetToNew();
    void StoreSingle(CArchive& ar);
    void LoadSingle(CArchive& ar);
    void StoreSection(CArchive& ar);
    void LoadSection(CArchive& ar);
    void StoreText(CArchive& ar);
    // Reads the head both file forms share (after the version).
    void ReadHead(CArchive& ar, Contents& c);
    void CommitHead(const Contents& c);
    // Shows slot n in display 1, or makes the save fail.
    void RestoreForSave(int slot);

    Display m_display1;
    Display m_display2;
    CRvTypeFFTMng m_typeMng;
    CAIFilterTuner m_tuner;
};
