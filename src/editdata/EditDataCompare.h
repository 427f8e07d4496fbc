#pragma once
// Sets the edit data (the user's set) beside the driver's data (the driver
// set) item by item: parameters 1 to 120, programs 0 to 999, the point
// table's common row and rows 0 to 63. One mark per item: -1 not compared
// (or empty on both sides), 0 the two sides differ, 1 they are equal.
//
// It also carries out the copies the user asks for in the comparison result
// dialog, in either direction, and keeps both sets and the marks up to date:
// an item made equal is marked 1. Towards the driver every item is written
// and read back; the sets then hold the driver's own answer.
#include "platform/Types.h"

#include <QString>
#include <vector>

class CEditDataSet;
class CMSCommDlg;
class CRvTypeSBookMng;
class CSBookWinDoc;
struct _STPOINTTBL;

class CEditDataCompare {
public:
    static constexpr int kParamSlots = 121;
    static constexpr int kProgramSlots = 1000;
    static constexpr int kPointRows = 64;

    enum Mark { NotCompared = -1, Differ = 0, Equal = 1 };
    // Copy directions.
    enum Direction { EditToDriver = 0, DriverToEdit = 1 };
    // Results of the copy operations.
    enum CopyResult { CannotRun = -1, Copied = 0, EmptyLeftOut = 1, DriverFailed = 2, FailedAndEmpty = 3 };
    // Parameter numbers, program numbers, or -1 (the common row) and row numbers.
    using CopyList = std::vector<int>;

    // Neither set is owned.
    CEditDataCompare(CEditDataSet* editSet, CEditDataSet* driverSet);
    void ResetMarks();

    // 1 when done, 0 when a set is missing. Which parameters are compared is
    // the edit data's type manager's choice.
    int CompareParameters(CSBookWinDoc& doc);
    int ComparePrograms();
    int ComparePointTable();

    QString* GetEditParamTexts() const;
    QString* GetDriverParamTexts() const;
    void GetEditProgramData(int& programCount, int& segmentDataCount, QString*& programs, QString*& segmentData) const;
    void GetDriverProgramData(int& programCount, int& segmentDataCount, QString*& programs,
                              QString*& segmentData) const;
    void GetEditPointTable(int& pointTable, _STPOINTTBL*& commonRow, _STPOINTTBL*& rows) const;
    void GetDriverPointTable(int& pointTable, _STPOINTTBL*& commonRow, _STPOINTTBL*& rows) const;
    int* GetParamMarks() { return m_nParamMark; }
    int* GetProgramMarks() { return m_nProgramMark; }
    void GetPointTableMarks(int& commonRowMark, int*& rowMarks);

    // 1 when the edit data holds no parameters (parameter 1 empty).
    int HasNoEditParams() const;
    // 1 when the edit data holds no point table.
    int HasNoEditPointTable() const;
    // Appends every parameter 1..120 that differs, ascending.
    void ListMismatchedParams(CopyList& list) const;
    // Appends -1 and then 0 to 63.
    static void ListAllPointItems(CopyList& list);

    // The copies. Items empty on the source side are left out (result 1); a
    // refused or failed driver command (for the gain parameters also a
    // read-back that does not match) gives 2; both give 3; -1 when it cannot
    // run (no list, no link, no sets). An item that did not arrive stays a
    // difference. Towards the edit data no driver command is sent.
    int TransferParameters(CMSCommDlg* link, const CopyList* list, int direction, CRvTypeSBookMng* mng);
    int TransferPrograms(CMSCommDlg* link, const CopyList* list, int direction, CRvTypeSBookMng* mng);
    int TransferPointTable(CMSCommDlg* link, const CopyList* list, int direction);
    // 1 when every destination row would be within range after the copy;
    // otherwise 0, with the items of the offending rows removed from the list.
    int CheckPointTableCopy(CopyList* list, int direction, CRvTypeSBookMng* mng);
    // Removes the items of the rows that failed (-1); a failing row that is
    // not listed fails through the common row's units, which is then dropped
    // when it leads the list. 1 when no row failed, else 0.
    static int DropInvalidPointItems(CopyList& list, const int results[kPointRows]);

    // Single items between a set and the driver. 1 success, 0 failure (a
    // reply "*", "Com Err" or empty ends the operation; nothing is retried).
    static int WriteParameter(CMSCommDlg& link, int number, const QString& value);
    static int ReadParameter(CMSCommDlg& link, int number, QString& out);
    static int WriteProgram(CMSCommDlg& link, int number, const QString& programText);
    static int ReadProgram(CMSCommDlg& link, int number, QString& out);
    static int WritePointTableHeader(CMSCommDlg& link, _STPOINTTBL commonRow);
    static int ReadPointTableHeader(CMSCommDlg& link, _STPOINTTBL* commonRow);
    static int WritePointTableRow(CMSCommDlg& link, int k, _STPOINTTBL row, _STPOINTTBL commonRow);
    static int ReadPointTableRow(CMSCommDlg& link, int k, _STPOINTTBL* row, _STPOINTTBL commonRow);

    // The text a program comparison looks at: after the first ':' (all of it
    // without one), trailing CR and LF removed.
    static QString ComparableProgram(const QString& programText);

private:
    CEditDataSet* m_pEditSet;
    CEditDataSet* m_pDriverSet;
    int m_nParamMark[kParamSlots];
    int m_nProgramMark[kProgramSlots];
    int m_nCommonRowMark;
    int m_nRowMark[kPointRows];
};
