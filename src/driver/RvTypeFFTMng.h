#pragma once
// Type manager of the FFT document: the FFT parameter numbers of each type,
// and identification that also knows the QP2 type.
#include "driver/RvTypeMng.h"

class CRvTypeFFTMng : public CRvTypeMng {
public:
    CRvTypeFFTMng();
    ~CRvTypeFFTMng() override;

    int GetFftParamA() override;
    int GetFftParamB() override;
    void DetectTypeFromVersion(CMSCommDlg* link, double version, const QString& reply,
                               QString& typeName) override;
    void ReadModelName(CMSCommDlg* link, double version, QString& model, const QString& typeName) override;

    // The new-generation group, with the FFT functions' own message.
    BOOL CheckNewGenType(int flag);
};
