// frmRS export and import modes: ticked codes into a code file, one code at a time out of a code file or
// an older fixed-record file.
#include "CodeFile.h"
#include "CodeFileTree.h"
#include "Globals.h"
#include "Helpers.h"
#include "RsCodeFiles.h"
#include "RsCodeText.h"
#include "frmRS.h"
#include "os/Cp936.h"
#include "ui/FileDialog.h"
#include "ui/MsgBox.h"
#include "ui/Tag.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

using namespace zq;
using namespace zq::designer;
using zq::ui::MsgBox;

namespace {
constexpr int kFunctionIdRole = rscode::kCodeFileTreeValueRole;
const QString kImportFailed = QStringLiteral("Rs232控制码导入不成功!");

QString programFolder() {
    return QCoreApplication::applicationDirPath();
}

QString absolutePath(const QString& path) {
    return QFileInfo(path).absoluteFilePath();
}
} // namespace

// ---- export ----

void frmRS::cmdExport_Click() {
    ui::setTag(cmdSave, QStringLiteral("Export"));
    cmdImportCode->setEnabled(false);
    cmdExport->setEnabled(false);
    cmdNew->setEnabled(false);
    cmdSave->setEnabled(false);
    cmdExit->setText(QStringLiteral("返回"));
    fraImport->hide();
    fraRsDetail->hide();
    fraExport->setTitle(QStringLiteral("导出RS232控制码　共有　０　条控制码！"));
    fraExport->show();
    lstRs->hide();
    {
        QSignalBlocker block(lstRsExport);
        lstRsExport->clear();
        for (int i = 0; i < lstRs->count(); ++i) {
            auto* item = new QListWidgetItem(lstRs->item(i)->text());
            item->setData(Qt::UserRole, lstRs->item(i)->data(Qt::UserRole));
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
            lstRsExport->addItem(item);
        }
        lstRsExport->setCurrentRow(-1);
    }
    if (QListWidgetItem* top = lstRs->itemAt(0, 0))
        lstRsExport->scrollToItem(lstRsExport->item(lstRs->row(top)));
    lstRsExport->show();
    lstRsExport->setFocus();
}

void frmRS::lstRsExport_ItemCheck() {
    int ticked = 0;
    for (int i = 0; i < lstRsExport->count(); ++i)
        if (lstRsExport->item(i)->checkState() == Qt::Checked) ++ticked;
    fraExport->setTitle(QStringLiteral("导出控制码  共有 %1　条控制码！").arg(ticked));
    cmdSave->setEnabled(ticked > 0);
}

void frmRS::lstRsExport_Click() {
    const int row = lstRsExport->currentRow();
    if (row >= 0 && row < lstRs->count()) {
        if (lstRs->currentRow() == row)
            lstRs_Click();
        else
            lstRs->setCurrentRow(row);
    }
}

void frmRS::clearMakers() {
    QSignalBlocker a(cboMaker), b(cboDevice);
    cboMaker->clear();
    cboDevice->clear();
    txtDeviceDescription->clear();
}

bool frmRS::openCodeFileOn(const QString& path, bool forReading) {
    cnCodeFile.reset();
    std::unique_ptr<db::Connection> cn = rscode::openEditorCodeFile(path, forReading);
    if (!cn) return false;
    try {
        // An empty file opens as an empty database: without the tables it is no code file.
        for (const QString& table : codefile::codeFileTables())
            if (!cn->tableExists(table)) return false;
    } catch (const db::DbError&) {
        return false;
    }
    cnCodeFile = std::move(cn);
    return true;
}

void frmRS::cmdExportFile_Click() {
    const QString path =
        ui::chooseFile({ui::FileChoice::Save, QStringLiteral("保存RS232控制码"), programFolder(),
                        QStringLiteral("(*.irc)控制码文件 (*.irc);;(*.*)所有文件 (*)")},
                       this);
    if (path.isEmpty()) return;
    txtExportFile->setText(path);
    listedFile_.clear();
    if (!FileExists(path)) {
        cnCodeFile.reset();
        clearMakers();
        listedFile_ = absolutePath(path);
        return;
    }
    if (!openCodeFileOn(path)) {
        clearMakers();
        MsgBox(QStringLiteral("指定的控制码文件格式不正确！"), ui::vbExclamation, {}, this);
        return;
    }
    clearMakers();
    try {
        QSignalBlocker block(cboMaker);
        for (const codefile::Maker& m : codefile::readMakers(*cnCodeFile))
            cboMaker->addItem(m.MakerName, m.MakerID);
        cboMaker->setCurrentIndex(-1);
    } catch (const db::DbError&) {
        clearMakers();
        MsgBox(QStringLiteral("指定的控制码文件格式不正确！"), ui::vbExclamation, {}, this);
        return;
    }
    listedFile_ = absolutePath(path);
    if (cboMaker->count() > 0) cboMaker->setCurrentIndex(0);
}

void frmRS::relistExportBoxes() {
    const QString maker = cboMaker->currentText();
    const QString device = cboDevice->currentText();
    const QString description = txtDeviceDescription->toPlainText();
    rscode::ExportChoices c;
    try {
        c = rscode::exportChoices(*cnCodeFile, maker, device, codefile::DeviceTypeRs);
    } catch (const db::DbError&) {
    }
    QSignalBlocker a(cboMaker), b(cboDevice);
    cboMaker->clear();
    cboDevice->clear();
    for (const codefile::Maker& m : c.makers)
        cboMaker->addItem(m.MakerName, m.MakerID);
    for (const codefile::Device& d : c.devices)
        cboDevice->addItem(d.DeviceName, d.DeviceID);
    cboMaker->setCurrentIndex(c.maker);
    if (c.maker < 0) cboMaker->setEditText(maker);
    cboDevice->setCurrentIndex(c.device);
    if (c.device < 0) cboDevice->setEditText(device);
    txtDeviceDescription->setPlainText(description);
    listedFile_ = absolutePath(cnCodeFile->path());
}

void frmRS::cboMaker_Click() {
    if (!ui::tag(cboMaker).isEmpty()) return;
    {
        QSignalBlocker block(cboDevice);
        cboDevice->clear();
    }
    txtDeviceDescription->clear();
    if (cboMaker->currentIndex() < 0 || !cnCodeFile) return;
    try {
        QSignalBlocker block(cboDevice);
        for (const codefile::Device& d :
             codefile::readDevices(*cnCodeFile, cboMaker->currentData().toInt(), codefile::DeviceTypeRs))
            cboDevice->addItem(d.DeviceName, d.DeviceID);
        cboDevice->setCurrentIndex(-1);
    } catch (const db::DbError&) {
        return;
    }
    if (cboDevice->count() > 0) cboDevice->setCurrentIndex(0);
}

void frmRS::cboDevice_Click() {
    if (!ui::tag(cboDevice).isEmpty()) return;
    txtDeviceDescription->clear();
    if (cboDevice->currentIndex() < 0 || !cnCodeFile) return;
    try {
        if (auto d = codefile::readDevice(*cnCodeFile, cboDevice->currentData().toInt()))
            txtDeviceDescription->setPlainText(d->Description);
    } catch (const db::DbError&) {
    }
}

bool frmRS::selectTypedItem(QComboBox* box) {
    if (box->currentIndex() >= 0) return true;
    const QString typed = box->currentText().trimmed();
    for (int i = 0; i < box->count(); ++i)
        if (box->itemText(i) == typed) {
            ui::ProgramTagGuard guard(box);
            box->setCurrentIndex(i);
            return true;
        }
    return false;
}

void frmRS::exportSave() {
    const QString path = txtExportFile->text();
    if (!FileExists(path) && !codefile::CreateCodeFile(path)) return;
    // A file open only for reading (an import source) is opened again for writing.
    if (!cnCodeFile || !cnCodeFile->isOpen() || cnCodeFile->path() != path || cnCodeFile->isReadOnly()) {
        if (!openCodeFileOn(path)) {
            MsgBox(QStringLiteral("创建控制码文件失败，其检查后重试!"), ui::vbExclamation, {}, this);
            return;
        }
    }
    // Boxes filled from another file (the path was typed since): their names are looked up in this one.
    if (listedFile_ != absolutePath(path)) relistExportBoxes();
    db::Connection& cf = *cnCodeFile;
    const QString makerText = cboMaker->currentText();
    const QString deviceText = cboDevice->currentText().trimmed();
    int makerId = -1, deviceId = -1;
    bool newMaker = false, newDevice = false;
    try {
        cf.BeginTrans();
        if (selectTypedItem(cboMaker)) {
            makerId = cboMaker->currentData().toInt();
        } else {
            makerId = codefile::insertMaker(cf, makerText);
            newMaker = true;
        }
        const bool existingDevice = selectTypedItem(cboDevice);
        QByteArray password;
        for (int i = 0; i < lstRsExport->count() && password.isEmpty(); ++i) {
            if (lstRsExport->item(i)->checkState() != Qt::Checked) continue;
            db::Recordset r = cnMain.query(QStringLiteral("SELECT CodePassword FROM RsCode WHERE ID=?"),
                                           {lstRsExport->item(i)->data(Qt::UserRole)});
            if (!r.isEOF()) password = r.bytes(QStringLiteral("CodePassword"));
        }
        const QDateTime now = QDateTime::currentDateTime();
        if (existingDevice) {
            deviceId = cboDevice->currentData().toInt();
            rscode::updateExportedDevice(cf, deviceId, txtDeviceDescription->toPlainText(), password, now);
        } else {
            codefile::Device d;
            d.MakerID = makerId;
            d.DeviceName = deviceText;
            d.DeviceType = codefile::DeviceTypeRs;
            d.Description = txtDeviceDescription->toPlainText();
            d.CodePassword = password;
            d.CreateTime = now;
            d.LastUpdateTime = now;
            d.Baud = cboRsBaud->currentData().toInt();
            d.Parity = cboRsParity->currentData().toInt();
            d.Databit = cboDatabit->currentData().toInt();
            d.FlowControl = cboFlowControl->currentData().toInt();
            deviceId = codefile::insertDevice(cf, d);
            newDevice = true;
        }
        std::vector<codefile::DeviceFunction> functions;
        int counter = 1;
        for (int i = 0; i < lstRsExport->count(); ++i) {
            if (lstRsExport->item(i)->checkState() != Qt::Checked) continue;
            db::Recordset r = cnMain.query(QStringLiteral("SELECT Function, Code FROM RsCode WHERE ID=?"),
                                           {lstRsExport->item(i)->data(Qt::UserRole)});
            if (r.isEOF()) continue;
            functions.push_back(
                {deviceId, counter++, r.text(QStringLiteral("Function")), r.bytes(QStringLiteral("Code"))});
        }
        codefile::replaceFunctions(cf, deviceId, functions);
        cf.CommitTrans();
    } catch (const db::DbError&) {
        if (cf.inTransaction()) {
            try {
                cf.RollbackTrans();
            } catch (const db::DbError&) {
            }
        }
        MsgBox(QStringLiteral("保存控制码文件失败！"), ui::vbExclamation, {}, this);
        return;
    }
    if (newMaker) {
        cboMaker->addItem(makerText, makerId);
        cboMaker->setCurrentIndex(cboMaker->count() - 1);
    }
    if (newDevice && cboDevice->currentIndex() < 0) {
        const int i = cboDevice->findData(deviceId);
        if (i >= 0) {
            cboDevice->setCurrentIndex(i);
        } else {
            cboDevice->addItem(deviceText, deviceId);
            cboDevice->setCurrentIndex(cboDevice->count() - 1);
        }
    }
    MsgBox(QStringLiteral("控制码导出成功！"), ui::vbInformation, {}, this);
}

void frmRS::leaveExport() {
    cmdImportCode->setEnabled(true);
    cmdExport->setEnabled(true);
    cmdExit->setText(QStringLiteral("退出"));
    ui::setTag(cmdSave, QString());
    fraExport->hide();
    lstRsExport->hide();
    fraRsDetail->show();
    lstRs->show();
    lstRs->setFocus();
    cmdNew->setEnabled(true);
    cmdSave->setDefault(true);
    cmdSave->setEnabled(lstRs->currentItem() && lstRs->currentItem()->isSelected());
}

// ---- import ----

void frmRS::cmdImportCode_Click() {
    fraRsDetail->hide();
    fraImport->show();
    cmdOpen->setFocus();
    cmdImport->setDefault(true);
    cmdImportCode->setEnabled(false);
    cmdExport->setEnabled(false);
    cmdNew->setEnabled(false);
    ui::setTag(cmdSave, QStringLiteral("Import"));
    cmdExit->setText(QStringLiteral("返回"));
}

void frmRS::leaveImport() {
    fraImport->hide();
    cmdSave->setDefault(true);
    ui::setTag(cmdSave, QString());
    cmdExit->setText(QStringLiteral("退出"));
    fraRsDetail->show();
    cmdExport->setEnabled(true);
    cmdImportCode->setEnabled(true);
    cmdNew->setEnabled(true);
}

void frmRS::clearImportBoxes() {
    for (int i = 0; i < 2; ++i) {
        txtIndex[i]->clear();
        txtMachine[i]->clear();
        txtFunction[i]->clear();
    }
    txtDevDescription->clear();
}

void frmRS::cmdOpen_Click() {
    // A missing code folder would land in the dialog's file name box: start in the program's folder then.
    const QString codeFolder = programFolder() + QStringLiteral("/Code");
    const QString path = ui::chooseFile({ui::FileChoice::Open, QStringLiteral("导入控制码"),
                                         QFileInfo(codeFolder).isDir() ? codeFolder : programFolder(),
                                         QStringLiteral("控制码文件(*.irc) (*.irc);;所有文件(*.*) (*)")},
                                        this);
    if (path.isEmpty()) return;
    // An empty file is never opened as a database: that would write a database header into it.
    if (openCodeFileOn(path, true)) {
        treeFile_ = path;
        try {
            rscode::fillCodeFileTree(trvImport, *cnCodeFile, QStringLiteral("RS232控制码"),
                                     codefile::DeviceTypeRs);
        } catch (const db::DbError&) {
            MsgBox(QStringLiteral("指定的控制码文件格式不正确！"), ui::vbExclamation, {}, this);
        }
        trvImport->show();
        trvImport->setFocus();
        lstImport->hide();
        return;
    }
    // Not a code file: the older file of fixed records.
    QFile file(path);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly)) bytes = file.readAll();
    const rscode::LegacyCodeFile legacy = rscode::readLegacyCodeFile(bytes);
    if (legacy.status == rscode::LegacyCodeFile::Empty) {
        MsgBox(QStringLiteral("导入控制码文件为空，不能导入！"), ui::vbExclamation, {}, this);
    } else if (legacy.status == rscode::LegacyCodeFile::Malformed) {
        MsgBox(QStringLiteral("指定的控制码文件格式不正确！"), ui::vbExclamation, {}, this);
    } else {
        QSignalBlocker block(lstImport);
        lstImport->clear();
        ui::setTag(lstImport, path);
        for (std::size_t i = 0; i < legacy.records.size(); ++i) {
            const rscode::LegacyCodeRecord& r = legacy.records[i];
            const int n = static_cast<int>(i) + 1;
            auto* item = new QListWidgetItem(FitColumns(QString::number(n), 4) + FitColumns(r.DeviceText, 10) +
                                             QLatin1Char(' ') + r.FunctionText);
            item->setData(Qt::UserRole, n);
            lstImport->addItem(item);
        }
        lstImport->setCurrentRow(-1);
    }
    lstImport->show();
    lstImport->setFocus();
    trvImport->hide();
}

void frmRS::trvImport_NodeClick(QTreeWidgetItem* node) {
    if (!node) return;
    const QString key = node->data(0, Qt::UserRole).toString();
    if (key == QLatin1String("root")) return;
    if (key.startsWith(QLatin1Char('M')) || key.startsWith(QLatin1Char('D'))) {
        clearImportBoxes();
        if (key.startsWith(QLatin1Char('D')))
            txtDevDescription->setText(node->data(0, kFunctionIdRole).toString());
        cmdImport->setEnabled(false);
        return;
    }
    QTreeWidgetItem* parent = node->parent();
    std::optional<codefile::DeviceFunction> f;
    std::optional<codefile::Device> d;
    const bool onTreeFile = cnCodeFile && cnCodeFile->isOpen() && cnCodeFile->sourcePath() == treeFile_;
    if (parent && (onTreeFile || openCodeFileOn(treeFile_, true))) {
        const int deviceId = parent->data(0, Qt::UserRole).toString().mid(1).toInt();
        try {
            f = codefile::readFunction(*cnCodeFile, deviceId, node->data(0, kFunctionIdRole).toInt());
            if (f) d = codefile::readDevice(*cnCodeFile, deviceId);
        } catch (const db::DbError&) {
        }
    }
    if (!f || !d) {
        clearImportBoxes();
        cmdImport->setEnabled(false);
        return;
    }
    for (int i = 0; i < 2; ++i) {
        txtIndex[i]->setText(QString::number(f->FunctionID));
        txtMachine[i]->setText(d->DeviceName);
        txtFunction[i]->setText(f->FunctionName);
    }
    txtDevDescription->setText(parent->data(0, kFunctionIdRole).toString());
    cmdImport->setEnabled(true);
}

void frmRS::lstImport_Click() {
    const int row = lstImport->currentRow();
    if (row < 0) {
        cmdImport->setEnabled(false);
        return;
    }
    const int number = row + 1;
    QFile file(ui::tag(lstImport));
    std::optional<rscode::LegacyCodeRecord> r;
    if (file.open(QIODevice::ReadOnly)) r = rscode::legacyRecord(file.readAll(), number);
    if (!r) {
        // The file no longer holds the record whole: nothing of another record is shown or imported.
        clearImportBoxes();
        cmdImport->setEnabled(false);
        return;
    }
    for (int i = 0; i < 2; ++i) {
        txtFunction[i]->setText(r->FunctionText);
        txtMachine[i]->setText(r->DeviceText);
        txtIndex[i]->setText(QString::number(number));
        // Padded texts show from their start.
        txtFunction[i]->home(false);
        txtMachine[i]->home(false);
    }
    txtIndex[1]->setFocus();
    txtDevDescription->clear();
    cmdImport->setEnabled(true);
}

void frmRS::txtIndex_Change() {
    const QString text = txtIndex[1]->text().trimmed();
    if (!text.isEmpty() && text.toInt() < 1) {
        MsgBox(QStringLiteral("控制码编号不能小于 1 ！"), ui::vbExclamation, {}, this);
        txtIndex[1]->setText(QStringLiteral("1"));
        txtIndex[1]->selectAll();
    }
}

void frmRS::upsertListItem(int id, const QString& machine, const QString& function) {
    const QString text = rscode::listItemText(id, machine, function);
    QListWidgetItem* item = nullptr;
    int insertAt = lstRs->count();
    for (int i = 0; i < lstRs->count(); ++i) {
        const int itemId = lstRs->item(i)->data(Qt::UserRole).toInt();
        if (itemId == id) {
            item = lstRs->item(i);
            break;
        }
        if (itemId > id && insertAt == lstRs->count()) insertAt = i;
    }
    if (item) {
        item->setText(text);
    } else {
        item = new QListWidgetItem(text);
        item->setData(Qt::UserRole, id);
        QSignalBlocker block(lstRs);
        lstRs->insertItem(insertAt, item);
    }
    lstRs->scrollToItem(item, QAbstractItemView::PositionAtTop);
}

void frmRS::cmdImport_Click() {
    const bool fromTree = !trvImport->isHidden();
    if (!fromTree && lstImport->currentRow() < 0) return;
    const int id = txtIndex[1]->text().trimmed().toInt();
    if (id < 1) {
        // An empty target box would make code 0, which the library never lists.
        MsgBox(QStringLiteral("控制码编号不能小于 1 ！"), ui::vbExclamation, {}, this);
        return;
    }
    if (id > 32767) {
        MsgBox(kImportFailed, ui::vbExclamation, {}, this);
        return;
    }
    bool exists = false;
    try {
        db::Recordset r =
            cnMain.query(QStringLiteral("SELECT Machine, Function FROM RsCode WHERE ID=?"), {id});
        exists = !r.isEOF();
        if (exists) {
            const QString q = QStringLiteral("指定序号的控制吗已经存在，是否覆盖？\r\n\r\n设备描述: ") +
                              r.text(QStringLiteral("Machine")) + QStringLiteral("\r\n功能描述: ") +
                              r.text(QStringLiteral("Function"));
            if (MsgBox(q, ui::vbQuestion + ui::vbYesNo, {}, this) != ui::vbYes) return;
        }
    } catch (const db::DbError&) {
        MsgBox(kImportFailed, ui::vbExclamation, {}, this);
        return;
    }
    QVariant code, password;
    int baud = 0, parity = 0, databit = 8, flow = 0;
    if (fromTree) {
        QTreeWidgetItem* node = trvImport->currentItem();
        if (!node || !node->parent()) return;
        if (!(cnCodeFile && cnCodeFile->isOpen() && cnCodeFile->sourcePath() == treeFile_) &&
            !openCodeFileOn(treeFile_, true))
            return;
        const int deviceId = node->parent()->data(0, Qt::UserRole).toString().mid(1).toInt();
        std::optional<codefile::DeviceFunction> f;
        std::optional<codefile::Device> d;
        try {
            f = codefile::readFunction(*cnCodeFile, deviceId, node->data(0, kFunctionIdRole).toInt());
            if (f) d = codefile::readDevice(*cnCodeFile, deviceId);
        } catch (const db::DbError&) {
            MsgBox(kImportFailed, ui::vbExclamation, {}, this);
            return;
        }
        if (!f || !d) return;
        if (!f->Code.isEmpty()) code = f->Code;
        if (!d->CodePassword.isEmpty()) password = d->CodePassword;
        baud = d->Baud.value_or(0);
        parity = d->Parity.value_or(0);
        databit = d->Databit.value_or(8);
        flow = d->FlowControl.value_or(0);
    } else {
        QFile file(ui::tag(lstImport));
        const int number = lstImport->currentItem()->data(Qt::UserRole).toInt();
        std::optional<rscode::LegacyCodeRecord> r;
        if (file.open(QIODevice::ReadOnly)) r = rscode::legacyRecord(file.readAll(), number);
        if (!r) {
            MsgBox(kImportFailed, ui::vbExclamation, {}, this);
            return;
        }
        const rscode::LegacyBytes b = rscode::legacyCodeBytes(r->CodeText);
        if (b.kind == rscode::LegacyBytes::NoClosingQuote) return;
        if (b.kind == rscode::LegacyBytes::BadHex) {
            MsgBox(kImportFailed, ui::vbExclamation, {}, this);
            return;
        }
        if (!b.bytes.isEmpty()) code = b.bytes;
        baud = r->BaudCode;
        parity = r->ParityCode;
    }
    // Settings no output can take (a damaged or foreign file) are never stored.
    if (!rscode::isSerialSetting(baud, parity, databit, flow)) {
        MsgBox(kImportFailed, ui::vbExclamation, {}, this);
        return;
    }
    const QString machine = txtMachine[1]->text();
    const QString function = txtFunction[1]->text();
    try {
        if (exists)
            cnMain.execute(
                QStringLiteral("UPDATE RsCode SET Machine=?, Function=?, Code=?, CodePassword=?, Baud=?, "
                               "Parity=?, Databit=?, FlowControl=? WHERE ID=?"),
                {machine, function, code, password, baud, parity, databit, flow, id});
        else
            cnMain.execute(
                QStringLiteral("INSERT INTO RsCode (ID, Machine, Function, Code, CodePassword, Baud, "
                               "Parity, Databit, FlowControl, fld状态, fld命令号) VALUES "
                               "(?, ?, ?, ?, ?, ?, ?, ?, ?, 1, 0)"),
                {id, machine, function, code, password, baud, parity, databit, flow});
    } catch (const db::DbError&) {
        MsgBox(kImportFailed, ui::vbExclamation, {}, this);
        return;
    }
    upsertListItem(id, machine, function);
}
