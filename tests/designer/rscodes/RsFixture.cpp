// Code editor fixture.
#include "RsFixture.h"

#include "Globals.h"
#include "PrepareDatabase.h"
#include "Schema.h"
#include "canvas/frmWork.h"
#include "mdlMain.h"
#include "os/PasswordHash.h"
#include "ui/Geometry.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QTimer>

namespace zqtest {

// The tables are emptied before the designer opens, so its windows start without design data and
// the rows a test adds are the ones it finds.
void RsEditorTest::SetUp() {
    TempFolderTest::SetUp();
    zq::ui::setTwipsPerPixel(15);
    openPreparedProjectDatabase(dir_.path());
    // A fatal failure inside the helper ends just the helper, so this check stops the set-up
    // before SQL runs on a database that did not open.
    if (HasFatalFailure()) return;
    for (const char* table : {"MouseAction", "Buttons", "Panels", "Template", "PanelButtonAction", "PSet"})
        cnMain.execute(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(table)));
    // Rows with ID 0 or below stay, so tests count codes with ID>0.
    cnMain.execute(QStringLiteral("DELETE FROM RsCode WHERE ID>0"));
    gSourcePath = dir_.path();
    gCurrentTemplateID = 0;
    openDesigner(QSize(1400, 900));
}

void RsEditorTest::TearDown() {
    // Windows close and their pending events run while cnMain is still open.
    closeDesigner();
    QApplication::processEvents();
    cnMain.close();
    gSourcePath.clear();
    TempFolderTest::TearDown();
}

frmRS* RsEditorTest::openEditor() {
    main->mnu232code->trigger();
    rs = zq::designer::rsCodeEditor();
    return rs;
}

void RsEditorTest::addCode(int id, const QString& machine, const QString& function, const QByteArray& code,
                           int baud, int databit, int parity, const QVariant& flow,
                           const QByteArray& password) {
    // An empty code or password is stored as NULL, not as zero bytes.
    cnMain.execute(
        QStringLiteral("INSERT INTO RsCode (ID, Machine, Function, Code, Baud, Databit, Parity, "
                       "FlowControl, CodePassword, fld状态, fld命令号) VALUES (?,?,?,?,?,?,?,?,?,1,0)"),
        {id, machine, function, code.isEmpty() ? QVariant() : QVariant(code), baud, databit, parity, flow,
         password.isEmpty() ? QVariant() : QVariant(password)});
}

void RsEditorTest::clickCode(int id) {
    for (int i = 0; i < rs->lstRs->count(); ++i)
        if (rs->lstRs->item(i)->data(Qt::UserRole).toInt() == id) {
            // setCurrentRow signals nothing for a row that is already current, so the click
            // handler is called directly.
            if (rs->lstRs->currentRow() == i)
                rs->lstRs_Click();
            else
                rs->lstRs->setCurrentRow(i);
            return;
        }
    ADD_FAILURE() << "no list item for code " << id;
}

// A modal dialog opened by `act` blocks it in a nested event loop; the timer fires in that loop
// and reaches the dialog.
void RsEditorTest::withModal(const std::function<void()>& act, const std::function<void(QWidget*)>& answer) {
    bool answered = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || answered) return;
        // Set before `answer` runs, so a timer tick during the answer does not answer twice.
        answered = true;
        answer(modal);
    });
    poll.start();
    act();
    poll.stop();
    EXPECT_TRUE(answered) << "no modal dialog opened";
}

} // namespace zqtest
