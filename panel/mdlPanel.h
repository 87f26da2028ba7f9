// ZQPanel's start-up: single instance, splash, database, schema upgrade, login, main window.
#pragma once

#include <functional>

class frmLogin;
class frmSplash;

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
    frmSplash* splash = nullptr; // after a failure: the splash with the reason and its "退出"
};

StartResult StartUp(const StartOptions& options = {});
// One run of the program in the running application: single instance, start-up, the event loop until the
// main window closes or a failed start is left through the splash's "退出". Returns the exit code.
int RunProgram(const StartOptions& options = {});
int Main(int argc, char** argv);

} // namespace zq::panel
