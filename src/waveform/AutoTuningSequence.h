#pragma once
// The PC side of the driver's own auto tuning: the tuning dialog is shown in a
// loop, and each button the user presses runs a fixed sequence of commands
// with fixed waits (through the program's clock) until the dialog is closed.
//
// Each button's work holds the link and its waits dispatch events
// (CDriverWait): the window stays painted, nothing else exchanges with the
// driver, and input made meanwhile is dropped; a close of the program asked
// meanwhile ends the tuning at its next wait and is carried out after it.
// While the dialog or a box waits for the user the link is free: the polls go
// on and other windows exchange. An operation of another window that got the
// driver while a box was up keeps it: the tuning ends at its next step that
// may end, sending nothing more.
//
// Two entry points share the sequence and differ only in the points below:
//   - the speed page (32816): keeps its readings in the speed document, reads
//     the gains with "L9M" on the NV type and "L9" otherwise, reads the NV
//     gain switch before the type test, captions its boxes with string 3072;
//   - the edit data listing (32859): keeps its readings for the command only,
//     reads the gains with both "L9" and "L9M" (the set shown follows the NV
//     dialog's method), tests the type first, sets the NV dialog's gain pairs
//     after clearing the switch, and shows the alarm reply with message 3012.
//
// Start requires the gain switch at 0-0: the NV type's switch parameters are
// cleared; on every other type a switch that reads anything but 0-0, or that
// cannot be read at all, stops with message 3008.
#include "platform/Types.h"

#include <QString>
#include <array>
#include <functional>
#include <memory>

class CAutoThurnDlg;
class CDriverWait;
class CMSCommDlg;
class CRvSpeedDoc;
class CRvTypeMng;
class CSBookViewServices;
class CSBookWinDoc;
class QWidget;

// 1 while the actuator still moves: two position readings a second apart
// differ by more than 0.01 in either direction; else 0.
int WaitMotionEnd(CMSCommDlg& link);

class CAutoTuningSequence {
public:
    enum class Entry { SpeedPage, Listing };

    struct Hooks {
        QWidget* owner = nullptr;            // owner of the sequence's boxes
        std::function<void()> reopen;        // OK to message 3000: reopen the port and identify
        std::function<void()> identify;      // identify the driver before the dialog is made
        std::function<void()> dialogMade;    // right after the dialog was made
        std::function<void(const QString&)> setStatus;   // the page's status text during the tuning's waits
    };

    // speedTexts: the speed document's readings of parameters 80 to 89
    // (speed page); the listing keeps its own.
    CAutoTuningSequence(Entry entry, CMSCommDlg& link, CRvTypeMng& mng, Hooks hooks,
                        std::array<QString, 10>* speedTexts = nullptr);
    ~CAutoTuningSequence();
    CAutoTuningSequence(const CAutoTuningSequence&) = delete;
    CAutoTuningSequence& operator=(const CAutoTuningSequence&) = delete;

    void Run();

    // The two commands.
    static void RunOnSpeedPage(CRvSpeedDoc& doc, CMSCommDlg& link, QWidget* owner, std::function<void()> reconnect,
                               std::function<void()> identify, std::function<void(const QString&)> setStatus = {});
    static void RunOnListing(CMSCommDlg& link, CSBookWinDoc& doc, CSBookViewServices& view);

    // The dialog class of a driver type code.
    static std::unique_ptr<CAutoThurnDlg> MakeDialog(int typeCode, QWidget* parent = nullptr);

private:
    bool IsSpeedPage() const { return m_entry == Entry::SpeedPage; }
    bool IsNVDialog() const;
    QString Exchange(const QString& command);
    int Box(UINT id, const QString& text, const QString& caption, UINT type);
    // OK/Cancel box of string id: true for OK, unless the driver was taken
    // from the tuning while it waited.
    bool Confirm(UINT id);
    bool Ending() const;
    void SetStatus(const QString& text);
    // One button's work with the link held: the preparation (last 0) or the
    // button's sequence, then the readings for the next pass of the dialog.
    // False when the tuning ends.
    bool Step(int last);
    // The identity step, the dialog, the type test and the NV gain switch.
    bool Prepare();
    bool PrepareNVGainSwitch();
    void ReadParameters();
    void FillDialog();
    void Start();
    void Write();
    void AlarmReset();
    void Store();

    Entry m_entry;
    CMSCommDlg& m_link;
    CRvTypeMng& m_mng;
    Hooks m_hooks;
    std::array<QString, 10> m_localTexts;        // listing: "L9" readings of 80..89
    std::array<QString, 3> m_localMTexts;        // listing: "L9M" readings of 80..82
    std::array<QString, 10>* m_pTexts;           // where the "L9" readings live
    std::unique_ptr<CAutoThurnDlg> m_pDlg;
    CDriverWait* m_pWait = nullptr;   // while a step runs
};
