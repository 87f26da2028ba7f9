// RS-232 codes imported from a code file of the Windows version: read through a converted copy in the
// temporary folder, every code with its device's settings and password; the file itself unchanged.
#include "RsFixture.h"
#include "JetFixtureRows.h"

#include "Globals.h"
#include "ui/FileDialog.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

using namespace zqtest;

namespace {

class WindowsImportTest : public RsEditorTest {
protected:
    void SetUp() override {
        RsEditorTest::SetUp();
        temporary = std::make_unique<TemporaryFolderAt>(path("tmp"));
        // The handler stands in for the file dialog and reads nextFile at the moment of the call,
        // so a test sets the name just before it clicks the open button.
        zq::ui::setFileDialogHandler([this](const zq::ui::FileDialogCall&) { return nextFile; });
    }
    void TearDown() override {
        // The handler captures this and must be gone before the fixture is destroyed. The
        // temporary folder is released last, after the base class has cleaned up, in reverse order
        // of SetUp.
        zq::ui::setFileDialogHandler({});
        RsEditorTest::TearDown();
        temporary.reset();
    }
    // Hidden entries and folders are included so that a leftover of any kind is seen.
    QStringList temporaryEntries() const {
        return QDir(path("tmp")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    QString nextFile;
    std::unique_ptr<TemporaryFolderAt> temporary;
};

// Gives the rows the code file is made from, so the expected values do not pass through the import
// being tested. An unknown name throws and fails the test instead of yielding an empty table that
// would compare as nothing to import.
const jetgen::Table& fixtureTable(const QString& file, const char* name) {
    for (const jetgen::Table& t : jetgen::fixture(file).database.tables)
        if (t.name == QLatin1String(name)) return t;
    throw std::runtime_error("no such table");
}

} // namespace

TEST_F(WindowsImportTest, EveryCodeOfAWindowsCodeFileComesInWithItsDevicesSettings) {
    const QString file = path("windows/rscodes.irc");
    ASSERT_TRUE(placeJetFixture(QStringLiteral("rscodes.irc"), file));
    // Read before the editor sees the file, as the reference for the check at the end that its
    // bytes are unchanged.
    const QByteArray before = readBytes(file);
    openEditor();
    rs->cmdImportCode->click();
    nextFile = file;
    rs->cmdOpen->click(); // a message box would fail the test
    // The names are kept, not just the number: comparing them after the imports also reveals a
    // copy that was deleted and made again.
    const QStringList copy = temporaryEntries();
    EXPECT_EQ(copy.size(), 1) << "one converted copy while the file is open";

    QTreeWidgetItem* root = rs->trvImport->topLevelItem(0);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->text(0), QStringLiteral("RS232控制码"));
    ASSERT_EQ(root->childCount(), 1);
    EXPECT_EQ(root->child(0)->text(0), QStringLiteral("爱普生"));
    // Imported to 100, 101, ... in the tree's order; each row as the file's function and device hold it.
    const jetgen::Table& devices = fixtureTable(QStringLiteral("rscodes.irc"), "Device");
    const jetgen::Table& functions = fixtureTable(QStringLiteral("rscodes.irc"), "DeviceFunction");
    QStringList imported, expected;
    int id = 100;
    QTreeWidgetItem* maker = root->child(0);
    for (int d = 0; d < maker->childCount(); ++d) {
        QTreeWidgetItem* device = maker->child(d);
        // The ID advances with the function and is not reset for the next device, so the four
        // codes land on 100 to 103 without overwriting one another.
        for (int f = 0; f < device->childCount(); ++f, ++id) {
            QTreeWidgetItem* node = device->child(f);
            // Selecting an item from code does not emit the tree's click signal, so the click
            // handler is called directly. It is what loads the code and enables the import button.
            rs->trvImport->setCurrentItem(node);
            rs->trvImport_NodeClick(node);
            ASSERT_TRUE(rs->cmdImport->isEnabled());
            rs->txtIndex[1]->setText(QString::number(id));
            rs->cmdImport->click();
            zq::db::Recordset r = cnMain.query(
                "SELECT Machine, Function, Code, Baud, Databit, Parity, FlowControl, CodePassword FROM RsCode "
                "WHERE ID=?",
                {id});
            ASSERT_FALSE(r.isEOF());
            imported << QStringList{r.text("Machine"),
                                    r.text("Function"),
                                    renderValue(r.field("Code")),
                                    renderValue(r.field("Baud")),
                                    renderValue(r.field("Databit")),
                                    renderValue(r.field("Parity")),
                                    renderValue(r.field("FlowControl")),
                                    renderValue(r.field("CodePassword"))}
                            .join(" | ");
        }
    }
    // Joins each function to its device by the device key and builds the line in the column order
    // of the SELECT above. Settings and password come from the device, name and bytes from the
    // function. The columns are taken by position, so a change to the fixture's tables must be
    // followed here.
    for (const jetgen::Row& fn : functions.rows)
        for (const jetgen::Row& dev : devices.rows)
            if (dev.values[1] == fn.values[0])
                expected << QStringList{dev.values[2].toString(), fn.values[2].toString(), renderValue(fn.values[3]),
                                        renderValue(dev.values[14]), renderValue(dev.values[12]),
                                        renderValue(dev.values[13]), renderValue(dev.values[15]),
                                        renderValue(dev.values[8])}
                                .join(" | ");
    // Tree order and table order may differ, so both lists are sorted. A duplicate or missing line
    // still shows.
    imported.sort();
    expected.sort();
    EXPECT_EQ(imported, expected);
    // Keeps the comparison above from passing with two empty lists.
    EXPECT_EQ(imported.size(), 4);
    EXPECT_EQ(temporaryEntries(), copy) << "every code was read from the one copy";

    EXPECT_EQ(readBytes(file), before);
    EXPECT_TRUE(zqtest::filesIn(path("windows")) == QStringList{"rscodes.irc"}) << "nothing made beside it";
    rs->close();
    EXPECT_TRUE(temporaryEntries().isEmpty()) << "the converted copy goes with the editor";
}

// A Windows file that is no code file of this installation is read as an older code file and refused there.
TEST_F(WindowsImportTest, AWindowsFileWithAnotherPasswordIsRefusedAndKeepsItsBytes) {
    const QString file = path("windows/other.irc");
    ASSERT_TRUE(placeJetFixture(QStringLiteral("otherpassword.mdb"), file));
    const QByteArray before = readBytes(file);
    openEditor();
    rs->cmdImportCode->click();
    nextFile = file;
    {
        MsgBoxRecorder boxes;
        rs->cmdOpen->click();
        // Exactly one message is expected: the failed attempts to read the file must not add boxes
        // of their own.
        EXPECT_EQ(boxes.prompts(), QStringList{QStringLiteral("指定的控制码文件格式不正确！")});
    }
    EXPECT_TRUE(rs->trvImport->isHidden());
    EXPECT_EQ(readBytes(file), before);
    EXPECT_TRUE(temporaryEntries().isEmpty());
}
