/*
 * Keeps the shown and enabled state of the equal-segment editor's controls in two maps keyed by
 * control id, together with the entries of the home-direction and speed-unit lists, and changes
 * them by rules on the current settings. An id missing from a map counts as shown and enabled, so
 * the constructor records only what the template hides or disables. EnableFieldsFromSelections
 * rebuilds the whole state from the settings. Each On handler touches only the controls tied to
 * one list or switch, and several of them also write settings back so that a flag and the enabled
 * state of its field agree.
 */
#include "generators/EqualSegmentControls.h"

#include "generators/codec/EqualSegmentProgram.h"
#include "platform/StringTable.h"

#include <initializer_list>

namespace {

// True only when code is non-empty and its first character is c, so a selection is judged by its
// leading character alone: "1..." matches '1' whatever follows.
bool Is(const QString& code, char16_t c) { return !code.isEmpty() && code[0] == QChar(c); }

// Switches of settings 3, 11 and 14 to 21, the field each enables and the
// text it puts there first.
struct SwitchRule {
    int switchId;
    int fieldId;
    const char* text;
};
// Each switch id appears once. Entries with a null text still enable a field in OnSwitch, but
// SwitchField returns false for them (1199, 1196, 1195).
constexpr SwitchRule kSwitches[] = {
    {1203, 1085, "2"}, {1200, 1089, "0.1"}, {1199, 1024, nullptr}, {1192, 1091, "1"},  {1193, 1092, "100"},
    {1198, 1093, "0"}, {1197, 1094, "0"},   {1196, 1029, nullptr}, {1195, 1031, nullptr}, {1194, 1090, "1500"},
};

// Maps a switch id of kSwitches to the settings flag it stands for; any other id reads as off.
bool SwitchState(int switchId, const CEqualSegmentProgram& s)
{
    switch (switchId) {
    case 1203: return s.m_bHomeSpeedSet;
    case 1200: return s.m_bDelay;
    case 1199: return s.m_bCam;
    case 1192: return s.m_bMC2Time;
    case 1193: return s.m_bTorqueLimit;
    case 1198: return s.m_bOutput1;
    case 1197: return s.m_bOutput2;
    case 1196: return s.m_bMAnswer;
    case 1195: return s.m_bAnswerInput;
    case 1194: return s.m_bRangeWidth;
    default: return false;
    }
}

} // namespace

CEqualSegmentControls::CEqualSegmentControls()
{
    // The third home-direction entry and the second unit entry are the ones RemoveNearWay and
    // RemoveSeconds take away and AddNearWayAndSeconds puts back.
    m_homeDirEntries = {LoadStringId(4706), LoadStringId(4707), LoadStringId(4708)};
    m_unitEntries = {LoadStringId(4709), LoadStringId(4710)};
    // Hidden in the template: the second forms of settings 3 and 4, the
    // home-speed switch, the rows of settings 14 to 21 and the OK button.
    for (int id : {1201, 1223, 1203, 1202, 1225, 1199, 1024, 1192, 1091, 1229, 1193, 1092, 1232, 1198, 1093,
                   1230, 1197, 1094, 1233, 1196, 1029, 1195, 1031, 1194, 1090, 1231, 1})
        m_visible[id] = false;
    // These are the same thirteen dependent fields that EnableFieldsFromSelections first disables
    // and then enables one by one from their selections or switches.
    for (int id : {1088, 1089, 1023, 1025, 1026, 1024, 1091, 1092, 1093, 1094, 1029, 1031, 1090})
        m_enabled[id] = false;
}

// A missing id counts as enabled, so the map only has to hold exceptions; IsVisible works the same
// way.
bool CEqualSegmentControls::IsEnabled(int id) const
{
    const auto it = m_enabled.find(id);
    return it == m_enabled.end() || it->second;
}

bool CEqualSegmentControls::IsVisible(int id) const
{
    const auto it = m_visible.find(id);
    return it == m_visible.end() || it->second;
}

// Removes the entry only while the list still has three, so a second call changes nothing.
void CEqualSegmentControls::RemoveNearWay()
{
    if (m_homeDirEntries.size() >= 3)
        m_homeDirEntries.removeAt(2);
}

void CEqualSegmentControls::RemoveSeconds()
{
    if (m_unitEntries.size() >= 2)
        m_unitEntries.removeAt(1);
}

// Appends only at the exact shortened lengths, so calling it on full lists never adds a duplicate.
void CEqualSegmentControls::AddNearWayAndSeconds()
{
    if (m_homeDirEntries.size() == 2)
        m_homeDirEntries.append(LoadStringId(4312));
    if (m_unitEntries.size() == 1)
        m_unitEntries.append(QStringLiteral("sec"));
}

// Everything is first put back to a base state: full lists, first forms of settings 3 and 4 shown,
// editable fields enabled and dependent fields disabled. Only then do the selections narrow it, so
// no state left from an earlier program carries over.
void CEqualSegmentControls::EnableFieldsFromSelections(CEqualSegmentProgram& s)
{
    AddNearWayAndSeconds();
    Show(1203, false);
    for (int id : {1085, 1222, 1084, 1224})
        Show(id, true);
    for (int id : {1201, 1223, 1202, 1225})
        Show(id, false);
    for (int id : {1085, 1112, 1084, 1202, 1011, 1012, 1074, 1086, 1087, 1016, 1017, 1019, 1075, 1200, 1199, 1192,
                   1193, 1198, 1197, 1196, 1195, 1194})
        Enable(id, true);
    for (int id : {1088, 1089, 1023, 1025, 1026, 1024, 1091, 1092, 1093, 1094, 1029, 1031, 1090})
        Enable(id, false);

    const bool home1 = Is(s.m_strHomePos, u'1');
    if (home1) {
        // Home position 1 turns the shortest way never and states its speed in rpm.
        RemoveNearWay();
        RemoveSeconds();
        // A direction starting with '3' pointed at the entry RemoveNearWay just dropped, so it
        // takes the first entry's text; value(0) is safe because two entries remain.
        if (Is(s.m_strHomeDir, u'3'))
            s.m_strHomeDir = m_homeDirEntries.value(0);
        s.m_nHomeSpeedUnit = 0;
        Show(1203, true);
        for (int id : {1084, 1202, 1011})
            Enable(id, false);
        // Without the home-speed switch the speed is reset to 2, and the speed field and unit list
        // stay locked. 2 is also the text kSwitches puts into field 1085 when the switch is
        // clicked.
        if (!s.m_bHomeSpeedSet) {
            s.m_fHomeSpeed = 2.0f;
            Enable(1085, false);
            Enable(1112, false);
        }
    } else if (s.m_nHomeSpeedUnit == 1) {
        Show(1201, true);
        Show(1223, true);
        Show(1085, false);
        Show(1222, false);
    }
    if (s.m_nHomeShiftUnit == 1) {
        Show(1202, true);
        Show(1225, true);
        Show(1084, false);
        Show(1224, false);
    }
    // Each dependent field follows its own selection or switch. Field 1026 needs a second bit
    // other than the single space that OnMCode and OnSecondBit use for "no bit".
    Enable(1088, Is(s.m_strAfterStop, u'2'));
    Enable(1089, s.m_bDelay);
    Enable(1023, Is(s.m_strMCode, u'1'));
    Enable(1025, Is(s.m_strMCode, u'1'));
    Enable(1026, s.m_strBit2 != QLatin1String(" "));
    Enable(1024, s.m_bCam);
    Enable(1091, s.m_bMC2Time);
    Enable(1092, s.m_bTorqueLimit);
    Enable(1093, s.m_bOutput1);
    Enable(1094, s.m_bOutput2);
    Enable(1029, s.m_bMAnswer);
    Enable(1031, s.m_bAnswerInput);
    Enable(1090, s.m_bRangeWidth);
}

// Only the editable fields and switches are disabled; visibility and the list entries stay as they
// were.
void CEqualSegmentControls::DisableAllFields()
{
    for (int id : {1012, 1074, 1085, 1112, 1084, 1011, 1086, 1087, 1016, 1017, 1019, 1075, 1200, 1199, 1192, 1193,
                   1198, 1197, 1196, 1195, 1194})
        Enable(id, false);
}

// Unlike EnableFieldsFromSelections, both branches clear the home-speed switch. Position 1 locks
// the speed field and unit list, and any other position unlocks them.
void CEqualSegmentControls::OnHomePosition(CEqualSegmentProgram& s)
{
    if (Is(s.m_strHomePos, u'1')) {
        RemoveNearWay();
        if (Is(s.m_strHomeDir, u'3'))
            s.m_strHomeDir = m_homeDirEntries.value(0);
        RemoveSeconds();
        s.m_nHomeSpeedUnit = 0;
        s.m_bHomeSpeedSet = false;
        for (int id : {1203, 1085, 1222})
            Show(id, true);
        Show(1201, false);
        Show(1223, false);
        for (int id : {1085, 1112, 1084, 1202, 1011})
            Enable(id, false);
    } else {
        AddNearWayAndSeconds();
        s.m_bHomeSpeedSet = false;
        Show(1203, false);
        for (int id : {1085, 1112, 1084, 1202, 1011})
            Enable(id, true);
    }
}

// Unit 1 shows the second forms 1201 and 1223 in place of 1085 and 1222; any other unit shows the
// first forms.
void CEqualSegmentControls::OnSpeedUnit(const CEqualSegmentProgram& s)
{
    const bool seconds = s.m_nHomeSpeedUnit == 1;
    Show(1201, seconds);
    Show(1223, seconds);
    Show(1085, !seconds);
    Show(1222, !seconds);
}

void CEqualSegmentControls::OnShiftUnit(const CEqualSegmentProgram& s)
{
    const bool pulse = s.m_nHomeShiftUnit == 1;
    Show(1202, pulse);
    Show(1225, pulse);
    Show(1084, !pulse);
    Show(1224, !pulse);
}

void CEqualSegmentControls::OnAfterStop(const CEqualSegmentProgram& s) { Enable(1088, Is(s.m_strAfterStop, u'2')); }

// A brake starting with '1' enables the delay field and sets the delay flag, so OnSwitch and
// EnableFieldsFromSelections later see them agree.
void CEqualSegmentControls::OnBrake(CEqualSegmentProgram& s)
{
    const bool brake = Is(s.m_strBrake, u'1');
    Enable(1089, brake);
    s.m_bDelay = brake;
}

// Switching the M code off disables all three bit fields. It resets bit 1 to text 4722 and bits 2
// and 3 to a single space, the value the other rules read as "no bit".
void CEqualSegmentControls::OnMCode(CEqualSegmentProgram& s)
{
    if (Is(s.m_strMCode, u'1')) {
        Enable(1023, true);
        Enable(1025, true);
        return;
    }
    for (int id : {1023, 1025, 1026})
        Enable(id, false);
    s.m_strBit1 = LoadStringId(4722);
    s.m_strBit2 = QStringLiteral(" ");
    s.m_strBit3 = QStringLiteral(" ");
}

void CEqualSegmentControls::OnSecondBit(CEqualSegmentProgram& s)
{
    // Clearing the second bit also clears the third, so no third bit stays set without a second.
    if (s.m_strBit2 == QLatin1String(" ")) {
        s.m_strBit3 = QStringLiteral(" ");
        Enable(1026, false);
    } else {
        Enable(1026, true);
    }
}

// A cam starting with '5' enables the MC2 time field and sets its flag; any other cam clears both.
void CEqualSegmentControls::OnCam(CEqualSegmentProgram& s)
{
    const bool mc2 = Is(s.m_strCam, u'5');
    Enable(1091, mc2);
    s.m_bMC2Time = mc2;
}

// Returns the explanation string id. That is 4309 for the home-speed switch, which also unlocks
// unit list 1112, 4310 for the delay switch and 4311 for every other listed switch. An unknown id
// returns 0 and changes no state.
unsigned CEqualSegmentControls::OnSwitch(int switchId, const CEqualSegmentProgram& s)
{
    for (const SwitchRule& rule : kSwitches) {
        if (rule.switchId != switchId)
            continue;
        const bool on = SwitchState(switchId, s);
        Enable(rule.fieldId, on);
        if (switchId == 1203) {
            Enable(1112, on);
            return 4309;
        }
        return switchId == 1200 ? 4310 : 4311;
    }
    return 0;
}

// Reads only kSwitches. fieldId and text are left untouched when it returns false.
bool CEqualSegmentControls::SwitchField(int switchId, int& fieldId, QString& text)
{
    for (const SwitchRule& rule : kSwitches) {
        if (rule.switchId == switchId && rule.text) {
            fieldId = rule.fieldId;
            text = QString::fromLatin1(rule.text);
            return true;
        }
    }
    return false;
}
