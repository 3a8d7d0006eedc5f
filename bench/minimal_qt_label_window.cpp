// Context for the start-up figure: the minimal window plus one line of text, so the cost of
// starting the font system (which the blank minimal window never pays) shows on its own.
#include "AerokickStartupProbe.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QLabel w("AEROKICK");
    w.setWindowTitle("KAVRO AEROKICK");
    w.resize(1046, 643);
    TStartupProbe::Install(&w);
    w.show();
    return app.exec();
}
