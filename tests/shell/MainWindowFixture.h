/*
 * A gtest fixture that builds a real CMainFrame for each test and tears it down again. SetUp
 * points the config, data and Setting.ini paths into a temporary folder and resets the global
 * document manager. It registers LogView factories for pages 2 to 7, adds the template, and only
 * then creates the frame and gives it the application command target. TearDown undoes these steps
 * in reverse, ending with the environment. Helpers make documents, register ports backed by real
 * files, ask whether a command is enabled and write Setting.ini.
 */
#pragma once
// A main window with the English ribbon and one document template, in a
// private settings, data and ports folder, with recording test views on the
// pages whose views come from the subsystems above the shell.
#include "driver/CommDlgAccess.h"
#include "platform/ComPortMap.h"
#include "platform/CommandRegistry.h"
#include "platform/DialogRunner.h"
#include "platform/MessageBox.h"
#include "shell/ChildFrame.h"
#include "shell/MainFrame.h"
#include "shell/PageViews.h"
#include "shell/RecentFileList.h"
#include "shell/RvAppCommands.h"
#include "shell/RvDocManager.h"
#include "shell/RvDocTemplate.h"
#include "shell/RvSuiteDoc.h"
#include "shell/View.h"
#include "support/ScopedEnv.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// A view that writes what happens to it into a shared log: "init 4.0",
// "activate 4.0", "deactivate 4.0", "leave 4.1", "cmd 6003 4.0".
class LogView : public CView {
public:
    // Each command id passed in gets a handler that logs "cmd <id>", so a test can see which view
    // received a routed ribbon command.
    explicit LogView(QStringList* log, std::initializer_list<UINT> commands = {}) : m_log(log)
    {
        for (UINT id : commands)
            OnCommand(id, [this, id] { Write(QStringLiteral("cmd %1").arg(id)); });
    }
    void OnInitialUpdate() override { Write(QStringLiteral("init")); }
    void OnActivateView(BOOL bActivate, CView*, CView*) override
    {
        Write(bActivate ? QStringLiteral("activate") : QStringLiteral("deactivate"));
    }
    // Each leave is logged, and both arguments must be zero; a nonzero value fails the test but
    // lets it continue.
    void OnPageLeave(quintptr w, qintptr l) override
    {
        Write(QStringLiteral("leave"));
        EXPECT_EQ(w, 0u);
        EXPECT_EQ(l, 0);
    }

private:
    // For example, a view of page 5 in pane 1 being deactivated appends "deactivate 5.1".
    void Write(const QString& what) { *m_log << QStringLiteral("%1 %2.%3").arg(what).arg(GetPageKind()).arg(GetPane()); }
    // Not owned; points at the fixture's log. The views die in main.reset() in TearDown while log
    // still exists.
    QStringList* m_log;
};

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Each variable goes through ScopedEnv, so TearDown restores the values from before the
        // test.
        SaveEnv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("config")));
        SaveEnv("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("data")));
        SaveEnv("RVSUITE_SETTING_INI", m_dir.filePath(QStringLiteral("Setting.ini")));
        // The system lister returns a default-constructed SystemPortList, so the ports a test sees
        // are the ones it registers with AddPort.
        ComPortMap::SetSystemPortLister([] { return ComPortMap::SystemPortList(); });

        // The manager is global, so its driver type text and offline flag are reset here to keep
        // earlier tests from leaking into this one.
        CRvDocManager* manager = GetRvDocManager();
        manager->SetDriverTypeText(QString());
        manager->SetOfflineFlag(1);

        for (int page : {2, 3, 7})
            PageViews::Register(page, 0, [this] { return new LogView(&log); });
        PageViews::Register(4, 0, [this] { return new LogView(&log, {6003, 32816, 32796, 6027}); });
        PageViews::Register(5, 0, [this] { return new LogView(&log, {6006, 6005}); });
        // Gives page 6 a plain view in pane 0, and pages 4, 5 and 6 a plain view in pane 1.
        for (int page : {4, 5, 6}) {
            if (page == 6)
                PageViews::Register(page, 0, [this] { return new LogView(&log); });
            PageViews::Register(page, 1, [this] { return new LogView(&log); });
        }

        AddDocTemplate(&m_template);
        main = std::make_unique<CMainFrame>();
        ASSERT_TRUE(main->Create(QStringLiteral(RV_SOURCE_DIR "/resources/english/ribbon/ribbon.xml")));
        main->SetApplicationTarget(&TheAppCommands());
    }

    void TearDown() override
    {
        // The frame goes first, while the template and the view factories its documents were made
        // from are still registered.
        main.reset();
        RemoveDocTemplate(&m_template);
        // Covers every page and pane in the range, including pairs SetUp never registered.
        for (int page = 2; page <= 7; ++page)
            for (int pane = 0; pane < 2; ++pane)
                PageViews::Unregister(page, pane);
        ComPortMap::SetSystemPortLister({});
        m_env.Restore();
    }

    void SaveEnv(const char* name, const QString& value) { m_env.Set(name, value); }

    // A new offline document in its own window.
    CChildFrame* NewDocument()
    {
        // An empty path makes a new document instead of opening a file. The result is whichever
        // child frame is active afterwards.
        if (!m_template.OpenDocumentFile(QString()))
            return nullptr;
        return main->MDIGetActive();
    }

    // Registers COM n as a link to an existing file.
    void AddPort(int n)
    {
        // Creates an empty file named tty<n> in the temporary folder, so COM n maps to a path that
        // really exists.
        const QString device = m_dir.filePath(QStringLiteral("tty%1").arg(n));
        QFile f(device);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(ComPortMap::Register(n, device));
    }

    // Whether the command would be enabled on the ribbon now.
    bool Enabled(UINT id)
    {
        // Builds a command UI for the id and lets the frame's update handlers decide its enabled
        // state.
        CCmdUI ui(id);
        main->UpdateCommand(ui);
        return ui.m_bEnabled;
    }

    void WriteSettingIni(const QByteArray& text)
    {
        // Writes to the same path RVSUITE_SETTING_INI was set to in SetUp. Any earlier contents
        // are replaced.
        QFile f(m_dir.filePath(QStringLiteral("Setting.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

    QTemporaryDir m_dir;
    ScopedEnv m_env;
    CRvDocTemplate m_template;
    std::unique_ptr<CMainFrame> main;
    QStringList log;
    ScriptedMessageBoxes boxes;
};
