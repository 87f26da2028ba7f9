// Export into code files and import from code files and older fixed-record files.
#include "RsFixture.h"

#include "CodeFile.h"
#include "RowText.h"
#include "Globals.h"
#include "rscodes/CodeFileTree.h"
#include "rscodes/RsCodeFiles.h"
#include "os/PasswordHash.h"
#include "ui/FileDialog.h"
#include "ui/Tag.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRandomGenerator>
#include <QTreeWidget>

using namespace zqtest;
using namespace zq::designer::rscode;
namespace ui = zq::ui;

namespace {

const QString kImportFailedText = QStringLiteral("Rs232控制码导入不成功!");

// Builds one record of the older format: 30 + 30 + 1 + 1 + 256 = 318 bytes without separators. The
// tests below cut files at multiples of this size.
QByteArray legacyRecordBytes(const QByteArray& device, const QByteArray& function, int baud, int parity,
                             const QByteArray& code) {
    // The last argument makes leftJustified cut a longer text as well as fill a shorter one with
    // blanks, so a field cannot shift the ones after it.
    auto pad = [](QByteArray b, int n) { return b.leftJustified(n, ' ', true); };
    return pad(device, 30) + pad(function, 30) + char(baud) + char(parity) + pad(code, 256);
}

// One row of the table below. The name becomes part of the test name, so it must be unique and
// made of letters, digits and underscores. The bytes stay empty for the kinds that yield none.
struct LegacyCase {
    const char* name;
    QString codeText;
    LegacyBytes::Kind kind;
    QByteArray bytes;
};

class LegacyCode : public ::testing::TestWithParam<LegacyCase> {};

TEST_P(LegacyCode, BytesOfTheCodeText) {
    const LegacyCase& c = GetParam();
    const LegacyBytes b = legacyCodeBytes(c.codeText);
    EXPECT_EQ(b.kind, c.kind);
    // The bytes are compared just for texts that convert; for the error kinds the kind alone is
    // checked. Hex with commas keeps a failure message readable.
    if (c.kind == LegacyBytes::Bytes) {
        EXPECT_EQ(b.bytes.toHex(','), c.bytes.toHex(','));
    }
}

// The padding of the 256 byte field belongs to the input. A blank piece counts as a zero byte, so
// "51,    " gives 51 00 and a field of blanks gives a single 00. In quotes the characters
// themselves are the code, and the blanks after the closing quote are dropped. 1FF is above FF and
// does not fit a byte, which makes the whole text BadHex.
INSTANTIATE_TEST_SUITE_P(
    Table, LegacyCode,
    ::testing::Values(
        LegacyCase{"hex_padded", "51,AE,0D      ", LegacyBytes::Bytes, QByteArray("\x51\xAE\x0D", 3)},
        LegacyCase{"comma_then_padding", "51,    ", LegacyBytes::Bytes, QByteArray("\x51\x00", 2)},
        LegacyCase{"blanks_only", "        ", LegacyBytes::Bytes, QByteArray(1, '\0')},
        LegacyCase{"quoted", "\"AB\"     ", LegacyBytes::Bytes, QByteArray("AB")},
        LegacyCase{"open_quote", "\"AB      ", LegacyBytes::NoClosingQuote, {}},
        LegacyCase{"piece_too_large", "51,1FF  ", LegacyBytes::BadHex, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// One file for the reader with the status and record count expected. A malformed file expects 0
// records even when its first ones are good, so a partly read list counts as a failure.
struct LegacyFileCase {
    const char* name;
    QByteArray bytes;
    LegacyCodeFile::Status status;
    int records;
};

class LegacyFile : public ::testing::TestWithParam<LegacyFileCase> {};

TEST_P(LegacyFile, TakenOnlyWholeAndWithSettingsOfTheLibrary) {
    const LegacyFileCase& c = GetParam();
    const LegacyCodeFile f = readLegacyCodeFile(c.bytes);
    EXPECT_EQ(f.status, c.status);
    EXPECT_EQ(static_cast<int>(f.records.size()), c.records);
}

// The fixed seed gives the same bytes on each run, so a failing case can be repeated.
QByteArray randomBytes(int size, quint32 seed) {
    QRandomGenerator g(seed);
    QByteArray b(size, '\0');
    for (char& c : b) c = static_cast<char>(g.bounded(256));
    return b;
}

// A valid record that other cases build on: what is refused in them is then due to the part added
// or cut off, not to this record.
const QByteArray kGood = legacyRecordBytes("DEV", "ON", 132, 16, "51,AE,0D");

// The partial file has 318 + 318 + 200 = 836 bytes and is refused as a whole. The random file has
// 8 * 318 bytes and passes a check of the length, so it must be refused for the settings in its
// records. The bad baud and parity stand once in the last and once in the first record, so
// checking a single position is not enough.
INSTANTIATE_TEST_SUITE_P(
    Table, LegacyFile,
    ::testing::Values(
        LegacyFileCase{"empty", {}, LegacyCodeFile::Empty, 0},
        LegacyFileCase{"two_records", kGood + legacyRecordBytes("D", "F", 140, 32, "01"), LegacyCodeFile::Ok, 2},
        LegacyFileCase{"every_baud_and_parity",
                       legacyRecordBytes("D", "F", 0, 0, "") + legacyRecordBytes("D", "F", 4, 16, "") +
                           legacyRecordBytes("D", "F", 8, 32, "") + legacyRecordBytes("D", "F", 12, 0, "") +
                           legacyRecordBytes("D", "F", 128, 0, "") + legacyRecordBytes("D", "F", 136, 0, ""),
                       LegacyCodeFile::Ok, 6},
        LegacyFileCase{"partial_last_record", kGood + kGood + kGood.left(200), LegacyCodeFile::Malformed, 0},
        LegacyFileCase{"shorter_than_a_record", kGood.left(100), LegacyCodeFile::Malformed, 0},
        LegacyFileCase{"baud_no_output_takes", kGood + legacyRecordBytes("D", "F", 155, 0, "01"),
                       LegacyCodeFile::Malformed, 0},
        LegacyFileCase{"parity_no_output_takes", legacyRecordBytes("D", "F", 0, 77, "01") + kGood,
                       LegacyCodeFile::Malformed, 0},
        LegacyFileCase{"random_whole_records", randomBytes(318 * 8, 7), LegacyCodeFile::Malformed, 0}),
    [](const auto& info) { return std::string(info.param.name); });

class RsFileTest : public RsEditorTest {
protected:
    // The handler stands in for the file dialog and reads nextFile at the moment of the call. A
    // test therefore sets nextFile before it clicks a button that asks for a file.
    void SetUp() override {
        RsEditorTest::SetUp();
        zq::ui::setFileDialogHandler([this](const zq::ui::FileDialogCall&) { return nextFile; });
    }
    // The handler holds a pointer to this object, so it is removed before the test object goes
    // away.
    void TearDown() override {
        zq::ui::setFileDialogHandler({});
        RsEditorTest::TearDown();
    }
    QString nextFile;
};

// Two codes go from the database into a new code file, the file is read back through the code file
// functions, and one code is then imported under a new ID. The parts build on each other: the
// import reads the file that the export wrote.
TEST_F(RsFileTest, ExportThenImportRoundTrip) {
    const QByteArray hash = zq::os::hashPassword(QStringLiteral("pw"));
    // Baud 132, 7 data bits and flow 64 differ from the defaults of addCode, so the checks on the
    // device below can tell copied settings from default ones.
    addCode(1, "P", QStringLiteral("开机"), QByteArray("\x51\xAE\x0D", 3), 132, 7, 0, 64);
    // This code has no bytes but a password: it shows that an empty code is exported too and that
    // one protected code is enough to protect the device.
    addCode(2, "P", QStringLiteral("关机"), QByteArray(), 0, 8, 0, 0, hash);
    addCode(3, "P", QStringLiteral("不导出"), "\x09");
    openEditor();
    clickCode(1); // the new device takes the settings of the code loaded last
    rs->cmdExport->click();
    // Saving is off until codes are ticked; it is on again once two are.
    EXPECT_FALSE(rs->cmdSave->isEnabled());
    EXPECT_EQ(rs->fraExport->title(), QStringLiteral("导出RS232控制码　共有　０　条控制码！"));
    rs->lstRsExport->item(0)->setCheckState(Qt::Checked);
    rs->lstRsExport->item(1)->setCheckState(Qt::Checked);
    EXPECT_EQ(rs->fraExport->title(), QStringLiteral("导出控制码  共有 2　条控制码！"));
    EXPECT_TRUE(rs->cmdSave->isEnabled());
    nextFile = path("out.irc");
    rs->cmdExportFile->click();
    // The blanks around both names are intended: the checks below expect the maker name with its
    // blanks and the device name without them.
    rs->cboMaker->setEditText(QStringLiteral(" 厂商 "));
    rs->cboDevice->setEditText(QStringLiteral(" 投影机 "));
    rs->txtDeviceDescription->setPlainText(QStringLiteral("说明"));
    {
        MsgBoxRecorder boxes;
        rs->cmdSave->click();
        ASSERT_EQ(boxes.prompts(), QStringList{QStringLiteral("控制码导出成功！")});
    }
    {
        // The editor still has the file open: a plain copy of it already holds every exported row.
        ASSERT_TRUE(QFile::copy(path("out.irc"), path("copied.irc")));
        zq::db::Connection copy;
        zq::codefile::openCodeFileForReading(copy, path("copied.irc"));
        // The first maker of a new code file gets the number 0, so the one maker exported here is
        // found under it.
        const auto devices = zq::codefile::readDevices(copy, 0, zq::codefile::DeviceTypeRs);
        ASSERT_EQ(devices.size(), 1u);
        EXPECT_EQ(zq::codefile::readFunctions(copy, devices[0].DeviceID).size(), 2u);
    }
    {
        // The block ends this connection before the editor goes on to import from the same file.
        zq::db::Connection cf;
        zq::codefile::openCodeFile(cf, path("out.irc"));
        const auto makers = zq::codefile::readMakers(cf);
        ASSERT_EQ(makers.size(), 1u);
        EXPECT_EQ(makers[0].MakerName, QStringLiteral(" 厂商 "));
        const auto devices = zq::codefile::readDevices(cf, makers[0].MakerID, zq::codefile::DeviceTypeRs);
        ASSERT_EQ(devices.size(), 1u);
        EXPECT_EQ(devices[0].DeviceName, QStringLiteral("投影机"));
        // Only code 2 was protected, yet its hash ends up on the device, which holds one password
        // for its functions.
        EXPECT_EQ(devices[0].CodePassword, hash);
        EXPECT_EQ(devices[0].Baud.value_or(-1), 132);
        EXPECT_EQ(devices[0].Databit.value_or(-1), 7);
        const auto functions = zq::codefile::readFunctions(cf, devices[0].DeviceID);
        ASSERT_EQ(functions.size(), 2u);
        // Functions are numbered from 1 in the order of the ticked codes.
        EXPECT_EQ(functions[0].FunctionID, 1);
        EXPECT_EQ(functions[0].Code, QByteArray("\x51\xAE\x0D", 3));
        EXPECT_EQ(functions[1].FunctionName, QStringLiteral("关机"));
        EXPECT_TRUE(functions[1].Code.isEmpty());
    }
    rs->cmdExit->click(); // leaves export mode
    EXPECT_TRUE(rs->mode().isEmpty());
    // The first click on exit ends export mode and keeps the window, so the same editor goes on
    // with the import.
    ASSERT_EQ(zq::designer::rsCodeEditor(), rs);

    rs->cmdImportCode->click();
    nextFile = path("out.irc");
    // Taken before the import opens the file and compared after it.
    const QByteArray exported = zqtest::fileBytes(path("out.irc"));
    rs->cmdOpen->click();
    QTreeWidgetItem* root = rs->trvImport->topLevelItem(0);
    ASSERT_TRUE(root);
    ASSERT_EQ(root->childCount(), 1);
    // The levels of the tree are root, maker, device, function.
    QTreeWidgetItem* device = root->child(0)->child(0);
    ASSERT_EQ(device->childCount(), 2);
    rs->trvImport->setCurrentItem(device->child(0));
    // Making an item current is not a click, so the click handler is called as well.
    rs->trvImport_NodeClick(device->child(0));
    EXPECT_EQ(rs->txtIndex[1]->text(), QStringLiteral("1"));
    EXPECT_EQ(rs->txtFunction[1]->text(), QStringLiteral("开机"));
    // In the field pairs, index 1 belongs to the target: the number typed here becomes the ID of
    // the new row.
    rs->txtIndex[1]->setText("20");
    rs->cmdImport->click();
    zq::db::Recordset r = cnMain.query("SELECT * FROM RsCode WHERE ID=20");
    ASSERT_FALSE(r.isEOF());
    EXPECT_EQ(r.bytes("Code"), QByteArray("\x51\xAE\x0D", 3));
    EXPECT_EQ(r.bytes("CodePassword"), hash); // the device's password protects every code imported from it
    EXPECT_EQ(r.int32("Baud"), 132);
    EXPECT_EQ(r.text("Machine"), QStringLiteral("投影机"));
    // The list is kept in order of ID, so code 20 comes after 1, 2 and 3.
    EXPECT_EQ(rs->lstRs->item(rs->lstRs->count() - 1)->data(Qt::UserRole).toInt(), 20);
    EXPECT_EQ(zqtest::fileBytes(path("out.irc")), exported) << "a file imported from keeps its bytes";

    // Into an existing ID: asked first; No leaves the row.
    rs->txtIndex[1]->setText("1");
    {
        // The recorder answers the question with No in place of a user.
        MsgBoxRecorder boxes({zq::ui::vbNo});
        rs->cmdImport->click();
        ASSERT_EQ(boxes.calls().size(), 1u);
        EXPECT_TRUE(
            boxes.calls()[0].prompt.startsWith(QStringLiteral("指定序号的控制吗已经存在，是否覆盖？")));
    }
    // An import would have brought the hash of the device into row 1. The password is still NULL,
    // so the row was not overwritten.
    EXPECT_TRUE(value("SELECT CodePassword FROM RsCode WHERE ID=1").isNull());
}

// The second export finds the maker and device by their names and uses them again. Its one
// function replaces the two from before; they are not merged.
TEST_F(RsFileTest, ExportToAnExistingDeviceReplacesItsFunctions) {
    addCode(1, "P", "a", "\x01");
    addCode(2, "P", "b", "\x02");
    openEditor();
    rs->cmdExport->click();
    nextFile = path("dev.irc");
    rs->cmdExportFile->click();
    rs->cboMaker->setEditText("M");
    rs->cboDevice->setEditText("D");
    rs->lstRsExport->item(0)->setCheckState(Qt::Checked);
    rs->lstRsExport->item(1)->setCheckState(Qt::Checked);
    {
        MsgBoxRecorder boxes;
        rs->cmdSave->click();
    }
    // Leaves just code "b" ticked, which was function 2 in the first export and must be function 1
    // after the second.
    rs->lstRsExport->item(0)->setCheckState(Qt::Unchecked);
    {
        MsgBoxRecorder boxes;
        rs->cmdSave->click();
        EXPECT_EQ(boxes.prompts(), QStringList{QStringLiteral("控制码导出成功！")});
    }
    zq::db::Connection cf;
    zq::codefile::openCodeFile(cf, path("dev.irc"));
    EXPECT_EQ(zq::codefile::readMakers(cf).size(), 1u);
    const auto devices = zq::codefile::readDevices(cf, zq::codefile::readMakers(cf)[0].MakerID, 1);
    ASSERT_EQ(devices.size(), 1u);
    const auto functions = zq::codefile::readFunctions(cf, devices[0].DeviceID);
    ASSERT_EQ(functions.size(), 1u);
    EXPECT_EQ(functions[0].FunctionID, 1);
    EXPECT_EQ(functions[0].FunctionName, QStringLiteral("b"));
}

// A file made before codes had protection passwords is read as it is: its codes come in unprotected and the
// file keeps its bytes; only an export into it adds the column.
TEST_F(RsFileTest, AnOlderFileIsImportedWithoutBeingChanged) {
    const QString file = path("old.irc");
    {
        // The block closes the connection, so the bytes read after it are those of the finished
        // file.
        zq::db::Connection c;
        c.create(file, zqtest::databasePassword());
        // The numbers start at 0, which is why the inserts below can name maker 0 and device 0
        // without asking for them.
        c.execute("CREATE TABLE Maker (MakerID int Identity(0,1),MakerName varchar(100) NULL,Description text NULL)");
        // The Device table of a code file as it was before CodePassword.
        c.execute("CREATE TABLE Device (MakerID int NOT NULL,DeviceID int IDENTITY(0,1),DeviceName varchar(100) NULL,"
                  "DeviceStyle varchar(100) NULL,HoldStyle varchar(100) NULL,DeviceType int NOT NULL,Description text "
                  "NULL,Author varchar(50) NULL,Company varchar(100) NULL,CreateTime date NULL,LastUpdateTime DATETIME "
                  "NULL,Databit int NULL,Parity INT NULL,Baud INT NULL,FlowControl INT NULL)");
        c.execute("CREATE TABLE DeviceFunction(DeviceID INT NOT NULL,FunctionID INT NOT NULL,FunctionName "
                  "VARCHAR(50) NULL,Code IMAGE NULL,Description TEXT NULL)");
        c.execute("INSERT INTO Maker (MakerName) VALUES ('老厂商')");
        c.execute("INSERT INTO Device (MakerID, DeviceName, DeviceType, Baud, Parity, Databit, FlowControl) "
                  "VALUES (0, '老设备', 1, 12, 16, 8, 0)");
        c.execute("INSERT INTO DeviceFunction (DeviceID, FunctionID, FunctionName, Code) VALUES (0, 1, '开', ?)",
                  {QByteArray("\x01\x02", 2)});
    }
    const QByteArray before = zqtest::fileBytes(file);
    openEditor();
    rs->cmdImportCode->click();
    nextFile = file;
    rs->cmdOpen->click();
    QTreeWidgetItem* root = rs->trvImport->topLevelItem(0);
    ASSERT_TRUE(root);
    ASSERT_EQ(root->childCount(), 1);
    QTreeWidgetItem* code = root->child(0)->child(0)->child(0);
    ASSERT_TRUE(code);
    rs->trvImport->setCurrentItem(code);
    rs->trvImport_NodeClick(code);
    rs->txtIndex[1]->setText("30");
    {
        MsgBoxRecorder boxes;
        rs->cmdImport->click();
    }
    zq::db::Recordset r = cnMain.query("SELECT * FROM RsCode WHERE ID=30");
    ASSERT_FALSE(r.isEOF());
    EXPECT_EQ(r.bytes("Code"), QByteArray("\x01\x02", 2));
    EXPECT_TRUE(r.isNull("CodePassword") || r.bytes("CodePassword").isEmpty());
    EXPECT_EQ(r.int32("Baud"), 12);
    EXPECT_EQ(zqtest::fileBytes(file), before);
    // SQLite puts a rollback journal beside a database while it writes, so a journal left here
    // would show that a write had begun.
    EXPECT_FALSE(QFileInfo::exists(file + "-journal"));
}

TEST_F(RsFileTest, DamagedFileIsRefusedForExportAndNothingIsLost) {
    addCode(1, "P", "a", "\x01");
    QFile f(path("bad.irc"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 4096 bytes of text without any database structure. The file exists, so the export cannot
    // simply create a new one at this path.
    f.write(QByteArray(4096, 'x'));
    f.close();
    openEditor();
    rs->cmdExport->click();
    nextFile = path("bad.irc");
    MsgBoxRecorder boxes;
    rs->cmdExportFile->click();
    EXPECT_EQ(boxes.prompts(), QStringList{QStringLiteral("指定的控制码文件格式不正确！")});
    // The maker box stays empty after the refusal, so nothing from the bad file is offered.
    EXPECT_EQ(rs->cboMaker->count(), 0);
    f.open(QIODevice::ReadOnly);
    // The refused file must not be replaced by a new code file.
    EXPECT_EQ(f.readAll(), QByteArray(4096, 'x'));
    EXPECT_EQ(count("SELECT COUNT(*) FROM RsCode WHERE ID>0"), 1);
}

TEST_F(RsFileTest, LegacyFileImport) {
    // One record with hex, one with quoted text and one that cannot be converted. All three are
    // listed, because the code text is judged when it is imported and not when the file is opened.
    QByteArray file = legacyRecordBytes("DEV", "ON", 132, 16, "51,AE,0D") +
                      legacyRecordBytes("DEV", "TXT", 0, 0, "\"AB\"") +
                      legacyRecordBytes("DEV", "BAD", 0, 0, "51,1FF");
    QFile f(path("old.rs"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(file);
    f.close();
    // The target of the second record exists and is protected, so importing over it also has to
    // clear its password.
    addCode(5, "X", "x", "\x07", 0, 8, 0, 0, zq::os::hashPassword(QStringLiteral("pw")));
    openEditor();
    rs->cmdImportCode->click();
    nextFile = path("old.rs");
    rs->cmdOpen->click();
    ASSERT_EQ(rs->lstImport->count(), 3);
    EXPECT_FALSE(rs->lstImport->isHidden());
    struct Case {
        int row;
        int target;
        QByteArray bytes;
    };
    // Row 0 goes to the free ID 2 and row 1 replaces code 5.
    for (const Case& c : {Case{0, 2, QByteArray("\x51\xAE\x0D", 3)}, Case{1, 5, QByteArray("AB")}}) {
        rs->lstImport->setCurrentRow(c.row);
        // Index 0 shows the source: the position of the record in the file, counted from 1.
        EXPECT_EQ(rs->txtIndex[0]->text(), QString::number(c.row + 1));
        rs->txtIndex[1]->setText(QString::number(c.target));
        // Yes answers the question about overwriting, which code 5 needs.
        MsgBoxRecorder boxes({zq::ui::vbYes});
        rs->cmdImport->click();
        zq::db::Recordset r = cnMain.query("SELECT * FROM RsCode WHERE ID=?", {c.target});
        ASSERT_FALSE(r.isEOF());
        EXPECT_EQ(r.bytes("Code"), c.bytes);
        EXPECT_TRUE(r.isNull("CodePassword")); // a legacy import is never protected
        // The 318 bytes of a record have no field for the data bits, so the 8 is supplied by the
        // import.
        EXPECT_EQ(r.int32("Databit"), 8);
    }
    // The setting is one byte in the file. Read as a signed char, 132 would come out as 132 - 256
    // = -124.
    EXPECT_EQ(count("SELECT Baud FROM RsCode WHERE ID=2"), 132);
    EXPECT_EQ(count("SELECT Parity FROM RsCode WHERE ID=2"), 16);
    EXPECT_EQ(rs->lstRs->item(0)->data(Qt::UserRole).toInt(), 2); // inserted before code 5
    // The third record holds the piece 1FF, so its import must fail and leave no row 9 behind.
    rs->lstImport->setCurrentRow(2);
    rs->txtIndex[1]->setText("9");
    MsgBoxRecorder boxes;
    rs->cmdImport->click();
    EXPECT_EQ(boxes.prompts(), QStringList{QStringLiteral("Rs232控制码导入不成功!")});
    EXPECT_EQ(count("SELECT COUNT(*) FROM RsCode WHERE ID=9"), 0);
}

TEST_F(RsFileTest, EmptyLegacyFileKeepsTheList) {
    QFile f(path("empty.rs"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    openEditor();
    rs->cmdImportCode->click();
    nextFile = path("empty.rs");
    MsgBoxRecorder boxes;
    rs->cmdOpen->click();
    // An empty file has a message of its own, different from the one for a malformed file.
    EXPECT_EQ(boxes.prompts(), QStringList{QStringLiteral("导入控制码文件为空，不能导入！")});
    EXPECT_EQ(rs->lstImport->count(), 0);
}

TEST_F(RsFileTest, OpenDialogStartsInAFolderThatExists) {
    // The test means something only while the program has no folder named Code, so this is checked
    // first.
    ASSERT_FALSE(QFileInfo::exists(QCoreApplication::applicationDirPath() + QStringLiteral("/Code")));
    QString directory;
    // Replaces the handler of the fixture to record the folder the dialog is given. It captures a
    // local variable by reference, so no dialog may open after this test body ends.
    zq::ui::setFileDialogHandler([&directory](const zq::ui::FileDialogCall& call) {
        directory = call.directory;
        return QString();
    });
    openEditor();
    rs->cmdImportCode->click();
    rs->cmdOpen->click();
    // Without the code folder the dialog opens in the program's folder (else "Code" fills its name box).
    EXPECT_EQ(directory.toStdString(), QCoreApplication::applicationDirPath().toStdString());
}

TEST_F(RsFileTest, TargetIdBelowOneIsRaised) {
    openEditor();
    rs->cmdImportCode->click();
    MsgBoxRecorder boxes;
    // No button is pressed: the change of the text alone brings the message, and the field is set
    // to 1.
    rs->txtIndex[1]->setText("0");
    EXPECT_EQ(boxes.prompts(), QStringList{QStringLiteral("控制码编号不能小于 1 ！")});
    EXPECT_EQ(rs->txtIndex[1]->text(), QStringLiteral("1"));
}

// Hides the function of the same name in zqtest for the unqualified calls below. A file that
// cannot be opened gives an empty array, the same as an empty file.
QByteArray fileBytes(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE needs a function that returns void. A failure ends this helper, not the test that
// called it.
void writeFile(const QString& file, const QByteArray& bytes) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The fixed order by ID lets two results be compared as lists, so a row added, lost or changed
// shows up.
const char* kLibraryRows =
    "SELECT ID, Machine, Function, Code, Baud, Parity, Databit, FlowControl, CodePassword FROM RsCode ORDER BY ID";

// A good older file is listed first, then each bad file is opened over it. After each attempt the
// list, its tag and the bad file must be as before, and the library is compared at the end.
TEST_F(RsFileTest, FilesThatAreNoCodeFilesAreRefusedAndChangeNothing) {
    addCode(1, "P", "a", "\x01");
    addCode(2, "P", "b", "\x02", 132, 7, 16, 64);
    addCodeFileDevice(path("codes.irc"), "Sony", "VPL", zq::codefile::DeviceTypeRs, 40);
    const QByteArray codeFile = fileBytes(path("codes.irc"));
    const QByteArray project = fileBytes(path("Corvane.cfg"));
    // More than four records' worth of bytes, so the version cut to whole records still has
    // records to check.
    ASSERT_GT(project.size(), 318 * 4);
    // Integer division rounds down to whole records: 5000 bytes would become 15 * 318 = 4770.
    // Files cut this way pass a check of the length and must be refused for their content.
    auto wholeRecords = [](const QByteArray& b) { return b.left(b.size() / 318 * 318); };
    struct Case {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"random", randomBytes(5000, 3)},
        {"random_whole_records", randomBytes(318 * 6, 4)},
        {"project_database", project},
        {"project_database_cut_to_records", wholeRecords(project)},
        {"truncated_code_file", codeFile.left(codeFile.size() / 2 + 7)},
        {"truncated_code_file_cut_to_records", wholeRecords(codeFile.left(codeFile.size() / 2))},
        {"partial_last_record", kGood + kGood.left(200)},
        {"record_with_baud_155", kGood + legacyRecordBytes("D", "F", 155, 77, "01,02")},
    };
    // Opened before the bad files so that there is a list which a refused file could damage.
    writeFile(path("good.rs"), kGood);
    openEditor();
    rs->cmdImportCode->click();
    nextFile = path("good.rs");
    rs->cmdOpen->click();
    ASSERT_EQ(rs->lstImport->count(), 1);
    const QString listed = rs->lstImport->item(0)->text();
    const QStringList library = queryRows(cnMain, kLibraryRows);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(QString::fromLatin1(c.name));
        writeFile(file, c.bytes);
        nextFile = file;
        {
            MsgBoxRecorder boxes;
            rs->cmdOpen->click();
            EXPECT_EQ(boxes.prompts(), QStringList{QStringLiteral("指定的控制码文件格式不正确！")});
        }
        // Nothing of the file is listed; the list keeps the older file it showed.
        ASSERT_EQ(rs->lstImport->count(), 1);
        EXPECT_EQ(rs->lstImport->item(0)->text(), listed);
        EXPECT_EQ(ui::tag(rs->lstImport), path("good.rs"));
        EXPECT_EQ(fileBytes(file), c.bytes);
        EXPECT_FALSE(QFileInfo::exists(file + "-journal"));
    }
    // The listed record still imports as itself.
    rs->lstImport->setCurrentRow(0);
    // The field has 30 characters: the two of "ON" and 28 blanks, which are shown as they are.
    EXPECT_EQ(rs->txtFunction[1]->text(), QStringLiteral("ON") + QString(28, ' '));
    EXPECT_EQ(queryRows(cnMain, kLibraryRows), library);
}

// Selecting a row reads the file again, so the file may have changed since it was listed. A record
// that is no longer whole must empty the fields and leave nothing to import.
TEST_F(RsFileTest, RecordCutSinceListingIsNeitherShownNorImported) {
    writeFile(path("old.rs"), kGood + legacyRecordBytes("DEV", "TWO", 0, 0, "02") +
                                  legacyRecordBytes("DEV", "THREE", 0, 0, "03"));
    openEditor();
    rs->cmdImportCode->click();
    nextFile = path("old.rs");
    rs->cmdOpen->click();
    ASSERT_EQ(rs->lstImport->count(), 3);
    rs->lstImport->setCurrentRow(1);
    ASSERT_EQ(rs->txtFunction[1]->text().trimmed(), QStringLiteral("TWO"));
    EXPECT_EQ(rs->txtFunction[1]->cursorPosition(), 0); // the padded text shows from its start
    // 2 * 318 + 200 = 836 bytes: the first two records stay whole and the third loses its last 118
    // bytes.
    writeFile(path("old.rs"), fileBytes(path("old.rs")).left(318 * 2 + 200));
    rs->lstImport->setCurrentRow(2);
    EXPECT_TRUE(rs->txtFunction[1]->text().isEmpty()); // never record 2's texts
    EXPECT_TRUE(rs->txtMachine[1]->text().isEmpty());
    EXPECT_FALSE(rs->cmdImport->isEnabled());
    rs->txtIndex[1]->setText("30");
    {
        MsgBoxRecorder boxes;
        // The button is disabled and click() would do nothing, so the handler is called directly
        // to show that it refuses by itself.
        rs->cmdImport_Click();
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM RsCode WHERE ID>0"), 0);
}

// The device is shown in the tree like any other; its baud of 155 is refused at the import. The
// older format refuses the same value when the file is opened.
TEST_F(RsFileTest, CodeFileDeviceWithSettingsNoOutputTakesIsNotImported) {
    addCodeFileDevice(path("odd.irc"), "Odd", "Box", zq::codefile::DeviceTypeRs, 1, 155);
    openEditor();
    rs->cmdImportCode->click();
    nextFile = path("odd.irc");
    rs->cmdOpen->click();
    // The file has one maker with one device and one function, so the first child on each level
    // leads to it.
    QTreeWidgetItem* fn = rs->trvImport->topLevelItem(0)->child(0)->child(0)->child(0);
    rs->trvImport->setCurrentItem(fn);
    rs->trvImport_NodeClick(fn);
    rs->txtIndex[1]->setText("4");
    MsgBoxRecorder boxes;
    rs->cmdImport->click();
    EXPECT_EQ(boxes.prompts(), QStringList{kImportFailedText});
    EXPECT_EQ(count("SELECT COUNT(*) FROM RsCode WHERE ID=4"), 0);
}

// The boxes name the maker and device of the file chosen first; the path is then typed by hand.
TEST_F(RsFileTest, ExportToATypedPathWritesTheChosenDeviceOfThatFile) {
    addCode(1, "P", "a", "\x01");
    addCode(2, "P", "b", "\x02");
    // In the first file Sony is maker 0 and VPL is device 0. The typed files give these numbers to
    // others, or give the names other numbers, so an export that kept the numbers of the first
    // file would hit the wrong device.
    struct Case {
        const char* name;
        std::function<void(const QString&)> prepare; // the typed file before the export
        QStringList keptRows; // rows of the typed file that stay as they were
    } cases[] = {
        {"new_file", [](const QString&) {}, {}},
        {"another_makers_device_0",
         [](const QString& f) { addCodeFileDevice(f, "Panasonic", "TV", zq::codefile::DeviceTypeRs, 3); },
         {"M0 Panasonic", "D0 maker 0 type 1 TV | TV notes", "F0.1 TV 1 0101", "F0.2 TV 2 0202",
          "F0.3 TV 3 0303"}},
        {"same_names_other_ids",
         [](const QString& f) {
             // Here Sony becomes maker 1 and its VPL device 2. The VPL starts with four functions,
             // so the export also has to remove the surplus ones.
             addCodeFileDevice(f, "Panasonic", "TV", zq::codefile::DeviceTypeRs, 1);
             addCodeFileDevice(f, "Sony", "Old", zq::codefile::DeviceTypeRs, 1);
             addCodeFileDevice(f, "Sony", "VPL", zq::codefile::DeviceTypeRs, 4);
         },
         {"M0 Panasonic", "D0 maker 0 type 1 TV | TV notes", "F0.1 TV 1 0101", "M1 Sony",
          "D1 maker 1 type 1 Old | Old notes", "F1.1 Old 1 0101"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString first = path(QStringLiteral("first_%1.irc").arg(c.name));
        const QString typed = path(QStringLiteral("typed_%1.irc").arg(c.name));
        // Has the maker and device names that the export will use, under the numbers 0 and 0.
        addCodeFileDevice(first, "Sony", "VPL", zq::codefile::DeviceTypeRs, 2);
        c.prepare(typed);
        const QStringList firstRows = codeFileRows(first);
        openEditor();
        rs->cmdExport->click();
        rs->lstRsExport->item(0)->setCheckState(Qt::Checked);
        rs->lstRsExport->item(1)->setCheckState(Qt::Checked);
        nextFile = first;
        rs->cmdExportFile->click();
        // Choosing the maker fills the device box, which the next check relies on.
        rs->cboMaker->setCurrentIndex(rs->cboMaker->findText("Sony"));
        ASSERT_EQ(rs->cboDevice->currentText(), QStringLiteral("VPL"));
        // The path is set without the file dialog, so the boxes still show what was read from the
        // first file.
        rs->txtExportFile->setText(typed);
        {
            MsgBoxRecorder boxes;
            rs->cmdSave->click();
            EXPECT_EQ(boxes.prompts(), QStringList{QStringLiteral("控制码导出成功！")});
        }
        // The file chosen first must not be written once another path is typed.
        EXPECT_EQ(codeFileRows(first), firstRows);
        const QStringList rows = codeFileRows(typed);
        for (const QString& kept : c.keptRows)
            EXPECT_TRUE(rows.contains(kept)) << kept.toStdString();
        // Sony's VPL of the typed file holds the two codes, whatever numbers the file gave it.
        const int sony = rows.indexOf(QRegularExpression("^M\\d+ Sony$"));
        ASSERT_GE(sony, 0) << rows.join('\n').toStdString();
        // From "M1 Sony" the part before the first blank is "M1", and without its letter the
        // number "1".
        const QString makerId = rows[sony].section(' ', 0, 0).mid(1);
        // indexOf with a regular expression must match the whole row, hence the .* at the end.
        const int vpl = rows.indexOf(QRegularExpression("^D\\d+ maker " + makerId + " type 1 VPL \\|.*"));
        ASSERT_GE(vpl, 0) << rows.join('\n').toStdString();
        const QString deviceId = rows[vpl].section(' ', 0, 0).mid(1);
        // filter matches anywhere in a row, so the pattern starts at the line start and includes
        // the dot. Without the dot, device 1 would also match the rows of device 10.
        EXPECT_EQ(rows.filter(QRegularExpression("^F" + deviceId + "\\.")),
                  (QStringList{"F" + deviceId + ".1 a 01", "F" + deviceId + ".2 b 02"}));
        // One row each for Sony and VPL shows that the existing ones were used and no second pair
        // was added.
        EXPECT_EQ(rows.filter(QRegularExpression("^M\\d+ Sony$")).size(), 1);
        EXPECT_EQ(rows.filter(QRegularExpression(" type 1 VPL ")).size(), 1);
        // Exit leaves export mode, then the window is unloaded and pending events run, so the next
        // case starts with an editor opened anew.
        rs->cmdExit->click();
        rs->unloadByCode();
        QApplication::processEvents();
    }
}

// What both code editors do with a code file: open it, and show its import tree.
class EditorCodeFile : public TempFolderTest {
protected:
    // A code file with a maker of an infrared projector (two codes) and a maker of an RS-232 screen.
    void writeCodeFile(const QString& file) {
        ASSERT_TRUE(zq::codefile::CreateCodeFile(file, databasePassword()));
        zq::db::Connection cn;
        zq::codefile::openCodeFile(cn, file, databasePassword());
        irMaker = zq::codefile::insertMaker(cn, QStringLiteral("索尼"));
        rsMaker = zq::codefile::insertMaker(cn, QStringLiteral("宏基"));
        zq::codefile::Device d;
        d.MakerID = irMaker;
        d.DeviceName = QStringLiteral("投影机");
        d.Description = QStringLiteral("会议室");
        d.DeviceType = zq::codefile::DeviceTypeIr;
        irDevice = zq::codefile::insertDevice(cn, d);
        // The numbers 3 and 7 have a gap, so a tree that stored the position of a code in place of
        // its number would be noticed.
        zq::codefile::replaceFunctions(cn, irDevice,
                                       {{irDevice, 3, QStringLiteral("开机"), QByteArray("\x01\x02", 2)},
                                        {irDevice, 7, QStringLiteral("关机"), QByteArray("\x03", 1)}});
        d.MakerID = rsMaker;
        d.DeviceName = QStringLiteral("幕布");
        // The same Device object is used for both inserts, so the description of the projector has
        // to be cleared.
        d.Description.clear();
        d.DeviceType = zq::codefile::DeviceTypeRs;
        // This device gets no functions and stands for a device without codes in the tree.
        rsDevice = zq::codefile::insertDevice(cn, d);
    }
    // Filled by writeCodeFile; until then -1, which is no number from the file. A test reads them
    // after that call.
    int irMaker = -1, rsMaker = -1, irDevice = -1, rsDevice = -1;
};

TEST_F(EditorCodeFile, AnEmptyOrForeignFileDoesNotOpenAndIsLeftAsItWas) {
    struct Case {
        const char* name;
        QByteArray bytes;
    } cases[] = {{"empty.irc", {}}, {"text.irc", "not a code file"}};
    for (const Case& c : cases)
        for (bool forReading : {true, false}) {
            // Written again for each mode, so an attempt in one mode cannot affect the next.
            ASSERT_TRUE(writeFileBytes(path(c.name), c.bytes));
            // Both kinds of opening refuse the file with a null pointer. Opening for writing is
            // the harder case, since an empty file must not be turned into a new code file.
            EXPECT_EQ(openEditorCodeFile(path(c.name), forReading), nullptr) << c.name << forReading;
            EXPECT_EQ(fileBytes(path(c.name)), c.bytes) << c.name << forReading;
        }
    EXPECT_EQ(openEditorCodeFile(path("missing.irc"), true), nullptr);
}

// The tables have fewer columns than a current code file. Opening for reading must cope with that,
// and opening for writing adds CodePassword to the Device table.
TEST_F(EditorCodeFile, AnOlderCodeFileIsReadAsItIsAndGetsItsPasswordColumnWhenWritten) {
    const QString file = path("old.irc");
    {
        zq::db::Connection c;
        c.create(file, databasePassword());
        c.execute("CREATE TABLE Maker (MakerID int Identity(0,1),MakerName varchar(100) NULL)");
        c.execute(
            "CREATE TABLE Device (MakerID int NOT NULL,DeviceID int IDENTITY(0,1),DeviceName varchar(100) "
            "NULL,DeviceType int NOT NULL,Description text NULL)");
        c.execute("CREATE TABLE DeviceFunction(DeviceID INT NOT NULL,FunctionID INT NOT NULL,FunctionName "
                  "VARCHAR(50) NULL,Code IMAGE NULL)");
    }
    const QByteArray before = fileBytes(file);
    // Reading has to come first: opening for writing adds the column for good, and the check for a
    // file without it would then fail.
    for (bool forReading : {true, false}) {
        std::unique_ptr<zq::db::Connection> cn = openEditorCodeFile(file, forReading);
        ASSERT_NE(cn, nullptr) << forReading;
        EXPECT_EQ(cn->columnExists(QStringLiteral("Device"), QStringLiteral("CodePassword")), !forReading);
        if (forReading) {
            // Closes the connection before the bytes are compared, so anything written on closing
            // would be seen too.
            cn.reset();
            EXPECT_EQ(fileBytes(file), before) << "a file only read keeps its bytes";
        }
    }
}

TEST_F(EditorCodeFile, TheImportTreeHoldsTheMakersDevicesAndCodesOfOneKind) {
    // Must run before the cases below are built, because they copy the numbers it assigns.
    writeCodeFile(path("a.irc"));
    zq::db::Connection cn;
    zq::codefile::openCodeFile(cn, path("a.irc"), databasePassword());
    // One tree serves both cases, so a single root in the second shows that the content of the
    // first was removed.
    QTreeWidget tree;
    struct Case {
        QString caption;
        int deviceType;
        int maker, device;
        QString makerName, deviceName, description;
        QStringList codes;
        std::vector<int> functionIds;
    } cases[] = {
        {"红外码", zq::codefile::DeviceTypeIr, irMaker, irDevice, "索尼", "投影机", "会议室", {"开机", "关机"}, {3, 7}},
        {"RS232控制码", zq::codefile::DeviceTypeRs, rsMaker, rsDevice, "宏基", "幕布", "", {}, {}},
    };
    for (const Case& c : cases) {
        fillCodeFileTree(&tree, cn, c.caption, c.deviceType);
        ASSERT_EQ(tree.topLevelItemCount(), 1) << "filled afresh";
        QTreeWidgetItem* root = tree.topLevelItem(0);
        EXPECT_EQ(root->text(0), c.caption);
        EXPECT_EQ(root->data(0, Qt::UserRole).toString(), QStringLiteral("root"));
        EXPECT_TRUE(root->isExpanded());
        // The file has two makers, but a maker without a device of the wanted kind is left out.
        ASSERT_EQ(root->childCount(), 1) << "only the maker of this kind of device";
        QTreeWidgetItem* maker = root->child(0);
        EXPECT_EQ(maker->text(0), c.makerName);
        // The key is a letter and the number from the file, M for a maker and D for a device, so
        // the two cannot be confused when their numbers are equal.
        EXPECT_EQ(maker->data(0, Qt::UserRole).toString(), QStringLiteral("M%1").arg(c.maker));
        ASSERT_EQ(maker->childCount(), 1);
        QTreeWidgetItem* device = maker->child(0);
        EXPECT_EQ(device->text(0), c.deviceName);
        EXPECT_EQ(device->data(0, Qt::UserRole).toString(), QStringLiteral("D%1").arg(c.device));
        // The same role holds different things by level: the description on a device, the function
        // number on a code.
        EXPECT_EQ(device->data(0, kCodeFileTreeValueRole).toString(), c.description);
        ASSERT_EQ(device->childCount(), int(c.codes.size()));
        for (int i = 0; i < device->childCount(); ++i) {
            EXPECT_EQ(device->child(i)->text(0), c.codes[i]);
            // The codes come in order of their numbers, 3 before 7.
            EXPECT_EQ(device->child(i)->data(0, kCodeFileTreeValueRole).toInt(), c.functionIds[size_t(i)]);
        }
    }
}

TEST_F(EditorCodeFile, AFileWithoutItsCodeTableShowsItsDevicesWithoutCodes) {
    writeCodeFile(path("a.irc"));
    zq::db::Connection cn;
    zq::codefile::openCodeFile(cn, path("a.irc"), databasePassword());
    // Dropped after the devices were written, so the makers and devices can still be read and just
    // the query for the functions has no table.
    cn.execute(QStringLiteral("DROP TABLE DeviceFunction"));
    QTreeWidget tree;
    // The missing table must not end the filling with an exception; the projector is still listed,
    // without its two codes.
    ASSERT_NO_THROW(fillCodeFileTree(&tree, cn, QStringLiteral("红外码"), zq::codefile::DeviceTypeIr));
    QTreeWidgetItem* device = tree.topLevelItem(0)->child(0)->child(0);
    EXPECT_EQ(device->text(0), QStringLiteral("投影机"));
    EXPECT_EQ(device->childCount(), 0);
}

} // namespace
