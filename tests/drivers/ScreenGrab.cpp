// Saves a picture of the whole screen of the X display as a PNG file.
// Usage: screengrab FILE
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    QGuiApplication app(argc, argv);
    QScreen* pScreen = QGuiApplication::primaryScreen();
    if (!pScreen)
        return 1;
    return pScreen->grabWindow(0).save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
