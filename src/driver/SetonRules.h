#pragma once
// What the operation panel does with the driver, without a window: the driver
// preparation, one status poll, the operation buttons, the servo gain edit
// and the page layout of the tabs. Results go to the panel's controls through
// an IControlView; the user's choices come through ISetonPrompts.
#include "driver/RvTypeMng.h"
#include "platform/Types.h"

#include <QString>

class CMSCommDlg;
class IControlView;
class ISetonPrompts;
class QWidget;

class CSetonRules {
public:
    // Controls of the panel (dialog template 174).
    enum : int {
        IDC_CLOSE = 2,
        IDC_AUTO_START = 1006,
        IDC_AUTO_STOP = 1007,
        IDC_SINGLE_BLOCK = 1009,
        IDC_SELECT_PROGRAM = 1129,
        IDC_HOME_POSITIONING = 1316,
        IDC_SERVO_ON_OFF = 1317,
        IDC_BRAKE = 1318,
        IDC_HOME_OFFSET = 1319,
        IDC_IO_DISPLAY = 32803,
        IDC_MDI = 32838,
        IDC_ALARM_RESET = 1217,
        IDC_STATUS_DISPLAY = 1140,
        IDC_ALARM = 1214,
        IDC_MODE = 1132,
        IDC_PROGRAM = 1133,
        IDC_POS_PULSE = 1134,
        IDC_POS_DEGREE = 1135,
        IDC_USER_PULSE = 1136,
        IDC_USER_DEGREE = 1137,
        IDC_DEVIATION = 1138,
        IDC_TEMPERATURE = 1139,
        IDC_LINK_STATE = 1001,
        IDC_TYPE_NAME = 1002,
        IDC_GAIN_GROUP = 1537,
        IDC_SERVO_GAIN = 1202,
        IDC_SERVO_GAIN_SPIN = 1203,
        IDC_SERVO_GAIN_LABEL = 1204,
        IDC_SLIDER = 1170,
        IDC_SLIDER_SCALE = 1213,
        IDC_INTEGRAL = 1151,
        IDC_PROPORTIONAL = 1152,
        IDC_DIFFERENTIAL = 1153,
        IDC_GAIN_VALUES_GROUP = 1981,
        IDC_GAIN_SWITCH = 1184,
        IDC_GAIN_SWITCH_LABEL = 1185,
        IDC_TAB = 1310,
    };
    static constexpr int kGainTab = 2;

    CSetonRules(CMSCommDlg* link, IControlView& view, QWidget* owner = nullptr);

    CMSCommDlg* Link() const { return m_pLink; }
    bool IsNewGenType();

    // Identifies the driver and corrects its NC-program-output parameter
    // (not while a run or a score table holds the driver).
    void DetectDriverAndMode();
    // Reads parameter 83 into m_nServoGain and shows the reply in the edit.
    void ReadServoGain();
    // One poll; false when the poll must stop (link closed or a reply failed).
    bool PollStatus(bool gainTabSelected);
    // The alarm text of an "L1" reply and the mode text of an "L21" reply.
    QString AlarmText(const QString& reply) const;
    QString ModeText(const QString& reply) const;

    // Operation buttons; their replies are not examined.
    void AutoStart();
    void AutoStop();
    void SingleBlock();
    void HomePositioning();
    void AlarmReset();
    void SelectProgram(ISetonPrompts* prompts);
    void ServoOnOff(ISetonPrompts* prompts);
    void Brake(ISetonPrompts* prompts);
    void HomeOffset(ISetonPrompts* prompts);

    // The servo gain edit changed to text: writes a new gain of 1 to 32 and
    // refreshes the three gain values. True when the gain was written. While
    // the driver is held a new gain is refused: the user is told, nothing is
    // sent and the edit shows the gain as it was.
    bool ServoGainEdited(const QString& text);
    // The integer an edit text holds: a whole signed decimal, else 0.
    static int EditInt(const QString& text);

    // Shows and enables the controls of tab 0, 1 or 2.
    void LayoutPage(int tab);

    QString m_strModeText[8];
    QString m_strAlarmText[22];
    QString m_strLastGainSw;
    QString m_strVersion;
    QString m_strTypeName;
    CRvTypeMng m_typeMng;
    int m_nServoGain = 0;

private:
    // "L21", then (unless servo off) the mode change when needed and the command.
    void StartInMode(const QString& mode, const QString& command);
    void ShowGainValues();

    CMSCommDlg* m_pLink;
    IControlView& m_view;
    QWidget* m_pOwner;
};
