#include <QApplication>
#include <QLabel>
#include <clocale>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // Numbers on the wire and in files always use the C conventions.
    std::setlocale(LC_NUMERIC, "C");
    QLabel label(QStringLiteral("RvSuite"));
    label.resize(859, 637);
    label.show();
    return app.exec();
}
