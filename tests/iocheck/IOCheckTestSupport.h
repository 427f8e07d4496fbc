#pragma once
// Shared pieces of the I/O check tests: the hand-written byte fixtures, a
// test with its own folders, code page 1252 and recorded message boxes, the
// container's section read from bytes, and a monitoring host that records
// what the page would show.
#include "editdata/HexFixture.h"
#include "support/FileBytes.h"
#include "iocheck/IOMonitor.h"
#include "iocheck/RvIOChkDoc.h"
#include "platform/MessageBox.h"
#include "shell/RvDocManager.h"
#include "shell/RvSuiteApp.h"
#include "support/ScopedEnv.h"
#include "support/SectionBytes.h"

#include <QByteArray>
#include <QFile>
#include <QMap>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cstring>
#include <stdexcept>

inline QByteArray LoadIOFixture(const QString& name) { return LoadHexFixture(name, QStringLiteral("iocheck")); }

// A test with its own data and config folders, code page 1252, English
// strings and every message box recorded.
class IOCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_env.Set("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("data")));
        m_env.Set("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("config")));
        m_env.Set("RVSUITE_SETTING_INI", m_dir.filePath(QStringLiteral("Setting.ini")));
        m_oldCodePage = AfxGetRvSuiteApp().GetCodePage();
        AfxGetRvSuiteApp().SetCodePage(1252);
        m_oldType = GetRvDocManager()->GetDriverTypeText();
    }
    void TearDown() override
    {
        GetRvDocManager()->SetDriverTypeText(m_oldType);
        AfxGetRvSuiteApp().SetCodePage(m_oldCodePage);
        m_env.Restore();
    }
    QString Path(const QString& name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
    ScopedEnv m_env;
    ScriptedMessageBoxes m_boxes;
    int m_oldCodePage = 0;
    QString m_oldType;
};

// Stands in for the I/O check page: keeps the labels it was given, answers
// the repeat dialog with a set value, and counts the document updates. Its
// timer never fires by itself; the test calls OnTimer.
class RecordingHost : public CIOMonitor::Host {
public:
    CRvIOChkDoc* IOChkDoc() override { return &doc; }
    CRvSuiteDoc* SettingsDoc() override { return nullptr; }
    QWidget* Owner() override { return nullptr; }
    void SetLabel(int id, const QString& text) override { labels[id] = text; }
    int AskRepeats(int& value) override
    {
        ++repeatDialogs;
        if (repeatAnswer <= 0)
            return IDCANCEL;
        value = repeatAnswer;
        return IDOK;
    }
    UINT SetTimer(UINT id, int interval) override
    {
        timerInterval = interval;
        timerRunning = true;
        return id;
    }
    void KillTimer(UINT) override { timerRunning = false; }
    void DocumentChanged(bool modified) override
    {
        ++updates;
        if (modified)
            ++modifications;
    }

    CRvIOChkDoc doc;
    QMap<int, QString> labels;
    int repeatAnswer = 1;
    int repeatDialogs = 0;
    int timerInterval = 0;
    bool timerRunning = false;
    int updates = 0;
    int modifications = 0;
};
