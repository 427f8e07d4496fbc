#pragma once
// The information page's document (sub-document 5): the driver type, model and
// interface specification shown on the page. Not stored in any file.
#include "driver/RvTypeSBookMng.h"
#include "shell/SubDocument.h"
#include <QString>

class CRvSettingDoc : public CSubDocument {
public:
    CRvSettingDoc();
    ~CRvSettingDoc() override;

    BOOL HasContainerRecord() const override { return FALSE; }
    // Takes the remembered driver type (the P type when it is none of the known ones).
    BOOL OnNewDocument() override;
    virtual CRvTypeMng& GetTypeMng() { return m_typeMng; }

    CRvTypeSBookMng m_typeMng;
    QString m_strIfSpec;       // the reply to "L9M 1020", empty when unknown
    QString m_strDriverType;
    QString m_strModel;
};
