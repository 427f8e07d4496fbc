#pragma once
// What the CC-Link, DeviceNet and PROFIBUS register dialogs share: a station
// edit with up-down arrows, a baud rate list, for some an I/O size list, and
// the register as read-only decimal and hexadecimal texts that follow the
// controls. Set (OK) takes the decimal text as the register; a station out
// of range keeps the dialog open with the range message.
#include "platform/Dialog.h"

#include <QString>
#include <cstdint>
#include <initializer_list>

class CNumberSpin;
class QComboBox;
class QLineEdit;

class CFieldbusRegisterDlg : public CDialog {
    Q_OBJECT
public:
    ~CFieldbusRegisterDlg() override;

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    // Builds the register texts from the controls.
    void OnRegisterInputChange();

    std::uint32_t m_nRegister;
    int m_nBaudIndex;
    UINT m_nStation;
    int m_nIoSizeIndex = 0;
    QString m_strRegisterDec;
    QString m_strRegisterHex;

protected:
    struct Layout {
        int templateId;
        const char* caption;
        UINT stationMin;
        UINT stationMax;
        int stationChars;
        int decId;
        int hexId;
        std::initializer_list<UINT> baudItems;  // string ids
        std::initializer_list<UINT> sizeItems;  // string ids; empty: no size list
        bool hideLists;                         // the lists exist but are not shown
        bool sizeTriggers;                      // a size change rebuilds the texts
    };
    CFieldbusRegisterDlg(const Layout& layout, std::uint32_t reg, int baud, UINT station, QWidget* parent);

    // The register in hexadecimal from the control values.
    virtual QString RegisterHex(int ioSize, int baud, int station) const = 0;

private:
    UINT m_nStationMin;
    UINT m_nStationMax;
    int m_nDecId;
    int m_nHexId;
    bool m_bHasSize;
    QLineEdit* m_station;
    CNumberSpin* m_spin;
    QComboBox* m_baud;
    QComboBox* m_size = nullptr;
};
