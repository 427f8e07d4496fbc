/*
 * Tests CRvSpeedDoc: the sample wave and defaults of a new document, which fields OnNewDocument
 * resets, graph records in both file versions, storing and restoring graphs in the work folder,
 * titles and cursor layout per scope, the display interval in tune view, and the save prompt by
 * path. Each test starts from a fixture document bound to the test's work folder. Message boxes
 * the document raises are checked through m_boxes.
 */
#include "WaveformTestSupport.h"

#include "waveform/RvSpeedDoc.h"

#include <QFileInfo>
#include <cmath>
#include <memory>

namespace {

class SpeedDocTest : public WaveformTest {
protected:
    void SetUp() override
    {
        WaveformTest::SetUp();
        m_doc = std::make_unique<CRvSpeedDoc>();
        m_doc->SetWorkFolder(Work());
        ASSERT_TRUE(m_doc->OnNewDocument());
    }
    std::unique_ptr<CRvSpeedDoc> m_doc;
};

// Samples follow 1000 times the sine of i degrees: 500 at 30 and 1000 at 90, then exact zeros from
// 181 on.
TEST_F(SpeedDocTest, NewDocumentHoldsTheSampleWaveAndTheDefaults)
{
    CRvSpeedDoc& d = *m_doc;
    // Sine over the first 181 samples, pi taken as 3.14159265, then zero.
    for (const auto* trace : {&d.m_trace1First, &d.m_trace1Second, &d.m_trace2First, &d.m_trace2Second}) {
        EXPECT_EQ((*trace)[0], 0.0);
        EXPECT_NEAR((*trace)[30], 500.0, 1e-3);
        EXPECT_NEAR((*trace)[90], 1000.0, 1e-9);
        EXPECT_GT((*trace)[180], 0.0);  // sin(3.14159265) is not quite zero
        EXPECT_LT((*trace)[180], 1e-2);
        EXPECT_EQ((*trace)[181], 0.0);
        EXPECT_EQ((*trace)[999], 0.0);
    }
    EXPECT_EQ(d.m_strSerialNo, QStringLiteral("Serial No."));
    EXPECT_EQ(d.m_strFileVersion, QStringLiteral("Ver 1.40"));
    EXPECT_EQ(d.m_strFirmVersion, QStringLiteral("Ver4.00.00QP3"));
    EXPECT_EQ(d.m_strModel, QStringLiteral("RV Series"));
    EXPECT_EQ(d.m_strDriverType, QStringLiteral("P type"));
    EXPECT_EQ(d.GetTypeMng().GetType(), 5);
    EXPECT_EQ(d.m_dInterval1, 2.0);
    EXPECT_EQ(d.m_textColour, RGB(255, 255, 255));
    EXPECT_EQ(d.m_shape.m_ptStart, QPoint(50, 50));
    EXPECT_EQ(d.m_nGraph1, 1);
    EXPECT_EQ(d.m_nGraph2, 2);
    EXPECT_EQ(d.m_nFilter1, 1);
    EXPECT_EQ(d.m_bShowMax, 1);
    EXPECT_EQ(d.m_bShowAccel, 0);
}

// OnNewDocument clears the tune result view and double scope but leaves tune area mode, cell marks
// and the saved graph number as set.
TEST_F(SpeedDocTest, ANewDocumentKeepsWhatOnlyTheConstructorSets)
{
    m_doc->m_nTuneAreaMode = 1;
    m_doc->m_cellMarks[3][4] = 1;
    m_doc->m_nSaveGraph = 7;
    m_doc->m_nTuneResultView = 1;
    m_doc->m_bDoubleScope = 1;
    ASSERT_TRUE(m_doc->OnNewDocument());
    EXPECT_EQ(m_doc->m_nTuneAreaMode, 1);
    EXPECT_EQ(m_doc->m_cellMarks[3][4], 1);
    EXPECT_EQ(m_doc->m_nSaveGraph, 7);
    EXPECT_EQ(m_doc->m_nTuneResultView, 0);
    EXPECT_EQ(m_doc->m_bDoubleScope, 0);
}

TEST_F(SpeedDocTest, GraphRecordReadsBothVersionsAndWritesItsOwnBytes)
{
    const QByteArray v101 = LoadWaveFixture(QStringLiteral("wave-v101.hex"));
    ASSERT_TRUE(WriteFileBytes(Path("a.spdwav"), v101));
    // Loading into channel 2 sets only m_dInterval2 from the record; channel 1's interval of 7.0
    // marks that it is left alone.
    m_doc->m_dInterval1 = 7.0;
    ASSERT_TRUE(m_doc->LoadWaveFile(Path("a.spdwav"), 2));
    EXPECT_EQ(m_doc->m_strCaption2, QStringLiteral("Cap A"));
    EXPECT_EQ(m_doc->m_trace2First[0], 1.0);
    EXPECT_EQ(m_doc->m_trace2First[999], 1.0);
    EXPECT_EQ(m_doc->m_trace2Second[500], 2.0);
    EXPECT_EQ(m_doc->m_dInterval2, 4.0);
    EXPECT_EQ(m_doc->m_dInterval1, 7.0);

    // Written back, the record is the fixture byte for byte.
    ASSERT_TRUE(m_doc->SaveWaveFile(Path("b.spdwav"), 2));
    EXPECT_EQ(ReadFileBytes(Path("b.spdwav")), v101);

    // "1.00" has no interval: the channel gets 2.0 and the code page that
    // follows is not taken for half an interval; the other channel keeps its own.
    ASSERT_TRUE(WriteFileBytes(Path("c.spdwav"), LoadWaveFixture(QStringLiteral("wave-v100.hex"))));
    ASSERT_TRUE(m_doc->LoadWaveFile(Path("c.spdwav"), 1));
    EXPECT_EQ(m_doc->m_dInterval1, 2.0);
    EXPECT_EQ(m_doc->m_trace1First[0], 3.0);
    EXPECT_EQ(m_doc->m_trace1Second[999], 8.0);
    EXPECT_TRUE(m_doc->m_strCaption1.isEmpty());
    EXPECT_EQ(m_doc->m_dInterval2, 4.0);
}

TEST_F(SpeedDocTest, ATruncatedRecordLeavesTheChannelAsItWas)
{
    QByteArray bytes = LoadWaveFixture(QStringLiteral("wave-v101.hex"));
    // Cuts 8020 bytes from the end. The load has to fail as a whole, with no field half written
    // and no message box.
    bytes.chop(4 + 8 + 8000);  // code page, interval and the whole second trace
    ASSERT_TRUE(WriteFileBytes(Path("t.spdwav"), bytes));
    m_doc->m_strCaption1 = QStringLiteral("kept");
    const auto first = m_doc->m_trace1First;
    EXPECT_FALSE(m_doc->LoadWaveFile(Path("t.spdwav"), 1));
    EXPECT_EQ(m_doc->m_strCaption1, QStringLiteral("kept"));
    EXPECT_EQ(m_doc->m_trace1First, first);
    EXPECT_TRUE(m_boxes.Records().empty());
}

TEST_F(SpeedDocTest, GraphsLiveInTheWindowsSpeedWaveFolder)
{
    EXPECT_EQ(CRvSpeedDoc::MakeWaveFileName(3), QStringLiteral("3.spdwav"));
    // The path is the work folder, the RvSpeedWav folder and the number with ".spdwav".
    EXPECT_EQ(m_doc->GetWaveFilePath(3), Work() + QStringLiteral("/RvSpeedWav/3.spdwav"));

    m_doc->m_strCaption1 = QStringLiteral("stored");
    m_doc->m_trace1First.fill(5.0);
    ASSERT_TRUE(m_doc->StoreWave(3, 1));
    ASSERT_TRUE(QFileInfo(m_doc->GetWaveFilePath(3)).isFile());
    // Restoring into channel 2 what channel 1 stored moves caption and traces between channels.
    ASSERT_TRUE(m_doc->RestoreWave(m_doc->GetWaveFilePath(3), 2));
    EXPECT_EQ(m_doc->m_strCaption2, QStringLiteral("stored"));
    EXPECT_EQ(m_doc->m_trace2First[10], 5.0);

    // A graph never stored reads as the sample wave, and that is success.
    m_doc->m_dInterval2 = 9.0;
    // Graph 6 was never stored. The restore still succeeds, and interval 9.0 becomes 2.0 with the
    // sample wave and an empty caption.
    EXPECT_TRUE(m_doc->RestoreWave(m_doc->GetWaveFilePath(6), 2));
    EXPECT_NEAR(m_doc->m_trace2First[90], 1000.0, 1e-9);
    EXPECT_EQ(m_doc->m_dInterval2, 2.0);
    EXPECT_TRUE(m_doc->m_strCaption2.isEmpty());
}

TEST_F(SpeedDocTest, StoringWithoutAWorkFolderFailsWithTheTemporaryFileMessage)
{
    // This document has no work folder, so its graph path is empty and StoreWave fails with one
    // error box.
    CRvSpeedDoc orphan;
    ASSERT_TRUE(orphan.OnNewDocument());
    EXPECT_TRUE(orphan.GetWaveFilePath(1).isEmpty());
    EXPECT_FALSE(orphan.StoreWave(1, 1));
    ASSERT_EQ(m_boxes.Records().size(), 1u);
    EXPECT_EQ(m_boxes.Records()[0].text, QStringLiteral("Tmp file I/O failure"));
    EXPECT_EQ(m_boxes.Records()[0].Icon(), MB_ICONERROR);
}

TEST_F(SpeedDocTest, GraphTitleAndLayoutFollowTheChannelAndScope)
{
    m_doc->m_nGraph1 = 3;
    m_doc->m_strCaption1 = QStringLiteral("A");
    EXPECT_EQ(m_doc->MakeGraphTitle(1), QStringLiteral("No.3 [A]"));
    m_doc->m_strCaption1.clear();
    EXPECT_EQ(m_doc->MakeGraphTitle(1), QStringLiteral("No.3"));
    m_doc->m_nGraph2 = 10;
    m_doc->m_strCaption2 = QStringLiteral("B");
    // Any channel other than 1, here 7, uses graph 2's number and caption. A caption adds "
    // [caption]" after "No.N", and an empty one adds nothing.
    EXPECT_EQ(m_doc->MakeGraphTitle(7), QStringLiteral("No.10 [B]"));

    const struct {
        int doubleScope, top, bottom, textShift, angleShift;
    } rows[] = {{0, 40, 440, 0, 0}, {1, 32, 213, -232, 6}};
    for (const auto& r : rows) {
        m_doc->m_bDoubleScope = r.doubleScope;
        EXPECT_EQ(m_doc->GetCursorTop(), r.top);
        EXPECT_EQ(m_doc->GetCursorBottom(), r.bottom);
        EXPECT_EQ(m_doc->GetCursorTextShift(), r.textShift);
        EXPECT_EQ(m_doc->GetAngleTextShift(), r.angleShift);
    }
}

TEST_F(SpeedDocTest, DisplayIntervalOfATuningRecordIsTheMonitorIntervalInMilliseconds)
{
    m_doc->m_dInterval1 = 5.0;
    EXPECT_EQ(m_doc->GetDisplayInterval(), 5.0);
    m_doc->m_nTuneResultView = 1;
    // In tune result view the interval comes from the tuner's move time, not m_dInterval1, in
    // whole milliseconds: 1.0 s gives 2 and 3.2 s gives 4.
    EXPECT_EQ(m_doc->GetDisplayInterval(), 2.0);  // move time 1.0 s: ceil(1.5) ms per sample
    m_doc->GetTuner().Condition().m_dMoveTime = 3.2;
    EXPECT_EQ(m_doc->GetDisplayInterval(), 4.0);
}

TEST_F(SpeedDocTest, OnlyAStandAloneOrUnnamedDocumentAsksToBeSaved)
{
    const struct {
        const char* path;
        bool asks;
    } rows[] = {{"", true}, {"/x/wave.rvs", true}, {"/x/WAVE.RVS", true}, {"/x/all.rva", false}};
    for (const auto& r : rows) {
        m_boxes.Clear();
        m_boxes.SetDefaultAnswer(IDNO);
        CRvSpeedDoc doc;
        doc.SetWorkFolder(Work());
        // The empty row sets no path, leaving the document unnamed.
        if (*r.path)
            doc.SetPathName(QString::fromLatin1(r.path), FALSE);
        doc.SetModifiedFlag(TRUE);
        // Answering No still returns true, so closing goes on without saving.
        EXPECT_TRUE(doc.SaveModified()) << r.path;
        EXPECT_EQ(m_boxes.Records().size(), r.asks ? 1u : 0u) << r.path;
        if (r.asks)
            EXPECT_EQ(m_boxes.Records()[0].id, 61699);
        else
            EXPECT_FALSE(doc.IsModified());
    }
    // Cancel keeps the document open.
    m_boxes.Clear();
    m_boxes.SetDefaultAnswer(IDCANCEL);
    m_doc->SetModifiedFlag(TRUE);
    // A Cancel answer returns false, which keeps the document open.
    EXPECT_FALSE(m_doc->SaveModified());
}

} // namespace
