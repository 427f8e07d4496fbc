#pragma once
// Exchanges and reply readings that the operation panel, the live I/O display
// and the terminal share. Every exchange is one command line out and one reply
// line back through the link; the reply is "Com Err" when none came.
#include "platform/Types.h"
#include <QChar>
#include <QString>
#include <functional>

class CDriverHold;
class CMSCommDlg;
class QWidget;

// Sends the command (with its line end) and returns the next reply line;
// "Com Err" without a link.
QString SendAndReceive(CMSCommDlg* link, const QString& command);

// Bit `bit` of the character read as a hexadecimal digit ("0"-"9", "A"-"F",
// "a"-"f"); any other character keeps its character code.
int TestHexDigitBit(QChar c, int bit);

// The NC-program-output step of the driver preparation (not for the FY
// types): when parameter 26 (32 for the D type) reads "2", message 3001 with
// the given caption, then the parameter is set to 1. While a run or a score
// table holds the driver and writer is not its hold, nothing is written and
// the user is told why (CDriverHold).
void ResetNcProgramOutput(CMSCommDlg* link, const QString& typeName, QWidget* owner, UINT captionId,
                          const CDriverHold* writer = nullptr);
// The same step on a given parameter number.
void ResetNcProgramOutputParam(CMSCommDlg* link, int param, QWidget* owner, UINT captionId,
                               const CDriverHold* writer = nullptr);

// A reply that carries no value: refused ("*"), no reply ("Com Err") or empty.
bool IsFailedReply(const QString& reply);

// The leading signed decimal integer of a text (blanks, a sign, digits; 0
// without digits), saturated to the int range.
int LeadingInt(const QString& text);
// The leading hexadecimal number of a text (0 without hexadecimal digits),
// saturated to the int range.
int LeadingHex(const QString& text);
// The leading decimal number of a text (blanks, sign, digits, point,
// exponent); 0 without one. Never infinite or NaN.
double LeadingReal(const QString& text);

// True when the link exists and its port is open.
bool IsLinkOpen(CMSCommDlg* link);

class IControlView;

// The link check of the driver dialogs' own buttons and clicks: while the
// port is closed, control 1001 gets text 4000 and message 3000 asks whether
// to open it; Cancel answers false; OK opens it (CMSCommDlg::Reset) and runs
// prepare under the wait cursor, then tests again. Once open, 1001 is emptied
// and the answer is true. Without a link the answer is false at once.
bool EnsureLinkOpen(CMSCommDlg* link, IControlView& view, const std::function<void()>& prepare);

// Runs work with the wait cursor shown.
void RunWithWaitCursor(const std::function<void()>& work);
