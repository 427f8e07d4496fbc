#pragma once
// A settings document with the real edit data, a recording listing view and
// a simulated driver of one series, for the driver settings commands.
#include "editdata/EditDataRegistration.h"
#include "editdata/SBookWinDoc.h"
#include "editdata/TransferFixture.h"
#include "platform/DialogRunner.h"
#include "shell/RvSuiteDoc.h"
#include "shell/SubDocSet.h"

#include <memory>

class SettingsRoad {
public:
    explicit SettingsRoad(std::int16_t type, SimLink::Port port = SimLink::Port::Open) : link(type, port)
    {
        m_factories = CSubDocSet::GetFactories();
        RegisterEditDataClass();
        m_codePageBefore = AfxGetRvSuiteApp().GetCodePage();
        AfxGetRvSuiteApp().SetCodePage(1252);
        GetRvDocManager()->SetDriverTypeText(QString());
        settings = std::make_unique<CRvSuiteDoc>();
        settings->OnNewDocument();
        settings->SetModifiedFlag(FALSE);
    }
    ~SettingsRoad()
    {
        settings.reset();
        CSubDocSet::SetFactories(m_factories);
        AfxGetRvSuiteApp().SetCodePage(m_codePageBefore);
    }

    CSBookWinDoc& Edit() { return *dynamic_cast<CSBookWinDoc*>(settings->m_subDocs.EditData()); }
    sim::SimEngine& engine() { return link.engine(); }
    // The commands sent, without their line ends, from the first one equal
    // to first on.
    QStringList CommandsFrom(const QString& first) const
    {
        QStringList out;
        for (QString c : link.Transcript()) {
            c.remove(QStringLiteral("\r\n"));
            if (!out.isEmpty() || c == first)
                out << c;
        }
        return out;
    }

    SimLink link;
    ScriptedDialogs dialogs;
    RecordingView view;
    std::unique_ptr<CRvSuiteDoc> settings;

private:
    CSubDocSet::Factories m_factories;
    int m_codePageBefore = 0;
};
