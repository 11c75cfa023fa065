#include "shell/App.h"

#include "resources/ProgramResources.h"
#include "shell/MainFrame.h"

App::App(int& argc, char** argv) : Application("Zunda20", argc, argv)
{
    RegisterProgramResources();
}

platform::MdiFrame* App::InitMainWindow() { return new MainFrame; }
