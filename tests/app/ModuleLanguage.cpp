/*
 * Switches the process-wide language for one test (module, built-in strings, toolkit texts, code
 * page), saving the prior language and code page and restoring them on destruction.
 */
#include "app/ModuleLanguage.h"

#include "platform/ToolkitTexts.h"
#include "shell/RvSuiteApp.h"

ModuleLanguage::ModuleLanguage(Module module)
    : m_savedLanguage(BuiltinStringLanguage()), m_savedCodePage(AfxGetRvSuiteApp().GetCodePage())
{
    const bool japanese = module == Module::Japanese;
    m_loaded = LoadLanguageModule(ModuleRcc(module));
    SetBuiltinStringLanguage(japanese ? StringLanguage::Japanese : StringLanguage::English);
    UseToolkitTexts(japanese ? StringLanguage::Japanese : StringLanguage::English);
    AfxGetRvSuiteApp().SetCodePage(japanese ? 932 : 1252);
}

ModuleLanguage::~ModuleLanguage()
{
    UnloadLanguageModule();
    SetBuiltinStringLanguage(m_savedLanguage);
    UseToolkitTexts(m_savedLanguage);
    AfxGetRvSuiteApp().SetCodePage(m_savedCodePage);
}
