#pragma once
// Pieces of the AI gain engine tests: a speed document ready for a run, a
// stand-in for the speed page, and a scripted driver whose cells score as a
// 16 x 16 landscape says.
#include "WaveformTestSupport.h"

#include "driver/GainPIDTable.h"
#include "driver/RvTypeCodes.h"
#include "platform/Format.h"
#include "support/SimLink.h"
#include "waveform/AIGainTuner.h"
#include "waveform/AIGainViewServices.h"
#include "waveform/RvSpeedDoc.h"

#include <QCoreApplication>
#include <QMap>
#include <QStringList>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

// The speed page as the engine sees it: the capture step done as the page
// does it, and a log of what the page would show.
class FakePage : public CAIGainViewServices {
public:
    explicit FakePage(CMSCommDlg& comm) : m_comm(comm) {}

    int CaptureSpeedRecord(CRvSpeedDoc* doc) override
    {
        CAIGainTuner& t = doc->GetTuner();
        if (!t.CaptureCellRecord(&m_comm, doc))
            return 0;
        rpmScales << t.GetRpmScaleText(doc);
        t.ResetCurrentRecord();
        return 1;
    }
    void ShowCellCaption(const QString& caption) override { captions << caption; }
    void ShowProgress(CRvSpeedDoc* doc) override
    {
        ++shows;
        UpdateProgress(doc);
    }
    void UpdateProgress(CRvSpeedDoc* doc) override
    {
        const CAIGainSpeedRecord& r = doc->GetTuner().Record();
        progress << QStringLiteral("%1,%2").arg(r.m_nG1).arg(r.m_nG2);
    }
    int PumpMessages() override
    {
        ++pumps;
        QCoreApplication::processEvents();
        if (onPump)
            onPump();
        return abort;
    }
    int GetAbortFlag() const override { return abort; }

    int abort = 0;
    int pumps = 0;
    int shows = 0;
    std::function<void()> onPump;
    QStringList captions;
    QStringList progress;
    QStringList rpmScales;

private:
    CMSCommDlg& m_comm;
};

// A speed document of an RP driver with its work folder, ready for a run.
class AIGainTest : public WaveformTest {
protected:
    void SetUp() override
    {
        WaveformTest::SetUp();
        doc = std::make_unique<CRvSpeedDoc>();
        doc->SetWorkFolder(Work());
        ASSERT_TRUE(doc->OnNewDocument());
        doc->m_strDriverType = QStringLiteral("RP type");
        doc->RefreshTypeMng();
        doc->m_strModel = QStringLiteral("RV7124R");
        ASSERT_EQ(doc->GetTypeMng().GetType(), RvType::RP);
        ASSERT_EQ(Tuner().PrepareResultFolder(doc.get()), 1);
    }
    CAIGainTuner& Tuner() { return doc->GetTuner(); }
    CAIGainTuneCondition& Condition() { return doc->GetTuner().Condition(); }

    std::unique_ptr<CRvSpeedDoc> doc;
};

// What measuring a cell gives in a landscape.
struct LandCell {
    int score = 50;            // 0..100
    bool checkAlarm = false;   // the alarm-check move alarms
    bool testAlarm = false;    // the test move alarms (the cell scores -1)
    bool outOfRange = false;   // its gains lie outside the driver's limits
};

// A gain table whose gains name the cell: P = G1 + 1, D = G2 + 1, I = 1
// (40, beyond parameter 80's limit of 32, for the cells out of range).
class LandscapeGainTable : public CGainPIDTable {
public:
    explicit LandscapeGainTable(std::function<bool(int, int)> outOfRange) : m_outOfRange(std::move(outOfRange)) {}
    double GetIGain(int g1, int g2) override { return m_outOfRange(g1, g2) ? 40.0 : 1.0; }
    double GetPGain(int g1, int) override { return g1 + 1; }
    double GetDGain(int, int g2) override { return g2 + 1; }
    int FindNearestRow(double value, int) override { return std::clamp(static_cast<int>(std::lround(value)) - 1, 0, 15); }

private:
    std::function<bool(int, int)> m_outOfRange;
};

// A driver that measures cells by a landscape. Check and test moves are
// logged as "C g1,g2" and "T g1,g2 prm67/prm72"; a test move is answered
// with traces that the judgement of ScoreByLandscape turns into the cell's
// score exactly.
class LandscapeDriver {
public:
    explicit LandscapeDriver(SimLink& link) : m_link(link)
    {
        link.engine().SetHandler([this](const QString& c) { return Answer(c); });
    }

    LandCell& At(int g1, int g2) { return cells[static_cast<size_t>(g1 * 16 + g2)]; }
    // Every cell from a function of the cell.
    void Fill(const std::function<LandCell(int, int)>& f)
    {
        for (int g1 = 0; g1 < 16; ++g1)
            for (int g2 = 0; g2 < 16; ++g2)
                At(g1, g2) = f(g1, g2);
    }
    // The test moves only, "g1,g2".
    QStringList TestCells() const
    {
        QStringList out;
        for (const QString& e : log)
            if (e.startsWith(u'T'))
                out << e.mid(2).section(u' ', 0, 0);
        return out;
    }
    QStringList CheckCells() const
    {
        QStringList out;
        for (const QString& e : log)
            if (e.startsWith(u'C'))
                out << e.mid(2);
        return out;
    }

    // Makes the condition judge the traces of this driver: a cell's score is
    // 100 minus the samples its one excursion lies after the start.
    static void ScoreByLandscape(CAIGainTuner& t)
    {
        CAIGainTuneCondition& c = t.Condition();
        c.SetPidTable(std::make_unique<LandscapeGainTable>([](int, int) { return false; }));
        c.m_dStab1Weight = 0.5;        // 1 point a sample at 2 ms
        c.m_nStab2Amplitude = 100000;  // never left
        for (int i = 0; i < CAIGainTuneCondition::kConditions; ++i)
            c.SetConditionMinus(i, 0);
    }
    void UseGainTable(CAIGainTuner& t)
    {
        t.Condition().SetPidTable(
            std::make_unique<LandscapeGainTable>([this](int g1, int g2) { return At(g1, g2).outOfRange; }));
    }

    std::array<LandCell, 256> cells{};
    // Overrides the cell's score by the values under test of parameters 67 and 72.
    std::function<std::optional<int>(int, int, const QString&, const QString&)> stageScore;
    QStringList log;
    QString prm67 = QStringLiteral("100000");
    QString prm72 = QStringLiteral("1.0");
    double autoTunedD = 8.0;
    // An alarm that "S7" does not clear.
    bool stickyAlarm = false;

private:
    std::optional<QByteArray> Answer(const QString& command)
    {
        auto line = [](const QString& s) { return s.toLatin1() + "\r\n"; };
        const QStringList w = command.split(u' ', Qt::SkipEmptyParts);
        const QString word = w.value(0);
        if (word == u"L21")
            return line(m_mode);
        if (word == u"M1" || word == u"M5") {
            m_mode = word;
            return line(QStringLiteral("0"));
        }
        if ((word == u"L7M" || word == u"L7") && w.size() == 3) {
            const int n = w[1].toInt();
            if (n == 81)
                m_p = w[2].toDouble();
            else if (n == 82)
                m_d = w[2].toDouble();
            else if (n == 67)
                prm67 = w[2];
            else if (n == 72)
                prm72 = w[2];
            m_params[n] = w[2];
            return line(QStringLiteral("0"));
        }
        if (word == u"L9" && w.value(1) == u"82")
            return line(QString::number(autoTunedD));
        if (word == u"L9M" && w.value(1) == u"1014")
            return line(QStringLiteral("540672"));
        if (word == u"L9" || word == u"L9M")
            return line(m_params.value(w.value(1).toInt(), QStringLiteral("1")));
        if (word == u"L13") {
            QString dir = QStringLiteral("[%1] ").arg(m_programs.size(), 3, 10, QLatin1Char('0'));
            for (int n : m_programs)
                dir += QString::number(n) + u' ';
            return line(m_programs.empty() ? QStringLiteral("[000]") : dir);
        }
        if (word == u"L11") {
            m_programs.push_back(command.mid(5).section(u';', 0, 0).toInt());
            return line(QStringLiteral("0"));
        }
        if (word == u"L17") {
            std::erase(m_programs, w.value(1).toInt());
            return line(QStringLiteral("0"));
        }
        if (word == u"L16") {
            m_selected = w.value(1).toInt();
            return line(QStringLiteral("0"));
        }
        if (word == u"S1") {
            const int g1 = static_cast<int>(std::lround(m_p)) - 1;
            const int g2 = static_cast<int>(std::lround(m_d)) - 1;
            const LandCell& cell = At(std::clamp(g1, 0, 15), std::clamp(g2, 0, 15));
            const bool check = m_selected == 999;
            log << (check ? QStringLiteral("C %1,%2").arg(g1).arg(g2)
                          : QStringLiteral("T %1,%2 %3/%4").arg(g1).arg(g2).arg(prm67, prm72));
            m_alarm = (check ? cell.checkAlarm : cell.testAlarm) ? QStringLiteral("11 ") : QString();
            if (!check) {
                m_lastScore = cell.score;
                if (stageScore)
                    if (auto s = stageScore(g1, g2, prm67, prm72))
                        m_lastScore = *s;
            }
            return line(QStringLiteral("0"));
        }
        if (word == u"L22")
            return line(m_alarm.isEmpty() ? QStringLiteral("NO ALARM") : m_alarm);
        if (word == u"S7") {
            if (!stickyAlarm)
                m_alarm.clear();
            return line(QStringLiteral("0"));
        }
        if (word == u"L6")
            return line(QStringLiteral("0.000"));
        if (word == u"L1")
            return line(QStringLiteral("NO ALARM"));
        if (word == u"L80" && (w.value(1) == u"66" || w.value(1) == u"67")) {
            std::vector<int> trace(1000, 0);
            if (w[1] == u"66") {
                std::fill(trace.begin(), trace.begin() + 100, 5);
            } else if (m_lastScore < 100) {
                const int n = 100 - std::max(m_lastScore, 0);
                trace[static_cast<size_t>(100 + n)] = 20;
                trace[static_cast<size_t>(101 + n)] = -20;
            }
            QByteArray out;
            for (int v : trace)
                out += QByteArray::number(v) + "\r\n";
            return out + "END\r\n";
        }
        return line(QStringLiteral("0"));
    }

    SimLink& m_link;
    QString m_mode = QStringLiteral("M5");
    double m_p = 0, m_d = 0;
    QMap<int, QString> m_params;
    std::vector<int> m_programs;
    int m_selected = 0;
    QString m_alarm;
    int m_lastScore = 0;
};
