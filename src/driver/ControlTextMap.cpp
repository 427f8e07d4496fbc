/*
 * Stores the text and counts the write even when the text is unchanged, which lets tests see
 * redundant writes.
 */
#include "driver/ControlTextMap.h"

void ControlTextMap::SetText(int id, const QString& text)
{
    m_texts[id] = text;
    ++m_writes[id];
}
