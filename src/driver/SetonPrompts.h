#pragma once
// The questions the operation panel puts to the user through the small
// dialogs of the driver maintenance operations and the program selection
// (CPrgSelectDlg, CDModeDlg, CBrekiDlg, CDriverOperation::SetHomeOffset).
// The main frame hands the panel an implementation that runs those dialogs;
// tests hand a scripted one. Without one, every question counts as Cancel.
#include <QString>

class CMSCommDlg;

class ISetonPrompts {
public:
    virtual ~ISetonPrompts() = default;
    // Program selection with the driver's "L13" directory reply; true on OK
    // with the chosen program number text.
    virtual bool SelectProgram(const QString& directory, QString& number) = 0;
    // Servo On-Off: choice 0 "Servo ON", 1 "Servo OFF" on entry (the
    // preselection) and on return; true on OK.
    virtual bool ChooseServo(int& choice) = 0;
    // Brake operation: choice 0 "ON", 1 "OFF", as above.
    virtual bool ChooseBrake(int& choice) = 0;
    // The home position offset operation with the link and driver-type name.
    virtual void SetHomeOffset(CMSCommDlg* link, const QString& typeName) = 0;
};
