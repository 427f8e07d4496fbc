/*
 * Checks how ReadDesktopThemeName picks a name: with GTK_THEME unset and no settings under a
 * temporary XDG_CONFIG_HOME it is empty, then the quoted gtk-theme-name of gtk-3.0/settings.ini is
 * read without its quotes, and a set GTK_THEME wins over the file.
 */
#include "platform/DesktopTheme.h"
#include "support/ScopedEnv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(DesktopTheme, EnvironmentFirstThenTheGtkSettings)
{
    QTemporaryDir dir;
    ScopedEnv env;
    env.Set("XDG_CONFIG_HOME", dir.path());
    env.Save("GTK_THEME");
    qunsetenv("GTK_THEME");
    EXPECT_TRUE(ReadDesktopThemeName().isEmpty());

    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("gtk-3.0")));
    QFile f(dir.filePath(QStringLiteral("gtk-3.0/settings.ini")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Settings]\ngtk-theme-name = \"HighContrast\"\n");
    f.close();
    EXPECT_EQ(ReadDesktopThemeName(), QStringLiteral("HighContrast"));

    env.Set("GTK_THEME", QStringLiteral("Adwaita:dark"));
    EXPECT_EQ(ReadDesktopThemeName(), QStringLiteral("Adwaita:dark"));
}
