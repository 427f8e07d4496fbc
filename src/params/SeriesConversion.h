#pragma once
// Converts the edit data to another driver series: the user picks the target
// in CChgDrvTypeDlg, the parameter values are carried over where the new
// series has them and they are valid there (emptied or set to the new
// default otherwise), the result grid shows each parameter's outcome, and the
// listing is rebuilt. The model text, serial number and maximum speed no
// longer describe a driver afterwards and are reset.
#include "platform/Types.h"

class CRvSuiteDoc;
class CSBookViewServices;
class CSBookWinDoc;

class CSeriesConversion {
public:
    // settings: the settings document holding the edit data (its information
    // and tuning pages follow the new type); null for none.
    CSeriesConversion(CSBookWinDoc& doc, CSBookViewServices& view, CRvSuiteDoc* settings);

    void OnChgDrvType();

private:
    CSBookWinDoc& m_doc;
    CSBookViewServices& m_view;
    CRvSuiteDoc* m_settings;
};
