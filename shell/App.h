#pragma once
// The application object "Zunda20": its main window is one MainFrame.

#include "platform/Application.h"

class App : public platform::Application {
public:
    App(int& argc, char** argv);
    platform::MdiFrame* InitMainWindow() override;
};
