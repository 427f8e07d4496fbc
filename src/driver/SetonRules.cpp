/*
 * Drives the operation panel's work with the driver over the link and reports to the panel's
 * controls through the view. The constructor loads the mode and alarm texts. DetectDriverAndMode
 * sets m_strTypeName, which later picks the command variants in PollStatus and Brake and the
 * meaning of alarm digit 8. PollStatus sends a fixed chain of read commands each tick and converts
 * each reply for its control. The buttons send commands directly or after a choice through
 * ISetonPrompts. m_nServoGain is set by ReadServoGain and ServoGainEdited.
 */
#include "driver/SetonRules.h"

#include "driver/DriverHold.h"
#include "driver/ControlView.h"
#include "driver/MSCommDlg.h"
#include "driver/PanelExchange.h"
#include "driver/SetonPrompts.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"

#include <QRegularExpression>

CSetonRules::CSetonRules(CMSCommDlg* link, IControlView& view, QWidget* owner)
    : m_strLastGainSw(QStringLiteral("FF")),
      m_strTypeName(QStringLiteral("K type")),
      m_pLink(link),
      m_view(view),
      m_pOwner(owner)
{
    // Index 0 of the mode texts stays empty, so that ModeText can index directly by the mode digit
    // 1 to 7.
    for (int i = 1; i <= 6; ++i)
        m_strModeText[i] = LoadStringId(4200 + i - 1);
    m_strModeText[7] = LoadStringId(4859);
    // These are alarm texts 0 to 20. Index 19 is the fallback for an unknown code character and
    // index 20 is for '-' or '_'.
    for (int i = 0; i <= 20; ++i)
        m_strAlarmText[i] = LoadStringId(4206 + i);
}

bool CSetonRules::IsNewGenType() { return m_typeMng.CheckNewGenType(0) == TRUE; }

void CSetonRules::DetectDriverAndMode()
{
    // If the link is closed, the type name keeps its previous value (initially "K type").
    if (!IsLinkOpen(m_pLink)) {
        m_view.SetText(IDC_LINK_STATE, LoadStringId(4000));
        return;
    }
    // If detection fails, the type name, the version and both controls are left unchanged.
    if (!m_typeMng.DetectTypeOnly(m_pLink, m_strTypeName, m_strVersion))
        return;
    // This runs only after a successful detection, so it sees the newly detected type name.
    ResetNcProgramOutput(m_pLink, m_strTypeName, m_pOwner, 3053);
    m_view.SetText(IDC_TYPE_NAME, m_strTypeName);
    m_view.SetText(IDC_LINK_STATE, QString());
}

void CSetonRules::ReadServoGain()
{
    const QString reply = SendAndReceive(m_pLink, QStringLiteral("L9 83\r\n"));
    // m_nServoGain holds the parsed number, while the edit shows the raw reply text.
    m_nServoGain = LeadingInt(reply);
    m_view.SetText(IDC_SERVO_GAIN, reply);
}

QString CSetonRules::AlarmText(const QString& reply) const
{
    // A reply starting with 'N' is shown as is, without any lookup.
    if (reply.startsWith(u'N'))
        return reply;
    // A reply too short for even one group is still an alarm.
    if (reply.size() < 3)
        return m_strAlarmText[19];
    // The series only matters for index 8 below.
    const bool oldSeries = m_strTypeName == u"K type" || m_strTypeName == u"QK type" ||
                           m_strTypeName == u"P type" || m_strTypeName == u"QP type";
    QString text;
    QString rest = reply;
    // The reply is read in groups of 5 characters, and character 3 of each group picks a text. The
    // texts are joined with no separator. For example, "xx-3yxx-A" gives text 3, then the
    // remainder "xx-A" gives text 10.
    for (;;) {
        // A remainder of fewer than 3 characters after a group adds nothing.
        if (rest.size() == 3) {
            text += m_strAlarmText[19];
        } else if (rest.size() > 3) {
            const char16_t c = rest[3].unicode();
            int index = 19;
            if (c == u'-' || c == u'_')
                index = 20;
            else if (c >= u'0' && c <= u'9')
                index = c - u'0';
            else {
                static const struct {
                    char16_t code;
                    int index;
                } kLetters[] = {{u'A', 10}, {u'B', 11}, {u'C', 12}, {u'E', 13}, {u'F', 14},
                                {u'H', 15}, {u'L', 16}, {u'P', 17}, {u'U', 18}};
                for (const auto& l : kLetters)
                    if (c == l.code)
                        index = l.index;
            }
            // The newer series have no CPU error under "8"; the panel names it
            // an NC program error, in the language of the other alarm texts.
            if (index == 8 && !oldSeries)
                text += m_strAlarmText[0];
            else
                text += m_strAlarmText[index];
        }
        if (rest.size() <= 5)
            break;
        // The loop ends once a group of 5 or fewer has been handled.
        rest.remove(0, 5);
    }
    return text;
}

QString CSetonRules::ModeText(const QString& reply) const
{
    // For example, "M3" gives m_strModeText[3]. "M0", "M8" or a one-character reply is returned
    // unchanged.
    if (reply.size() >= 2 && reply[1] >= u'1' && reply[1] <= u'7')
        return m_strModeText[reply[1].unicode() - u'0'];
    return reply;
}

bool CSetonRules::PollStatus(bool gainTabSelected)
{
    if (!IsLinkOpen(m_pLink))
        return false;
    // Each reading: a reply without a value stops the poll and the control
    // keeps what it showed.
    QString reply;
    // The reply is captured by reference, so each SetTextIfChanged below shows the reply to the
    // command just sent.
    auto ask = [&](const char* command) {
        reply = SendAndReceive(m_pLink, QLatin1String(command));
        return !IsFailedReply(reply);
    };
    // The readings run in a fixed order. Controls before a failed reading are already updated, and
    // later ones keep their old text.
    if (!ask("L1\r\n"))
        return false;
    m_view.SetTextIfChanged(IDC_ALARM, AlarmText(reply));
    if (!ask("L21\r\n"))
        return false;
    m_view.SetTextIfChanged(IDC_MODE, ModeText(reply));
    if (!ask("L10\r\n"))
        return false;
    m_view.SetTextIfChanged(IDC_PROGRAM, reply);
    if (!ask("L3\r\n"))
        return false;
    m_view.SetTextIfChanged(IDC_POS_PULSE, reply);
    if (!ask("L4\r\n"))
        return false;
    // The leading number is reformatted: for example, "1.5" becomes " 1.500".
    m_view.SetTextIfChanged(IDC_POS_DEGREE, Format("%6.3f", LeadingReal(reply)));
    if (!ask("L5\r\n"))
        return false;
    m_view.SetTextIfChanged(IDC_USER_PULSE, reply);
    if (!ask("L6\r\n"))
        return false;
    m_view.SetTextIfChanged(IDC_USER_DEGREE, Format("%6.3f", LeadingReal(reply)));
    // Type names containing "FY" read other parameter numbers for deviation and temperature.
    const bool fy = m_strTypeName.contains(QStringLiteral("FY"));
    if (!ask(fy ? "L9M 19\r\n" : "L9M 18\r\n"))
        return false;
    m_view.SetTextIfChanged(IDC_DEVIATION, reply);
    if (!ask(fy ? "L9M 36\r\n" : "L9M 24\r\n"))
        return false;
    m_view.SetTextIfChanged(IDC_TEMPERATURE, Format("%6.1f", LeadingReal(reply)));

    if (gainTabSelected) {
        // The gain page readings are not checked with IsFailedReply, so they never stop the poll.
        const QString param83 = SendAndReceive(m_pLink, QStringLiteral("L9 83\r\n"));
        const QString gainSwitch = SendAndReceive(m_pLink, QStringLiteral("L9M 1015\r\n"));
        m_view.SetTextIfChanged(IDC_GAIN_SWITCH, gainSwitch);
        const QString mode = SendAndReceive(m_pLink, QStringLiteral("L21\r\n"));
        const bool switchZero = gainSwitch == u"00";
        // The edit is enabled only when parameter 83 does not read "0", the switch reads "00", and
        // the mode is neither M5 nor M6.
        m_view.Enable(IDC_SERVO_GAIN, param83 != u"0" && switchZero && mode != u"M5" && mode != u"M6");
        // The edit takes the focus once, when the switch turns to "00".
        if (switchZero && gainSwitch != m_strLastGainSw)
            m_view.FocusAndSelect(IDC_SERVO_GAIN);
        // Because this starts as "FF", the first poll that reads "00" already counts as a change
        // and takes the focus.
        m_strLastGainSw = gainSwitch;
        ShowGainValues();
    }
    return true;
}

void CSetonRules::ShowGainValues()
{
    m_view.SetTextIfChanged(IDC_INTEGRAL, SendAndReceive(m_pLink, QStringLiteral("L9M 80\r\n")));
    m_view.SetTextIfChanged(IDC_PROPORTIONAL, SendAndReceive(m_pLink, QStringLiteral("L9M 81\r\n")));
    m_view.SetTextIfChanged(IDC_DIFFERENTIAL, SendAndReceive(m_pLink, QStringLiteral("L9M 82\r\n")));
}

void CSetonRules::StartInMode(const QString& mode, const QString& command)
{
    const QString current = SendAndReceive(m_pLink, QStringLiteral("L21\r\n"));
    // In mode M5 the button sends nothing at all.
    if (current == u"M5")
        return;
    // The mode is sent only when it differs from the current one. For example, AutoStart in M2
    // sends "M1" and then "S1", while in M1 it sends just "S1".
    if (!mode.isEmpty() && current != mode)
        SendAndReceive(m_pLink, mode + QStringLiteral("\r\n"));
    SendAndReceive(m_pLink, command);
}

void CSetonRules::AutoStart() { StartInMode(QStringLiteral("M1"), QStringLiteral("S1\r\n")); }

void CSetonRules::AutoStop() { StartInMode(QStringLiteral("M1"), QStringLiteral("S2\r\n")); }

void CSetonRules::SingleBlock() { StartInMode(QStringLiteral("M2"), QStringLiteral("S1\r\n")); }

// An empty mode skips the mode change, so S4 is sent in whatever mode the driver is in.
void CSetonRules::HomePositioning() { StartInMode(QString(), QStringLiteral("S4\r\n")); }

void CSetonRules::AlarmReset() { SendAndReceive(m_pLink, QStringLiteral("S7\r\n")); }

void CSetonRules::SelectProgram(ISetonPrompts* prompts)
{
    const QString directory = SendAndReceive(m_pLink, QStringLiteral("L13\r\n"));
    // For these two directory replies no prompt is shown.
    if (directory == u"*" || directory == u"Com Err")
        return;
    QString number;
    // With no prompts object, the choice counts as Cancel and nothing is sent.
    if (prompts && prompts->SelectProgram(directory, number))
        SendAndReceive(m_pLink, QStringLiteral("L16 ") + number + QStringLiteral("\r\n"));
}

void CSetonRules::ServoOnOff(ISetonPrompts* prompts)
{
    const QString mode = SendAndReceive(m_pLink, QStringLiteral("L21\r\n"));
    const qsizetype m = mode.indexOf(u'M');
    // The dialog opens on "Servo OFF" when the character after the first 'M' is '5'. For example,
    // "M5" gives 1 and "M1" gives 0.
    int choice = m >= 0 && m + 1 < mode.size() && mode[m + 1] == u'5' ? 1 : 0;
    if (!prompts || !prompts->ChooseServo(choice))
        return;
    // A returned choice other than 0 or 1 sends nothing.
    if (choice == 0)
        SendAndReceive(m_pLink, QStringLiteral("M1\r\n"));
    else if (choice == 1)
        SendAndReceive(m_pLink, QStringLiteral("M5\r\n"));
}

void CSetonRules::Brake(ISetonPrompts* prompts)
{
    const QString mode = SendAndReceive(m_pLink, QStringLiteral("L21\r\n"));
    if (mode == u"M5")
        return;
    // The mode reply is sent back at the end to restore the mode: without a
    // real mode to restore, the brake is not touched.
    if (IsFailedReply(mode))
        return;
    // "D type" and "Old type" read the brake state with the older command.
    const bool oldCommand = m_strTypeName == u"D type" || m_strTypeName == u"Old type";
    const QString state = SendAndReceive(m_pLink, oldCommand ? QStringLiteral("L2 E200\r\n")
                                                             : QStringLiteral("L2 5FFFFC0\r\n"));
    // The dialog opens on choice 1 when TestHexDigitBit reports bit 3 of the state's first
    // character as set. An empty state opens on 0.
    int choice = !state.isEmpty() && TestHexDigitBit(state[0], 3) == 1 ? 1 : 0;
    if (!prompts || !prompts->ChooseBrake(choice) || (choice != 0 && choice != 1))
        return;
    // The brake command is sent in mode M3. Choice 1 sends M69 and choice 0 sends M68.
    SendAndReceive(m_pLink, QStringLiteral("M3\r\n"));
    SendAndReceive(m_pLink, choice == 1 ? QStringLiteral("S3 M69\r\n") : QStringLiteral("S3 M68\r\n"));
    SendAndReceive(m_pLink, mode + QStringLiteral("\r\n"));
}

void CSetonRules::HomeOffset(ISetonPrompts* prompts)
{
    if (prompts)
        prompts->SetHomeOffset(m_pLink, m_strTypeName);
}

int CSetonRules::EditInt(const QString& text)
{
    // The whole text must be an optional sign and digits, with only surrounding blanks. For
    // example, " 12 " gives 12, while "12a" and "" give 0.
    static const QRegularExpression kInt(QStringLiteral("^\\s*[+-]?\\d+\\s*$"));
    return kInt.match(text).hasMatch() ? LeadingInt(text) : 0;
}

bool CSetonRules::ServoGainEdited(const QString& text)
{
    const int value = EditInt(text);
    bool written = false;
    // Only a gain the driver's range holds is written; 0 and the current gain
    // send nothing.
    if (value != m_nServoGain && value >= 1 && value <= 32) {
        if (!CDriverHold::CheckWrite(m_pOwner)) {
            // Nothing is sent; the edit shows the gain as it was.
            m_view.SetText(IDC_SERVO_GAIN, Format("%d", m_nServoGain));
            return false;
        }
        SendAndReceive(m_pLink, Format("L7 83 %d\r\n", value));
        m_nServoGain = value;
        written = true;
    }
    // The three values are refreshed whether or not a gain was written, but not after a refusal.
    ShowGainValues();
    return written;
}

void CSetonRules::LayoutPage(int tab)
{
    // set both shows and enables a control, while show only changes whether it is visible.
    auto set = [this](std::initializer_list<int> ids, bool shown, bool enabled) {
        for (int id : ids) {
            m_view.Show(id, shown);
            m_view.Enable(id, enabled);
        }
    };
    auto show = [this](std::initializer_list<int> ids, bool shown) {
        for (int id : ids)
            m_view.Show(id, shown);
    };
    set({IDC_AUTO_START, IDC_SELECT_PROGRAM, IDC_HOME_POSITIONING, IDC_SERVO_ON_OFF}, tab == 0, tab == 0);
    set({IDC_AUTO_STOP}, tab != kGainTab, tab != kGainTab);
    set({IDC_SINGLE_BLOCK, IDC_BRAKE, IDC_HOME_OFFSET, IDC_IO_DISPLAY}, tab == 1, tab == 1);
    show({IDC_ALARM_RESET, IDC_STATUS_DISPLAY, IDC_CLOSE}, tab != kGainTab);
    // The gain page controls, including 1205 to 1207 by number, appear only on the gain tab.
    show({IDC_GAIN_GROUP, IDC_SERVO_GAIN, IDC_SERVO_GAIN_SPIN, IDC_SERVO_GAIN_LABEL, IDC_SLIDER,
          IDC_SLIDER_SCALE, IDC_INTEGRAL, IDC_PROPORTIONAL, IDC_DIFFERENTIAL, 1205, 1206, 1207,
          IDC_GAIN_VALUES_GROUP, IDC_GAIN_SWITCH, IDC_GAIN_SWITCH_LABEL},
         tab == kGainTab);
    // Leaving the gain tab does not enable MDI again here.
    if (tab == kGainTab)
        m_view.Enable(IDC_MDI, false);
    // After each layout the focus returns to the tab control.
    m_view.FocusAndSelect(IDC_TAB);
}
