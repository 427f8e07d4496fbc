#pragma once
// Edit data of one series for the wizard's tests: as a read from the
// simulated driver leaves it, or cleared (no texts, the series' store
// flags). Also the buttons of a wizard run by a test script.
#include "driver/PrmInfoKQK.h"
#include "driver/PrmInfoNV.h"
#include "driver/PrmInfoPQP.h"
#include "driver/PrmInfoRPRK.h"
#include "driver/PrmInfoYP.h"
#include "editdata/SBookLinkPrep.h"
#include "editdata/SBookParamTransfer.h"
#include "editdata/TransferFixture.h"
#include "params/ParaSheet1.h"

#include <QPushButton>
#include <memory>
#include <vector>

namespace wizard_test {

inline const std::vector<std::int16_t>& AllSeries()
{
    static const std::vector<std::int16_t> types = {RvType::K,  RvType::QK, RvType::P,  RvType::QP,
                                                    RvType::RK, RvType::RP, RvType::NV, RvType::YP};
    return types;
}

inline bool IsNewGen(std::int16_t type)
{
    return type == RvType::RK || type == RvType::RP || type == RvType::NV || type == RvType::YP;
}

// An edit data whose type is the simulated driver's, with its parameters read.
inline std::unique_ptr<TransferTest> LoadedEditData(std::int16_t type)
{
    auto t = std::make_unique<TransferTest>(type);
    CSBookLinkPrep(t->link.dlg(), *t->doc, t->view).PrepareDriverTransfer(1, 1, 0);
    CSBookParamTransfer(t->link.dlg(), *t->doc, t->view).ReadParamsFromDriver();
    return t;
}

// The same series with its parameters cleared.
inline std::unique_ptr<TransferTest> ClearedEditData(std::int16_t type)
{
    auto t = LoadedEditData(type);
    t->doc->ClearParameters(0);
    return t;
}

// The parameter information of a series, for judging texts.
inline std::unique_ptr<CPrmInfo> PrmInfoOf(std::int16_t type)
{
    std::unique_ptr<CPrmInfo> info;
    switch (type) {
    case RvType::K:
    case RvType::QK:
        info = std::make_unique<CPrmInfoKQK>();
        break;
    case RvType::P:
    case RvType::QP:
        info = std::make_unique<CPrmInfoPQP>();
        break;
    case RvType::RK:
    case RvType::RP:
        info = std::make_unique<CPrmInfoRPRK>();
        break;
    case RvType::NV:
        info = std::make_unique<CPrmInfoNV>();
        break;
    default:
        info = std::make_unique<CPrmInfoYP>();
        break;
    }
    info->m_nOwnType = type;
    return info;
}

// The wizard buttons, pressed as a user would (a disabled one does nothing).
inline void Press(CParaSheet1& sheet, int id)
{
    sheet.GetDlgItemAs<QPushButton>(id)->click();
}
inline void Next(CParaSheet1& sheet) { Press(sheet, ID_WIZNEXT); }
inline void Back(CParaSheet1& sheet) { Press(sheet, ID_WIZBACK); }
inline void Finish(CParaSheet1& sheet) { Press(sheet, ID_WIZFINISH); }
inline void NextToLastPage(CParaSheet1& sheet)
{
    Next(sheet);
    Next(sheet);
    Next(sheet);
}

} // namespace wizard_test
