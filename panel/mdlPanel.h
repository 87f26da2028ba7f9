// ZQPanel's start-up: single instance, splash, database, schema upgrade, login, main window.
#pragma once

#include <functional>

class frmLogin;

namespace zq::panel {

class frmPanel;
class frmPSet;

struct StartOptions {
    std::function<void(frmLogin&)> runLogin; // default: modal
    bool openSet = true;                     // the main window's load asks for a set
    std::function<void(frmPSet&)> runSetDialog; // default: modal
};
struct StartResult {
    enum Status { Running, Failed, Ended } status = Failed;
    frmPanel* main = nullptr;
};

StartResult StartUp(const StartOptions& options = {});
int Main(int argc, char** argv);

} // namespace zq::panel
