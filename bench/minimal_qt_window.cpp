// The yardstick for start-up: the smallest Qt Widgets program that shows a window of the same size.
#include "AerokickStartupProbe.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget w;
    w.setWindowTitle("KAVRO AEROKICK");
    w.resize(1046, 643);
    TStartupProbe::Install(&w);
    w.show();
    return app.exec();
}
