#pragma once
// Switches the compiled-in string table for one test and puts the previous
// language back afterwards.
#include "platform/StringTable.h"

class ScopedLanguage {
public:
    explicit ScopedLanguage(StringLanguage language) : m_saved(BuiltinStringLanguage())
    {
        SetBuiltinStringLanguage(language);
    }
    ~ScopedLanguage() { SetBuiltinStringLanguage(m_saved); }
    ScopedLanguage(const ScopedLanguage&) = delete;
    ScopedLanguage& operator=(const ScopedLanguage&) = delete;

private:
    StringLanguage m_saved;
};
