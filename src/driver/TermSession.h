#pragma once
// What the terminal does, without a window: the code list and its codes, the
// check of typed commands, the two access-code modes, the exchange with the
// driver and the history of the last 100 commands with their replies. The
// texts of the sent command, its reply and the previous exchange go to the
// dialog's controls through an IControlView.
#include "driver/TermAccessCodes.h"
#include "platform/Types.h"

#include <QString>
#include <QStringList>

class CMSCommDlg;
class IControlView;
class QWidget;

// One line of the code list: its text (string id) and its command code.
struct TermCode {
    UINT stringId;
    const char* code;
};
// The 34 lines the list always shows, then the 11 of the special codes.
constexpr int kTermBaseCodeCount = 34;
constexpr int kTermCodeCount = 45;
extern const TermCode TermCodeTable[kTermCodeCount];

class CTermSession {
public:
    enum : int {
        IDC_SENT = 1035,
        IDC_REPLY = 1041,
        IDC_PREV_SENT = 1130,
        IDC_PREV_REPLY = 1131,
    };
    static constexpr int kHistoryLimit = 100;

    // owner: the window that owns the session's message boxes.
    CTermSession(CMSCommDlg* link, IControlView& view, CTermAccessCodes codes, QWidget* owner = nullptr);

    // 1 when the typed text is a command the program knows.
    int IsDefinedCode(const QString& text) const;

    // Lines of the code list as shown now (34, or 45 in special-codes mode).
    int CodeLineCount() const { return m_bSpecialCodes ? kTermCodeCount : kTermBaseCodeCount; }
    static QString CodeLineText(int line);
    static QString CodeOfLine(int line);

    // Whether the text is one of the two access codes.
    bool IsAccessCode(const QString& text) const;
    // Sends a typed text (or takes it as an access code). True when the text
    // went into the history, false for an access code. While the driver is
    // held a text that would go to the driver is refused: the user is told,
    // and the answer is false with nothing sent, kept or shown.
    bool SendCode(const QString& text);
    // Shows history entry i and its reply (i == History().size(): the
    // trailing blank entry).
    void SelectHistory(int i);

    // Commands sent (oldest first) and their replies, entry for entry.
    const QStringList& History() const { return m_history; }
    const QStringList& Replies() const { return m_replies; }

    int m_bSpecialCodes = 0;
    int m_bAllCodes = 0;

private:
    // Whether SendCode would exchange the text with the driver.
    bool GoesToDriver(const QString& text) const;
    QString Exchange(const QString& command);

    CMSCommDlg* m_pLink;
    IControlView& m_view;
    QWidget* m_pOwner;
    CTermAccessCodes m_codes;
    QStringList m_history;
    QStringList m_replies;
};
