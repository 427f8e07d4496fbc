#pragma once
// The I/O check sub-document: one monitoring run of the driver's I/O signals
// (at most 30000 samples, each a packed word of inputs and outputs, its time
// and an auxiliary value), the chart's display settings, the start and stop
// times, and the driver's serial number, identity and seven I/O assignment
// parameters (which name the signals).
//
// Files: an ".rvi" record, and the same record as the container's I/O section
// (without the trailing code page). The record is written only under a path
// that holds ".rvi", ".RVI", ".rva" or ".RVA"; any other name makes the save or
// load fail. A record that cannot be read is refused whole: the document stays
// as it was.
#include "driver/RvTypeMng.h"
#include "platform/PlotCanvas.h"
#include "shell/CheckSubDoc.h"

#include <QString>
#include <cstdint>
#include <memory>

class CArchive;
class CMSCommDlg;

// A chart cursor: where it was last put and where its line is drawn.
struct CIOCursor {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t drawnX = 0;
    std::int32_t drawnY = 0;
};

class CRvIOChkDoc : public CCheckSubDoc {
public:
    static constexpr int kMaxSamples = 30000;
    // Entries per array in records before "Ver 1.01".
    static constexpr int kOldSamples = 3000;
    static constexpr int kIOParamCount = 7;
    // The driver parameters of the assignment values, in record order.
    static constexpr int kIOParams[kIOParamCount] = {36, 52, 53, 54, 56, 57, 58};
    static constexpr std::uint32_t kDefaultMask = 0x1C3FBEF;

    CRvIOChkDoc();
    ~CRvIOChkDoc() override;

    BOOL OnNewDocument() override;
    void Serialize(CArchive& ar) override;
    // Only a document that came from (or was saved as) an ".rvi" file asks
    // to be saved on its own.
    BOOL SaveModified() override;
    void UpdateType() override;

    CRvTypeMng& GetTypeMng() { return m_typeMng; }
    std::int16_t GetTypeCode() const { return m_typeMng.GetType(); }
    std::int32_t* SampleWords() { return m_pSampleWords.get(); }
    std::int32_t* SampleTimes() { return m_pSampleTimes.get(); }
    std::int32_t* AuxValues() { return m_pAuxValues.get(); }
    const std::int32_t* SampleWords() const { return m_pSampleWords.get(); }
    const std::int32_t* SampleTimes() const { return m_pSampleTimes.get(); }
    const std::int32_t* AuxValues() const { return m_pAuxValues.get(); }
    // The sample count kept within the arrays.
    int ValidSampleCount() const;

    double m_dZoom = 1.0;                 // normal view: 1.0, 2.0, 2.5 or 5.0
    QString m_strMemo;
    COLORREF m_textColour = RGB(255, 255, 255);
    CIOCursor m_cursor1;                  // moved with Shift held
    std::int32_t m_bShowInterval = 0;     // right button held in the normal view
    std::int32_t m_nRealTimeWindow = 10000;  // ms
    std::int32_t m_nViewMode = 0;         // 0 normal, 1 real time
    std::uint32_t m_dwSelectMask = kDefaultMask;
    std::int32_t m_nSampleCount = 0;
    QString m_strStartTime;
    QString m_strStopTime;
    std::int32_t m_nScrollPos = 0;        // per cent
    QString m_strSerialNo;
    QString m_strVersion;
    QString m_strRomVersion;              // never stored
    std::int16_t m_nIOParams[kIOParamCount] = {};
    std::int32_t m_bLoaded = 0;
    CIOCursor m_cursor2;
    CMSCommDlg* m_pLink = nullptr;        // the program's link, not owned
    QString m_strModel;

private:
    struct Record;
    void Store(CArchive& ar);
    void Load(CArchive& ar);

    std::unique_ptr<std::int32_t[]> m_pSampleWords;
    std::unique_ptr<std::int32_t[]> m_pSampleTimes;
    std::unique_ptr<std::int32_t[]> m_pAuxValues;
    CRvTypeMng m_typeMng;
};
