#pragma once
// Byte fixtures of the resolver check record (the edit-data tests' hex
// notation); the record loads and stores through a container section.
#include "driver/RvTypeCodes.h"
#include "editdata/HexFixture.h"
#include "support/FileBytes.h"
#include "support/SectionBytes.h"
#include "iocheck/RvRChkDoc.h"
#include "shell/RvDocManager.h"
#include "shell/RvSuiteApp.h"

#include <QByteArray>
#include <QFile>
#include <cstring>
#include <stdexcept>

inline QByteArray Hex(const char* text) { return ParseHexFixture(QString::fromUtf8(text)); }

inline QByteArray LoadRChkFixture(const QString& name) { return LoadHexFixture(name, QStringLiteral("iocheck")); }

inline QByteArray IntBytes(qint32 v)
{
    QByteArray b(4, '\0');
    std::memcpy(b.data(), &v, 4);
    return b;
}
