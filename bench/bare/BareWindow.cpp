// The smallest Qt Widgets program the installer's start-up is measured
// against: one application object and one top-level window of the wizard's
// size, shown at once. It runs until its window is closed or it is
// terminated, so a watcher outside can see the window appear.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare Window"));
    window.resize(420, 470);
    window.show();
    return app.exec();
}
