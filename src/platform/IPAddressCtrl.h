#pragma once
// An IPv4 address entry: four fields of 0..255 separated by dots. The address
// is one 32-bit number whose most significant byte is the first field, as
// MakeIpAddress packs it. A blank field counts as 0. A field takes digits
// only; a number above the field's range becomes the top of the range when
// the field is left or read.
#include "platform/Types.h"

#include <QWidget>

class QLineEdit;

class CIPAddressCtrl : public QWidget {
    Q_OBJECT
public:
    explicit CIPAddressCtrl(QWidget* parent = nullptr);
    ~CIPAddressCtrl() override;

    static constexpr DWORD MakeIpAddress(int b1, int b2, int b3, int b4)
    {
        return (static_cast<DWORD>(b1 & 0xFF) << 24) | (static_cast<DWORD>(b2 & 0xFF) << 16)
             | (static_cast<DWORD>(b3 & 0xFF) << 8) | static_cast<DWORD>(b4 & 0xFF);
    }
    // Field 0..3 of a packed address (0 the most significant byte).
    static constexpr int Field(DWORD address, int field) { return (address >> (8 * (3 - field))) & 0xFF; }

    void SetAddress(DWORD address);
    // The packed address; answers how many fields are not blank.
    int GetAddress(DWORD& address) const;
    // The range of one field (0..3); low and high within 0..255.
    void SetFieldRange(int field, int low, int high);
    void ClearAddress();
    BOOL IsBlank() const;

    QLineEdit* FieldEdit(int field) const { return m_fields[field]; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int FieldValue(int field) const;
    void ClampField(int field);

    QLineEdit* m_fields[4];
    int m_low[4] = {0, 0, 0, 0};
    int m_high[4] = {255, 255, 255, 255};
};
