/*
 * Runs AI gain tuning's search over the 16 x 16 gain grid through the document's tuner: cells are
 * measured with the driver over the comm link, their scores are read back from the tuner's table,
 * and the tuner's condition holds the current cell, the next candidate and the stable-cell marks
 * that the steps share. The first stages pick a starting cell from a marked area, from
 * auto-tuning, or from a scan for a stable G1 row followed by a downward walk of G2. Speed
 * priority then climbs along the diagonal, and adjustment priority moves to the best of five
 * neighbours. FinishSearch adopts the cell, saves the table and may go on to try further values of
 * parameters 67 and 72.
 */
#include "waveform/AIGainSearch.h"

#include "driver/GainPIDTable.h"
#include "driver/MSCommDlg.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "waveform/AIGainRegistry.h"
#include "waveform/AIGainTuner.h"
#include "waveform/AIGainViewServices.h"
#include "waveform/RvSpeedDoc.h"

#include <algorithm>

namespace {

// A bound no search reaches (each step measures a new cell or moves to a
// better one); it only keeps a broken driver from holding the program.
constexpr int kMaxSteps = 4096;
constexpr int kSide = CAIGainScoreMatrixTable::kSide;

// Tie-break of equal scores: 0.1 x G1 + G2, scaled to integers.
int Key(int g1, int g2) { return g1 + 10 * g2; }

} // namespace

// The pump lambda captures this, so the destructor puts the earlier pump back before the object
// goes away; every message pump during the search can therefore report an abort.
CAIGainSearch::CAIGainSearch(CRvSpeedDoc& doc, CMSCommDlg* comm, CAIGainViewServices& services)
    : m_doc(doc), m_comm(comm), m_services(services)
{
    m_previousPump = Tuner().EventPump();
    Tuner().SetEventPump([this] { return m_services.PumpMessages(); });
}

CAIGainSearch::~CAIGainSearch() { Tuner().SetEventPump(m_previousPump); }

CAIGainTuner& CAIGainSearch::Tuner() { return m_doc.GetTuner(); }

// A pump result of 1 means the user asked to stop; it is recorded as kCancelled, so HardFailure
// reports it too, which SearchGainAreaNext relies on to end on an abort.
bool CAIGainSearch::AbortRequested()
{
    if (m_services.PumpMessages() != 1)
        return false;
    Tuner().SetFailure(CAIGainTuner::kCancelled, QString());
    return true;
}

int CAIGainSearch::Score(int g1, int g2) const { return m_doc.GetTuner().Table().GetScore(g1, g2); }

void CAIGainSearch::SetCurrent(int g1, int g2)
{
    CAIGainTuneCondition& c = Tuner().Condition();
    c.m_nCurrentG1 = g1;
    c.m_nCurrentG2 = g2;
}

void CAIGainSearch::Adopt(int g1, int g2) { Tuner().Table().SetAdoptedCell(g1, g2); }

bool CAIGainSearch::HardFailure() const { return m_doc.GetTuner().GetFailureCode() != CAIGainTuner::kNoFailure; }

// Saves with range-check-done flag 0 under the table's current file identity; a failed save
// becomes kFileFailed.
bool CAIGainSearch::SaveTable()
{
    if (Tuner().Table().Save(0))
        return true;
    Tuner().SetFailure(CAIGainTuner::kFileFailed, QString());
    return false;
}

// ---- one cell ------------------------------------------------------------------

int CAIGainSearch::MeasureCell()
{
    // Four outcomes: kOutOfRange when the cell cannot be started (nothing stored), kFailed on a
    // driver or capture failure, kCheckAlarm when the check move alarms (cell stored as measured
    // with score -1), else kMeasured once the test move's speed record is captured.
    CAIGainTuner& t = Tuner();
    if (!t.BeginCellRecord(&m_services, &m_doc))
        return kOutOfRange;
    int ok = 0;
    if (!t.RunCheckMove(m_comm, &m_doc, ok, 1))
        return kFailed;
    if (!ok) {
        t.Record().m_nScore = -1;
        t.Record().m_nMeasured = 1;
        t.StoreRecordAndReset();
        return kCheckAlarm;
    }
    if (!t.RunTestMove(m_comm, &m_doc, 1))
        return kFailed;
    return m_services.CaptureSpeedRecord(&m_doc) ? kMeasured : kFailed;
}

// A cell measured before, alarmed ones included, is not run again: its stored score, -1 for an
// alarm, is returned and outOfRange is left as the caller set it. A check alarm on a new cell
// returns FALSE with outOfRange 0, the same as a driver failure.
BOOL CAIGainSearch::MeasureCandidate(int g1, int g2, int& score, int& outOfRange)
{
    CAIGainScoreMatrixTable& table = Tuner().Table();
    if (table.IsMeasured(g1, g2)) {
        score = table.GetScore(g1, g2);
        return TRUE;
    }
    Tuner().ResetRecord(g1, g2);
    m_services.UpdateProgress(&m_doc);
    switch (MeasureCell()) {
    case kMeasured:
        score = table.GetScore(g1, g2);
        outOfRange = 0;
        return TRUE;
    case kOutOfRange:
        outOfRange = 1;
        return FALSE;
    default:
        outOfRange = 0;
        return FALSE;
    }
}

// ---- first stages ----------------------------------------------------------------

BOOL CAIGainSearch::TuneSelectedArea()
{
    CAIGainTuner& t = Tuner();
    t.InitResultTable(&m_doc);
    if (!t.WriteDeviationLimit(m_comm, 1))
        return FALSE;
    if (!t.PrepareCheckMove(m_comm, &m_doc))
        return FALSE;
    auto marked = [this](int g1, int g2) {
        return CAIGainTuneCondition::IsValidCell(g1, g2) && m_doc.m_cellMarks[static_cast<size_t>(g1)][static_cast<size_t>(g2)];
    };
    // Puts the record on the first marked cell in row-major order so the progress display starts
    // there; with no cell marked the record stays where InitResultTable left it.
    for (int i = 0; i < kSide * kSide; ++i) {
        if (marked(i / kSide, i % kSide)) {
            t.ResetRecord(i / kSide, i % kSide);
            break;
        }
    }
    m_doc.m_nTuneResultView = CAIGainViewServices::kAreaSweep;
    m_services.ShowProgress(&m_doc);
    // An abort seen while the progress display came up ends the stage with TRUE and no cell
    // adopted.
    if (m_services.GetAbortFlag() == 1)
        return TRUE;
    // Deviation limit 1 is in force only while the check move is prepared; the sweep itself runs
    // under 0.
    if (!t.WriteDeviationLimit(m_comm, 0))
        return FALSE;
    if (!t.StoreProgram(m_comm, &m_doc))
        return FALSE;

    bool any = false;
    int best = 0, bestG1 = 0, bestG2 = 0;
    for (int g1 = 0; g1 < kSide; ++g1) {
        for (int g2 = 0; g2 < kSide; ++g2) {
            // Abort is checked at every grid position, marked or not.
            if (AbortRequested())
                return FALSE;
            if (!marked(g1, g2))
                continue;
            t.ResetRecord(g1, g2);
            // A marked cell outside the gain limits is skipped without storing a record.
            if (!t.BeginCellRecord(&m_services, &m_doc))
                continue;
            m_services.UpdateProgress(&m_doc);
            // Test moves here pass 0, unlike MeasureCell's 1, and no check move runs before each
            // cell.
            if (!t.RunTestMove(m_comm, &m_doc, 0) || !m_services.CaptureSpeedRecord(&m_doc))
                return FALSE;
            // Example: scores 30, 45 and 45 met in row-major order adopt the third cell.
            const int s = Score(g1, g2);
            // Ties go to the later cell.
            if (!any || s >= best) {
                any = true;
                best = s;
                bestG1 = g1;
                bestG2 = g2;
            }
        }
    }
    Adopt(bestG1, bestG2);
    m_doc.m_nTuneResultView = CAIGainViewServices::kFirstStageDone;
    return TRUE;
}

BOOL CAIGainSearch::TuneWithAutoTuning()
{
    CAIGainTuner& t = Tuner();
    if (!m_doc.GetTypeMng().IsAutoTunableType()) {
        AfxMessageBox(4792, MB_OK | MB_ICONWARNING);
        t.SetFailure(CAIGainTuner::kNoAutoTuning, QString());
        return FALSE;
    }
    if (AfxMessageBox(3010, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) {
        t.SetFailure(CAIGainTuner::kAutoTuningDeclined, QString());
        return FALSE;
    }
    t.InitResultTable(&m_doc);
    // Only a result of 1 from PrepareResultFolder counts as ready.
    if (t.PrepareResultFolder(&m_doc) != 1) {
        t.SetFailure(CAIGainTuner::kFileFailed, QString());
        return FALSE;
    }
    if (!TuneFromAutoTuning())
        return FALSE;
    // A stop requested while the auto-tuned cell was measured still turns the result into FALSE.
    return AbortRequested() ? FALSE : TRUE;
}

BOOL CAIGainSearch::TuneFromAutoTuning()
{
    CAIGainTuner& t = Tuner();
    CAIGainTuneCondition& c = t.Condition();
    if (!t.RunAutoTuning(m_comm, &m_doc)) {
        RvMessageBoxId(nullptr, 3012, LoadStringId(3012), LoadStringId(3072), MB_OK | MB_ICONWARNING);
        t.SetFailure(CAIGainTuner::kAutoTuningFailed, QString());
        return FALSE;
    }
    const int g1 = CGainPIDTable::EvenValueToIndex(m_doc.GetTypeMng().GetChannelCount());
    // The auto-tuned differential gain picks the row; without it there is no cell.
    QString reply;
    bool number = false;
    // Without a comm link, on a failed query or on a reply that is not a number, the stage fails
    // as kCommandFailed naming the query.
    const double d = m_comm && m_comm->Query(QStringLiteral("L9 82\r\n"), reply) ? reply.trimmed().toDouble(&number) : 0.0;
    if (!number) {
        t.SetFailure(CAIGainTuner::kCommandFailed, QStringLiteral("L9 82"));
        return FALSE;
    }
    // G2 is the PID table row nearest the queried value for this G1; without a PID table it is 0.
    const int g2 = c.GetPidTable() ? c.GetPidTable()->FindNearestRow(d, g1) : 0;

    t.ResetRecord(g1, g2);
    m_services.ShowProgress(&m_doc);
    if (!t.StoreProgram(m_comm, &m_doc))
        return FALSE;
    // Here a start cell outside the gain limits ends the stage, as kAutoCellOutOfRange.
    if (!t.BeginCellRecord(&m_services, &m_doc)) {
        t.SetFailure(CAIGainTuner::kAutoCellOutOfRange, QString());
        return FALSE;
    }
    if (!t.StoreCheckProgram(m_comm, &m_doc))
        return FALSE;
    int ok = 0;
    if (!t.RunCheckMove(m_comm, &m_doc, ok, 1))
        return FALSE;
    // A check alarm still leaves this cell as the starting cell, stored as measured with score -1.
    if (!ok) {
        t.Record().m_nMeasured = 1;
        t.Record().m_nScore = -1;
        t.StoreRecordAndReset();
    } else if (!t.RunTestMove(m_comm, &m_doc, 1) || !m_services.CaptureSpeedRecord(&m_doc)) {
        return FALSE;
    }
    // The auto-tuned cell becomes both current and adopted, with the next candidate one step G1
    // up, G2 down, for the search that follows.
    SetCurrent(g1, g2);
    Adopt(g1, g2);
    c.CandidateG1UpG2Down(1);
    return TRUE;
}

BOOL CAIGainSearch::TuneByScan()
{
    CAIGainTuner& t = Tuner();
    t.InitResultTable(&m_doc);
    if (!t.WriteDeviationLimit(m_comm, 1))
        return FALSE;
    if (!FindStableG1())
        return FALSE;
    // An abort during the scan ends with TRUE and the G2 walk is not run.
    if (m_services.GetAbortFlag() == 1)
        return TRUE;
    // The progress view follows the tuning mode: 0 shows speed search, any other mode adjustment
    // search.
    m_doc.m_nTuneResultView = t.Condition().m_nTuningMode == 0 ? CAIGainViewServices::kSpeedSearch1
                                                                : CAIGainViewServices::kAdjustSearch1;
    if (!t.WriteDeviationLimit(m_comm, 0))
        return FALSE;
    if (!SearchG2Line())
        return FALSE;
    m_doc.m_nTuneResultView = CAIGainViewServices::kFirstStageDone;
    return TRUE;
}

BOOL CAIGainSearch::FindStableG1()
{
    CAIGainTuner& t = Tuner();
    if (!t.PrepareCheckMove(m_comm, &m_doc))
        return FALSE;
    m_services.ShowProgress(&m_doc);
    // The first scan starts from the record's current cell; a stable cell found there, or an
    // abort, keeps that row.
    int found = 0;
    if (!ScanStableG2(found))
        return FALSE;
    if (found > 0 || m_services.GetAbortFlag() == 1) {
        t.Condition().m_nScanG1 = t.Record().m_nG1;
        return TRUE;
    }
    // Second try: row 8 from G2 = 0, with the first scan's stable marks cleared.
    t.ResetRecord(8, 0);
    t.Condition().ClearCheckResults();
    found = 0;
    if (!ScanStableG2(found))
        return FALSE;
    // Two rows without any stable cell fail the tuning as kNoStableCell.
    if (found == 0) {
        t.SetFailure(CAIGainTuner::kNoStableCell, QString());
        return FALSE;
    }
    t.Condition().m_nScanG1 = 8;
    return TRUE;
}

BOOL CAIGainSearch::ScanStableG2(int& found)
{
    CAIGainTuner& t = Tuner();
    CAIGainTuneCondition& c = t.Condition();
    CAIGainSpeedRecord& r = t.Record();
    int fails = 0;
    // Walks G2 upward with check moves only, marking each result in m_stable; it stops at the grid
    // edge, at a cell outside the gain limits (marked unstable, G2 not advanced), or after two
    // alarms in a row once a stable cell was found.
    while (r.m_nG2 >= 0 && r.m_nG2 < kSide && fails < 2) {
        if (AbortRequested())
            return FALSE;
        if (!t.BeginCellRecord(&m_services, &m_doc)) {
            c.m_stable[static_cast<size_t>(r.m_nG2)] = 0;
            break;
        }
        m_services.UpdateProgress(&m_doc);
        int ok = 0;
        if (!t.RunCheckMove(m_comm, &m_doc, ok, 0))
            return FALSE;
        if (ok) {
            ++found;
            fails = 0;
        } else if (found > 0) {
            // Alarms before the first stable cell do not count.
            ++fails;
        }
        c.m_stable[static_cast<size_t>(r.m_nG2)] = ok;
        ++r.m_nG2;
    }

    // "GainAdjustValue" narrows the stable cells next to where the scan stopped.
    const int stop = r.m_nG2;
    const int v = CAIGainRegistry::GetGainAdjustValue();
    // A value is used only when it is below stop and at least fails. Example: alarm, alarm, ok,
    // ok, alarm, alarm for G2 0..5 stop at 6 with fails 2; value 3 clears G2 3 and 4, leaving only
    // G2 2 stable; 15 sets G2 4 stable; 1 or a value outside 0..15 keeps the marks.
    if (v < 0 || v > 15 || v == 1)
        return TRUE;
    if (v == 15) {
        if (stop - 2 >= 0 && stop - 2 < kSide)
            c.m_stable[static_cast<size_t>(stop - 2)] = 1;
    } else if (v < stop && stop - v <= stop - fails) {
        for (int i = std::max(stop - v, 0); i <= std::min(stop - fails, kSide - 1); ++i)
            c.m_stable[static_cast<size_t>(i)] = 0;
    }
    return TRUE;
}

BOOL CAIGainSearch::SearchG2Line()
{
    CAIGainTuner& t = Tuner();
    CAIGainTuneCondition& c = t.Condition();
    if (!t.StoreProgram(m_comm, &m_doc))
        return FALSE;
    const int g1 = c.m_nScanG1;
    BOOL result = TRUE;
    bool first = true;
    int best = 0, bestG2 = 0, declines = 0;
    // Walks the scan row from G2 15 down through the cells marked stable, measuring each with a
    // test move; cells outside the gain limits are skipped.
    for (int g2 = kSide - 1; g2 >= 0; --g2) {
        if (AbortRequested()) {
            result = FALSE;
            break;
        }
        if (!c.m_stable[static_cast<size_t>(g2)])
            continue;
        t.ResetRecord(g1, g2);
        if (!t.BeginCellRecord(&m_services, &m_doc))
            continue;
        m_services.UpdateProgress(&m_doc);
        if (!t.RunTestMove(m_comm, &m_doc, 0) || !m_services.CaptureSpeedRecord(&m_doc)) {
            result = FALSE;
            break;
        }
        const int s = Score(g1, g2);
        // Declines count lower scores since the last improvement; equal scores neither count nor
        // reset, and the walk ends at the second. Example: scores 40, 50, 45, 42 at G2 15..12 end
        // at G2 12 and adopt G2 14.
        if (first) {
            first = false;
            best = s;
            bestG2 = g2;
        } else if (s > best) {
            best = s;
            bestG2 = g2;
            declines = 0;
        } else if (s < best) {
            ++declines;
        }
        if (declines >= 2)
            break;
    }
    // Runs after an abort or failure too, so the best cell measured so far, or G2 0 when none was,
    // is made current and adopted before FALSE is returned.
    SetCurrent(g1, bestG2);
    Adopt(g1, bestG2);
    c.CandidateG1UpG2Down(1);
    return result;
}

// ---- speed priority ------------------------------------------------------------------

BOOL CAIGainSearch::SearchGainArea()
{
    CAIGainTuner& t = Tuner();
    CAIGainTuneCondition& c = t.Condition();
    // Each step compares the current cell with the candidate one step G1 up, G2 down; a candidate
    // scoring at least as well becomes current, and a lower one gets a second chance at the cell
    // two steps along.
    for (int step = 0; step < kMaxSteps; ++step) {
        if (AbortRequested())
            return FALSE;
        const int g1 = c.m_nCurrentG1, g2 = c.m_nCurrentG2;
        int cg1 = 0, cg2 = 0;
        // With no candidate left, a search still at its start cell turns back the other way;
        // elsewhere the current cell is adopted.
        if (!c.GetCandidate(cg1, cg2)) {
            if (c.IsStartCell(g1, g2)) {
                c.CandidateG1DownG2Up(1);
                return SearchGainAreaBack();
            }
            Adopt(g1, g2);
            return TRUE;
        }
        const int sc = Score(g1, g2);
        int cs = 0, outOfRange = 0;
        // A candidate outside the gain limits is stored and the candidate lowered, and the step
        // starts again from the same current cell.
        if (!MeasureCandidate(cg1, cg2, cs, outOfRange)) {
            if (!outOfRange)
                return FALSE;
            t.StoreRecordAndLowerCandidate();
            continue;
        }
        // Equal scores move forward: only a strictly lower candidate leads to the two-step try.
        if (sc > cs) {
            // Skip one cell along the diagonal.
            if (!c.CandidateG1UpG2Down(2)) {
                Adopt(g1, g2);
                return TRUE;
            }
            c.GetCandidate(cg1, cg2);
            cs = 0;
            if (!MeasureCandidate(cg1, cg2, cs, outOfRange)) {
                if (!outOfRange)
                    return FALSE;
                t.StoreRecordAndLowerCandidate();
                continue;
            }
            if (sc > cs) {
                if (c.IsStartCell(g1, g2)) {
                    c.CandidateG1DownG2Up(1);
                    return SearchGainAreaBack();
                }
                Adopt(g1, g2);
                return TRUE;
            }
        }
        SetCurrent(cg1, cg2);
        c.CandidateG1UpG2Down(1);
    }
    // With the step bound reached, the current cell is adopted as it stands.
    Adopt(c.m_nCurrentG1, c.m_nCurrentG2);
    return TRUE;
}

BOOL CAIGainSearch::SearchGainAreaBack()
{
    CAIGainTuner& t = Tuner();
    CAIGainTuneCondition& c = t.Condition();
    // After a cell outside the gain limits the next candidate is the one
    // below it, not the same cell again.
    bool lowered = false;
    // Moves the other way, G1 down and G2 up, one cell per step while each candidate scores
    // strictly higher; the first that does not, or no candidate at all, adopts the current cell.
    for (int step = 0; step < kMaxSteps; ++step) {
        if (AbortRequested())
            return FALSE;
        const int g1 = c.m_nCurrentG1, g2 = c.m_nCurrentG2;
        if (!lowered)
            c.CandidateG1DownG2Up(1);
        lowered = false;
        int cg1 = 0, cg2 = 0;
        if (!c.GetCandidate(cg1, cg2)) {
            Adopt(g1, g2);
            return TRUE;
        }
        int cs = 0, outOfRange = 0;
        if (!MeasureCandidate(cg1, cg2, cs, outOfRange)) {
            if (!outOfRange)
                return FALSE;
            t.StoreRecordAndLowerCandidate();
            lowered = true;
            continue;
        }
        // Example: current 40 and candidate 40 end the walk at the current cell; a candidate
        // scoring 41 becomes current.
        if (!(Score(g1, g2) < cs)) {
            Adopt(g1, g2);
            return TRUE;
        }
        SetCurrent(cg1, cg2);
    }
    Adopt(c.m_nCurrentG1, c.m_nCurrentG2);
    return TRUE;
}

// ---- adjustment priority ---------------------------------------------------------------

BOOL CAIGainSearch::SearchGainAreaNext()
{
    CAIGainTuner& t = Tuner();
    CAIGainTuneCondition& c = t.Condition();
    for (int step = 0; step < kMaxSteps; ++step) {
        if (AbortRequested())
            return FALSE;
        const int g1 = c.m_nCurrentG1, g2 = c.m_nCurrentG2;
        const int sc = Score(g1, g2);
        int best = -1, bestG1 = 0, bestG2 = 0;
        // An alarm at a neighbour's check move ends the round of neighbours
        // only; a failure of the driver or the link ends the search.
        if (!EvaluateNeighbours(best, bestG1, bestG2) && HardFailure())
            return FALSE;
        // All three are -1 only when all five neighbours lay outside the condition's grid.
        if (best == -1 && bestG1 == -1 && bestG2 == -1)
            return FinishSearch(g1, g2);
        // A strictly better neighbour becomes current and its own neighbours are evaluated in the
        // next round.
        if (sc < best) {
            SetCurrent(bestG1, bestG2);
            continue;
        }
        // On equal scores the larger key wins: from (3, 2), key 23, an equal neighbour (4, 2), key
        // 24, becomes current; from (4, 2) the equal (3, 2) does not, and the search finishes.
        if (sc == best) {
            if (Key(g1, g2) >= Key(bestG1, bestG2))
                return FinishSearch(g1, g2);
            SetCurrent(bestG1, bestG2);
            continue;
        }
        // The current cell beat every neighbour: the cell two steps G1 up, G2 down is tried and
        // taken if it scores at least as well.
        if (c.CandidateG1UpG2Down(2)) {
            int cg1 = 0, cg2 = 0, cs = 0, outOfRange = 0;
            c.GetCandidate(cg1, cg2);
            if (!MeasureCandidate(cg1, cg2, cs, outOfRange)) {
                // Outside the gain limits the record is stored and cs stays 0; a check alarm alone
                // does not end the search.
                if (outOfRange)
                    t.StoreRecordAndReset();
                else if (HardFailure())
                    return FALSE;
            }
            if (sc <= cs) {
                SetCurrent(cg1, cg2);
                continue;
            }
        }
        // No better cell nearby: a search still at its start cell looks the other way, else it
        // finishes here.
        if (c.IsStartCell(g1, g2))
            return SearchGainAreaNextBack();
        return FinishSearch(g1, g2);
    }
    return FinishSearch(c.m_nCurrentG1, c.m_nCurrentG2);
}

BOOL CAIGainSearch::EvaluateNeighbours(int& best, int& bestG1, int& bestG2)
{
    CAIGainTuneCondition& c = Tuner().Condition();
    // The five moves are G1+1 with G2-1, G1+1, G2+1, G1-1 and G2-1; G1-1 with G2+1 is not among
    // them, and a move the condition refuses counts as invalid.
    static constexpr int kSteps[5][2] = {{1, -1}, {1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    int invalid = 0;
    for (const auto& s : kSteps) {
        if (!c.SetCandidate(c.m_nCurrentG1 + s[0], c.m_nCurrentG2 + s[1])) {
            ++invalid;
            continue;
        }
        // The first failed evaluation ends the round with FALSE, keeping the best of the
        // neighbours evaluated before it.
        if (!EvaluateCandidate(best, bestG1, bestG2))
            return FALSE;
    }
    if (invalid == 5)
        best = bestG1 = bestG2 = -1;
    return TRUE;
}

BOOL CAIGainSearch::EvaluateCandidate(int& best, int& bestG1, int& bestG2)
{
    if (AbortRequested())
        return FALSE;
    int cg1 = 0, cg2 = 0;
    Tuner().Condition().GetCandidate(cg1, cg2);
    int s = 0, outOfRange = 0;
    // A neighbour outside the gain limits is stored and counts as score 0.
    if (!MeasureCandidate(cg1, cg2, s, outOfRange)) {
        if (!outOfRange)
            return FALSE;
        Tuner().StoreRecordAndReset();
        s = 0;
    }
    // An alarmed cell, score -1, never becomes best; since best starts at -1, the first neighbour
    // scoring 0 or more is taken.
    if (s == -1)
        return TRUE;
    if (s > best || (s == best && Key(cg1, cg2) > Key(bestG1, bestG2))) {
        best = s;
        bestG1 = cg1;
        bestG2 = cg2;
    }
    return TRUE;
}

BOOL CAIGainSearch::SearchGainAreaNextBack()
{
    CAIGainTuner& t = Tuner();
    CAIGainTuneCondition& c = t.Condition();
    // Walks G1 down, G2 up while each candidate scores strictly higher; an out-of-range candidate
    // is stored and compared as 0.
    for (int step = 0; step < kMaxSteps; ++step) {
        if (AbortRequested())
            return FALSE;
        const int g1 = c.m_nCurrentG1, g2 = c.m_nCurrentG2;
        if (!c.CandidateG1DownG2Up(1))
            return FinishSearch(g1, g2);
        int cg1 = 0, cg2 = 0, cs = 0, outOfRange = 0;
        c.GetCandidate(cg1, cg2);
        if (!MeasureCandidate(cg1, cg2, cs, outOfRange)) {
            if (!outOfRange)
                return FALSE;
            t.StoreRecordAndReset();
        }
        if (!(Score(g1, g2) < cs))
            return FinishSearch(g1, g2);
        SetCurrent(cg1, cg2);
    }
    return FinishSearch(c.m_nCurrentG1, c.m_nCurrentG2);
}

BOOL CAIGainSearch::FinishSearch(int g1, int g2)
{
    CAIGainTuner& t = Tuner();
    CAIGainScoreMatrixTable& table = t.Table();
    Adopt(g1, g2);
    const int s = Score(g1, g2);
    // The tuned identity starts as the values the search ran under, and the table is saved to that
    // identity's file before any stage changes the file identity.
    table.SetTunedIdentity(t.GetFileScaleText(), t.GetFileFactorText());
    if (!SaveTable())
        return FALSE;
    const CAIGainTuneCondition& c = t.Condition();
    // The adopted cell's score is the one later values must beat; both parameters go to the
    // combined stage, one to the single stage, and with neither the search ends here with TRUE.
    if (c.m_bUsePrm67 && c.m_bUsePrm72)
        return TunePrm67And72(g1, g2, s);
    if (c.m_bUsePrm67)
        return TuneSingleStage(67, g1, g2, s);
    if (c.m_bUsePrm72)
        return TuneSingleStage(72, g1, g2, s);
    return TRUE;
}

// ---- integral limiter and multiplier stages ---------------------------------------------

bool CAIGainSearch::WriteStageParam(int param, const QString& value)
{
    // A refused write would file the measurement under a value the driver does not hold.
    if (m_comm && m_comm->WriteParamM(param, value))
        return true;
    // The failure text names the command and parameter, such as "L7M 67".
    Tuner().SetFailure(CAIGainTuner::kCommandFailed, Format("L7M %d", param));
    return false;
}

bool CAIGainSearch::MeasureStage(int g1, int g2, int& score)
{
    CAIGainTuner& t = Tuner();
    // The file name follows the parameter texts, so the cells are cleared and only this one cell
    // is measured and saved under the new identity.
    t.Table().Reset();
    t.ResetRecord(g1, g2);
    m_services.UpdateProgress(&m_doc);
    const int status = MeasureCell();
    // A check alarm or a driver failure ends the stage; a cell outside the gain limits is stored
    // and saved, and its stored score is returned.
    if (status != kMeasured && status != kOutOfRange)
        return false;
    if (status == kOutOfRange)
        t.StoreRecordAndReset();
    if (!SaveTable())
        return false;
    score = Score(g1, g2);
    return true;
}

BOOL CAIGainSearch::TuneSingleStage(int param, int g1, int g2, int best)
{
    CAIGainScoreMatrixTable& table = Tuner().Table();
    CRvTypeSpeedMng& mng = m_doc.GetTypeMng();
    for (int step = 0; step < kMaxSteps; ++step) {
        if (AbortRequested())
            return FALSE;
        // Parameter 67 steps to the lower range of the current scale text, 72 to the next time
        // scale for the model; "0" means no further value and ends the stage with TRUE.
        const QString next = param == 67 ? mng.GetLowerRange(table.GetFileScaleText())
                                         : mng.GetNextTimeScale(table.GetFileFactorText(), m_doc.m_strModel);
        if (next == u"0")
            return TRUE;
        if (!WriteStageParam(param, next))
            return FALSE;
        // The file identity changes after the write succeeds and before measuring, so the save
        // goes to the new value's file.
        if (param == 67)
            table.SetFileIdentity(next, table.GetFileFactorText());
        else
            table.SetFileIdentity(table.GetFileScaleText(), next);
        int s = 0;
        if (!MeasureStage(g1, g2, s))
            return FALSE;
        // The first value that does not beat the best ends the stage. Example: best 50, then 55
        // under the next value and 52 after it: the tuned identity names the 55 value.
        if (s <= best)
            return TRUE;
        best = s;
        table.SetTunedIdentity(table.GetFileScaleText(), table.GetFileFactorText());
    }
    return TRUE;
}

BOOL CAIGainSearch::TunePrm67And72(int g1, int g2, int best)
{
    CAIGainScoreMatrixTable& table = Tuner().Table();
    CRvTypeSpeedMng& mng = m_doc.GetTypeMng();
    const QString& model = m_doc.m_strModel;
    // Tries up to five values of 67, the current one first, each with up to five values of 72
    // starting from the model's time factor; every pair is measured even after a lower score, and
    // the tuned identity ends on the best pair.
    for (int i = 0; i < 5; ++i) {
        if (i > 0) {
            const QString next = mng.GetLowerRange(table.GetFileScaleText());
            if (next == u"0")
                return TRUE;
            if (!WriteStageParam(67, next))
                return FALSE;
            table.SetFileIdentity(next, table.GetFileFactorText());
        }
        for (int j = 0; j < 5; ++j) {
            if (AbortRequested())
                return FALSE;
            if (i == 0 && j == 0)
                continue;   // the pair the search measured
            // At j 0 the time factor is written with one decimal, 1.0 as "1.0"; later values step
            // from the file factor text, which at i 0, j 1 is still the searched value.
            const QString factor =
                j == 0 ? Format("%.1f", mng.GetTimeFactor(model)) : mng.GetNextTimeScale(table.GetFileFactorText(), model);
            // "0" ends only this 67 value's row of factors; on the outer level it ends the whole
            // stage.
            if (factor == u"0")
                break;
            if (!WriteStageParam(72, factor))
                return FALSE;
            table.SetFileIdentity(table.GetFileScaleText(), factor);
            int s = 0;
            if (!MeasureStage(g1, g2, s))
                return FALSE;
            if (s > best) {
                best = s;
                table.SetTunedIdentity(table.GetFileScaleText(), table.GetFileFactorText());
            }
        }
    }
    return TRUE;
}
