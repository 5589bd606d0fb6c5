// Saves a picture of the X display as a PNG file: the whole screen, or one
// window given by its X window id (decimal, as xdotool prints it).
// Usage: screengrab FILE [WINDOW]
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3)
        return 2;
    QGuiApplication app(argc, argv);
    QScreen* pScreen = QGuiApplication::primaryScreen();
    if (!pScreen)
        return 1;
    const WId window = argc == 3 ? static_cast<WId>(std::strtoull(argv[2], nullptr, 10)) : 0;
    const QPixmap picture = pScreen->grabWindow(window);
    if (picture.isNull())
        return 1;
    return picture.save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
