// Rows of the canvas's edits, each change in its own short transaction.
#include "CanvasEditing.h"

#include "Artwork.h"
#include "Helpers.h"
#include "ui/Geometry.h"

#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

namespace zq::designer {

namespace {
// Paths are built in stored form with backslashes, so they can go into a Picture column as they
// are; writeBitmapWhenMissing passes them through NativePath before it touches the disk.
QString defaultPicture(const QString& sourcePath, const QString& name) {
    return StoredPath(sourcePath, QStringLiteral("\\Template\\Default\\") + name);
}

// True means the file is there afterwards, whether found or just written. An existing file is
// never overwritten, so a default picture that was replaced by hand survives; a null image counts
// as failure only when the file is missing.
bool writeBitmapWhenMissing(const QString& stored, const QImage& picture) {
    if (FileExists(stored)) return true;
    if (picture.isNull()) return false;
    if (!MakeFolders(stored, true)) return false;
    // The format is named outright because the button pictures end in .JPG, and QImage would
    // otherwise choose the encoder from the suffix.
    return picture.save(NativePath(stored), "BMP");
}

// Runs `work` in a transaction; false (rolled back) when it throws.
template <typename Work> bool inTransaction(db::Connection& cn, Work&& work) {
    // The begin has its own try block: when it fails there is no transaction of ours to roll back.
    try {
        cn.BeginTrans();
    } catch (const db::DbError&) {
        return false;
    }
    try {
        // Work can also refuse by returning false, which undoes its statements just as a DbError
        // does. The storing functions use this when their UPDATE did not hit exactly one row.
        if (!work()) {
            cn.RollbackTrans();
            return false;
        }
        cn.CommitTrans();
        return true;
    } catch (const db::DbError&) {
        // A failing rollback is swallowed, since the caller learns of the failure from the false
        // result either way.
        try {
            cn.RollbackTrans();
        } catch (const db::DbError&) {
        }
        return false;
    }
}
} // namespace

QString normalButtonPicturePath(const QString& sourcePath) {
    return defaultPicture(sourcePath, QStringLiteral("正常按钮.JPG"));
}
QString downButtonPicturePath(const QString& sourcePath) {
    return defaultPicture(sourcePath, QStringLiteral("按下按钮.JPG"));
}
QString controlAreaPicturePath(const QString& sourcePath) {
    return defaultPicture(sourcePath, QStringLiteral("Module.bmp"));
}

QImage defaultButtonPicture(bool pressed) {
    return artwork::templatePicture(pressed ? QStringLiteral("DownButton") : QStringLiteral("NormalButton"));
}

bool ensureDefaultButtonPictures(const QString& sourcePath) {
    // Both results are taken before they are combined; a direct && of the calls would skip the
    // second picture whenever the first one failed.
    const bool normal =
        writeBitmapWhenMissing(normalButtonPicturePath(sourcePath), defaultButtonPicture(false));
    const bool down = writeBitmapWhenMissing(downButtonPicturePath(sourcePath), defaultButtonPicture(true));
    return normal && down;
}

// The two corners may come in any drag direction only as far as boxBetween orders them; the test
// itself is strict, so a box exactly kNewButtonMinTwips wide or high is refused.
bool isNewButtonBox(int x1, int y1, int x2, int y2) {
    const TwipsBox b = boxBetween(x1, y1, x2, y2);
    return b.width > kNewButtonMinTwips && b.height > kNewButtonMinTwips;
}

// Proposes an id from the panel's highest one across all templates, whereas InsertButtonRecord
// looks at a single template. MAX over no rows gives one row holding null, hence both tests: an
// empty panel yields 1, a highest id of 7 yields 8.
int drawnButtonId(db::Connection& cn, int panelId) {
    auto rs = cn.query(QStringLiteral("SELECT MAX(ButtonID) AS M FROM Buttons WHERE PanelID=?"), {panelId});
    if (rs.isEOF() || rs.isNull(QStringLiteral("M"))) return 1;
    return std::max(1, rs.int32(QStringLiteral("M")) + 1);
}

// Returns the id really used, which may be higher than record.buttonId, so callers must go on with
// the result. Unlike the functions built on inTransaction, it reports failure by throwing DbError.
int InsertButtonRecord(db::Connection& cn, const ButtonRecord& record) {
    cn.BeginTrans();
    try {
        // The highest id is read inside the same transaction as the insert. With a highest id of
        // 5, a wanted 3 becomes 6 and a wanted 9 stays 9; with no rows, a wanted 0 becomes 1.
        auto rs = cn.query(
            QStringLiteral("SELECT MAX(ButtonID) AS M FROM Buttons WHERE TemplateID=? AND PanelID=?"),
            {record.templateId, record.panelId});
        int id = std::max(1, record.buttonId);
        if (!rs.isEOF() && !rs.isNull(QStringLiteral("M")))
            id = std::max(id, rs.int32(QStringLiteral("M")) + 1);
        // Colours are stored as signed 32-bit numbers: 0x80000005 goes in as -2147483643, and the
        // quint32 cast in readButtonRecord brings the same bits back. The values must stay in the
        // order of the column list.
        cn.execute(
            QStringLiteral("INSERT INTO Buttons (TemplateID, PanelID, ButtonID, ActionType, Picture, "
                           "OverPicture, DownPicture, Font, FontSize, ButtonLeft, ButtonTop, ButtonWidth, "
                           "ButtonHeight, Caption, Tip, ForeColor, UseMaskColor, MaskColor) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {record.templateId, record.panelId, id, record.actionType, record.picture, record.overPicture,
             record.downPicture, record.font, record.fontSize, record.box.left, record.box.top,
             record.box.width, record.box.height, record.caption, record.tip,
             qint64(qint32(record.foreColor)), record.useMaskColor, qint64(qint32(record.maskColor))});
        cn.CommitTrans();
        return id;
    } catch (const db::DbError&) {
        try {
            cn.RollbackTrans();
        } catch (const db::DbError&) {
        }
        // Rethrows the error that stopped the insert, not one from the rollback.
        throw;
    }
}

std::optional<ButtonRecord> readButtonRecord(db::Connection& cn, int templateId, int panelId, int buttonId) {
    auto rs =
        cn.query(QStringLiteral("SELECT * FROM Buttons WHERE TemplateID=? AND PanelID=? AND ButtonID=?"),
                 {templateId, panelId, buttonId});
    if (rs.isEOF()) return std::nullopt;
    ButtonRecord r;
    r.templateId = templateId;
    r.panelId = panelId;
    r.buttonId = buttonId;
    r.box = {rs.int32("ButtonLeft"), rs.int32("ButtonTop"), rs.int32("ButtonWidth"),
             rs.int32("ButtonHeight")};
    r.caption = rs.text("Caption");
    r.tip = rs.text("Tip");
    r.font = rs.text("Font");
    r.fontSize = rs.number("FontSize");
    r.foreColor = quint32(rs.integer("ForeColor"));
    r.maskColor = quint32(rs.integer("MaskColor"));
    r.useMaskColor = rs.integer("UseMaskColor") != 0;
    r.picture = rs.text("Picture");
    r.overPicture = rs.text("OverPicture");
    r.downPicture = rs.text("DownPicture");
    r.actionType = rs.int32("ActionType");
    return r;
}

// The button's MouseAction rows go in the same transaction, so a failure cannot leave actions
// without their button. Deleting a button that has no row still returns true.
bool DeleteButtonRecords(db::Connection& cn, int templateId, int panelId, int buttonId) {
    return inTransaction(cn, [&] {
        cn.execute(QStringLiteral("DELETE FROM MouseAction WHERE ButtonID=? AND PanelID=? AND TemplateID=?"),
                   {buttonId, panelId, templateId});
        cn.execute(QStringLiteral("DELETE FROM Buttons WHERE ButtonID=? AND PanelID=? AND TemplateID=?"),
                   {buttonId, panelId, templateId});
        return true;
    });
}

bool storeButtonPlace(db::Connection& cn, int templateId, int panelId, int buttonId, const TwipsBox& box) {
    return inTransaction(cn, [&] {
        // Exactly one row must change; for a button that is not in the table the count is 0, and
        // the result is false after a rollback.
        return cn.execute(QStringLiteral("UPDATE Buttons SET ButtonLeft=?, ButtonTop=?, ButtonWidth=?, "
                                         "ButtonHeight=? WHERE TemplateID=? AND PanelID=? AND ButtonID=?"),
                          {box.left, box.top, box.width, box.height, templateId, panelId, buttonId}) == 1;
    });
}

bool storePanelPlace(db::Connection& cn, int templateId, int panelId, const TwipsBox& box) {
    return inTransaction(cn, [&] {
        return cn.execute(
                   QStringLiteral("UPDATE Panels SET PanelLeft=?, PanelTop=?, PanelWidth=?, PanelHeight=? "
                                  "WHERE TemplateID=? AND PanelID=?"),
                   {box.left, box.top, box.width, box.height, templateId, panelId}) == 1;
    });
}

// An empty result covers both a missing row and a failed read; callers cannot tell them apart.
std::optional<TwipsBox> storedButtonPlace(db::Connection& cn, int templateId, int panelId, int buttonId) {
    try {
        auto r = readButtonRecord(cn, templateId, panelId, buttonId);
        if (!r) return std::nullopt;
        return r->box;
    } catch (const db::DbError&) {
        return std::nullopt;
    }
}

std::optional<TwipsBox> storedPanelPlace(db::Connection& cn, int templateId, int panelId) {
    try {
        auto rs = cn.query(QStringLiteral("SELECT PanelLeft, PanelTop, PanelWidth, PanelHeight FROM Panels "
                                          "WHERE TemplateID=? AND PanelID=?"),
                           {templateId, panelId});
        if (rs.isEOF()) return std::nullopt;
        return TwipsBox{rs.int32("PanelLeft"), rs.int32("PanelTop"), rs.int32("PanelWidth"),
                        rs.int32("PanelHeight")};
    } catch (const db::DbError&) {
        return std::nullopt;
    }
}

// Makes sure panel 1 of the template exists and returns its picture path. An existing row is left
// untouched and its own Picture is returned, even if empty; nullopt stands for a database error
// only.
std::optional<QString> ensureControlAreaRow(db::Connection& cn, int templateId, const QString& sourcePath,
                                            int currentPanel, const TwipsBox& area, const QImage& picture) {
    try {
        auto rs = cn.query(QStringLiteral("SELECT Picture FROM Panels WHERE TemplateID=? AND PanelID=1"),
                           {templateId});
        if (!rs.isEOF()) return rs.text("Picture");
    } catch (const db::DbError&) {
        return std::nullopt;
    }
    const QString stored = controlAreaPicturePath(sourcePath);
    // The file is written before the row and outside its transaction. A failed write does not stop
    // the insert, and a file left by a failed insert is simply found again next time.
    if (!FileExists(stored) && !picture.isNull()) writeBitmapWhenMissing(stored, picture);
    const bool ok = inTransaction(cn, [&] {
        // PanelID is fixed at 1, while currentPanel only goes into the name. Top comes before left
        // here, in the columns and the values alike.
        cn.execute(
            QStringLiteral("INSERT INTO Panels (TemplateID, PanelID, Picture, Name, PanelTop, PanelLeft, "
                           "PanelWidth, PanelHeight, Description) VALUES (?, 1, ?, ?, ?, ?, ?, ?, ?)"),
            {templateId, stored, QStringLiteral("Panel %1").arg(currentPanel), area.top, area.left,
             area.width, area.height, QStringLiteral("ZQ智能中央控制系统")});
        return true;
    });
    if (!ok) return std::nullopt;
    return stored;
}

// The place is in twips and the pointer's movement in pixels: at 15 twips per pixel, a left of 300
// moved by 4 pixels becomes 360.
QPoint dragPlace(int left, int top, QPoint pointerDeltaPixels) {
    const int tpp = ui::twipsPerPixel();
    return {left + pointerDeltaPixels.x() * tpp, top + pointerDeltaPixels.y() * tpp};
}

// Tests the top left corner only, each axis by itself. In a container 1000 wide with a button 200
// wide, -5 becomes 0, 1001 becomes 800, and 900 stays 900. All three arguments must share one
// unit.
QPoint boundDrop(QPoint place, QSize button, QSize container) {
    int x = place.x();
    int y = place.y();
    if (x < 0)
        x = 0;
    else if (x > container.width())
        x = container.width() - button.width();
    if (y < 0)
        y = 0;
    else if (y > container.height())
        y = container.height() - button.height();
    return {x, y};
}

// Puts the lamp 20 twips right of the button and centres it vertically: for a button at top 200
// with height 400, a lamp 100 high gets top 350.
QPoint lampPlace(const TwipsBox& button, int lampHeight) {
    return {button.left + button.width + 20, button.top + int(ui::intDivide(button.height - lampHeight, 2))};
}

// ---- the stand-in property window ----

PlacementSheet::PlacementSheet() : window_(new QWidget) {
    window_->setObjectName(QStringLiteral("frmProperty"));
    window_->setWindowTitle(QStringLiteral("属性"));
    auto* grid = new QGridLayout(window_);
    lblCaption = new QLabel(window_);
    grid->addWidget(lblCaption, 0, 0, 1, 2);
    // This order, left, top, width, height, is the index order that fillFor, setPositionFields and
    // cmdApply_Click rely on.
    const char* names[] = {"左边距", "上边距", "宽度", "高度"};
    for (int i = 0; i < 4; ++i) {
        lblPos[i] = new QLabel(QString::fromUtf8(names[i]), window_);
        txtPos[i] = new QLineEdit(window_);
        txtPos[i]->setObjectName(QStringLiteral("txtPos%1").arg(i));
        grid->addWidget(lblPos[i], i + 1, 0);
        grid->addWidget(txtPos[i], i + 1, 1);
        // Return in a field applies the sheet just like the button. With window_ as context, the
        // connection ends with the window, so the captured this is not used after the destructor.
        QObject::connect(txtPos[i], &QLineEdit::returnPressed, window_, [this] { cmdApply_Click(); });
    }
    cmdApply = new QPushButton(QStringLiteral("应用"), window_);
    grid->addWidget(cmdApply, 5, 1);
    QObject::connect(cmdApply, &QPushButton::clicked, window_, [this] { cmdApply_Click(); });
}

PlacementSheet::~PlacementSheet() {
    // The window has no parent, so it is deleted here; its labels, fields and button are its
    // children and go with it.
    delete window_;
}

// An empty caption keeps the previous title. Disabled fields still get their text, so they show a
// value that cannot be edited.
void PlacementSheet::fillFor(const ObjectSheet& sheet) {
    if (!sheet.caption.isEmpty()) {
        window_->setWindowTitle(sheet.caption);
        lblCaption->setText(sheet.caption);
    }
    for (int i = 0; i < 4; ++i) {
        txtPos[i]->setEnabled(sheet.posEnabled[i]);
        lblPos[i]->setEnabled(sheet.posEnabled[i]);
        txtPos[i]->setText(sheet.pos[i]);
    }
}

// Refreshes enabled fields only; a disabled one keeps the text fillFor gave it.
void PlacementSheet::setPositionFields(const QRect& twips) {
    const int v[] = {twips.x(), twips.y(), twips.width(), twips.height()};
    for (int i = 0; i < 4; ++i)
        if (txtPos[i]->isEnabled()) txtPos[i]->setText(QString::number(v[i]));
}

QString PlacementSheet::positionField(int index) const {
    return index >= 0 && index < 4 ? txtPos[index]->text() : QString();
}

void PlacementSheet::cmdApply_Click() {
    // Nothing is applied while formLoad_ is set or before a handler is attached to onApply.
    if (formLoad_ || !onApply) return;
    // Only enabled fields are filled in; the slots of disabled ones stay as a new Fields has them.
    Fields f;
    for (int i = 0; i < 4; ++i)
        if (txtPos[i]->isEnabled()) f[i] = ValInt(txtPos[i]->text()); // an empty field counts 0
    onApply(f);
}

} // namespace zq::designer
