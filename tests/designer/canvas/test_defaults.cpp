// A new template's default rows and pictures.
#include "CanvasFixture.h"

#include "Artwork.h"
#include "Globals.h"
#include "Helpers.h"
#include "Pictures.h"
#include "canvas/TemplateDefaults.h"

#include <QDir>
#include <QFile>
#include <QImageReader>

using namespace zq::designer;

namespace {

class Defaults : public zqtest::CanvasTest {
protected:
    QString folder() const { return path("Template/Default"); }
    QString file(const char* name) const { return QDir(folder()).filePath(QString::fromUtf8(name)); }
    // The same file as the rows spell it: backslashes only, as the Windows version stored it.
    QString stored(const char* name) const { return file(name).replace('/', '\\'); }
    // Writes the defaults of template 1 in a transaction that is committed.
    void write(int tpp) {
        cnMain.BeginTrans();
        WriteNewTemplateDefaults(cnMain, 1, gSourcePath, tpp);
        cnMain.CommitTrans();
    }
    QString panelRow(int panelId) {
        zq::db::Recordset rs = cnMain.query(
            "SELECT PanelLeft, PanelTop, PanelWidth, PanelHeight FROM Panels WHERE TemplateID=1 AND PanelID=?", {panelId});
        if (rs.isEOF()) return "missing";
        return QStringLiteral("%1,%2 %3x%4")
            .arg(rs.int32("PanelLeft")).arg(rs.int32("PanelTop")).arg(rs.int32("PanelWidth")).arg(rs.int32("PanelHeight"));
    }
};

TEST_F(Defaults, TemplateIdIsHighestPlusOne) {
    EXPECT_EQ(nextTemplateId(cnMain), 1);
    for (int id : {1, 2, 5}) addTemplate(id, "t");
    EXPECT_EQ(nextTemplateId(cnMain), 6);
}

TEST_F(Defaults, PanelRowsAtFifteenAndTwelveTwipsPerPixel) {
    struct Case {
        int tpp;
        std::vector<std::pair<int, QString>> panels;
    };
    const Case cases[] = {
        {15, {{0, "0,0 9000x8355"}, {1, "562,4860 7875x2820"}, {-1, "0,0 315x300"}, {-2, "0,0 315x300"},
              {-3, "0,0 315x300"}, {-4, "0,0 315x300"}, {-5, "2640,1225 3900x2925"}, {-6, "2685,4185 2940x240"}}},
        {12, {{0, "0,0 7200x6684"}, {1, "450,4860 6300x2256"}, {-1, "0,0 252x240"}, {-2, "0,0 252x240"},
              {-3, "0,0 252x240"}, {-4, "0,0 252x240"}, {-5, "2640,1225 3120x2340"}, {-6, "2685,4185 2940x240"}}},
    };
    for (const Case& c : cases) {
        cnMain.execute("DELETE FROM Panels");
        cnMain.execute("DELETE FROM Buttons");
        cnMain.execute("DELETE FROM MouseAction");
        write(c.tpp);
        EXPECT_EQ(count("SELECT COUNT(*) FROM Panels WHERE TemplateID=1"), 8);
        for (const auto& [id, expected] : c.panels) EXPECT_EQ(panelRow(id), expected) << c.tpp << " panel " << id;
    }
}

TEST_F(Defaults, ButtonAndActionRows) {
    write(12); // button geometry does not depend on the screen
    struct Row {
        int id, left, top;
        int width, height;
        const char *picture, *down, *over;
    };
    const Row rows[] = {
        {0, 870, 1400, 1120, 400, "正常按钮.JPG", "按下按钮.JPG", nullptr},
        {3, 870, 2900, 1120, 400, "正常按钮.JPG", "按下按钮.JPG", nullptr},
        {5, 870, 3900, 1120, 400, "正常按钮.JPG", "按下按钮.JPG", nullptr},
        {6, 6800, 1400, 1120, 400, "正常按钮.JPG", "按下按钮.JPG", nullptr},
        {11, 6800, 3900, 1120, 400, "正常按钮.JPG", "按下按钮.JPG", nullptr},
        {-1, 8265, 100, 300, 400, "最小化正常.JPG", nullptr, "最小化经过.JPG"},
        {-2, 8526, 100, 300, 400, "退出正常.JPG", nullptr, "退出经过.JPG"},
    };
    EXPECT_EQ(count("SELECT COUNT(*) FROM Buttons WHERE TemplateID=1 AND PanelID=0"), 14);
    for (const Row& r : rows) {
        zq::db::Recordset rs = cnMain.query("SELECT * FROM Buttons WHERE TemplateID=1 AND ButtonID=?", {r.id});
        ASSERT_FALSE(rs.isEOF()) << r.id;
        EXPECT_EQ(rs.int32("ButtonLeft"), r.left) << r.id;
        EXPECT_EQ(rs.int32("ButtonTop"), r.top) << r.id;
        EXPECT_EQ(rs.int32("ButtonWidth"), r.width) << r.id;
        EXPECT_EQ(rs.int32("ButtonHeight"), r.height) << r.id;
        EXPECT_EQ(rs.text("Picture"), stored(r.picture)) << r.id;
        EXPECT_EQ(rs.isNull("DownPicture"), r.down == nullptr) << r.id;
        if (r.down) {
            EXPECT_EQ(rs.text("DownPicture"), stored(r.down));
        }
        EXPECT_EQ(rs.isNull("OverPicture"), r.over == nullptr) << r.id;
        if (r.over) {
            EXPECT_EQ(rs.text("OverPicture"), stored(r.over));
        }
        EXPECT_EQ(rs.text("Font"), "宋体");
        EXPECT_EQ(rs.number("FontSize"), 9);
        EXPECT_EQ(rs.integer("ForeColor"), 0x0000FF00);
        EXPECT_EQ(rs.integer("OverColor"), 0x0000FFFF);
        EXPECT_EQ(rs.integer("DownColor"), 0x00FF0000);
        EXPECT_EQ(rs.integer("MaskColor"), 0x00FFFFFF);
        EXPECT_EQ(rs.integer("ActionType"), 0);
        EXPECT_TRUE(rs.isNull("Caption"));
    }
    zq::db::Recordset marquee = cnMain.query("SELECT * FROM Panels WHERE TemplateID=1 AND PanelID=-6");
    EXPECT_EQ(marquee.text("Caption"), "江州云岚科技有限公司");
    EXPECT_EQ(marquee.integer("ForeColor"), 0x0000FFFF);
    EXPECT_EQ(marquee.number("FontSize"), 9);
    zq::db::Recordset actions =
        cnMain.query("SELECT * FROM MouseAction WHERE TemplateID=1 ORDER BY ButtonID DESC");
    ASSERT_EQ(actions.RecordCount(), 2);
    for (int expected : {-1, -2}) {
        EXPECT_EQ(actions.int32("ButtonID"), expected);
        EXPECT_EQ(actions.int32("CommandID"), expected);
        EXPECT_EQ(actions.int32("ActionType"), 1);
        EXPECT_EQ(actions.int32("ActionID"), 0);
        EXPECT_EQ(actions.int32("PanelID"), 0);
        EXPECT_FALSE(actions.isNull("HostID"));
        EXPECT_EQ(actions.int32("HostID"), 0);
        for (const char* p : {"Para1", "Para2", "Para3", "Para4"}) EXPECT_EQ(actions.int32(p), 0);
        actions.MoveNext();
    }
}

TEST_F(Defaults, TwelvePicturesWrittenAsBitmapsInAFolderMadeWhenMissing) {
    ASSERT_FALSE(QDir(folder()).exists());
    write(15);
    const QStringList files = QDir(folder()).entryList(QDir::Files);
    EXPECT_EQ(files.size(), 12) << files.join(",").toStdString();
    for (const QString& f : files) {
        QImageReader reader(QDir(folder()).filePath(f));
        reader.setDecideFormatFromContent(true);
        EXPECT_EQ(reader.format(), "bmp") << f.toStdString();
        EXPECT_FALSE(zq::loadPicture(QDir(folder()).filePath(f)).isNull()) << f.toStdString();
    }
    // Pairs the defaults share are the same pictures.
    EXPECT_EQ(zq::loadPicture(file("暗指示灯.JPG")), zq::loadPicture(file("暗状态灯.JPG")));
    EXPECT_EQ(zq::loadPicture(file("最小化经过.JPG")), zq::loadPicture(file("退出经过.JPG")));
    EXPECT_EQ(zq::loadPicture(file("正常按钮.JPG")).size(), QSize(200, 67));
}

TEST_F(Defaults, ExistingPicturesAreMeasuredAndNeverReplaced) {
    QDir().mkpath(folder());
    QImage user(800, 600, QImage::Format_RGB32);
    user.fill(Qt::red);
    ASSERT_TRUE(user.save(file("主界面.JPG"), "PNG"));
    QFile f(file("主界面.JPG"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();
    write(15);
    EXPECT_EQ(panelRow(0), "0,0 12060x9060");
    EXPECT_EQ(panelRow(1), QStringLiteral("%1,4860 7875x2820").arg((12060 - 7875) / 2));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files).size(), 12);
}

TEST_F(Defaults, WiderControlAreaGivesNegativeLeft) {
    QDir().mkpath(folder());
    QImage wide(671, 184, QImage::Format_RGB32); // (671 + 4) x 15 = 10125
    wide.fill(Qt::blue);
    ASSERT_TRUE(wide.save(file("控制区.JPG"), "BMP"));
    write(15);
    EXPECT_EQ(panelRow(1), "-562,4860 10125x2820");
}

TEST_F(Defaults, AFileThatIsNoPictureFailsAndTheCallerRollsBack) {
    QDir().mkpath(folder());
    QFile bad(file("亮指示灯.JPG"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a picture");
    bad.close();
    cnMain.BeginTrans();
    EXPECT_THROW(WriteNewTemplateDefaults(cnMain, 1, gSourcePath, 15), zq::db::DbError);
    cnMain.RollbackTrans();
    EXPECT_EQ(count("SELECT COUNT(*) FROM Panels"), 0);
}

} // namespace
