#pragma once
// Shared pieces of the waveform tests: hand-written byte fixtures (the
// edit-data tests' hex notation), a work folder per test, a code page, and a
// document's container section read and written in memory.
#include "editdata/HexFixture.h"
#include "support/FileBytes.h"
#include "support/SectionBytes.h"
#include "platform/Archive.h"
#include "platform/Document.h"
#include "platform/MemFile.h"
#include "platform/MessageBox.h"
#include "shell/RvSuiteApp.h"
#include "support/ScopedEnv.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cstring>
#include <stdexcept>

inline QByteArray Hex(const char* text) { return ParseHexFixture(QString::fromLatin1(text)); }

inline QByteArray Repeat(const QByteArray& bytes, int n)
{
    QByteArray out;
    out.reserve(bytes.size() * n);
    for (int i = 0; i < n; ++i)
        out += bytes;
    return out;
}

// A double's 8 bytes, little-endian, as a file holds it.
inline QByteArray DoubleBytes(double v)
{
    QByteArray b(8, '\0');
    std::memcpy(b.data(), &v, 8);  // the test machines are little-endian
    return b;
}

inline QByteArray LoadWaveFixture(const QString& name) { return LoadHexFixture(name, QStringLiteral("waveform")); }

// A test with its own data folder and work folder, code page 1252, English
// strings, and every message box recorded.
class WaveformTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_env.Set("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("data")));
        m_env.Set("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("config")));
        m_env.Set("RVSUITE_SETTING_INI", m_dir.filePath(QStringLiteral("Setting.ini")));
        m_oldCodePage = AfxGetRvSuiteApp().GetCodePage();
        AfxGetRvSuiteApp().SetCodePage(1252);
        m_work = m_dir.filePath(QStringLiteral("work"));
        QDir().mkpath(m_work);
    }
    void TearDown() override
    {
        AfxGetRvSuiteApp().SetCodePage(m_oldCodePage);
        m_env.Restore();
    }
    QString Path(const QString& name) const { return m_dir.filePath(name); }
    QString Work() const { return m_work; }

    QTemporaryDir m_dir;
    ScopedEnv m_env;
    ScriptedMessageBoxes m_boxes;
    QString m_work;
    int m_oldCodePage = 0;
};

inline QByteArray IntBytes(qint32 v)
{
    QByteArray b(4, '\0');
    std::memcpy(b.data(), &v, 4);
    return b;
}

// A narrow string of the UI code page: length byte, then the bytes (short ASCII texts only).
inline QByteArray UiString(const char* text)
{
    const QByteArray bytes(text);
    return QByteArray(1, static_cast<char>(bytes.size())) + bytes;
}

// One cell record of a result table, in the order the files hold it:
// G1, G2, caption, P, I written, I, D, alarm, in range, score, measured,
// first trace, second trace.
inline QByteArray CellBytes(int g1, int g2, int score, double trace)
{
    return IntBytes(g1) + IntBytes(g2) + UiString("Mon") + DoubleBytes(1.5) + DoubleBytes(0.25) + DoubleBytes(0.5)
         + DoubleBytes(2.0) + UiString("NO ALARM") + IntBytes(1) + IntBytes(score) + IntBytes(1)
         + Repeat(DoubleBytes(trace), 1000) + Repeat(DoubleBytes(-trace), 1000);
}

// The 256 cells of a table, G1-major, each with its own score and trace value.
inline QByteArray TableCells(double seed)
{
    QByteArray out;
    for (int g1 = 0; g1 < 16; ++g1)
        for (int g2 = 0; g2 < 16; ++g2)
            out += CellBytes(g1, g2, (g1 * 16 + g2) % 101, seed + g1 + g2 / 100.0);
    return out;
}

// An ".aig" file: version, range-check-done flag, cells, code page 1252.
inline QByteArray AigFile(double seed, int flag = 1)
{
    return UiString("1.00") + IntBytes(flag) + TableCells(seed) + Hex("E4 04 00 00");
}

// A result table inside the container's speed section: marker 0, PRM67,
// PRM72 and version texts, the cells.
inline QByteArray SectionTable(const char* scale, const char* factor, double seed)
{
    return IntBytes(0) + UiString(scale) + UiString(factor) + UiString("1.00") + TableCells(seed);
}
