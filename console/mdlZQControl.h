// ZQConsole's start-up: single instance, splash, database, upgrade, optional login, windows, tray, link.
#pragma once

#include "ControllerLink.h"

#include <QString>
#include <functional>

class frmLogin;
class frmMain;
class frmMenu;
class frmSplash;

namespace zq::db {
class OpenAhead;
}

namespace zq::console {

// The splash window while start-up shows it, else null.
frmSplash* splashWindow();

struct StartOptions {
    LinkTimings timings;
    // Runs the modal login dialog; the default shows it.
    std::function<void(frmLogin&)> runLogin;
    // The PC functions on this computer (volume, CD tray, shutdown); tests leave them out.
    bool pcFunctions = true;
    // The project database's open, begun before the application object (else StartUp opens it).
    db::OpenAhead* openAhead = nullptr;
};

struct StartResult {
    enum Status { Running, Failed, Ended } status = Failed;
    frmMain* main = nullptr;
    frmMenu* menu = nullptr;
    frmSplash* splash = nullptr; // kept up after a failure
    QString error;
};

// Steps after the single-instance check, up to the running console.
StartResult StartUp(const StartOptions& options = {});
// The video window by capture card type, once start-up has shown the template.
void StartVideoWindow(frmMain& main, frmMenu& menu);

int Main(int argc, char** argv);

} // namespace zq::console
