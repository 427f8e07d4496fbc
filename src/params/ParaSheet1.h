#pragma once
// The parameter wizard: four steps over a copy of the edit data's parameter
// texts and store flags (parameters 1 to 20, 21 to 51, the I/O functions 52
// to 60, and the filter, tuning and gain values 62 to 102). The copy is read
// into the pages' values when the wizard opens and written back as texts
// with their units when it closes, whatever the result; the caller takes the
// copy only from a finished wizard.
#include "params/ParaPage1.h"
#include "params/ParaPage2.h"
#include "params/ParaPage4.h"
#include "params/ParaPageIO.h"
#include "params/ParaWizardModel.h"
#include "platform/PropertySheet.h"

class CRvTypeSBookMng;

class CParaSheet1 : public CPropertySheet {
    Q_OBJECT
public:
    CParaSheet1(const QString& title, CRvTypeSBookMng* typeMng, QWidget* parent = nullptr, UINT iSelectPage = 0);
    ~CParaSheet1() override;

    // The wizard's title in the active language.
    static QString Title();

    BOOL OnInitDialog() override;
    void OnDestroy() override;

    CParaWizardModel& Model() { return m_model; }
    CParaPage1& Page1() { return m_page1; }
    CParaPage2& Page2() { return m_page2; }
    CParaPageIO& PageIO() { return m_pageIO; }
    CParaPage4& Page4() { return m_page4; }

private:
    CParaWizardModel m_model;
    CParaPage1 m_page1;
    CParaPage2 m_page2;
    CParaPageIO m_pageIO;
    CParaPage4 m_page4;
};
