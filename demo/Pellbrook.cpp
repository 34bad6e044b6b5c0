// The demo program. The bridge has registered its viewer with the help system
// during static initialisation, before main runs.
#include "PellbrookMain.hpp"

#include "Vcl.Forms.hpp"

int main(int argc, char* argv[])
{
    Vcl::Forms::TApplication Application(argc, argv);
    Application.Initialize();
    Application.SetMainFormOnTaskBar(true);
    Application.CreateForm(PellbrookMain::FrmHelpViewerMain);
    return Application.Run();
}
