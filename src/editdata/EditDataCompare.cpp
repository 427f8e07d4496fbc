/*
 * Compares the edit data set with the driver set item by item and carries out the copies between
 * them, keeping the per-item marks in step. The Compare methods fill the marks. The Transfer
 * methods take a CopyList of item numbers and a direction, and move only items still marked as
 * differing; the filter and gain groups move as a whole. Towards the driver they send L7, L9, L11,
 * L12, L13 and L17 command lines through the link, pause, and then read each item back so that
 * both sets hold the driver's reply. CheckPointTableCopy prunes a point table list before
 * TransferPointTable runs. Each static Write or Read method carries one item and stops at the
 * first refused reply.
 */
#include "editdata/EditDataCompare.h"

#include "driver/DriverWait.h"
#include "driver/MSCommDlg.h"
#include "driver/PanelExchange.h"
#include "driver/RvTypeSBookMng.h"
#include "editdata/EditDataNumbers.h"
#include "editdata/EditDataSet.h"
#include "editdata/PointTableRange.h"
#include "editdata/SBookHelpers.h"
#include "editdata/SBookPointTableTransfer.h"
#include "editdata/SBookProgramTransfer.h"
#include "editdata/SBookWinDoc.h"
#include "generators/codec/EqualSegmentRecogniser.h"
#include "generators/codec/PointTableRow.h"
#include "platform/Format.h"

#include <algorithm>
#include <array>
#include <memory>

namespace {

// The driver takes a written value after a pause.
constexpr DWORD kWriteSettleMs = 1000;

// Written as a whole, in this order, whichever member was asked for.
constexpr int kFilterGroup[] = {62, 63, 64, 65, 66, 70, 71};
// Parameter 79 (the auto-tuning result) travels with the gains but keeps its mark.
constexpr int kGainGroup[] = {79, 80, 81, 82, 83, 87, 88, 89};
constexpr int kGainResultParam = 79;

bool IsIn(const int* first, const int* last, int n)
{
    return std::find(first, last, n) != last;
}

bool IsFilterParam(int n)
{
    return IsIn(std::begin(kFilterGroup), std::end(kFilterGroup), n);
}

// Parameter 79 sits in kGainGroup but is excluded here, so a listed 79 on its own is copied as a
// single parameter. It still travels with the group whenever another gain is listed.
bool IsGainParam(int n)
{
    return n != kGainResultParam && IsIn(std::begin(kGainGroup), std::end(kGainGroup), n);
}

// One command line and its reply; the reply when accepted.
bool Exchange(CMSCommDlg& link, const QString& command, QString* reply = nullptr)
{
    link.SendData(command);
    const QString answer = link.RecvData();
    if (reply)
        *reply = answer;
    // The reply is stored before the check, so callers also receive a refused reply. IsFailedReply
    // alone decides whether the reply counts as accepted.
    return !IsFailedReply(answer);
}

using PointTable = CSBookPointTableTransfer;

// Row orders 0 to 6 carry the units and value2. HasSetting1 adds orders 8 and 9, which carry
// value1 only. These two tests decide which of a row's five driver parameters are written and
// read.
bool HasUnits(std::int16_t order)
{
    return order >= 0 && order <= 6;
}

bool HasSetting1(std::int16_t order)
{
    return HasUnits(order) || order == 8 || order == 9;
}

int Result(bool error, bool empty)
{
    // Error and empty together give FailedAndEmpty (3), error alone gives DriverFailed (2), empty
    // alone gives EmptyLeftOut (1), and neither gives Copied (0).
    if (error)
        return empty ? CEditDataCompare::FailedAndEmpty : CEditDataCompare::DriverFailed;
    return empty ? CEditDataCompare::EmptyLeftOut : CEditDataCompare::Copied;
}

void CopyRowContents(_STPOINTTBL& to, const _STPOINTTBL& from)
{
    // The row number stays.
    to.order = from.order;
    to.unit1 = from.unit1;
    to.unit2 = from.unit2;
    to.value1 = from.value1;
    to.value2 = from.value2;
    to.setFlag = from.setFlag;
}

} // namespace

CEditDataCompare::CEditDataCompare(CEditDataSet* editSet, CEditDataSet* driverSet)
    : m_pEditSet(editSet), m_pDriverSet(driverSet)
{
    // Every mark starts as NotCompared until a Compare method runs.
    ResetMarks();
}

void CEditDataCompare::ResetMarks()
{
    std::fill(std::begin(m_nParamMark), std::end(m_nParamMark), NotCompared);
    std::fill(std::begin(m_nProgramMark), std::end(m_nProgramMark), NotCompared);
    m_nCommonRowMark = NotCompared;
    std::fill(std::begin(m_nRowMark), std::end(m_nRowMark), NotCompared);
}

// ------------------------------------------------------------------ compare

int CEditDataCompare::CompareParameters(CSBookWinDoc& doc)
{
    const QString* edit = GetEditParamTexts();
    const QString* driver = GetDriverParamTexts();
    if (!edit || !driver)
        return 0;
    const CRvTypeSBookMng& mng = doc.m_typeMng;
    // A slot is compared only when the manager's flags C and B are both 1, and the test is exact
    // text equality. Slots that fail this test keep their earlier mark. The loop includes slot 0.
    for (int n = 0; n < kParamSlots; ++n)
        if (mng.GetFlagC(n) == 1 && mng.GetFlagB(n) == 1)
            m_nParamMark[n] = edit[n] == driver[n] ? Equal : Differ;
    return 1;
}

QString CEditDataCompare::ComparableProgram(const QString& programText)
{
    // indexOf gives -1 when there is no ':', so mid(0) keeps the whole text. Example: "12:G1\r\n"
    // becomes "G1".
    QString text = programText.mid(programText.indexOf(u':') + 1);
    while (text.endsWith(u'\r') || text.endsWith(u'\n'))
        text.chop(1);
    return text;
}

int CEditDataCompare::ComparePrograms()
{
    if (!m_pEditSet || !m_pDriverSet)
        return 0;
    int editCount = 0, driverCount = 0, unused = 0;
    QString *edit = nullptr, *driver = nullptr, *segments = nullptr;
    m_pEditSet->GetProgramData(editCount, unused, edit, segments);
    // Both calls write into the same unused and segments variables; only the counts and the
    // program arrays are used here.
    m_pDriverSet->GetProgramData(driverCount, unused, driver, segments);
    int seenEdit = 0, seenDriver = 0;
    // Slots empty on both sides are skipped and keep their mark. A program present on one side
    // only is compared against the empty text and differs. The loop ends once it has passed as
    // many non-empty programs as each side's count, so slots after the last program are never
    // visited.
    for (int n = 0; n < kProgramSlots; ++n) {
        // Both sides' programs have all been seen.
        if (seenEdit >= editCount && seenDriver >= driverCount)
            break;
        if (edit[n].isEmpty() && driver[n].isEmpty())
            continue;
        if (!edit[n].isEmpty())
            ++seenEdit;
        if (!driver[n].isEmpty())
            ++seenDriver;
        m_nProgramMark[n] = ComparableProgram(edit[n]) == ComparableProgram(driver[n]) ? Equal : Differ;
    }
    return 1;
}

int CEditDataCompare::ComparePointTable()
{
    if (!m_pEditSet || !m_pDriverSet)
        return 0;
    int editFlag = 0, driverFlag = 0;
    _STPOINTTBL *editCommon = nullptr, *editRows = nullptr, *driverCommon = nullptr, *driverRows = nullptr;
    m_pEditSet->GetPointTable(editFlag, editCommon, editRows);
    m_pDriverSet->GetPointTable(driverFlag, driverCommon, driverRows);
    if ((editFlag == 1 && driverFlag == 0) || (editFlag == 0 && driverFlag == 1)) {
        // A table on one side only: every item differs.
        m_nCommonRowMark = Differ;
        std::fill(std::begin(m_nRowMark), std::end(m_nRowMark), Differ);
        return 1;
    }
    // With no table on either side, every point mark keeps the value it had.
    if (editFlag == 0 && driverFlag == 0)
        return 1;
    // The common row is compared only when both sides have setFlag 1. Likewise, a row is skipped
    // when either side's setFlag is 0, so its mark keeps its earlier value.
    if (editCommon->setFlag == 1 && driverCommon->setFlag == 1) {
        // The common row's settings do not travel.
        const bool same = editCommon->order == driverCommon->order && editCommon->unit1 == driverCommon->unit1
                          && editCommon->unit2 == driverCommon->unit2;
        m_nCommonRowMark = same ? Equal : Differ;
    }
    for (int k = 0; k < kPointRows; ++k) {
        const _STPOINTTBL& e = editRows[k];
        const _STPOINTTBL& d = driverRows[k];
        if (e.setFlag == 0 || d.setFlag == 0)
            continue;
        const bool same = e.order == d.order && e.value1 == d.value1 && e.unit1 == d.unit1 && e.value2 == d.value2
                          && e.unit2 == d.unit2;
        m_nRowMark[k] = same ? Equal : Differ;
    }
    return 1;
}

// ---------------------------------------------------------------- accessors

QString* CEditDataCompare::GetEditParamTexts() const
{
    return m_pEditSet ? m_pEditSet->GetParamTexts() : nullptr;
}

QString* CEditDataCompare::GetDriverParamTexts() const
{
    return m_pDriverSet ? m_pDriverSet->GetParamTexts() : nullptr;
}

void CEditDataCompare::GetEditProgramData(int& programCount, int& segmentDataCount, QString*& programs,
                                          QString*& segmentData) const
{
    programs = segmentData = nullptr;
    programCount = segmentDataCount = 0;
    if (m_pEditSet)
        m_pEditSet->GetProgramData(programCount, segmentDataCount, programs, segmentData);
}

void CEditDataCompare::GetDriverProgramData(int& programCount, int& segmentDataCount, QString*& programs,
                                            QString*& segmentData) const
{
    programs = segmentData = nullptr;
    programCount = segmentDataCount = 0;
    if (m_pDriverSet)
        m_pDriverSet->GetProgramData(programCount, segmentDataCount, programs, segmentData);
}

void CEditDataCompare::GetEditPointTable(int& pointTable, _STPOINTTBL*& commonRow, _STPOINTTBL*& rows) const
{
    pointTable = 0;
    commonRow = rows = nullptr;
    if (m_pEditSet)
        m_pEditSet->GetPointTable(pointTable, commonRow, rows);
}

void CEditDataCompare::GetDriverPointTable(int& pointTable, _STPOINTTBL*& commonRow, _STPOINTTBL*& rows) const
{
    pointTable = 0;
    commonRow = rows = nullptr;
    if (m_pDriverSet)
        m_pDriverSet->GetPointTable(pointTable, commonRow, rows);
}

void CEditDataCompare::GetPointTableMarks(int& commonRowMark, int*& rowMarks)
{
    commonRowMark = m_nCommonRowMark;
    rowMarks = m_nRowMark;
}

int CEditDataCompare::HasNoEditParams() const
{
    const QString* params = GetEditParamTexts();
    return (!params || params[1].isEmpty()) ? 1 : 0;
}

int CEditDataCompare::HasNoEditPointTable() const
{
    int flag = 0;
    _STPOINTTBL *common = nullptr, *rows = nullptr;
    GetEditPointTable(flag, common, rows);
    return flag == 0 ? 1 : 0;
}

void CEditDataCompare::ListMismatchedParams(CopyList& list) const
{
    for (int n = 1; n < kParamSlots; ++n)
        if (m_nParamMark[n] == Differ)
            list.push_back(n);
}

void CEditDataCompare::ListAllPointItems(CopyList& list)
{
    for (int k = -1; k < kPointRows; ++k)
        list.push_back(k);
}

// -------------------------------------------------------------------- copies

int CEditDataCompare::TransferParameters(CMSCommDlg* link, const CopyList* list, int direction, CRvTypeSBookMng* mng)
{
    QString* edit = GetEditParamTexts();
    QString* driver = GetDriverParamTexts();
    if (!list || !link || !edit || !driver)
        return CannotRun;
    // Any direction value other than EditToDriver is treated as a copy towards the edit data.
    const bool toDriver = direction == EditToDriver;
    QString* src = toDriver ? edit : driver;
    QString* dst = toDriver ? driver : edit;
    // display rewrites a text in place into the manager's display form. Without a manager the text
    // stays as it was read.
    auto display = [mng](QString& text, int n) {
        if (mng)
            mng->FormatParamText(text, n);
    };
    bool empty = false, error = false, filterDone = false, gainDone = false;

    // Writes one parameter and takes the driver's answer in display form.
    auto writeAndReadBack = [&](int b) {
        if (!WriteParameter(*link, b, src[b])) {
            error = true;
            return false;
        }
        QString reply;
        if (!ReadParameter(*link, b, reply)) {
            error = true;  // written but not confirmed: it stays a difference
            return false;
        }
        // The source takes the driver's reply and the caller then copies it to dst, so both sets
        // end up with the driver's form of the value.
        src[b] = reply;
        display(src[b], b);
        return true;
    };

    // List entries outside 1 to 120 are ignored. An empty source sets the empty flag. Items not
    // marked Differ are skipped, so a repeated or already equal number is not sent again.
    for (const int n : *list) {
        if (n < 1 || n >= kParamSlots)
            continue;
        if (src[n].isEmpty()) {
            empty = true;
            continue;
        }
        if (m_nParamMark[n] != Differ)
            continue;
        // Any listed filter parameter moves the whole filter group once, including members already
        // marked equal. If any member is empty on the source side, the whole group is left out.
        // Towards the driver each member is written and read back on its own; a member that fails
        // keeps its mark and is not copied.
        if (IsFilterParam(n)) {
            if (filterDone)
                continue;
            filterDone = true;
            if (std::any_of(std::begin(kFilterGroup), std::end(kFilterGroup), [&](int b) { return src[b].isEmpty(); })) {
                empty = true;
                continue;
            }
            for (const int b : kFilterGroup) {
                if (toDriver && !writeAndReadBack(b))
                    continue;
                dst[b] = src[b];
                m_nParamMark[b] = Equal;
            }
        } else if (IsGainParam(n)) {
            if (gainDone)
                continue;
            gainDone = true;
            if (std::any_of(std::begin(kGainGroup), std::end(kGainGroup), [&](int b) { return src[b].isEmpty(); })) {
                empty = true;
                continue;
            }
            // Every gain is written before any is read back. A failed write only sets the error
            // flag, and the read-back still decides each member.
            if (toDriver)
                for (const int b : kGainGroup)
                    if (!WriteParameter(*link, b, src[b]))
                        error = true;  // the other gains still go
            for (const int b : kGainGroup) {
                if (toDriver) {
                    QString reply;
                    if (!ReadParameter(*link, b, reply)) {
                        error = true;
                        continue;
                    }
                    // The reply is put into display form before it is compared with the source
                    // text. A mismatch leaves that member uncopied with its mark unchanged.
                    display(reply, b);
                    if (reply != src[b]) {
                        error = true;
                        continue;
                    }
                    src[b] = reply;
                }
                dst[b] = src[b];
                if (b != kGainResultParam)
                    m_nParamMark[b] = Equal;
            }
        } else {
            if (toDriver && !writeAndReadBack(n))
                continue;
            dst[n] = src[n];
            m_nParamMark[n] = Equal;
        }
    }
    return Result(error, empty);
}

int CEditDataCompare::TransferPrograms(CMSCommDlg* link, const CopyList* list, int direction, CRvTypeSBookMng* mng)
{
    if (!list || !link || !m_pEditSet || !m_pDriverSet)
        return CannotRun;
    const bool toDriver = direction == EditToDriver;
    int count = 0, segmentCount = 0;
    QString *editPrograms = nullptr, *editSegments = nullptr, *driverPrograms = nullptr, *driverSegments = nullptr;
    m_pEditSet->GetProgramData(count, segmentCount, editPrograms, editSegments);
    m_pDriverSet->GetProgramData(count, segmentCount, driverPrograms, driverSegments);
    QString* src = toDriver ? editPrograms : driverPrograms;
    QString* dst = toDriver ? driverPrograms : editPrograms;
    QString* srcSegments = toDriver ? editSegments : driverSegments;
    QString* dstSegments = toDriver ? driverSegments : editSegments;
    // A program is worked on only when it is in range, not empty on the source side, and still
    // marked Differ. Marks change only in the last loop, so the earlier loops all see the marks
    // the comparison left.
    auto listed = [&](int n) { return n >= 0 && n < kProgramSlots && !src[n].isEmpty() && m_nProgramMark[n] == Differ; };
    bool empty = false, error = false;

    // Towards the driver, every listed differing program is written first, and a single pause
    // follows before any read-back.
    if (toDriver) {
        for (const int n : *list) {
            if (n < 0 || n >= kProgramSlots)
                continue;
            if (src[n].isEmpty()) {
                empty = true;
                continue;
            }
            if (m_nProgramMark[n] != Differ)
                continue;
            if (!WriteProgram(*link, n, src[n]))
                error = true;
        }
        CDriverWait::Pause(kWriteSettleMs, link);
    } else {
        for (const int n : *list)
            if (n >= 0 && n < kProgramSlots && src[n].isEmpty())
                empty = true;
    }

    // The driver keeps no memo: what was copied is held in the form the
    // driver's programs are read in, recognised equal-segment programs marked.
    int pulseMin = -540672, pulseMax = 540671;
    if (mng)
        mng->GetPositionRange(pulseMin, pulseMax);
    auto recogniser = std::make_unique<CEqualSegmentRecogniser>(pulseMin, pulseMax);
    for (const int n : *list) {
        if (!listed(n))
            continue;
        // Both directions use the driver part without trailing CR and LF. The stored source then
        // becomes ':' followed by that text, so a body "G1" is kept as ":G1".
        QString body = CSBookProgramTransfer::DriverPart(src[n]);
        while (body.endsWith(u'\r') || body.endsWith(u'\n'))
            body.chop(1);
        if (toDriver) {
            QString reply;
            if (!ReadProgram(*link, n, reply)) {
                error = true;
                continue;
            }
            if (reply != body)
                continue;  // not what was written: it stays a difference
            src[n] = QStringLiteral(":") + reply;
        } else {
            src[n] = QStringLiteral(":") + body;
        }
        // Only programs that reach this line enter the recogniser. Slots left empty there are
        // skipped below, which is how a failed or unmatched read-back stays a difference.
        recogniser->m_astrProgram[static_cast<size_t>(n)] = src[n];
    }
    recogniser->RecogniseAll();
    for (const int n : *list) {
        if (n < 0 || n >= kProgramSlots || m_nProgramMark[n] != Differ)
            continue;
        const QString& slot = recogniser->m_astrProgram[static_cast<size_t>(n)];
        if (slot.isEmpty())
            continue;
        const QString& record = recogniser->m_astrMemo[static_cast<size_t>(n)];
        // When ParseProgram returns nonzero, the program and both sides' segment records are
        // prefixed with '*'. Otherwise both sides share the plain record. In either case the
        // destination program is then set equal to the source.
        if (recogniser->ParseProgram(n) != 0) {
            src[n] = QStringLiteral("*") + slot;
            srcSegments[n] = dstSegments[n] = QStringLiteral("*") + record;
        } else {
            srcSegments[n] = dstSegments[n] = record;
        }
        dst[n] = src[n];
        m_nProgramMark[n] = Equal;
    }
    // Both sets recount once their slots have changed.
    m_pEditSet->RecountPrograms();
    m_pDriverSet->RecountPrograms();
    return Result(error, empty);
}

int CEditDataCompare::TransferPointTable(CMSCommDlg* link, const CopyList* list, int direction)
{
    if (!list || !link || !m_pEditSet || !m_pDriverSet)
        return CannotRun;
    // An empty list counts as copied without touching either set.
    if (list->empty())
        return Copied;
    const bool toDriver = direction == EditToDriver;
    int editFlag = 0, driverFlag = 0;
    _STPOINTTBL *editCommon = nullptr, *editRows = nullptr, *driverCommon = nullptr, *driverRows = nullptr;
    m_pEditSet->GetPointTable(editFlag, editCommon, editRows);
    m_pDriverSet->GetPointTable(driverFlag, driverCommon, driverRows);
    _STPOINTTBL* srcCommon = toDriver ? editCommon : driverCommon;
    _STPOINTTBL* dstCommon = toDriver ? driverCommon : editCommon;
    _STPOINTTBL* srcRows = toDriver ? editRows : driverRows;
    _STPOINTTBL* dstRows = toDriver ? driverRows : editRows;
    // A source without a table leaves everything out, whatever the list holds.
    if ((toDriver ? editFlag : driverFlag) == 0)
        return EmptyLeftOut;

    bool error = false;
    // Only a leading -1 selects the common row. It is handled before the rows because every row is
    // written and read against *dstCommon, which by then holds the copied common row if that copy
    // was confirmed.
    if (list->front() == -1) {
        bool confirmed = true;
        // The header is written only when the common row differs. The driver's read-back replaces
        // the source only when the write was also accepted. Towards the edit data, or when the row
        // was already equal, the row is copied without sending any command.
        if (toDriver && m_nCommonRowMark == Differ) {
            confirmed = WritePointTableHeader(*link, *srcCommon) == 1;
            CDriverWait::Pause(kWriteSettleMs, link);
            _STPOINTTBL answer = *srcCommon;
            if (ReadPointTableHeader(*link, &answer) == 1) {
                if (confirmed)
                    *srcCommon = answer;
            } else {
                confirmed = false;
            }
            error = error || !confirmed;
        }
        // A common row the driver did not confirm stays a difference.
        if (confirmed) {
            CopyRowContents(*dstCommon, *srcCommon);
            m_nCommonRowMark = Equal;
        }
    }

    std::array<bool, kPointRows> failed{};
    if (toDriver) {
        // Each row is written at most once, even if it is listed twice, and only when it is marked
        // Differ. One pause follows all the writes, and then each written row is read back. A row
        // whose write or read-back fails is marked failed; otherwise the source row takes the
        // driver's answer.
        std::vector<int> written;
        for (const int k : *list)
            if (k >= 0 && k < kPointRows && m_nRowMark[k] == Differ
                && std::find(written.begin(), written.end(), k) == written.end()) {
                written.push_back(k);
                if (!WritePointTableRow(*link, k, srcRows[k], *dstCommon))
                    failed[static_cast<size_t>(k)] = true;
            }
        CDriverWait::Pause(kWriteSettleMs, link);
        for (const int k : written) {
            _STPOINTTBL answer = srcRows[k];
            if (!ReadPointTableRow(*link, k, &answer, *dstCommon))
                failed[static_cast<size_t>(k)] = true;
            else if (!failed[static_cast<size_t>(k)])
                srcRows[k] = answer;
            error = error || failed[static_cast<size_t>(k)];
        }
    }
    // Every listed row that did not fail is copied and marked Equal, including rows that were not
    // written because they were not marked Differ.
    for (const int k : *list) {
        if (k < 0 || k >= kPointRows || failed[static_cast<size_t>(k)])
            continue;
        CopyRowContents(dstRows[k], srcRows[k]);
        m_nRowMark[k] = Equal;
    }
    // Towards the edit data, the edit set is told that it now holds a table.
    if (!toDriver)
        m_pEditSet->SetPointTablePresent();
    // Empty source items do not appear in this result: past the early returns it is only Copied or
    // DriverFailed.
    return error ? DriverFailed : Copied;
}

int CEditDataCompare::CheckPointTableCopy(CopyList* list, int direction, CRvTypeSBookMng* mng)
{
    // Sixty-five entries is the size of the list ListAllPointItems produces.
    if (!list || list->size() >= static_cast<size_t>(kPointRows + 1))
        return 1;  // the whole table is copied as it is
    int editFlag = 0, driverFlag = 0;
    _STPOINTTBL *editCommon = nullptr, *editRows = nullptr, *driverCommon = nullptr, *driverRows = nullptr;
    GetEditPointTable(editFlag, editCommon, editRows);
    GetDriverPointTable(driverFlag, driverCommon, driverRows);
    if (!editCommon || !driverCommon)
        return 1;
    const bool toDriver = direction == EditToDriver;
    const _STPOINTTBL* srcCommon = toDriver ? editCommon : driverCommon;
    const _STPOINTTBL* srcRows = toDriver ? editRows : driverRows;
    // Builds the table the destination would hold: its current common row and rows, with each
    // listed item replaced by the source's. Example: copying rows 3 and 5 towards the driver
    // validates the driver's table with the edit rows 3 and 5 in place.
    _STPOINTTBL common = toDriver ? *driverCommon : *editCommon;
    std::array<_STPOINTTBL, kPointRows> rows;
    for (int k = 0; k < kPointRows; ++k)
        rows[static_cast<size_t>(k)] = toDriver ? driverRows[k] : editRows[k];
    for (const int k : *list) {
        if (k == -1)
            common = *srcCommon;
        else if (k >= 0 && k < kPointRows)
            rows[static_cast<size_t>(k)] = srcRows[k];
    }
    int results[kPointRows] = {};
    // ValidatePointTable fills one result per row, with -1 for a row that fails. The edit type
    // comes from the manager, or 0 without one.
    ValidatePointTable(common, rows.data(), results, mng ? mng->GetEditType() : std::int16_t(0));
    return DropInvalidPointItems(*list, results);
}

int CEditDataCompare::DropInvalidPointItems(CopyList& list, const int results[kPointRows])
{
    bool anyFailed = false;
    // Only the first occurrence of a failing row is erased. Example: with results[5] == -1 and
    // list {-1, 2, 5}, 5 is removed. With results[7] == -1 and list {-1, 2}, the leading -1 goes
    // instead and {2} remains, so a further unlisted failing row removes nothing.
    for (int k = 0; k < kPointRows; ++k) {
        if (results[k] != -1)
            continue;
        anyFailed = true;
        const auto it = std::find(list.begin(), list.end(), k);
        if (it != list.end())
            list.erase(it);
        else if (!list.empty() && list.front() == -1)
            list.erase(list.begin());  // the row fails only through the common row's units
    }
    return anyFailed ? 0 : 1;
}

// ------------------------------------------------------- single driver items

int CEditDataCompare::WriteParameter(CMSCommDlg& link, int number, const QString& value)
{
    // The value is the number LeadingDouble reads from the text, written with four decimals.
    // Example: parameter 5 with text "3" gives "L7 5 3.0000\r\n". The pause follows only an
    // accepted write.
    const QString command =
        Format(QStringLiteral("L7 %d %s\r\n"), number, Format(QStringLiteral("%.4f"), LeadingDouble(value)));
    if (!Exchange(link, command))
        return 0;
    CDriverWait::Pause(kWriteSettleMs, &link);
    return 1;
}

int CEditDataCompare::ReadParameter(CMSCommDlg& link, int number, QString& out)
{
    // Parameters 20, 27 and 87 are read with L9M, all others with L9. The reply is returned
    // exactly as the driver sent it.
    const bool mForm = number == 20 || number == 27 || number == 87;
    QString reply;
    if (!Exchange(link, Format(mForm ? QStringLiteral("L9M %d\r\n") : QStringLiteral("L9 %d\r\n"), number), &reply))
        return 0;
    out = reply;
    return 1;
}

int CEditDataCompare::WriteProgram(CMSCommDlg& link, int number, const QString& programText)
{
    QString body = CSBookProgramTransfer::DriverPart(programText);
    while (body.endsWith(u'\r') || body.endsWith(u'\n'))
        body.chop(1);
    // A program travels as one line; a line break inside would make further commands.
    if (HasLineBreak(body))
        return 0;
    QString directory;
    // The L13 reply is searched after its first ']' (the whole reply when there is none) for the
    // number with a space on each side. When it is found, L17 with that number must be accepted
    // before the program is sent with L11. Example: number 7 matches " 7 " but not " 17 ".
    if (!Exchange(link, QStringLiteral("L13\r\n"), &directory))
        return 0;
    const QString numbers = directory.mid(directory.indexOf(u']') + 1);
    if (numbers.contains(Format(QStringLiteral(" %d "), number))
        && !Exchange(link, Format(QStringLiteral("L17 %d\r\n"), number)))
        return 0;
    return Exchange(link, QStringLiteral("L11 ") + body + QStringLiteral("\r\n")) ? 1 : 0;
}

int CEditDataCompare::ReadProgram(CMSCommDlg& link, int number, QString& out)
{
    QString reply;
    if (!Exchange(link, Format(QStringLiteral("L12 %d\r\n"), number), &reply))
        return 0;
    out = reply;
    return 1;
}

int CEditDataCompare::WritePointTableHeader(CMSCommDlg& link, _STPOINTTBL commonRow)
{
    // The common row's order, unit1 and unit2 go to parameters 197, 198 and 199 in that order. The
    // first refused write stops the rest.
    const std::int16_t codes[] = {commonRow.order, commonRow.unit1, commonRow.unit2};
    for (int i = 0; i < 3; ++i)
        if (!Exchange(link, Format(QStringLiteral("L7 %d %s\r\n"), 197 + i, PointTable::CodeText(codes[i]))))
            return 0;
    return 1;
}

int CEditDataCompare::ReadPointTableHeader(CMSCommDlg& link, _STPOINTTBL* commonRow)
{
    if (!commonRow)
        return 0;
    // A failure part way through leaves the fields already read overwritten in *commonRow; callers
    // pass a copy for this reason.
    std::int16_t* codes[] = {&commonRow->order, &commonRow->unit1, &commonRow->unit2};
    for (int i = 0; i < 3; ++i) {
        QString reply;
        if (!Exchange(link, Format(QStringLiteral("L9 %d\r\n"), 197 + i), &reply))
            return 0;
        *codes[i] = static_cast<std::int16_t>(LeadingLong(reply));
    }
    return 1;
}

int CEditDataCompare::WritePointTableRow(CMSCommDlg& link, int k, _STPOINTTBL row, _STPOINTTBL commonRow)
{
    // Row k uses parameters 200+5k to 204+5k for order, unit1, unit2, value1 and value2, so row 3
    // uses 215 to 219. The order is always sent first.
    const int base = 200 + 5 * k;
    auto write = [&link](int param, const QString& value) {
        if (HasLineBreak(value))
            return false;  // never sent: it would make further commands
        return Exchange(link, Format(QStringLiteral("L7 %d "), param) + value + QStringLiteral("\r\n"));
    };
    if (!write(base, PointTable::CodeText(row.order)))
        return 0;
    if (HasUnits(row.order)
        && (!write(base + 1, PointTable::CodeText(row.unit1)) || !write(base + 2, PointTable::CodeText(row.unit2))))
        return 0;
    if (HasSetting1(row.order)) {
        // value1 goes through ScaledToDriver only when IsSetting1Scaled is true for this row and
        // common row, while value2 is always scaled.
        const QString v =
            PointTable::IsSetting1Scaled(row, commonRow) ? PointTable::ScaledToDriver(row.value1) : row.value1;
        if (!write(base + 3, v))
            return 0;
    }
    if (HasUnits(row.order) && !write(base + 4, PointTable::ScaledToDriver(row.value2)))
        return 0;
    return 1;
}

int CEditDataCompare::ReadPointTableRow(CMSCommDlg& link, int k, _STPOINTTBL* row, _STPOINTTBL commonRow)
{
    if (!row)
        return 0;
    // Reads in the same order and by the same order rules as the write, deciding from the order
    // just read. Fields that are not read keep what the caller's row held, which is why callers
    // pass a copy of the source row.
    const int base = 200 + 5 * k;
    QString reply;
    auto read = [&](int param) { return Exchange(link, Format(QStringLiteral("L9 %d\r\n"), param), &reply); };
    if (!read(base))
        return 0;
    row->order = static_cast<std::int16_t>(LeadingLong(reply));
    if (HasUnits(row->order)) {
        if (!read(base + 1))
            return 0;
        row->unit1 = static_cast<std::int16_t>(LeadingLong(reply));
        if (!read(base + 2))
            return 0;
        row->unit2 = static_cast<std::int16_t>(LeadingLong(reply));
    }
    if (HasSetting1(row->order)) {
        if (!read(base + 3))
            return 0;
        row->value1 =
            PointTable::IsSetting1Scaled(*row, commonRow) ? PointTable::ScaledFromDriver(reply) : reply;
    }
    if (HasUnits(row->order)) {
        if (!read(base + 4))
            return 0;
        row->value2 = PointTable::ScaledFromDriver(reply);
    }
    return 1;
}
