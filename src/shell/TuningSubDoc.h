#pragma once
// What the settings document uses of the tuning status page's document
// (sub-document 6): a driver-type text and a type manager.
#include "shell/SubDocument.h"
#include <QString>

class CRvTypeMng;

class CTuningSubDoc : public CSubDocument {
public:
    QString m_strDriverType;
    virtual CRvTypeMng& GetTypeMng() = 0;
};
