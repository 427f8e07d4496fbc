#pragma once
// The listing's "Parameter settings" command: runs the parameter wizard on
// the edit data's parameters and takes its result only when the wizard was
// finished. A changed text rebuilds the listing; any change marks the
// documents modified.
class CDocument;
class CSBookViewServices;
class CSBookWinDoc;

class CParamSettingCommand {
public:
    // settings: the window's settings document (may be null).
    CParamSettingCommand(CSBookWinDoc& doc, CSBookViewServices& view, CDocument* settings);

    void OnParamSetting();

private:
    CSBookWinDoc& m_doc;
    CSBookViewServices& m_view;
    CDocument* m_pSettings;
};
