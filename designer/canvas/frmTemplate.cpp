// frmTemplate: opening, the Enter chain and the save in one transaction with the default content.
#include "frmTemplate.h"

#include "CanvasLogic.h"
#include "Globals.h"
#include "Helpers.h"
#include "TemplateDefaults.h"
#include "frmMain.h"
#include "mdlMain.h"
#include "ui/MsgBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>

using zq::ui::MsgBox;

namespace {
// Lets the user edit the properties of one template and saves them in a single transaction. open()
// decides between a new and an existing template and fills the fields, OpenTemplate adds the modal
// loop, and cmdOk_Click writes the rows, makes the template current and rebuilds the main window's
// list. The members templateId_, isNew_ and saved_ change after a save only once the commit has
// succeeded, so the user can press OK again after a failure. Layout figures are twips at a fixed
// 15 per pixel, cut to whole pixels: 502 becomes 33.
QRect twips(int l, int t, int w, int h) { return QRect(l / 15, t / 15, w / 15, h / 15); }
} // namespace

frmTemplate::frmTemplate(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmTemplate"));
    setWindowTitle(QStringLiteral("模板属性"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(5910 / 15, 3345 / 15);
    QFont f(QStringLiteral("宋体"));
    f.setPointSizeF(9.75);
    setFont(f);

    auto label = [this](const QString& text, QRect r) {
        auto* l = new QLabel(text, this);
        l->setGeometry(r);
        return l;
    };
    auto edit = [this](QRect r) {
        auto* e = new QLineEdit(this);
        e->setGeometry(r);
        // Routes the field's focus and key events through eventFilter, which selects the text and
        // moves along on Enter.
        e->installEventFilter(this);
        return e;
    };
    lblName = label(QStringLiteral("名称"), twips(405, 502, 675, 240));
    txtName = edit(twips(1305, 405, 3750, 375));
    lblAuthor = label(QStringLiteral("作者"), twips(405, 1047, 675, 240));
    txtAuthor = edit(twips(1305, 950, 3750, 375));
    lblCompany = label(QStringLiteral("公司"), twips(405, 1592, 675, 240));
    txtCompany = edit(twips(1305, 1495, 3750, 375));
    chkShowIndicator = new QCheckBox(QStringLiteral("显示功能区指示"), this);
    chkShowIndicator->setGeometry(twips(1320, 2040, 2535, 495));
    cmdOk = new QPushButton(QStringLiteral("确定"), this);
    cmdOk->setGeometry(twips(1215, 2730, 1230, 510));
    // Makes Enter press the button while it has the focus, which is the last step of the Enter
    // chain that starts in the name field.
    cmdOk->setAutoDefault(true);
    cmdExit = new QPushButton(QStringLiteral("退出"), this);
    cmdExit->setGeometry(twips(3105, 2730, 1230, 510));
    setTabOrder(txtName, txtAuthor);
    setTabOrder(txtAuthor, txtCompany);
    setTabOrder(txtCompany, chkShowIndicator);
    setTabOrder(chkShowIndicator, cmdOk);
    setTabOrder(cmdOk, cmdExit);
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });
}

bool frmTemplate::open(int lngTemplateID) {
    templateId_ = lngTemplateID;
    isNew_ = lngTemplateID == -1;
    // Cleared at each opening, so a reused dialog does not report an earlier save.
    saved_ = false;
    if (isNew_) {
        txtAuthor->clear();
        txtCompany->clear();
        txtName->clear();
        chkShowIndicator->setChecked(true);
    } else {
        try {
            zq::db::Recordset rs = cnMain.query(QStringLiteral("SELECT * FROM Template WHERE TemplateID=?"), {lngTemplateID});
            // The requested row is gone, so the dialog turns into one for a new template. Saving
            // then takes a fresh number and does not revive the requested one.
            if (rs.isEOF()) {
                MsgBox(QStringLiteral("模板不存在,新建模板！"), zq::ui::vbExclamation, {}, this);
                templateId_ = -1;
                isNew_ = true;
                txtAuthor->clear();
                txtCompany->clear();
                txtName->clear();
            } else {
                txtName->setText(rs.text(QStringLiteral("Template")));
                txtAuthor->setText(rs.text(QStringLiteral("Author")));
                txtCompany->setText(rs.text(QStringLiteral("Company")));
                // The column index is tested first, so a result without ShowIndicator leaves the
                // box unchecked instead of being asked for a missing column.
                chkShowIndicator->setChecked(rs.columnIndex(QStringLiteral("ShowIndicator")) >= 0 &&
                                             rs.integer(QStringLiteral("ShowIndicator")) != 0);
            }
        } catch (const zq::db::DbError&) {
            MsgBox(QStringLiteral("读取模板数据出现错误，不能打开模板属性！"), zq::ui::vbExclamation, {}, this);
            return false;
        }
    }
    txtName->setFocus();
    return true;
}

void frmTemplate::OpenTemplate(int lngTemplateID) {
    if (!open(lngTemplateID)) return;
    exec();
}

void frmTemplate::cmdExit_Click() { reject(); }

void frmTemplate::cmdOk_Click() {
    if (zq::designer::isBlankTemplateName(txtName->text())) {
        MsgBox(QStringLiteral("模板名称不能为空！"), zq::ui::vbExclamation, {}, this);
        txtName->setFocus();
        return;
    }
    // Works on a copy, because the number taken below is only valid if the transaction commits.
    int id = templateId_;
    try {
        // Stands outside the inner try, so a transaction that could not be started is not rolled
        // back.
        cnMain.BeginTrans();
        try {
            // A new template takes its number inside the transaction; a failed try keeps "new".
            if (isNew_) id = zq::designer::nextTemplateId(cnMain);
            const bool exists =
                !cnMain.query(QStringLiteral("SELECT TemplateID FROM Template WHERE TemplateID=?"), {id}).isEOF();
            // Covers a new template and also an existing one whose row vanished while the dialog
            // was open. The latter comes back under its old number, but without default content,
            // as isNew_ is false.
            if (!exists)
                cnMain.execute(QStringLiteral("INSERT INTO Template (TemplateID, CreateTime) VALUES (?, ?)"),
                               {id, QDateTime::currentDateTime()});
            // Runs for new and existing rows alike, which is why the INSERT sets only the number
            // and the creation time.
            cnMain.execute(QStringLiteral("UPDATE Template SET Template=?, Author=?, Company=?, ShowIndicator=? "
                                          "WHERE TemplateID=?"),
                           {txtName->text(), txtAuthor->text(), txtCompany->text(),
                            chkShowIndicator->isChecked() ? 1 : 0, id});
            // Uses cnMain as well, so the default panels, buttons and actions are committed or
            // undone together with the Template row.
            if (isNew_) zq::designer::WriteNewTemplateDefaults(id);
            cnMain.CommitTrans();
        } catch (...) {
            cnMain.RollbackTrans();
            throw;
        }
    } catch (const zq::db::DbError&) {
        MsgBox(zq::designer::kSaveFailed, zq::ui::vbExclamation, {}, this);
        return;
    }
    // Saved: from here on nothing is reported as a failed save.
    templateId_ = id;
    isNew_ = false;
    saved_ = true;
    hide();
    // Must be set before the refill, which looks for this number to choose the list entry.
    gCurrentTemplateID = id;
    refillTemplateList();
    accept();
}

void frmTemplate::refillTemplateList() {
    frmMain* main = zq::designer::mainWindow();
    if (!main) return;
    struct Entry {
        QString name;
        int id;
    };
    std::vector<Entry> entries;
    // The whole result is collected before the combo box is touched, so a failed read leaves the
    // old list in place.
    try {
        zq::db::Recordset rs = cnMain.query(QStringLiteral("SELECT TemplateID, Template FROM Template"));
        for (; !rs.isEOF(); rs.MoveNext())
            entries.push_back({rs.text(QStringLiteral("Template")), rs.int32(QStringLiteral("TemplateID"))});
    } catch (const zq::db::DbError&) {
        MsgBox(QStringLiteral("模板已经保存，但模板列表不能刷新！"), zq::ui::vbExclamation, {}, main);
        return;
    }
    // A stable sort keeps templates whose names compare equal in the order the query returned
    // them.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return zq::NameLess(a.name, b.name); });
    QComboBox* cbo = main->cboTemplates;
    int match = -1;
    {
        // Clearing the box and adding the first item both change the current index. Blocked
        // signals keep these passing changes from reaching the code that loads templates.
        QSignalBlocker block(cbo);
        cbo->clear();
        for (const Entry& e : entries) {
            // The count before adding is the index the entry is about to get: for the third entry
            // it is 2.
            if (e.id == gCurrentTemplateID) match = cbo->count();
            cbo->addItem(e.name, e.id);
        }
        // Adding to an empty combo box makes item 0 current. Going back to -1 while signals are
        // blocked ensures that the selection below is a real change and is signalled, also when
        // the match is item 0. With no match it stays at -1 and nothing is signalled.
        cbo->setCurrentIndex(-1);
    }
    // Selecting the saved template loads it onto the canvas.
    cbo->setCurrentIndex(match);
}

bool frmTemplate::eventFilter(QObject* watched, QEvent* event) {
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (edit && event->type() == QEvent::FocusIn) {
        // Delayed until the current events are done, because a mouse press that brings the focus
        // would place the cursor afterwards and drop the selection. With the field as context, the
        // call lapses if the field is destroyed first.
        QTimer::singleShot(0, edit, [edit] { edit->selectAll(); });
    } else if (edit && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (edit == txtName) txtAuthor->setFocus();
            else if (edit == txtAuthor) txtCompany->setFocus();
            else if (edit == txtCompany) cmdOk->setFocus();
            // Swallows Enter, which would otherwise reach the dialog and press its default button
            // from the first field.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
