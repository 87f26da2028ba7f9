// Message boxes, file dialogs, units and colours, Tags, single instance, fonts.
#include "TestSupport.h"

#include "ui/FileDialog.h"
#include "ui/Fonts.h"
#include "ui/Geometry.h"
#include "ui/MsgBox.h"
#include "ui/QtTexts.h"
#include "ui/SingleInstance.h"
#include "ui/Tag.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using namespace zq::ui;

namespace {

// Drives the user interface helpers without a person at the screen. Message boxes are answered by
// a recorder, the save dialog by a timer that acts while the dialog is open, and two instances of
// a program by two objects in one process. Several tests change state that belongs to the whole
// process, such as environment variables or the twips scale, and put it back at the end.
TEST(MsgBox, HandlerSeesTextIconAndButtonsAndAnswers) {
    zqtest::MsgBoxRecorder boxes({vbNo});
    setMsgBoxTitle("ZQ");
    // The style is one number made of a button set and an icon. The recorder takes it apart again
    // with buttons() and icon(), and returns the vbNo it was given as the answer.
    EXPECT_EQ(MsgBox("真的要删除吗？", vbYesNo + vbQuestion), vbNo);
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(boxes.calls()[0].prompt, "真的要删除吗？");
    EXPECT_EQ(boxes.calls()[0].icon(), vbQuestion);
    EXPECT_EQ(boxes.calls()[0].buttons(), vbYesNo);
    EXPECT_EQ(boxes.calls()[0].title, "ZQ");
}

// Export and backup dialogs choose a file to write into or over: picking an existing one asks nothing.
TEST(FileDialog, ASaveDialogTakesAnExistingFileWithoutAQuestion) {
    QTemporaryDir dir;
    const QString existing = dir.filePath(QStringLiteral("codes.irc"));
    QFile f(existing);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    bool asked = false, accepted = false;
    // chooseFile() does not return until its dialog closes, so the timer has to be connected and
    // started before the call. Its ticks then run in the dialog's event loop.
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                asked = true;
                box->reject();
            } else if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) {
                // std::exchange() returns the old value: false on the first tick that sees the
                // dialog, which goes on to fill in the name. If a later tick still finds it open,
                // it is rejected so that chooseFile() can return.
                if (std::exchange(accepted, true)) {
                    d->reject(); // it stayed after the question
                    continue;
                }
                // Found by the object name that Qt's own file dialog gives its name box. The
                // ASSERT below leaves only the lambda, not the test.
                auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                ASSERT_NE(name, nullptr);
                name->setText(existing); // typed into the name box
                // QFileDialog makes accept() protected while it is public in QDialog, hence the
                // cast. The call is virtual, so the file dialog's own version still runs.
                static_cast<QDialog*>(d)->accept(); // as the Save button does
            }
        }
    });
    driver.start(20);
    const QString chosen = chooseFile({FileChoice::Save, QStringLiteral("保存红外码"), dir.path(),
                                       QStringLiteral("(*.irc)红外码文件 (*.irc)")});
    driver.stop();
    EXPECT_FALSE(asked);
    EXPECT_EQ(chosen, existing);
}

// The file dialogs and the edit menu of every text box are Qt's own windows: their texts come in Chinese.
TEST(QtTexts, FileDialogAndEditMenuSpeakChinese) {
    // Has to come before the menu and the dialog are made, as they take their texts from the
    // translators then installed.
    ASSERT_TRUE(installQtTexts()) << "Qt's Simplified Chinese translation (qt6-translations-l10n) is installed";
    // An English word left once the access key ("(&N)") and the shortcut after a tab are taken off.
    auto english = [](QString text) {
        // "撤消(&U)\tCtrl+Z" is cut to "撤消" and passes, while "&Undo\tCtrl+Z" becomes "Undo" and is
        // caught. Two Latin letters in a row are needed, so a single one is let through.
        text = text.section(QLatin1Char('\t'), 0, 0).remove(QRegularExpression(QStringLiteral("\\(&.\\)|&")));
        return text.contains(QRegularExpression(QStringLiteral("[A-Za-z]{2,}")));
    };
    QLineEdit edit(QStringLiteral("文字"));
    // createStandardContextMenu() leaves the menu to the caller to delete.
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    int items = 0;
    for (QAction* a : menu->actions()) {
        if (a->isSeparator()) continue;
        ++items;
        EXPECT_FALSE(english(a->text())) << a->text().toStdString();
    }
    // With an empty menu the loop would check nothing and still pass.
    EXPECT_GT(items, 0);

    QFileDialog dialog;
    // A native dialog would have no Qt child widgets, and the search for the button box below
    // would return null.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    for (auto label : {QFileDialog::LookIn, QFileDialog::FileName, QFileDialog::FileType, QFileDialog::Reject})
        EXPECT_FALSE(english(dialog.labelText(label))) << dialog.labelText(label).toStdString();
    // The title of a dialog that sets none.
    EXPECT_EQ(QFileDialog::tr("Open"), QStringLiteral("打开"));
    // A save dialog's own buttons.
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    QStringList texts;
    for (QAbstractButton* b : dialog.findChild<QDialogButtonBox*>()->buttons()) texts << b->text();
    EXPECT_EQ(texts.filter(QStringLiteral("保存")).size(), 1) << texts.join('|').toStdString();
    EXPECT_EQ(texts.filter(QStringLiteral("取消")).size(), 1) << texts.join('|').toStdString();
}

TEST(Geometry, TwipsAndPixels) {
    EXPECT_EQ(twipsToPixels(1500), 100);
    // At 15 twips to the pixel 1514 / 15 is 100.9, and the fraction is dropped, not rounded.
    EXPECT_EQ(twipsToPixels(1514), 100) << "integer division";
    EXPECT_EQ(pixelsToTwips(7), 105);
    setTwipsPerPixel(12);
    EXPECT_EQ(twipsToPixels(1200), 100);
    // The scale stays in force after this test, so the usual one is set again.
    setTwipsPerPixel(kStoredTwipsPerPixel);
    // A half goes to the even neighbour: 2.5 down to 2, 3.5 up to 4.
    EXPECT_EQ(roundBankers(2.5), 2);
    EXPECT_EQ(roundBankers(3.5), 4);
    EXPECT_EQ(roundBankers(-2.5), -2);
}

TEST(Geometry, ColoursAreBgrAndSystemColoursResolve) {
    EXPECT_EQ(oleColor(0x000000FF), QColor(255, 0, 0));
    EXPECT_EQ(oleColor(0x00FF0000), QColor(0, 0, 255));
    // Red sits in the lowest byte: red 1, green 2 and blue 3 give 0x00030201. A top byte of 0x80
    // marks a system colour, whose low bits are an index and not a colour.
    EXPECT_EQ(oleFromColor(QColor(1, 2, 3)), 0x00030201u);
    EXPECT_TRUE(isSystemColor(kSysButtonFace));
    EXPECT_EQ(oleColor(kSysButtonFace), QColor(0xD4, 0xD0, 0xC8));
    EXPECT_EQ(oleColor(kSysWindowText), QColor(0, 0, 0));
    EXPECT_EQ(oleColor(0x800000FE), QColor(0, 0, 0)) << "an unknown system colour draws black";
}

TEST(Tag, ProgramGuardRestoresThePreviousTag) {
    QLabel label;
    setTag(&label, "First");
    {
        // The guard lives only as long as this block; its destructor puts "First" back.
        ProgramTagGuard guard(&label);
        EXPECT_TRUE(isProgramTag(&label));
    }
    EXPECT_EQ(tag(&label), "First");
}

class SingleInstanceTest : public zqtest::TempFolderTest {};

TEST_F(SingleInstanceTest, SecondInstanceIsRefusedAndCanWakeTheFirst) {
    // Set before the first object is made, so that the lock and the socket lie in the test's own
    // folder.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir_.path()));
    SingleInstance first("TestProgram");
    ASSERT_TRUE(first.acquire());
    first.listen();
    QSignalSpy woken(&first, &SingleInstance::activationRequested);

    SingleInstance second("TestProgram");
    EXPECT_FALSE(second.acquire());
    EXPECT_TRUE(second.notifyFirst());
    // wait() sees only signals that arrive while it runs. The count covers one that came earlier,
    // during notifyFirst().
    EXPECT_TRUE(woken.wait(2000) || woken.count() > 0);

    SingleInstance other("OtherProgram");
    EXPECT_TRUE(other.acquire()) << "each program has its own lock";
    qunsetenv("XDG_RUNTIME_DIR");
}

TEST_F(SingleInstanceTest, TwoSessionsWithTheirOwnRuntimeFoldersNeverReachEachOther) {
    const QString sessionA = path(QStringLiteral("a")), sessionB = path(QStringLiteral("b"));
    ASSERT_TRUE(QDir().mkpath(sessionA));
    ASSERT_TRUE(QDir().mkpath(sessionB));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(sessionA));
    SingleInstance first("TestProgram");
    ASSERT_TRUE(first.acquire());
    first.listen();
    QSignalSpy woken(&first, &SingleInstance::activationRequested);
    EXPECT_TRUE(first.serverName().startsWith(sessionA + QLatin1Char('/')));
    EXPECT_TRUE(first.lockPath().startsWith(sessionA + QLatin1Char('/')));

    // The other session shares the temp folder only: it starts, and brings nothing forward here.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(sessionB));
    SingleInstance second("TestProgram");
    EXPECT_TRUE(second.acquire());
    // Nothing listens in session B: the second instance holds its lock there but has not called
    // listen().
    EXPECT_FALSE(second.notifyFirst());
    // Delivers anything still waiting for the first instance; without this a count of 0 would
    // prove little.
    QCoreApplication::processEvents();
    EXPECT_EQ(woken.count(), 0);

    // Without USER the names still end in a name of the user.
    const QByteArray user = qgetenv("USER");
    qunsetenv("USER");
    // A name ending in "-.socket" would have an empty user part, and users sharing a folder could
    // then get the same name.
    EXPECT_FALSE(second.serverName().endsWith(QStringLiteral("-.socket")));
    EXPECT_FALSE(second.lockPath().endsWith(QStringLiteral("-.lock")));
    if (!user.isEmpty()) qputenv("USER", user);
    qunsetenv("XDG_RUNTIME_DIR");
}

TEST(Fonts, WindowsNamesMapToAnInstalledFamily) {
    installFontSubstitutions();
    // Which family comes back depends on the fonts of the computer, so the test asks only for some
    // other, non-empty name.
    QString family = substituteFontFamily("宋体");
    EXPECT_NE(family, "宋体");
    EXPECT_FALSE(family.isEmpty());
}

} // namespace
