#pragma once
// Shared pieces of the FFT tests: an FFT document in the test's work folder,
// a simulated driver on the link, and a stand-in for the FFT page that the
// AI filter tuner drives.
#include "WaveformTestSupport.h"

#include "driver/CommDlgAccess.h"
#include "support/SimLink.h"
#include "waveform/FFTMeasurement.h"
#include "waveform/RvFFTWinDoc.h"

#include <QStringList>
#include <functional>
#include <memory>
#include <ostream>

// Readable texts in the test messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

// The page as the tuner sees it: analysis into the document, the statuses
// and trial numbers it was shown, and an abort flag a test may raise.
class FakeFFTPage : public CAIFilterTuner::Host {
public:
    FakeFFTPage(SimLink& link, CRvFFTWinDoc& doc) : m_link(link), m_doc(doc) {}
    int GetAbortFlag() override { return abort; }
    void SetSerialText(const QString& text) override { serial = text; }
    void SetStatusText(const QString& text) override { statuses << text; }
    void AnalyseSpeedData() override
    {
        CFFTMeasurement::AnalyseSpeedData(m_link.dlg().m_pValues.get(), m_doc);
        ++analysed;
        if (afterAnalysis)
            afterAnalysis(analysed);
    }
    void ShowTrial() override { trials.push_back(m_doc.GetTuner().GetTrialCounter()); }
    void KeepInput(CCommandWait&) override {}

    int abort = 0;
    QString serial;
    QStringList statuses;
    int analysed = 0;
    std::vector<int> trials;
    std::function<void(int)> afterAnalysis;

private:
    SimLink& m_link;
    CRvFFTWinDoc& m_doc;
};

// A document window's FFT data on a simulated driver of a type.
class FFTTest : public WaveformTest {
protected:
    void SetUp() override
    {
        WaveformTest::SetUp();
        m_doc = std::make_unique<CRvFFTWinDoc>();
        m_doc->SetWorkFolder(Work());
        ASSERT_TRUE(m_doc->OnNewDocument());
    }
    void TearDown() override
    {
        m_scoped.reset();
        m_link.reset();
        m_doc.reset();
        WaveformTest::TearDown();
    }
    SimLink& Link(std::int16_t type = RvType::RP)
    {
        if (!m_link) {
            m_link = std::make_unique<SimLink>(type);
            m_scoped = std::make_unique<ScopedCommDlg>(&m_link->dlg());
            m_doc->m_strDriverType = CRvTypeMng::TypeNameFromCode(type);
            m_doc->RefreshTypeMng();
        }
        return *m_link;
    }
    CRvFFTWinDoc& Doc() { return *m_doc; }
    CAIFilterTuner& Tuner() { return m_doc->GetTuner(); }

    std::unique_ptr<CRvFFTWinDoc> m_doc;
    std::unique_ptr<SimLink> m_link;
    std::unique_ptr<ScopedCommDlg> m_scoped;
};

// The commands of a transcript that start with one of the prefixes.
inline QStringList Only(const QStringList& transcript, const QStringList& prefixes)
{
    QStringList out;
    for (const QString& line : transcript)
        for (const QString& p : prefixes)
            if (line.startsWith(p)) {
                out << line;
                break;
            }
    return out;
}
