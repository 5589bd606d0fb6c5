// Program entry of the installer: one application object, the Windows look,
// and the run's result as the exit status.
#include "SetupApp.h"

#include <QStyleFactory>

int main(int argc, char** argv)
{
    int nResult = 0;
    {
        CSetupApp app(argc, argv);
        QApplication::setStyle(QStyleFactory::create("Windows"));
        nResult = app.Run();
    }
    return nResult;
}
