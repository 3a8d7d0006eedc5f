// The yardstick for start-up: the smallest Qt Widgets program that shows a window of the same size.
#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget w;
    w.setWindowTitle("KAVRO AEROKICK");
    w.resize(1046, 643);
    w.show();
    if (qEnvironmentVariableIsSet("AEROKICK_QUIT_WHEN_SHOWN"))
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return app.exec();
}
