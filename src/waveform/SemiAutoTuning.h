#pragma once
// The semi-automatic gain test: after the driver's auto tuning, the user tries
// a response level by hand. Each pass reads the driver's state into the
// "Semi auto" dialog; Start sets the level, moves the actuator back and forth
// by the chosen angle in the chosen time, puts the driver back into the mode
// it was in and captures the speed waveform of the motion on the speed page.
// All waits go through the program's clock and keep the window painted
// (CDriverWait): the link is the test's from its first exchange to its end,
// input made meanwhile is dropped, and a close of the program asked meanwhile
// is carried out once the test has returned.
#include "platform/Types.h"

#include <QString>
#include <functional>

class CDriverWait;
class CMSCommDlg;
class CRvTypeMng;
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
    void StartMove(int servoGain, int angle, double seconds);
    void SetStatus(const QString& text);

    CMSCommDlg& m_link;
    CRvTypeMng& m_mng;
    Hooks m_hooks;
    CDriverWait* m_pWait = nullptr;   // while Run runs
};
