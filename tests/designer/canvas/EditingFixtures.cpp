// Database fixtures of the canvas's edits.
#include "EditingFixtures.h"

#include "Schema.h"

#include <algorithm>

namespace zqtest {

void EditingDatabase::SetUp() {
    TempFolderTest::SetUp();
    source = dir_.path();
    zq::createStartingDatabase(path("Corvane.cfg"), databasePassword());
    cn.open(path("Corvane.cfg"), databasePassword());
    cn.execute("ALTER TABLE MouseAction ADD COLUMN HostID int");
}

void EditingDatabase::TearDown() {
    cn.close();
    TempFolderTest::TearDown();
}

void EditingDatabase::build(int panelButtons, int otherButtons) {
    cn.BeginTrans();
    cn.execute("INSERT INTO Template (TemplateID, Template) VALUES (1, '演示'), (2, 'Other')");
    cn.execute("INSERT INTO Panels (TemplateID, PanelID, PanelLeft, PanelTop, PanelWidth, PanelHeight) "
               "VALUES (1, 0, 0, 0, 12000, 9000), (1, 1, 1500, 3000, 9000, 4500), (2, 0, 0, 0, 12000, 9000)");
    for (int b = 0; b <= 2; ++b)
        cn.execute("INSERT INTO Buttons (TemplateID, PanelID, ButtonID, ButtonLeft, ButtonTop, ButtonWidth, "
                   "ButtonHeight, Caption) VALUES (1, 0, ?, ?, 300, 1200, 450, ?)",
                   {b, 300 + b * 1500, QStringLiteral("主%1").arg(b)});
    auto addPanelButtons = [&](int templateId, int n) {
        for (int b = 1; b <= n; ++b) {
            cn.execute(
                "INSERT INTO Buttons (TemplateID, PanelID, ButtonID, ButtonLeft, ButtonTop, ButtonWidth, "
                "ButtonHeight, Caption, Picture) VALUES (?, 3, ?, ?, ?, 1200, 450, ?, 'p.bmp')",
                {templateId, b, (b % 6) * 1400, (b / 6) * 600, QStringLiteral("按钮%1").arg(b)});
            for (int a = 0; a < 2; ++a)
                cn.execute("INSERT INTO MouseAction (TemplateID, PanelID, ButtonID, ActionType, ActionID, "
                           "CommandID, Para1) VALUES (?, 3, ?, 1, ?, 5, ?)",
                           {templateId, b, a, b * 10 + a});
        }
    };
    addPanelButtons(1, panelButtons);
    addPanelButtons(2, otherButtons);
    cn.CommitTrans();
}

int EditingDatabase::count(const QString& sql, const zq::db::Params& params) {
    return cn.query(sql, params).int32("N");
}

QStringList EditingDatabase::rows(const QString& table) {
    auto rs = cn.query(QStringLiteral("SELECT * FROM %1").arg(table));
    QStringList out;
    for (const auto& row : rs.rows()) {
        QStringList f;
        for (const auto& v : row)
            f << (v.isNull() ? QStringLiteral("NULL") : v.toString());
        out << f.join('|');
    }
    std::sort(out.begin(), out.end());
    return out;
}

void EditingDatabase::failOn(const QString& kind, const QString& table) {
    cn.execute(
        QStringLiteral("CREATE TRIGGER fail_%1_%2 BEFORE %1 ON %2 BEGIN SELECT RAISE(ABORT, 'refused'); END")
            .arg(kind, table));
}

} // namespace zqtest
