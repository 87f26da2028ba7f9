// The administration menu items of the main window and the windows they show.
#include "AdminMenus.h"

#include "Globals.h"
#include "frmChangePwd.h"
#include "frmHost.h"
#include "frmMain.h"
#include "frmSetting.h"
#include "frmSys.h"
#include "properties/PropertyActions.h"
#include "properties/frmProperty.h"

#include <QAction>
#include <QMdiSubWindow>

namespace zq::designer {

void mnuFileSet_Click(frmMain* main) {
    frmSetting dialog(main);
    dialog.exec();
}

void mnuFileSys_Click(frmMain* main) {
    frmSys dialog(main);
    dialog.exec();
}

void mnuFileChangePwd_Click(frmMain* main) {
    frmChangePwd dialog(main);
    dialog.exec();
}

frmHost* mnuSystemNetControl_Click(frmMain* main) {
    auto* property = qobject_cast<frmProperty*>(main->designWindows().property);
    if (main->mnuWindowProperty->isChecked() && property) {
        // The property window leaves while the controllers change; it reads them anew when it is back.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(property->parentWidget())) sub->hide();
        property->hide();
        main->mnuWindowProperty->setChecked(false);
    }
    auto* host = new frmHost(main);
    host->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(host, &frmHost::unloaded, main, [main] {
        auto* p = qobject_cast<frmProperty*>(main->designWindows().property);
        if (p && cnMain.isOpen()) {
            try {
                p->actions->refillHosts(cnMain);
            } catch (const db::DbError&) {
                // The list keeps what it had; the next load reads the table again.
            }
        }
    });
    host->show();
    return host;
}

void connectAdminMenus(frmMain* main) {
    QObject::connect(main->mnuFileSet, &QAction::triggered, main, [main] { mnuFileSet_Click(main); });
    QObject::connect(main->mnuFileSys, &QAction::triggered, main, [main] { mnuFileSys_Click(main); });
    QObject::connect(main->mnuFileChangePwd, &QAction::triggered, main, [main] { mnuFileChangePwd_Click(main); });
    QObject::connect(main->mnuSystemNetControl, &QAction::triggered, main,
                     [main] { mnuSystemNetControl_Click(main); });
}

} // namespace zq::designer
