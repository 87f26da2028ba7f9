/*
 * Lets the user pick, create, copy, edit and delete panel sets and returns the ID of the one to
 * open. OpenPset fills the list, selects a set and runs the dialog; selecting a row loads its
 * header into the fields. lngCurrentPSetId, shared with the rest of the program, decides what a
 * save does: -1 creates a set, another value names the set to write. The list rows carry the set
 * IDs, and changes go to the database before the list is brought into line. The dialog is left
 * through the Open button or Escape, which share one path.
 */
#include "frmPSet.h"

#include "Globals.h"
#include "ui/DialogKeys.h"
#include "PanelSetStore.h"
#include "PanelState.h"
#include "ui/MsgBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

namespace zq::panel {

using namespace zq::ui;

frmPSet::frmPSet(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("∞面板设置∞"));
    // With these flags the window has a title bar but asks for no close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    lstPset = new QListWidget(this);
    cboPanelType = new QComboBox(this);
    cboControlerType = new QComboBox(this);
    txtName = new QLineEdit(this);
    txtAuthor = new QLineEdit(this);
    txtCompany = new QLineEdit(this);
    txtCreateTime = new QLineEdit(this);
    txtUpdate = new QLineEdit(this);
    txtUpdate->setReadOnly(true);
    // The button colour sets the two time fields apart from the fields meant for typing.
    for (QLineEdit* t : {txtCreateTime, txtUpdate}) {
        QPalette p = t->palette();
        p.setColor(QPalette::Base, palette().color(QPalette::Button));
        t->setPalette(p);
    }
    chkHasControl = new QCheckBox(QStringLiteral("不使用控制器(&K)"), this);
    chkHasControl->hide();
    cmdNew = new QPushButton(QStringLiteral("新增(&N)"), this);
    cmdCopy = new QPushButton(QStringLiteral("复制(&C)"), this);
    cmdDelete = new QPushButton(QStringLiteral("删除(&D)"), this);
    cmdOk = new QPushButton(QStringLiteral("保存(&S)"), this);
    cmdExit = new QPushButton(QStringLiteral("打开(&O)"), this);
    // None of the buttons becomes the default by taking focus; lstPset_Click makes the Open button
    // the default explicitly.
    for (QPushButton* b : {cmdNew, cmdCopy, cmdDelete, cmdOk, cmdExit}) b->setAutoDefault(false);
    cmdCopy->setEnabled(false);
    cmdExit->setEnabled(false);

    auto* fields = new QGridLayout;
    int row = 0;
    // row is captured by reference, so each call moves on to the next grid line.
    auto add = [&](const QString& caption, QWidget* w) {
        fields->addWidget(new QLabel(caption, this), row, 0);
        fields->addWidget(w, row++, 1);
    };
    add(QStringLiteral("面板类型"), cboPanelType);
    auto* lblControlerType = new QLabel(QStringLiteral("控制器类型"), this);
    lblControlerType->setObjectName(QStringLiteral("lblControlerType"));
    fields->addWidget(lblControlerType, row, 0);
    fields->addWidget(cboControlerType, row++, 1);
    add(QStringLiteral("名称"), txtName);
    add(QStringLiteral("作者"), txtAuthor);
    add(QStringLiteral("公司"), txtCompany);
    add(QStringLiteral("创建时间"), txtCreateTime);
    add(QStringLiteral("上次更新时间"), txtUpdate);
    fields->addWidget(chkHasControl, row++, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {cmdNew, cmdCopy, cmdDelete, cmdOk, cmdExit}) buttons->addWidget(b);
    auto* top = new QHBoxLayout;
    top->addWidget(lstPset, 1);
    top->addLayout(fields, 2);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addLayout(buttons);

    // Selection changes made in code arrive here as well. OpenPset, saving and copying rely on
    // this to load the header of the row they select.
    connect(lstPset, &QListWidget::itemSelectionChanged, this, &frmPSet::lstPset_Click);
    connect(cmdNew, &QPushButton::clicked, this, &frmPSet::cmdNew_Click);
    connect(cmdOk, &QPushButton::clicked, this, &frmPSet::cmdOk_Click);
    connect(cmdCopy, &QPushButton::clicked, this, &frmPSet::cmdCopy_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmPSet::cmdDelete_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmPSet::cmdExit_Click);
    // eventFilter uses these four for moving on with Enter, and the line edits among them for
    // selecting their text on focus.
    for (QWidget* w : {static_cast<QWidget*>(cboPanelType), static_cast<QWidget*>(txtName),
                       static_cast<QWidget*>(txtAuthor), static_cast<QWidget*>(txtCompany)})
        w->installEventFilter(this);
}

void frmPSet::Form_Load() {
    cboPanelType->clear();
    // The item data is the stored model number, which differs from the position: KWB-B is third in
    // the box but stands for 0.
    cboPanelType->addItem(QStringLiteral("ZQ"), 1);
    cboPanelType->addItem(QStringLiteral("KWB-A"), 2);
    cboPanelType->addItem(QStringLiteral("KWB-B"), 0);
    cboPanelType->setCurrentIndex(0);
    cboControlerType->clear();
    cboControlerType->addItem(QStringLiteral("QVPro"), 1);
    cboControlerType->addItem(QStringLiteral("QLX"), 2);
    cboControlerType->addItem(QStringLiteral("QLX-E"), 4);
    cboControlerType->setCurrentIndex(0);
    {
        // Clearing and filling must not run lstPset_Click, which would reset lngCurrentPSetId and
        // the fields.
        const QSignalBlocker block(lstPset);
        lstPset->clear();
        try {
            for (const PanelSetHeader& h : listPanelSets(cnMain)) {
                auto* item = new QListWidgetItem(panelSetItemText(h.PsetID, h.PSetName), lstPset);
                item->setData(Qt::UserRole, h.PsetID);
            }
        } catch (const db::DbError&) {
            // Sets that cannot be read are missing from the list.
        }
        lstPset->clearSelection();
        lstPset->setCurrentRow(-1);
    }
    // With no set to act on, just New stays usable.
    if (lstPset->count() == 0) {
        for (QPushButton* b : {cmdCopy, cmdDelete, cmdExit, cmdOk}) b->setEnabled(false);
    }
}

// The ID comes from the item data, never from the displayed text; -1 means nothing is selected.
int frmPSet::selectedId() const {
    const auto items = lstPset->selectedItems();
    return items.isEmpty() ? -1 : items.first()->data(Qt::UserRole).toInt();
}

// The models can be chosen for a new set and are fixed once it is stored, as savePanelSetHeader
// keeps those of an existing row.
void frmPSet::setModelsLocked(bool locked) {
    cboPanelType->setEnabled(!locked);
    cboControlerType->setEnabled(!locked);
}

void frmPSet::selectModel(QComboBox* box, int number) {
    // The first entry is the fallback for a number the box does not hold, since findData then
    // gives -1. For the controller box, 4 selects the third entry and 7 would leave the first.
    box->setCurrentIndex(0);
    const int i = box->findData(number);
    if (i >= 0) box->setCurrentIndex(i);
}

// Runs on each change of the selection. With a set selected it loads the stored header, so text
// typed but not saved is replaced. With none it clears the text fields and switches off everything
// that needs a set.
void frmPSet::lstPset_Click() {
    if (lstPset->selectedItems().isEmpty()) {
        lngCurrentPSetId = -1;
        cboPanelType->setCurrentIndex(0);
        for (QLineEdit* t : {txtName, txtAuthor, txtCompany, txtCreateTime, txtUpdate}) t->clear();
        for (QPushButton* b : {cmdDelete, cmdOk, cmdExit, cmdCopy}) b->setEnabled(false);
        return;
    }
    try {
        if (auto h = readPanelSet(cnMain, selectedId())) {
            lngCurrentPSetId = h->PsetID;
            txtAuthor->setText(h->Author);
            txtCompany->setText(h->Company);
            txtName->setText(h->PSetName);
            selectModel(cboPanelType, h->PanelType);
            selectModel(cboControlerType, h->ControlerType);
            setModelsLocked(true);
            txtCreateTime->setText(panelSetTimeText(h->CreateTime));
            txtUpdate->setText(panelSetTimeText(h->LastUpdateTime));
            // A factory set can be opened, but not deleted, saved or copied.
            for (QPushButton* b : {cmdDelete, cmdOk, cmdCopy}) b->setEnabled(!h->isFactory);
            chkHasControl->setChecked(h->UseController != 0);
        }
    } catch (const db::DbError&) {
    }
    cmdExit->setEnabled(true);
    // Enter now opens the selected set, unless the focused widget uses the key itself.
    cmdExit->setDefault(true);
}

// Prepares the fields for a new set without writing anything; the row is created by cmdOk_Click.
void frmPSet::cmdNew_Click() {
    cboPanelType->setCurrentIndex(0);
    setModelsLocked(false);
    txtAuthor->clear();
    txtCompany->clear();
    txtName->clear();
    // For display: saving takes the current time anew instead of reading it back from the fields.
    const QString now = panelSetTimeText(QDateTime::currentDateTime());
    txtCreateTime->setText(now);
    txtUpdate->setText(now);
    chkHasControl->setChecked(false);
    cmdDelete->setEnabled(false);
    cmdOk->setEnabled(true);
    // Makes the next save take a fresh ID rather than overwrite the set that was open before.
    lngCurrentPSetId = -1;
    cboPanelType->setFocus();
}

void frmPSet::cmdOk_Click() {
    // Blanks are ignored for this test but kept in the stored name: three spaces are refused,
    // while a leading space before a letter is saved.
    if (txtName->text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("面板设置名称不能为空！"), vbExclamation, {}, this);
        txtName->setFocus();
        return;
    }
    // Kept so that a failed save can put the ID back; otherwise a new set that was never stored
    // would count as the current one.
    const int before = lngCurrentPSetId;
    try {
        PanelSetHeader h;
        h.PsetID = lngCurrentPSetId == -1 ? nextPanelSetId(cnMain) : lngCurrentPSetId;
        h.PSetName = txtName->text();
        h.Author = txtAuthor->text();
        h.Company = txtCompany->text();
        h.PanelType = cboPanelType->currentData().toInt();
        h.ControlerType = cboControlerType->currentData().toInt();
        h.UseController = chkHasControl->isChecked() ? 1 : 0;
        lngCurrentPSetId = h.PsetID;
        const bool isNew = savePanelSetHeader(cnMain, h, QDateTime::currentDateTime());
        const QString text = panelSetItemText(h.PsetID, h.PSetName);
        if (isNew) {
            auto* item = new QListWidgetItem(text, lstPset);
            // The ID has to be on the item before it is selected, because selecting it runs
            // lstPset_Click, which reads the header by that ID. This also locks the models of the
            // new set.
            item->setData(Qt::UserRole, h.PsetID);
            lstPset->setCurrentItem(item);
            item->setSelected(true);
        } else if (!lstPset->selectedItems().isEmpty()) {
            lstPset->selectedItems().first()->setText(text);
        }
    } catch (const db::DbError& e) {
        lngCurrentPSetId = before;
        MsgBox(QStringLiteral("面板设置保存失败！\n\n") + e.text(), vbExclamation, {}, this);
    }
}

void frmPSet::cmdCopy_Click() {
    if (lstPset->selectedItems().isEmpty()) {
        cmdCopy->setEnabled(false);
        return;
    }
    std::optional<PanelSetHeader> src;
    try {
        // The header is read again, so the copy is made from the stored set and not from unsaved
        // text in the fields.
        src = readPanelSet(cnMain, selectedId());
    } catch (const db::DbError&) {
    }
    // Reached both when the row no longer exists and when reading it failed.
    if (!src) {
        MsgBox(QStringLiteral("面板设置复制失败。\n\n面板设置不存在！"), vbExclamation, {}, this);
        return;
    }
    try {
        // One above the highest ID: with sets 1, 2 and 7 the copy becomes 8, and gaps are not
        // filled.
        const int newId = nextPanelSetId(cnMain);
        const int n = copyPanelSet(cnMain, *src, newId, QDateTime::currentDateTime());
        // Set after copyPanelSet has succeeded, so a failed copy leaves the current set unchanged.
        lngCurrentPSetId = newId;
        auto* item = new QListWidgetItem(panelSetItemText(newId, QStringLiteral("复制 ") + src->PSetName), lstPset);
        item->setData(Qt::UserRole, newId);
        lstPset->setCurrentItem(item);
        item->setSelected(true);
        MsgBox(QStringLiteral("面板设置复制完成，共复制了 ") + QString::number(n) + QStringLiteral(" 条记录！"),
               vbInformation, {}, this);
        txtName->setFocus();
    } catch (const db::DbError&) {
        MsgBox(QStringLiteral("面板设置复制失败！"), vbCritical, {}, this);
    }
}

void frmPSet::cmdDelete_Click() {
    const auto items = lstPset->selectedItems();
    if (items.isEmpty()) return;
    if (MsgBox(QStringLiteral("真的要删除面板设置 ") + txtName->text() + QStringLiteral(" 吗？"), vbYesNo | vbQuestion,
               {}, this) == vbYes) {
        try {
            // The database comes first: when this throws, the list item stays.
            deletePanelSet(cnMain, items.first()->data(Qt::UserRole).toInt());
            // Removing the item can make Qt move on to a neighbour. Blocking the signal keeps that
            // row from being loaded, and clearing the selection leaves no set chosen.
            const QSignalBlocker block(lstPset);
            delete items.first();
            lstPset->clearSelection();
        } catch (const db::DbError&) {
        }
    }
    // Also reached after a "no" or a failed deletion; the row is then still selected and the
    // buttons keep their state.
    if (lstPset->selectedItems().isEmpty()) {
        for (QPushButton* b : {cmdDelete, cmdCopy, cmdExit, cmdOk}) b->setEnabled(false);
    }
}

void frmPSet::cmdExit_Click() {
    // Escape calls this method directly, so without the test it could leave the dialog while
    // opening is switched off.
    if (!cmdExit->isEnabled()) return;
    // Hidden first, so that a close event arriving from here on finds the dialog invisible and is
    // not refused by closeEvent.
    hide();
    done(QDialog::Accepted);
}

// Fills the list, selects the requested set and returns the ID selected at the end, or -1 for
// none. A non-empty run is called in place of the modal loop, so the caller can work the dialog
// itself.
int frmPSet::OpenPset(int lngPSetId, const std::function<void(frmPSet&)>& run) {
    Form_Load();
    // The first row is the starting choice, which is the most recently updated set. It stays
    // selected when lngPSetId is -1 or not in the list.
    if (lstPset->count() > 0) {
        lstPset->setCurrentRow(0);
        lstPset->item(0)->setSelected(true);
    }
    if (lngPSetId != -1) {
        for (int i = 0; i < lstPset->count(); ++i)
            if (lstPset->item(i)->data(Qt::UserRole).toInt() == lngPSetId) {
                lstPset->setCurrentRow(i);
                lstPset->item(i)->setSelected(true);
            }
    }
    // The set being edited is the one whose header is shown; a save then updates it, never a new one.
    lngCurrentPSetId = lstPset->selectedItems().isEmpty() ? lngPSetId : selectedId();
    if (run)
        run(*this);
    else
        exec();
    return selectedId();
}

void frmPSet::keyPressEvent(QKeyEvent* event) {
    // QDialog would reject on Escape; here the key acts as the Open button.
    if (event->key() == Qt::Key_Escape) {
        cmdExit_Click();
        return;
    }
    if (zq::ui::pressFocusedButton(this, event)) return;
    QDialog::keyPressEvent(event);
}

void frmPSet::closeEvent(QCloseEvent* event) {
    // Left only through "打开(&O)".
    if (isVisible() && result() != QDialog::Accepted) event->ignore();
}

// Enter walks from the panel type through name, author and company to the Save button. It gives
// that button the focus without pressing it.
bool frmPSet::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
            QWidget* next = nullptr;
            if (watched == cboPanelType) next = txtName;
            else if (watched == txtName) next = txtAuthor;
            else if (watched == txtAuthor) next = txtCompany;
            else if (watched == txtCompany) next = cmdOk;
            if (next) {
                next->setFocus();
                // Consuming the key keeps it from reaching the dialog, where it could press the
                // default Open button.
                return true;
            }
        }
    } else if (event->type() == QEvent::FocusIn) {
        // Delayed until the event loop runs again, since the mouse click that gave the focus would
        // otherwise undo the selection. With t as the context object, nothing is called if the
        // field is gone by then.
        if (auto* t = qobject_cast<QLineEdit*>(watched)) QTimer::singleShot(0, t, &QLineEdit::selectAll);
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace zq::panel
