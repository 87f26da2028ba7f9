// A prepared project database, the designer's main window with its design windows, and the code editor.
#pragma once

#include "TestSupport.h"
#include "frmMain.h"
#include "properties/frmProperty.h"
#include "rscodes/frmRS.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <ostream>

namespace zqtest {

class RsEditorTest : public TempFolderTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the editor through the menu item.
    frmRS* openEditor();
    void addCode(int id, const QString& machine, const QString& function, const QByteArray& code,
                 int baud = 0, int databit = 8, int parity = 0, const QVariant& flow = 0,
                 const QByteArray& password = {});
    QVariant value(const QString& sql, const zq::db::Params& params = {});
    int count(const QString& sql, const zq::db::Params& params = {});
    // Selects the list item of the code as a click does.
    void clickCode(int id);
    // Runs `act` and answers the next modal dialog that opens with `answer` (called with the dialog).
    void withModal(const std::function<void()>& act, const std::function<void(QWidget*)>& answer);

    std::unique_ptr<frmMain> main;
    frmProperty* property = nullptr;
    frmRS* rs = nullptr;
};

} // namespace zqtest

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
