#pragma once
// Which controls of the equal-segment editor are shown and enabled, and the
// entries of the two lists whose length depends on the home position (home
// directions 1074, speed units 1112), as rules on the current settings. The
// editor applies the state to its controls after each rule.
//
// Settings 14 to 21 never become visible here: the editor keeps what a
// recognised program carries and lets the movement-time check use the
// driver's cam curve and MC2 time.
#include <QStringList>
#include <map>

class CEqualSegmentProgram;

class CEqualSegmentControls {
public:
    // The state the dialog template starts with.
    CEqualSegmentControls();

    bool IsEnabled(int id) const;
    bool IsVisible(int id) const;
    void Enable(int id, bool on) { m_enabled[id] = on; }
    void Show(int id, bool on) { m_visible[id] = on; }
    const std::map<int, bool>& EnabledMap() const { return m_enabled; }
    const std::map<int, bool>& VisibleMap() const { return m_visible; }

    // Entries of the home-direction list and the speed-unit list.
    QStringList m_homeDirEntries;
    QStringList m_unitEntries;

    // After a recognition, New and Delete: everything from the selections.
    // A home position 1 without its speed switch resets the home speed.
    void EnableFieldsFromSelections(CEqualSegmentProgram& s);
    // After Delete: no setting can be edited until a program is chosen.
    void DisableAllFields();

    // Selection changes of the setting lists (the settings just read).
    void OnHomePosition(CEqualSegmentProgram& s);
    void OnSpeedUnit(const CEqualSegmentProgram& s);
    void OnShiftUnit(const CEqualSegmentProgram& s);
    void OnAfterStop(const CEqualSegmentProgram& s);
    void OnBrake(CEqualSegmentProgram& s);
    void OnMCode(CEqualSegmentProgram& s);
    void OnSecondBit(CEqualSegmentProgram& s);
    void OnCam(CEqualSegmentProgram& s);
    // A switch click: enables the switch's fields by its state; the string
    // id of the explanation to show.
    unsigned OnSwitch(int switchId, const CEqualSegmentProgram& s);

    // The field a switch click fills first and its text; false for none.
    static bool SwitchField(int switchId, int& fieldId, QString& text);

private:
    void RemoveNearWay();
    void RemoveSeconds();
    void AddNearWayAndSeconds();

    std::map<int, bool> m_enabled;
    std::map<int, bool> m_visible;
};
