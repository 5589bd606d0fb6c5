// Program entry of the installer: one application object, the Windows look,
// and the run's result as the exit status.
#include "SetupApp.h"
#include "StartState.h"

#include <QStyleFactory>

namespace
{
// The inherited process state is put in order before the program's global
// objects are built (the setup log announces its file name on standard
// error) and before the toolkit opens its first descriptor: a function of
// the first constructor priority runs ahead of every global of the program.
__attribute__((constructor(101))) void PrepareStartState()
{
    CStartState::Prepare();
}
} // namespace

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
