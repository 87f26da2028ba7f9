// The administration dialogs as the main window's menu opens them: settings, backup, password, controllers.
#pragma once

class frmMain;

namespace zq::designer {

// Connects mnuFileSet, mnuFileSys, mnuFileChangePwd and mnuSystemNetControl to their dialogs.
void connectAdminMenus(frmMain* main);

void mnuFileSet_Click(frmMain* main);
void mnuFileSys_Click(frmMain* main);
void mnuFileChangePwd_Click(frmMain* main);
// Returns the controller window it shows (modeless, owned by the main window).
} // namespace zq::designer

class frmHost;
namespace zq::designer {
frmHost* mnuSystemNetControl_Click(frmMain* main);
} // namespace zq::designer
