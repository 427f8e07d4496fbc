#pragma once
// The operation panel's questions answered by the real dialogs: the program
// selection, the servo and brake choices and the home position offset. It
// lives as a child of the panel, whose dialogs it opens over the panel.
#include "driver/SetonPrompts.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

class CSetonDialogPrompts : public QObject, public ISetonPrompts {
public:
    explicit CSetonDialogPrompts(QWidget* owner = nullptr);

    bool SelectProgram(const QString& directory, QString& number) override;
    bool ChooseServo(int& choice) override;
    bool ChooseBrake(int& choice) override;
    void SetHomeOffset(CMSCommDlg* link, const QString& typeName) override;

private:
    QPointer<QWidget> m_owner;
};
