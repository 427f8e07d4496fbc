#pragma once
// What the live I/O display does with the driver, without a window: the
// driver preparation, the signal labels from the I/O assignment, one poll of
// the three I/O words and the second emergency-stop input, and the CC-Link
// station readings. Results go to the dialog's controls through an
// IControlView.
#include "driver/RvTypeMng.h"
#include "platform/Types.h"

#include <QString>

class CMSCommDlg;
class IControlView;
class QWidget;

class CIoDisplayRules {
public:
    // Controls of the display (dialog template 160).
    enum : int {
        IDC_FIELDBUS = 3,         // "CC-Link" button
        IDC_LINK_STATE = 1001,    // link-state text (not on the template)
        IDC_TYPE_NAME = 1002,     // driver-type text (not on the template)
        IDC_INPUT2_GROUP = 1227,
        IDC_INPUT2_LABEL = 1228,
        IDC_INPUT2_LAMP = 264,
        FIRST_INPUT_LAMP = 200,   // 200, 202, ..., 226: inputs 5 to 18
        FIRST_OUTPUT_LAMP = 228,  // 228, 230, ..., 258: outputs 33 to 48
        OUTPUT49_LAMP = 260,
        OUTPUT50_LAMP = 262,
    };

    // The CC-Link monitor's four readings.
    struct FieldbusStatus {
        QString baud;
        QString occupied;
        QString station;
        QString errors;
    };

    CIoDisplayRules(CMSCommDlg* link, IControlView& view, QWidget* owner = nullptr);

    CMSCommDlg* Link() const { return m_pLink; }
    bool IsNewGenType();

    // Identifies the driver, corrects its NC-program-output parameter and
    // reads the interface kind.
    void PrepareDriver();
    // Signal labels of the display from the driver's I/O assignment.
    void BuildIoLabels();
    // The Input 2 controls and the CC-Link button by type and interface kind.
    void EnableTypeControls();
    // One poll; false when the poll must stop (link closed or a word failed).
    bool PollIo();
    // The lamps of the three words, inputs first.
    void ShowIoWords(const QString& word1, const QString& word2, const QString& word3);
    // Asks the driver for the CC-Link station readings.
    FieldbusStatus ReadFieldbusStatus();

    // Readings of single replies (static: they need no driver).
    static QString BaudRateText(const QString& reply);
    static QString OccupiedText(const QString& reply);
    static QString StationText(const QString& reply);
    static QString ErrorText(const QString& reply);

    QString m_strLampOn;
    QString m_strLampOff;
    QString m_strIfKind;
    QString m_strVersion;
    QString m_strTypeName;
    CRvTypeMng m_typeMng;
    QString m_strSignalName[32];

private:
    // Bit of a word reply; -1 when the reply has no digit for it.
    static int WordBit(const QString& word, int bit);
    // Lamp pair with the change test (the ON control decides).
    void ShowLamp(int onId, int state);
    void WriteLamp(int onId, bool on);

    CMSCommDlg* m_pLink;
    IControlView& m_view;
    QWidget* m_pOwner;
};
