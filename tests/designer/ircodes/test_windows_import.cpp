// Infrared codes imported from code files of the Windows version (Access 2000 and Access 97): read through a
// converted copy in the temporary folder, every code as the file holds it; the file itself unchanged.
#include "JetTestSupport.h"

#include "Schema.h"
#include "ircodes/frmStudy.h"
#include "ui/FileDialog.h"

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// Imports all codes of two Windows code files through the editor's own controls and compares them
// with the tables the fixture files were made from. The file dialog is replaced by a handler that
// returns nextFile, and temporary files go to a folder of the test's own, where the converted copy
// can be counted. For each file the test opens it, walks the tree, imports each function under a
// new ID and reads it back from the database. It ends by checking that the source file and its
// folder are unchanged and that the copy vanishes with the editor.
class WindowsIrImportTest : public zqtest::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        // Set up before any editor exists, so that a converted copy lands in this folder and
        // temporaryEntries can see it.
        temporary = std::make_unique<zqtest::TemporaryFolderAt>(path("tmp"));
        zq::createStartingDatabase(path("Corvane.cfg"), zqtest::databasePassword());
        cn.open(path("Corvane.cfg"), zqtest::databasePassword());
        zq::ui::setFileDialogHandler([this](const zq::ui::FileDialogCall&) { return nextFile; });
    }
    void TearDown() override {
        // The handler holds a pointer to this fixture and must not outlast it.
        zq::ui::setFileDialogHandler({});
        // The editor was built on cn and may still have a converted copy, so it goes before the
        // connection is closed and the temporary folder is given up.
        w.reset();
        cn.close();
        temporary.reset();
        TempFolderTest::TearDown();
    }
    QStringList temporaryEntries() const {
        // Hidden entries count too, so a leftover cannot escape the check by its name.
        return QDir(path("tmp")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    zq::db::Connection cn;
    std::unique_ptr<frmStudy> w;
    std::unique_ptr<zqtest::TemporaryFolderAt> temporary;
    QString nextFile;
};

const jetgen::Table& fixtureTable(const QString& file, const char* name) {
    for (const jetgen::Table& t : jetgen::fixture(file).database.tables)
        if (t.name == QLatin1String(name)) return t;
    // A misspelt table name ends the test with an exception, as there is no row set to return a
    // reference to.
    throw std::runtime_error("no such table");
}

} // namespace

TEST_F(WindowsIrImportTest, EveryCodeOfAWindowsCodeFileComesInAsTheFileHoldsIt) {
    for (const char* name : {"ircodes.irc", "ircodes97.irc"}) {
        SCOPED_TRACE(name);
        const QString fixture = QString::fromUtf8(name);
        const QString folder = path(QStringLiteral("windows-") + fixture);
        const QString file = QDir(folder).filePath(fixture);
        ASSERT_TRUE(zqtest::placeJetFixture(fixture, file));
        const QByteArray before = zqtest::readBytes(file);
        // Each round starts with an empty table: the IDs from 100 can be used again and the final
        // count of 5 covers this file alone.
        cn.execute("DELETE FROM IrCode");
        w = std::make_unique<frmStudy>(cn, nullptr);
        w->cmdImportCode_Click();
        // The handler reads nextFile when the dialog is asked for, so it is set before
        // cmdOpen_Click.
        nextFile = file;
        w->cmdOpen_Click(); // a message box would fail the test
        ASSERT_FALSE(w->trvImport->isHidden());
        // The names are kept, not just the number, so the later comparison also notices a copy
        // that was replaced by another.
        const QStringList copy = temporaryEntries();
        EXPECT_EQ(copy.size(), 1) << "one converted copy while the file is open";

        QTreeWidgetItem* root = w->trvImport->topLevelItem(0);
        ASSERT_TRUE(root);
        EXPECT_EQ(root->text(0), QStringLiteral("红外码"));
        ASSERT_EQ(root->childCount(), 2);
        EXPECT_EQ(root->child(0)->text(0), QStringLiteral("Panasonic"));
        EXPECT_EQ(root->child(1)->text(0), QStringLiteral("索尼"));
        QStringList imported;
        // Runs on across all devices, so the five functions are stored as 100 to 104 and none
        // overwrites another.
        int id = 100;
        for (int m = 0; m < root->childCount(); ++m)
            for (int d = 0; d < root->child(m)->childCount(); ++d) {
                QTreeWidgetItem* device = root->child(m)->child(d);
                for (int f = 0; f < device->childCount(); ++f, ++id) {
                    QTreeWidgetItem* node = device->child(f);
                    // The slot is called directly, so the current item is set first to leave the
                    // tree as a real click would.
                    w->trvImport->setCurrentItem(node);
                    w->trvImport_NodeClick(node);
                    ASSERT_TRUE(w->cmdImport->isEnabled());
                    // This box gives the ID of the new row, by which the query below finds it.
                    w->txtIndex[1]->setText(QString::number(id));
                    w->cmdImport_Click();
                    zq::db::Recordset r = cn.query("SELECT Machine, Function, Code FROM IrCode WHERE ID=?", {id});
                    ASSERT_FALSE(r.isEOF());
                    imported << r.text("Machine") + " | " + r.text("Function") + " | " +
                                    zqtest::renderValue(r.field("Code"));
                }
            }
        QStringList expected;
        const jetgen::Table& devices = fixtureTable(fixture, "Device");
        // Joins the two fixture tables by hand: a function belongs to the device whose values[1]
        // equals its values[0]. The machine text comes from the device, the function text and code
        // from the function row.
        for (const jetgen::Row& fn : fixtureTable(fixture, "DeviceFunction").rows)
            for (const jetgen::Row& dev : devices.rows)
                if (dev.values[1] == fn.values[0])
                    expected << dev.values[2].toString() + " | " + fn.values[2].toString() + " | " +
                                    zqtest::renderValue(fn.values[3]);
        // The tree and the tables may list the codes in different orders, so both sides are sorted
        // before comparing.
        imported.sort();
        expected.sort();
        EXPECT_EQ(imported, expected);
        // Guards against two empty lists passing as equal.
        EXPECT_EQ(imported.size(), 5);
        EXPECT_EQ(temporaryEntries(), copy) << "every code was read from the one copy";
        EXPECT_EQ(w->lstIr->count(), 5);

        EXPECT_EQ(zqtest::readBytes(file), before);
        EXPECT_EQ(zqtest::filesIn(folder), QStringList{fixture}) << "nothing made beside it";
        w.reset();
        EXPECT_TRUE(temporaryEntries().isEmpty()) << "the converted copy goes with the editor";
    }
}
