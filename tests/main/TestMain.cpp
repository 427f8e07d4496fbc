#include <QApplication>
#include <clocale>
#include <gtest/gtest.h>

// Every test program runs with a (offscreen) application object, like the
// program itself, and the C number conventions.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
