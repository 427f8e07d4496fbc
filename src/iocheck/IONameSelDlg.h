#pragma once
// "I/O Name Select": which signals the I/O timing chart shows (at most 21,
// in signal order) and whether it shows the normal or the real-time view.
// The names are the long ones, read for the connected driver.
#include "driver/RvTypeMng.h"
#include "platform/Dialog.h"

#include <QString>
#include <cstdint>
#include <vector>

class CMSCommDlg;
class QListWidget;

class CIONameSelDlg : public CDialog {
    Q_OBJECT
public:
    enum {
        IDD = 145,
        IDC_NAMES = 2100,
        IDC_SELECTED = 2101,
        IDC_NORMAL_VIEW = 2104,
        IDC_REAL_TIME_VIEW = 2105,
    };
    static constexpr int kMaxSelect = 21;

    CIONameSelDlg(CMSCommDlg* link, std::int16_t typeCode, QWidget* parent = nullptr);
    ~CIONameSelDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    // The selection of the name list changed.
    void OnSelChange();

    // The mask of the selected rows, taking at most the first `most` in row order.
    static std::uint32_t MaskFromRows(std::vector<int> rows, int most);

    int m_nMaxSelect = kMaxSelect;
    std::uint32_t m_dwMask = 0;
    int m_nViewMode = 0;   // 0 normal, 1 real time

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    std::uint32_t SelectedMask() const;
    void FillSelected();

    CMSCommDlg* m_pLink;
    CRvTypeMng m_typeMng;
    QString m_names[32];
    QListWidget* m_list = nullptr;
    QListWidget* m_selected = nullptr;
};
