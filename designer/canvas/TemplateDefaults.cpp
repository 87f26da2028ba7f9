// The starting content of a new template.
#include "TemplateDefaults.h"

#include "Artwork.h"
#include "Globals.h"
#include "Helpers.h"
#include "Pictures.h"
#include "ui/Geometry.h"

#include <QFile>
#include <QImage>

namespace zq::designer {
namespace {

// Builds the database rows and picture files that a fresh template starts with. The caller takes a
// number from nextTemplateId, then the long WriteNewTemplateDefaults inserts the panel rows, the
// button rows and the two mouse actions on the same connection, with provideDefaultPicture putting
// the needed files on disk along the way. A failure leaves as a db::DbError, so the rows depend on
// the caller's transaction. Picture files lie outside that transaction and stay on disk after a
// rollback, where the next attempt finds and uses them.
db::DbError failure(const QString& text) { return db::DbError(db::DbErrorKind::Other, 0, text); }

QString defaultPath(const QString& sourcePath, const QString& file) {
    return StoredPath(sourcePath, QStringLiteral("\\Template\\Default\\") + file);
}

struct PictureRow {
    int panelId;
    const char* file;
    const char* bitmap;
};
// Panel 0 must stay ahead of panel 1: the insert loop takes the main width from row 0 and centres
// panel 1 with it.
const PictureRow kPicturePanels[] = {
    {0, "主界面.JPG", "MainForm"},     {1, "控制区.JPG", "ControlPanel"},  {-1, "暗指示灯.JPG", "GrayPointer"},
    {-2, "亮指示灯.JPG", "LightPointer"}, {-3, "暗状态灯.JPG", "GrayLed"}, {-4, "亮状态灯.JPG", "LightLed"},
};

} // namespace

int nextTemplateId(db::Connection& cn) {
    db::Recordset rs = cn.query(QStringLiteral("SELECT MAX(TemplateID) AS M FROM Template"));
    // MAX over an empty table still returns one row holding NULL, so the null test is what yields
    // 1. Gaps are not reused: numbers 3 and 7 give 8.
    if (rs.isEOF() || rs.isNull(QStringLiteral("M"))) return 1;
    return rs.int32(QStringLiteral("M")) + 1;
}

QImage provideDefaultPicture(const QString& path, const QString& name) {
    if (!FileExists(path)) {
        const QImage builtIn = artwork::templatePicture(name);
        if (builtIn.isNull()) throw failure(QStringLiteral("没有内置图片 ") + name);
        if (!MakeFolders(path, true)) throw failure(QStringLiteral("不能建立文件夹 ") + GetFolderPart(path));
        // The format is named explicitly because Qt would otherwise choose it from the suffix, and
        // the default paths end in .JPG.
        if (!builtIn.save(NativePath(path), "BMP")) throw failure(QStringLiteral("不能写入图片文件 ") + path);
    }
    // The file is read back even when it was just written, so the caller measures what is really
    // on disk, including a picture the user put there.
    QImage picture = loadPicture(path);
    if (picture.isNull()) throw failure(QStringLiteral("不能读取图片文件 ") + path);
    return picture;
}

void WriteNewTemplateDefaults(db::Connection& cn, int newTemplateID, const QString& sourcePath, int twipsPerPixel) {
    const int tpp = twipsPerPixel;
    // Four extra pixels are added to each dimension before the change to twips: a picture 100
    // pixels wide at 15 twips per pixel gives (100 + 4) * 15 = 1560.
    auto measured = [tpp](const QImage& picture) { return QSize((picture.width() + 4) * tpp, (picture.height() + 4) * tpp); };

    const QString panelSql = QStringLiteral(
        "INSERT INTO Panels (TemplateID, PanelID, Picture, PanelLeft, PanelTop, PanelWidth, PanelHeight) "
        "VALUES (?, ?, ?, ?, ?, ?, ?)");
    int mainWidth = 0;
    for (const PictureRow& row : kPicturePanels) {
        const QString path = defaultPath(sourcePath, QString::fromUtf8(row.file));
        const QSize size = measured(provideDefaultPicture(path, QString::fromLatin1(row.bitmap)));
        int left = 0, top = 0;
        if (row.panelId == 0) mainWidth = size.width();
        if (row.panelId == 1) {
            // With a main width of 9000 and a panel of 3000, left becomes 3000. A panel 5 twips
            // wider than the main one gives -5 / 2 = -2.
            left = (mainWidth - size.width()) / 2; // toward zero, also when negative
            top = 4860;
        }
        cn.execute(panelSql, {newTemplateID, row.panelId, path, left, top, size.width(), size.height()});
    }
    // The position is fixed in twips while the size follows the screen: at 15 twips per pixel it
    // is 3900 by 2925.
    cn.execute(QStringLiteral("INSERT INTO Panels (TemplateID, PanelID, PanelLeft, PanelTop, PanelWidth, PanelHeight) "
                              "VALUES (?, -5, 2640, 1225, ?, ?)"),
               {newTemplateID, 260 * tpp, 195 * tpp});
    cn.execute(QStringLiteral("INSERT INTO Panels (TemplateID, PanelID, PanelLeft, PanelTop, PanelWidth, PanelHeight, "
                              "ForeColor, FontSize, Caption) VALUES (?, -6, 2685, 4185, 2940, 240, ?, 9, ?)"),
               {newTemplateID, 0x0000FFFF, QStringLiteral("江州云岚科技有限公司")});

    const QString normal = defaultPath(sourcePath, QStringLiteral("正常按钮.JPG"));
    const QString down = defaultPath(sourcePath, QStringLiteral("按下按钮.JPG"));
    // The returned images are dropped, since the buttons have a fixed size. The calls only make
    // sure that both files exist and can be read before rows refer to them.
    provideDefaultPicture(normal, QStringLiteral("NormalButton"));
    provideDefaultPicture(down, QStringLiteral("DownButton"));

    const QString buttonSql = QStringLiteral(
        "INSERT INTO Buttons (TemplateID, PanelID, ButtonID, ButtonLeft, ButtonTop, ButtonWidth, ButtonHeight, "
        "Picture, DownPicture, OverPicture, Font, FontSize, ForeColor, OverColor, DownColor, MaskColor, ActionType) "
        "VALUES (?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, 9, ?, ?, ?, ?, 0)");
    auto addButton = [&](int id, int left, int top, int width, int height, const QVariant& picture,
                         const QVariant& downPicture, const QVariant& overPicture) {
        cn.execute(buttonSql, {newTemplateID, id, left, top, width, height, picture, downPicture, overPicture,
                               QStringLiteral("宋体"), 0x0000FF00, 0x0000FFFF, 0x00FF0000, 0x00FFFFFF});
    };
    // Two columns of six: ids 0 to 5 on the left, 6 to 11 on the right. Id 7 lands at left 6800,
    // top 1400 + 500 * 1 = 1900. The step of 500 leaves 100 twips between buttons 400 high.
    for (int id = 0; id <= 11; ++id) {
        const int left = id < 6 ? 870 : 6800;
        const int top = 1400 + 500 * (id < 6 ? id : id - 6);
        addButton(id, left, top, 1120, 400, normal, down, QVariant());
    }
    struct Small {
        int id, left;
        const char *picture, *pictureBitmap, *over, *overBitmap;
    };
    const Small smalls[] = {{-1, 8265, "最小化正常.JPG", "MinNormal", "最小化经过.JPG", "MinOver"},
                            {-2, 8526, "退出正常.JPG", "ExitNormal", "退出经过.JPG", "ExitOver"}};
    for (const Small& s : smalls) {
        const QString picture = defaultPath(sourcePath, QString::fromUtf8(s.picture));
        const QString over = defaultPath(sourcePath, QString::fromUtf8(s.over));
        // These two have an over picture and no pressed one, hence the empty QVariant in the
        // middle. The row goes in before its files are provided, which is harmless because a throw
        // below undoes it with the transaction.
        addButton(s.id, s.left, 100, 300, 400, picture, QVariant(), over);
        provideDefaultPicture(picture, QString::fromLatin1(s.pictureBitmap));
        provideDefaultPicture(over, QString::fromLatin1(s.overBitmap));
    }

    // MouseAction tables with and without HostID are both accepted. The two statements take the
    // same three parameters in the same order, so the calls below need not know which one was
    // chosen.
    const bool hostColumn = cn.columnExists(QStringLiteral("MouseAction"), QStringLiteral("HostID"));
    const QString actionSql =
        hostColumn ? QStringLiteral("INSERT INTO MouseAction (TemplateID, PanelID, ButtonID, ActionType, ActionID, "
                                    "CommandID, Para1, Para2, Para3, Para4, HostID) VALUES (?, 0, ?, 1, 0, ?, 0, 0, 0, 0, 0)")
                   : QStringLiteral("INSERT INTO MouseAction (TemplateID, PanelID, ButtonID, ActionType, ActionID, "
                                    "CommandID, Para1, Para2, Para3, Para4) VALUES (?, 0, ?, 1, 0, ?, 0, 0, 0, 0)");
    cn.execute(actionSql, {newTemplateID, -1, -1}); // 主界面最小化
    cn.execute(actionSql, {newTemplateID, -2, -2}); // 退出PC控制
}

void WriteNewTemplateDefaults(int newTemplateID) {
    WriteNewTemplateDefaults(cnMain, newTemplateID, gSourcePath, ui::twipsPerPixel());
}

} // namespace zq::designer
