#pragma once
// Dialog data exchange: CDataExchange carries the direction and remembers the
// last control prepared, so a failed check can put the focus back there. The
// DDX_ functions move a value between a member and a control, the DDV_ ones
// check a value while saving. A failed conversion or check shows its message
// and calls Fail(), which throws CUserException; CDialog::UpdateData catches it.
#include "platform/Types.h"

#include <QString>
#include <exception>
#include <stdexcept>

class QWidget;

// String ids of the data exchange's own messages.
constexpr UINT AFX_IDP_PARSE_INT = 61712;         // not an integer
constexpr UINT AFX_IDP_PARSE_REAL = 61713;        // not a number
constexpr UINT AFX_IDP_PARSE_INT_RANGE = 61714;   // integer outside %1..%2
constexpr UINT AFX_IDP_PARSE_REAL_RANGE = 61715;  // number outside %1..%2
constexpr UINT AFX_IDP_PARSE_STRING_SIZE = 61716; // more than %d characters
constexpr UINT AFX_IDP_PARSE_UINT = 61719;        // not a positive integer

// Thrown by CDataExchange::Fail after the message has been shown.
class CUserException : public std::exception {
public:
    const char* what() const noexcept override { return "dialog data exchange failed"; }
};

class CDataExchange {
public:
    CDataExchange(QWidget* pDlgWnd, BOOL bSaveAndValidate);

    BOOL m_bSaveAndValidate;   // TRUE: controls -> members (and checks)
    QWidget* m_pDlgWnd;
    int m_idLastControl = 0;
    BOOL m_bEditLastControl = FALSE;

    // The control with the id; it becomes the control a failure returns to.
    // A missing control is a programming error (std::logic_error).
    QWidget* PrepareCtrl(int nIDC);
    QWidget* PrepareEditCtrl(int nIDC);
    // Puts the focus back into the last prepared control (an edit also gets its
    // text selected) and throws CUserException.
    [[noreturn]] void Fail();
};

// Texts.
void DDX_Text(CDataExchange* pDX, int nIDC, QString& value);
// Numbers, written with "%d", "%u", "%ld", "%.15g" and "%.6g". Reading takes
// blanks around the number; a text that is not wholly a number in range of
// the type is refused with the framework's parse message.
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value);
void DDX_Text(CDataExchange* pDX, int nIDC, long& value);
void DDX_Text(CDataExchange* pDX, int nIDC, double& value);
void DDX_Text(CDataExchange* pDX, int nIDC, float& value);

// Check box state: 0 unchecked, 1 checked, 2 indeterminate.
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
// Index of the checked radio button in the group that starts with nIDC (-1: none).
// The group is the first button's QButtonGroup from that button on, or else
// its sibling radio buttons from that button on.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
// Combo and list boxes: the selected index (-1: none) or the text.
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);
void DDX_CBString(CDataExchange* pDX, int nIDC, QString& value);
void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index);

// Binds a pointer to the dialog's control with the id.
template <class T> void DDX_Control(CDataExchange* pDX, int nIDC, T*& control)
{
    control = dynamic_cast<T*>(pDX->PrepareCtrl(nIDC));
    if (!control)
        throw std::logic_error("control has another type");
}

// Checks, effective only while saving.
void DDV_MaxChars(CDataExchange* pDX, const QString& value, int nChars);
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal);
void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal);
void DDV_MinMaxDouble(CDataExchange* pDX, const double& value, double minVal, double maxVal);
void DDV_MinMaxFloat(CDataExchange* pDX, const float& value, float minVal, float maxVal);

// A string-table format with %1..%9 replaced by the arguments.
QString AfxFormatString(UINT nIDS, std::initializer_list<QString> args);
