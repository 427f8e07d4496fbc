#pragma once
// The terminal as the tests type into it: made over a link with the test
// access codes, a code typed and sent with Return.
#include "driver/TermAccessCodes.h"
#include "driver/TermDlg.h"

#include <QComboBox>
#include <memory>

inline std::unique_ptr<CTermDlg> MakeTerminal(CMSCommDlg& link)
{
    const CTermAccessCodes codes(QStringLiteral("QUENTAL"), QStringLiteral("QUENTAL2"));
    auto terminal = std::make_unique<CTermDlg>(&link, nullptr, codes);
    terminal->Create();
    return terminal;
}

inline void SendToTerminal(CTermDlg& terminal, const QString& code)
{
    terminal.m_cmbInput->setEditText(code);
    terminal.OnOK();
}
