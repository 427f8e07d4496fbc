#pragma once
// "Division equal segment program editing": the user picks one of the
// equal-segment programs among the edit data's 1000 program slots, edits its
// 21 settings, and creates, renumbers, copies and deletes such programs. The
// dialog works on its own copy of the slots and of their settings records;
// the settings on screen are written into the slots when the focus enters
// the program lists, before New and Copy, and on Close, which also marks
// every equal-segment program with "*" and ends the dialog with IDCANCEL.
// Enter moves to the next field.
#include "generators/EqualSegmentControls.h"
#include "generators/EqualSegmentPrograms.h"
#include "generators/codec/EqualSegmentProgram.h"
#include "platform/Dialog.h"

#include <map>

class CRvTypeMng;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

class CTobunkatuDlg : public CDialog {
    Q_OBJECT
public:
    explicit CTobunkatuDlg(CRvTypeMng* typeMng, QWidget* parent = nullptr);
    ~CTobunkatuDlg() override;

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // Enter moves the focus to the next control.
    void OnOK() override;
    // Asks 3050; on OK writes the program back, marks and ends with IDCANCEL.
    void OnCancel() override;

    void OnNew();
    void OnChange();
    void OnCopy();
    void OnDelete();
    void OnSetfocusPrgNo();
    void OnSetfocusMemo();
    void OnSelchangePrgNo();
    void OnSelchangeMemo();
    // Selection change of a setting list (1012, 1112, 1011, 1017, 1019, 1075, 1024, 1025).
    void OnSelchangeSetting(int listId);
    // Click of a switch (1203, 1200, 1199, 1192 to 1198).
    void OnSwitchClicked(int switchId);
    // The focus left the movement time, the segment count or the cam curve.
    void OnKillfocusTimeFields();

    // The smallest and largest home shift in pulses for the driver type.
    void GetPositionRange(int& minimum, int& maximum) const;
    // The explanation a control shows when it gets the focus.
    void ShowExplanation(int controlId);

    const CEqualSegmentControls& Controls() const { return m_controls; }

    // Slots and list, handed in and taken back by the caller.
    CEqualSegmentPrograms m_programs;
    // The settings, memo and number of the program on screen.
    CEqualSegmentProgram m_settings;

    QString m_strDriverCam = QStringLiteral("1"); // the driver's parameter 1
    float m_fDriverMC2Time = 1.0f;                // the driver's parameter 2
    int m_nMaxSpeed = 100;                        // rpm
    bool m_bEditMode = true;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void InitFieldCombos();
    // The rows of the setting lists and their controls.
    void ApplyControls();
    void SyncLists();
    // Writes the program on screen into its slots (when it has a number).
    void WriteBack();
    // Loads program n's settings; false when its text is not recognised.
    bool LoadProgram(int n);
    // Asks before a listed or used number is taken over; false on Cancel.
    bool MayTake(int k);
    void WarnNoProgram();

    CRvTypeMng* m_pTypeMng;
    CEqualSegmentControls m_controls;
    std::map<int, QWidget*> m_spinOf; // spin buttons by their field
    QComboBox* m_cbNumber;
    QComboBox* m_cbMemo;
    QLabel* m_explain;
    bool m_bInHandler = false;
};
