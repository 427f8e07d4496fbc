#pragma once
// The semi-automatic gain test: after the driver's auto tuning, the user tries
// a response level by hand. Each pass reads the driver's state into the
// "Semi auto" dialog; Start sets the level, moves the actuator back and forth
// by the chosen angle in the chosen time, puts the driver back into the mode
// it was in and captures the speed waveform of the motion on the speed page.
// The readings of a pass and the move with its capture each hold the link,
// and their waits go through the program's clock with the window painted
// (CDriverWait): nothing else exchanges with the driver, input made meanwhile
// is dropped, and a close of the program asked meanwhile ends the test after
// the move and the mode's return and is carried out once it has returned.
// While the dialog, the questions and the warnings wait for the user the test
// lets the link go; while "Receiving..." is up too, when the page's capture
// keeps it as its own operation. Another window that got the driver meanwhile
// keeps it: the test ends at its next step that may end.
#include "platform/Types.h"

#include <QString>
#include <functional>

class CMSCommDlg;
class CRvTypeMng;
class CSGainThurnDlg;
class QWidget;

class CSemiAutoTuning {
public:
    // What the test needs of the speed page.
    struct Hooks {
        QWidget* owner = nullptr;                          // owner of the warning boxes
        std::function<void(const QString&)> setStatus;    // the page's status line
        std::function<void()> reconnect;                   // OK to message 3000
        std::function<void()> identify;                    // the page's driver identity step
        std::function<bool()> startMonitor;                // FALSE when the user cancelled it
        std::function<bool()> captureFinished;             // both capture passes are in
    };

    CSemiAutoTuning(CMSCommDlg& link, CRvTypeMng& mng, Hooks hooks);

    void Run();

    // The move lines: "S3 G91.1G105G11A-90f0.5" out, "S3 G91.1G105G11A90f0.5" back.
    static QString MoveLine(int angle, double seconds, bool back);
    // The wait after a move: its time in whole milliseconds plus 100.
    static DWORD MoveWaitMs(double seconds);
    // A reply that is an operation mode command (M1 to M6, M10), which may be
    // sent back to the driver.
    static bool IsModeCommand(const QString& reply);

private:
    QString Exchange(const QString& command);
    void Warn(UINT id);
    // The readings that fill the dialog (the first pass identifies the
    // driver and tests its type first); false when the test ends.
    bool ReadPass(CSGainThurnDlg& dlg, bool first);
    // The move, the move back, the mode's return and the capture; false when
    // the test ends (the program is closing).
    bool StartMove(int servoGain, int angle, double seconds);
    void SetStatus(const QString& text);

    CMSCommDlg& m_link;
    CRvTypeMng& m_mng;
    Hooks m_hooks;
};
