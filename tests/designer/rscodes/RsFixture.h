// A prepared project database, the designer's main window with its design windows, and the code editor.
#pragma once

#include "DesignerFixture.h"
#include "rscodes/frmRS.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <functional>

namespace zqtest {

class RsEditorTest : public DesignerTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the editor through the menu item.
    frmRS* openEditor();
    void addCode(int id, const QString& machine, const QString& function, const QByteArray& code,
                 int baud = 0, int databit = 8, int parity = 0, const QVariant& flow = 0,
                 const QByteArray& password = {});
    // Selects the list item of the code as a click does.
    void clickCode(int id);
    // Runs `act` and answers the next modal dialog that opens with `answer` (called with the dialog).
    void withModal(const std::function<void()>& act, const std::function<void(QWidget*)>& answer);

    frmRS* rs = nullptr;
};

} // namespace zqtest
