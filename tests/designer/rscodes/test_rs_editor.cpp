// The code editor on a real project database: opening, loading, switching forms, settings, saves, new
// codes, protection, deletion with the usage report and closing.
#include "RsFixture.h"

#include "Globals.h"
#include "frmVerify.h"
#include "os/PasswordHash.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTest>
#include <QToolBar>

using namespace zqtest;
using zq::ui::vbCritical;
using zq::ui::vbExclamation;
using zq::ui::vbNo;
using zq::ui::vbQuestion;
using zq::ui::vbYes;

namespace {

// Copies the row texts in display order, blanks included, so comparing the result with a
// QStringList checks order, padding and number of rows at once. An empty list gives an empty
// QStringList.
QStringList itemTexts(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

TEST_F(RsEditorTest, OpeningMarksTheMainWindowAndListsOrdinaryCodes) {
    // Code 3 goes in before code 1, yet the expected list starts with 1: the rows come by ID and
    // not in the order of insertion.
    addCode(3, QStringLiteral("投影机"), QStringLiteral("关机"), "\x01");
    addCode(1, QStringLiteral("投影机"), QStringLiteral("开机"), "\x02");
    ASSERT_TRUE(openEditor());
    EXPECT_FALSE(main->mnu232code->isEnabled());
    EXPECT_TRUE(main->mnu232code->isChecked());
    EXPECT_FALSE(main->tbRsCode->isEnabled());
    EXPECT_EQ(main->sbPanels[0]->text(), QStringLiteral("RS232控制码编辑"));
    // The built-in PC function rows (negative IDs) are never listed.
    EXPECT_EQ(itemTexts(rs->lstRs),
              (QStringList{QStringLiteral("1   投影机     开机"), QStringLiteral("3   投影机     关机")}));
    EXPECT_FALSE(rs->cmdDelete->isEnabled());
    EXPECT_FALSE(rs->cmdSave->isEnabled());
    EXPECT_EQ(rs->cboRsBaud->currentText(), QStringLiteral("9600"));
    EXPECT_EQ(rs->cboDatabit->currentText(), QStringLiteral("8位"));
    EXPECT_TRUE(rs->txtRsIndex->text().isEmpty());
}

TEST_F(RsEditorTest, ShownEditorKeepsItsFixedSizeSoImportBoxesShowTheirTexts) {
    ASSERT_TRUE(openEditor());
    // Pending layout and show events run first, so the size measured is the one the window settles
    // at rather than the one it was constructed with. The same is done again after the switch to
    // import mode.
    QApplication::processEvents();
    EXPECT_EQ(rs->size(), QSize(640, 448));
    rs->cmdImportCode->click();
    QApplication::processEvents();
    // A device text of ten columns fits the target box of import mode.
    const QString device = QStringLiteral("投影机投影机投影机X");
    // Measured with the box's own font, so the comparison holds for whatever font the machine
    // running the test supplies.
    const int textWidth = rs->txtMachine[1]->fontMetrics().horizontalAdvance(device);
    EXPECT_GE(rs->txtMachine[1]->width(), textWidth) << rs->txtMachine[1]->width() << " < " << textWidth;
}

TEST_F(RsEditorTest, LoadingACodeFillsFieldsAndSettings) {
    // The stored numbers are not what the boxes show: baud 132 must appear as 19200, parity 32 as
    // 偶校验 and flow control 64 as XON/XOFF. The byte AE lies outside ASCII, and the code comes up
    // in hex form as 51,AE,0D.
    addCode(4, QStringLiteral("屏幕"), QStringLiteral("下降"), QByteArray("\x51\xAE\x0D", 3), 132, 8, 32, 64);
    openEditor();
    clickCode(4);
    EXPECT_TRUE(rs->cmdDelete->isEnabled());
    EXPECT_TRUE(rs->cmdSave->isEnabled());
    EXPECT_EQ(rs->txtRsIndex->text(), QStringLiteral("4"));
    EXPECT_EQ(rs->txtRsMachine->text(), QStringLiteral("屏幕"));
    EXPECT_EQ(rs->txtRsCode->text(), QStringLiteral("51,AE,0D"));
    EXPECT_FALSE(rs->chkDisplay->isChecked());
    EXPECT_EQ(rs->cboRsBaud->currentText(), QStringLiteral("19200"));
    EXPECT_EQ(rs->cboRsParity->currentText(), QStringLiteral("偶校验"));
    EXPECT_EQ(rs->cboFlowControl->currentText(), QStringLiteral("XON/XOFF"));
    EXPECT_TRUE(rs->picRsDetail->isVisibleTo(rs));
}

TEST_F(RsEditorTest, UnknownBaudSelectsFirstAndMissingFlowKeepsThePrevious) {
    addCode(1, "A", "a", "\x01", 0, 8, 0, 64);
    addCode(2, "B", "b", "\x02", 999, 8, 0, QVariant());
    openEditor();
    // The order of the two clicks matters. Code 1 leaves flow control at 64, and code 2 has NULL
    // there, so the box is not touched and still holds 64. The baud 999 matches no entry and falls
    // to the first one, 38400.
    clickCode(1);
    clickCode(2);
    EXPECT_EQ(rs->cboRsBaud->currentText(), QStringLiteral("38400"));
    EXPECT_EQ(rs->cboFlowControl->currentData().toInt(), 64);
    // Saving writes what the boxes show, not what was loaded. An untouched save of code 2
    // therefore turns its NULL flow control into 64 and its baud 999 into 140, the number stored
    // for 38400.
    rs->cmdSave_Click();
    EXPECT_EQ(count("SELECT FlowControl FROM RsCode WHERE ID=2"), 64);
    EXPECT_EQ(count("SELECT Baud FROM RsCode WHERE ID=2"), 140);
}

// One row of the settings table: the first four numbers are positions in the boxes, the last four
// the values expected in the RsCode columns after a save. Both halves run baud, data bits, parity,
// flow control, so a new row must keep that order.
struct SettingCase {
    int baudIndex, databitIndex, parityIndex, flowIndex;
    int baud, databit, parity, flow;
};

class RsSettingsSaved : public RsEditorTest, public ::testing::WithParamInterface<SettingCase> {};

TEST_P(RsSettingsSaved, BoxesToColumns) {
    const SettingCase& c = GetParam();
    addCode(1, "A", "a", "\x01");
    openEditor();
    clickCode(1);
    rs->cboRsBaud->setCurrentIndex(c.baudIndex);
    // Parity is chosen before the data bits so that the coupling between the two boxes takes part.
    // In the row {7, 1, 2, 0, ...} parity position 2 would be stored as 32, as the second row
    // shows, but choosing data bits position 1 afterwards resets it and 0 is saved. With the two
    // lines swapped, parity would be set after the reset and the row would no longer test it.
    rs->cboRsParity->setCurrentIndex(c.parityIndex);
    rs->cboDatabit->setCurrentIndex(c.databitIndex);
    rs->cboFlowControl->setCurrentIndex(c.flowIndex);
    rs->cmdSave->click();
    zq::db::Recordset r = cnMain.query("SELECT Baud, Databit, Parity, FlowControl FROM RsCode WHERE ID=1");
    EXPECT_EQ(r.int32("Baud"), c.baud);
    EXPECT_EQ(r.int32("Databit"), c.databit);
    EXPECT_EQ(r.int32("Parity"), c.parity);
    EXPECT_EQ(r.int32("FlowControl"), c.flow);
}

INSTANTIATE_TEST_SUITE_P(Table, RsSettingsSaved,
                         ::testing::Values(SettingCase{0, 0, 1, 1, 140, 8, 16, 64},
                                           SettingCase{4, 0, 2, 0, 0, 8, 32, 0},
                                           SettingCase{7, 1, 2, 0, 4, 7, 0, 0}, // 7 bits: parity forced off
                                           SettingCase{3, 4, 1, 1, 128, 4, 0, 64},
                                           SettingCase{5, 0, 0, 0, 12, 8, 0, 0}));

TEST_F(RsEditorTest, DataBitsCoupleParity) {
    openEditor();
    rs->cboRsParity->setCurrentIndex(2);
    rs->cboDatabit->setCurrentIndex(1);
    EXPECT_EQ(rs->cboRsParity->currentText(), QStringLiteral("无校验"));
    EXPECT_FALSE(rs->cboRsParity->isEnabled());
    EXPECT_FALSE(rs->lblParity->isEnabled());
    // Going back to 8 bits enables the parity box again but does not bring back the earlier
    // choice: position 2 was lost when 7 bits were selected, and 无校验 stays.
    rs->cboDatabit->setCurrentIndex(0);
    EXPECT_TRUE(rs->cboRsParity->isEnabled());
    EXPECT_EQ(rs->cboRsParity->currentText(), QStringLiteral("无校验"));
}

TEST_F(RsEditorTest, DisplaySwitchConvertsAndRefuses) {
    // The characters A and B are the bytes 41 and 42 in hex, so the same two bytes can be followed
    // through both forms and back without loss.
    addCode(1, "A", "a", "AB");
    openEditor();
    clickCode(1);
    EXPECT_EQ(rs->txtRsCode->text(), QStringLiteral("41,42"));
    rs->chkDisplay->click();
    EXPECT_EQ(rs->txtRsCode->text(), QStringLiteral("AB"));
    EXPECT_EQ(rs->lblTip->text(), QStringLiteral("请直接输入字符串控制码"));
    rs->chkDisplay->click();
    EXPECT_EQ(rs->txtRsCode->text(), QStringLiteral("41,42"));
    EXPECT_EQ(rs->lblTip->text(), QStringLiteral("请输入16进制控制码，格式为: B1,B2,B3"));

    struct Refusal {
        QString text;
        QString message;
        int icon;
    };
    // Two different reasons to refuse: 100 in hex is 256 and does not fit a byte, while 80 is a
    // valid byte that cannot be shown as a character. The second case relies on the first having
    // left the box unchecked, since its click must again ask for the string form.
    for (const Refusal& c :
         {Refusal{"41,100", QStringLiteral("控制码不正确，请重新输入后再切换！"), vbCritical},
          Refusal{"41,80", QStringLiteral("控制码中含有特殊字符，不能以字符串方式显示！"), vbExclamation}}) {
        rs->txtRsCode->setText(c.text);
        // A new recorder for each pass, so the count of one box belongs to this refusal alone.
        MsgBoxRecorder boxes;
        rs->chkDisplay->click();
        // ASSERT rather than EXPECT: it leaves the test when no box came up, before calls()[0]
        // would read from an empty list.
        ASSERT_EQ(boxes.calls().size(), 1u) << c.text.toStdString();
        EXPECT_EQ(boxes.calls()[0].prompt, c.message);
        EXPECT_EQ(boxes.calls()[0].icon(), c.icon);
        EXPECT_FALSE(rs->chkDisplay->isChecked());
        EXPECT_EQ(rs->txtRsCode->text(), c.text);
    }
}

TEST_F(RsEditorTest, SaveWritesBytesAsTheFormReadsThem) {
    struct Case {
        QString text;
        bool stringForm;
        QVariant stored; // null: no bytes
    };
    addCode(1, "A", "a", "\x01");
    openEditor();
    clickCode(1);
    // In hex form the blanks around entries are dropped, so " 41, 42 " gives the two bytes 41 42.
    // In string form they belong to the code, and " AB " gives the four bytes 20 41 42 20. Blanks
    // alone in hex form count as one entry of value zero and store a single 00 byte, whereas an
    // empty box stores NULL.
    for (const Case& c : {Case{" 41, 42 ", false, QByteArray("AB")}, Case{" AB ", true, QByteArray(" AB ")},
                          Case{"   ", false, QByteArray(1, '\0')}, Case{"", false, QVariant()}}) {
        // The form is set before the text because a switch may convert what the box holds. In this
        // order c.text is exactly what gets saved.
        rs->chkDisplay->setChecked(c.stringForm);
        rs->txtRsCode->setText(c.text);
        rs->cmdSave->click();
        const QVariant v = value("SELECT Code FROM RsCode WHERE ID=1");
        // Checked apart from the bytes because a NULL and an empty value both turn into an empty
        // QByteArray and would look equal below.
        EXPECT_EQ(v.isNull(), c.stored.isNull()) << c.text.toStdString();
        if (!c.stored.isNull()) {
            EXPECT_EQ(v.toByteArray().toHex(), c.stored.toByteArray().toHex()) << c.text.toStdString();
        }
    }
}

TEST_F(RsEditorTest, EnterInAFieldPressesSaveTheDefaultButton) {
    addCode(1, "A", "a", "\x01");
    openEditor();
    clickCode(1);
    rs->txtRsMachine->setFocus();
    rs->txtRsMachine->setText(QStringLiteral("投影"));
    // Nothing here calls the save button. The new device name reaches the table only if Return,
    // pressed inside the field, triggers it.
    QTest::keyClick(rs->txtRsMachine, Qt::Key_Return);
    EXPECT_EQ(value("SELECT Machine FROM RsCode WHERE ID=1").toString(), QStringLiteral("投影"));
}

TEST_F(RsEditorTest, SaveRefusesAHexEntryAboveFFAndKeepsTheRow) {
    addCode(1, "A", "a", "\x07");
    openEditor();
    clickCode(1);
    // The device name is changed as well, and validly, to show that a refused save is refused as a
    // whole. 1FF is 511 and above the 255 a byte can hold, so neither the code nor the name may
    // reach the row.
    rs->txtRsMachine->setText(QStringLiteral("改"));
    rs->txtRsCode->setText("41,1FF");
    MsgBoxRecorder boxes;
    rs->cmdSave->click();
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(boxes.calls()[0].icon(), vbCritical);
    EXPECT_EQ(value("SELECT Code FROM RsCode WHERE ID=1").toByteArray(), QByteArray("\x07"));
    EXPECT_EQ(value("SELECT Machine FROM RsCode WHERE ID=1").toString(), QStringLiteral("A"));
}

TEST_F(RsEditorTest, NewCodeSavesTheShownOneAndTakesTheNextId) {
    // The gap between 2 and 9 is deliberate: the new ID is the highest plus one, 10, and not the
    // first free number, 3.
    addCode(2, "A", "a", "\x01");
    addCode(9, "B", "b", "\x02");
    openEditor();
    clickCode(2);
    rs->txtRsFunction->setText(QStringLiteral("改名"));
    // One click does two things in turn. It first saves the pending edit of code 2, then creates
    // code 10 from what is shown: device and bytes are carried over, the function name starts
    // empty. Without the first step the name 改名 would be lost.
    rs->cmdNew->click();
    EXPECT_EQ(value("SELECT Function FROM RsCode WHERE ID=2").toString(), QStringLiteral("改名"));
    EXPECT_EQ(rs->txtRsIndex->text(), QStringLiteral("10"));
    EXPECT_TRUE(rs->txtRsFunction->text().isEmpty());
    EXPECT_EQ(rs->txtRsMachine->text(), QStringLiteral("A"));
    EXPECT_EQ(value("SELECT Code FROM RsCode WHERE ID=10").toByteArray(), QByteArray("\x01"));
    EXPECT_EQ(count("SELECT fld状态 FROM RsCode WHERE ID=10"), 1);
    EXPECT_EQ(rs->lstRs->currentItem()->data(Qt::UserRole).toInt(), 10);
    // The ID takes four columns and the device eleven, here A and ten blanks. A Chinese character
    // counts as two columns, so 投影机 fills six of the eleven. The function would follow, but it is
    // still empty.
    EXPECT_EQ(rs->lstRs->currentItem()->text(), QStringLiteral("10  A          "));
}

TEST_F(RsEditorTest, NewCodeInAnEmptyLibraryIsOne) {
    openEditor();
    // The table still holds the built-in rows with negative IDs, so the first ordinary code must
    // get 1 whatever those numbers are.
    rs->cmdNew->click();
    EXPECT_EQ(rs->txtRsIndex->text(), QStringLiteral("1"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM RsCode WHERE ID=1"), 1);
}

TEST_F(RsEditorTest, CtrlNStopsAt255CodesButTheButtonGoesOn) {
    // The 254 inserts share one transaction, which spares a separate commit for each row.
    cnMain.BeginTrans();
    for (int id = 1; id <= 254; ++id)
        addCode(id, "A", "a", "\x01");
    cnMain.CommitTrans();
    openEditor();
    // With 254 codes present the first Ctrl+N makes number 255 and the second one does nothing.
    // The limit belongs to the shortcut: the button then adds a code with ID 256.
    QTest::keyClick(rs->txtRsMachine, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(rs->lstRs->count(), 255);
    QTest::keyClick(rs->txtRsMachine, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(rs->lstRs->count(), 255);
    rs->cmdNew->click();
    EXPECT_EQ(rs->lstRs->count(), 256);
    EXPECT_EQ(count("SELECT MAX(ID) FROM RsCode"), 256);
}

TEST_F(RsEditorTest, PasswordIsStoredAsAHashAndLocksTheCode) {
    addCode(1, "A", "a", "\x01");
    openEditor();
    clickCode(1);
    // The password box has to be brought up by a click on the detail area before anything can be
    // typed into it.
    rs->picRsDetail_Click();
    EXPECT_TRUE(rs->txtRsPassword->isVisibleTo(rs));
    QTest::keyClicks(rs->txtRsPassword, "s3cret");
    rs->cmdSave->click();
    const QByteArray stored = value("SELECT CodePassword FROM RsCode WHERE ID=1").toByteArray();
    EXPECT_FALSE(stored.isEmpty());
    EXPECT_FALSE(stored.contains("s3cret"));
    EXPECT_TRUE(zq::os::verifyPassword(stored, QStringLiteral("s3cret")));

    // Selecting the code again reloads it from the table. The row now carries a password, so the
    // details are hidden and the security label takes their place.
    clickCode(1);
    EXPECT_FALSE(rs->picRsDetail->isVisibleTo(rs));
    EXPECT_TRUE(rs->lblSecurity->isVisibleTo(rs));
    // A save of the locked code keeps the hidden bytes and the password.
    rs->txtRsMachine->setText(QStringLiteral("新"));
    rs->cmdSave->click();
    // Compared with the exact bytes read earlier, so hashing the password a second time would show
    // up as a difference even if the new hash still verified.
    EXPECT_EQ(value("SELECT CodePassword FROM RsCode WHERE ID=1").toByteArray(), stored);
    EXPECT_EQ(value("SELECT Code FROM RsCode WHERE ID=1").toByteArray(), QByteArray("\x01"));
}

TEST_F(RsEditorTest, UnlockAsksForThePassword) {
    addCode(1, "A", "a", "\x01", 0, 8, 0, 0, zq::os::hashPassword(QStringLiteral("pw")));
    openEditor();
    clickCode(1);
    ASSERT_FALSE(rs->picRsDetail->isVisibleTo(rs));
    // The first function opens the verification dialog and blocks, the second works on that dialog
    // while it is up. Cancelling must leave the details hidden. The static_cast is unchecked, so
    // the modal window has to be a frmVerify.
    withModal([&] { rs->fraRsDetail_DblClick(); },
              [](QWidget* w) { static_cast<frmVerify*>(w)->cmdCancel_Click(); });
    EXPECT_FALSE(rs->picRsDetail->isVisibleTo(rs));
    withModal([&] { rs->fraRsDetail_DblClick(); },
              [](QWidget* w) {
                  auto* v = static_cast<frmVerify*>(w);
                  v->txtPassword->setText(QStringLiteral("pw"));
                  v->cmdOk_Click();
              });
    EXPECT_TRUE(rs->picRsDetail->isVisibleTo(rs));
    EXPECT_TRUE(rs->txtRsPassword->isVisibleTo(rs));
    // Clearing the box removes the protection.
    rs->txtRsPassword->selectAll();
    // Removal is stored as NULL, not as the hash of an empty text, so the row again counts as one
    // without a password.
    QTest::keyClick(rs->txtRsPassword, Qt::Key_Backspace);
    rs->cmdSave->click();
    EXPECT_TRUE(value("SELECT CodePassword FROM RsCode WHERE ID=1").isNull());
}

TEST_F(RsEditorTest, OlderClearPasswordStillUnlocks) {
    // The column holds the plain bytes of the password here instead of a hash. The unlock check
    // has to accept both forms, or codes stored this way could no longer be opened.
    addCode(1, "A", "a", "\x01", 0, 8, 0, 0, QByteArray("old"));
    openEditor();
    clickCode(1);
    withModal([&] { rs->fraRsDetail_DblClick(); },
              [](QWidget* w) {
                  auto* v = static_cast<frmVerify*>(w);
                  v->txtPassword->setText(QStringLiteral("old"));
                  v->cmdOk_Click();
              });
    EXPECT_TRUE(rs->picRsDetail->isVisibleTo(rs));
}

TEST_F(RsEditorTest, NewCodeFromALockedCodeStaysProtected) {
    const QByteArray hash = zq::os::hashPassword(QStringLiteral("pw"));
    addCode(1, "A", "a", "\x05", 0, 8, 0, 0, hash);
    openEditor();
    clickCode(1);
    // The editor never unlocked code 1, yet the new code must get its real bytes and the identical
    // hash. A copy without the hash would reveal through code 2 what is hidden in code 1.
    rs->cmdNew->click();
    EXPECT_EQ(value("SELECT CodePassword FROM RsCode WHERE ID=2").toByteArray(), hash);
    EXPECT_EQ(value("SELECT Code FROM RsCode WHERE ID=2").toByteArray(), QByteArray("\x05"));
    EXPECT_FALSE(rs->picRsDetail->isVisibleTo(rs));
}

TEST_F(RsEditorTest, DeleteAsksAndClearsTheEditor) {
    // Data bits 7 and flow control 64 are chosen so that the state after the deletion can be told
    // apart: data bits must go back to 8, while the flow control of the deleted code remains.
    addCode(1, "A", "a", "\x01", 0, 7, 0, 64, zq::os::hashPassword(QStringLiteral("pw")));
    // Uses that do not count: kind -11 and panel kind 32.
    cnMain.execute(
        "INSERT INTO MouseAction (TemplateID, PanelID, ButtonID, ActionType, ActionID, CommandID, Para1, "
        "Para2, Para3, Para4) VALUES (1, 0, 1, 0, 0, -11, 1, 1, 0, 0)");
    cnMain.execute(
        "INSERT INTO PanelButtonAction (PSetID, ButtonID, PressOrder, ListIndex, CommandID, Para1, "
        "Para2, Para3, Para4) VALUES (1, 1, 0, 0, 32, 0, 1, 0, 0)");
    openEditor();
    clickCode(1);
    {
        // The recorder answers the question with No. The inner block ends it before the second
        // recorder, which answers Yes, is set up.
        MsgBoxRecorder boxes({vbNo});
        rs->cmdDelete->click();
        ASSERT_EQ(boxes.calls().size(), 1u);
        EXPECT_EQ(boxes.calls()[0].prompt,
                  QStringLiteral("真的要删除指定控制码吗？\r\n\r\n1   A          a"));
        EXPECT_EQ(boxes.calls()[0].icon(), vbQuestion);
        EXPECT_EQ(count("SELECT COUNT(*) FROM RsCode WHERE ID=1"), 1);
    }
    MsgBoxRecorder boxes({vbYes});
    rs->cmdDelete->click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM RsCode WHERE ID=1"), 0);
    EXPECT_EQ(rs->lstRs->count(), 0);
    EXPECT_FALSE(rs->cmdDelete->isEnabled());
    EXPECT_FALSE(rs->cmdSave->isEnabled());
    EXPECT_TRUE(rs->txtRsIndex->text().isEmpty());
    // The cleared editor is not in the state it opens in: baud stands at the first entry, 38400,
    // where a freshly opened editor shows 9600.
    EXPECT_EQ(rs->cboRsBaud->currentText(), QStringLiteral("38400"));
    EXPECT_EQ(rs->cboDatabit->currentText(), QStringLiteral("8位"));
    EXPECT_EQ(rs->cboFlowControl->currentData().toInt(), 64);
    // A new code right after keeps the password and lock state of the deleted one.
    rs->cmdNew->click();
    EXPECT_EQ(rs->txtRsIndex->text(), QStringLiteral("1"));
    EXPECT_FALSE(value("SELECT CodePassword FROM RsCode WHERE ID=1").isNull());
}

TEST_F(RsEditorTest, CodeInUseShowsTheReportAndStays) {
    addCode(5, "A", "a", "\x01");
    cnMain.execute("INSERT INTO Template (TemplateID, Template) VALUES (1, '大厅')");
    cnMain.execute("INSERT INTO Buttons (TemplateID, PanelID, ButtonID, Caption) VALUES (1, 0, 3, '开机')");
    // Two commands on the same button, differing in ActionType. They count as two in the summary
    // but give a single line in the list. With the row for button 99 the summary therefore says 3
    // PC commands, while the list names one button.
    for (int order = 0; order < 2; ++order)
        cnMain.execute(
            "INSERT INTO MouseAction (TemplateID, PanelID, ButtonID, ActionType, ActionID, CommandID, "
            "Para1, Para2, Para3, Para4) VALUES (1, 0, 3, ?, 0, 6, 1, 5, 0, 0)",
            {order});
    // A row whose button no longer exists counts but gives no line.
    cnMain.execute(
        "INSERT INTO MouseAction (TemplateID, PanelID, ButtonID, ActionType, ActionID, CommandID, Para1, "
        "Para2, Para3, Para4) VALUES (1, 0, 99, 0, 0, 6, 1, 5, 0, 0)");
    cnMain.execute("INSERT INTO PSet (PSetID, PSetName) VALUES (2, '会议室')");
    cnMain.execute(
        "INSERT INTO PanelButtonAction (PSetID, ButtonID, PressOrder, ListIndex, CommandID, Para1, "
        "Para2, Para3, Para4) VALUES (2, 7, 0, 0, 4, 0, 5, 0, 0)");
    openEditor();
    clickCode(5);
    QString summary;
    QStringList lines;
    // The texts are copied out while the report is open, before its exit button ends it, and
    // compared only afterwards.
    withModal([&] { rs->cmdDelete->click(); },
              [&](QWidget* w) {
                  auto* report = qobject_cast<frmUsedCodeDetail*>(w);
                  ASSERT_TRUE(report);
                  EXPECT_EQ(report->windowTitle(), QStringLiteral("控制码使用情况"));
                  summary = report->lblSummary->text();
                  lines = itemTexts(report->lstSummary);
                  report->cmdExit->click();
              });
    EXPECT_EQ(count("SELECT COUNT(*) FROM RsCode WHERE ID=5"), 1);
    EXPECT_EQ(summary,
              QStringLiteral("已经有控制按钮使用了该控制码，不能删除！其中:\r\n    3 条PC控制按钮命令！\r\n"
                             "    1 条面板按钮控制命令！\r\n如果确实需要删除，请检查模板定义和面板设计，\r\n"
                             "先取消该控制码的使用后再删除!"));
    // The blank rows and the dashed rules, 35 and 29 characters long, are rows of the list like
    // the others, so a change to the layout of the report has to be made here too.
    EXPECT_EQ(lines, (QStringList{QString(), QStringLiteral("PC 控制界面使用情况"), QString(),
                                  QStringLiteral("模板                控制区 按钮 名称"), QString(35, '-'),
                                  QStringLiteral("大厅                0       3    开机"), QString(),
                                  QStringLiteral("面板设置 使用情况"), QString(),
                                  QStringLiteral("设置名称             按钮编号"), QString(29, '-'),
                                  QStringLiteral("会议室               7"), QString()}));
}

TEST_F(RsEditorTest, ClosingByTheUserRefillsThePropertyListsKeepingTheSelection) {
    addCode(1, "A", "a", "\x01");
    addCode(2, "B", "b", "\x02");
    // The lists are filled before the editor opens so that code 2 can be selected in the property
    // window. The editor then works on code 1, which shows that the refill keeps the box's own
    // selection and does not follow the editor.
    property->actions->refillRsCodes(cnMain);
    openEditor();
    QComboBox* box = property->actions->cboRsCode;
    box->setCurrentIndex(box->findData(2));
    clickCode(1);
    rs->txtRsFunction->setText(QStringLiteral("改"));
    rs->cmdSave->click();
    rs->cmdExit->click();
    // Lets the rest of the closing run before the checks. The editor is gone after this, so rs
    // must not be used any more.
    QApplication::processEvents();
    EXPECT_EQ(zq::designer::rsCodeEditor(), nullptr);
    EXPECT_TRUE(main->mnu232code->isEnabled());
    EXPECT_FALSE(main->mnu232code->isChecked());
    EXPECT_TRUE(main->tbRsCode->isEnabled());
    EXPECT_EQ(box->currentData().toInt(), 2);
    // Counts the built-in rows too, because unlike the editor's own list the property boxes offer
    // them.
    const int all = count("SELECT COUNT(*) FROM RsCode");
    EXPECT_EQ(box->count(), all);
    EXPECT_LT(box->itemData(0).toInt(), 0); // built-in rows first
    // The number of codes did not change, so the count alone could not prove a refill. The new
    // function name in the text does.
    EXPECT_NE(box->findText(QStringLiteral("1   A         改")), -1);
    EXPECT_EQ(property->actions->cboRsCodeDirect->count(), all);
    EXPECT_FALSE(property->isFormLoad());
}

TEST_F(RsEditorTest, EscClosesLikeTheExitButton) {
    addCode(1, "A", "a", "\x01");
    openEditor();
    QTest::keyClick(rs->txtRsMachine, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(zq::designer::rsCodeEditor(), nullptr);
    // Code 1 was added behind the property window's back and this test does not refill its list,
    // so the counts agree only if closing with Esc did.
    EXPECT_EQ(property->actions->cboRsCode->count(), count("SELECT COUNT(*) FROM RsCode"));
}

TEST_F(RsEditorTest, TheFramesCloseBoxClosesLikeTheExitButton) {
    addCode(1, "A", "a", "\x01");
    ASSERT_TRUE(openEditor());
    auto* frame = qobject_cast<QMdiSubWindow*>(rs->parentWidget());
    ASSERT_TRUE(frame);
    QApplication::processEvents();
    // Where the frame's style draws the close box for the frame's flags (none: no box to click), in the title
    // bar inside the frame's border.
    QStyleOptionTitleBar title;
    title.initFrom(frame);
    title.titleBarFlags = frame->windowFlags();
    title.titleBarState = frame->windowState();
    // The frame is wider than the editor by its left and right borders, so half the difference is
    // one border. A frame 648 wide around the 640 of the editor would give 4.
    const int border = (frame->width() - rs->width()) / 2;
    const int height = frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, &title, frame);
    title.rect = QRect(border, border, frame->width() - 2 * border, height - border);
    const QRect box = frame->style()->subControlRect(QStyle::CC_TitleBar, &title, QStyle::SC_TitleBarCloseButton, frame);
    // The style returns an empty rectangle when the flags include no close box. Stopping here
    // gives a clear message instead of a click on a meaningless point.
    ASSERT_FALSE(box.isEmpty()) << "the editor's frame has a close box";
    QTest::mouseMove(frame, box.center()); // the frame takes a click on the box it hovers
    QTest::mouseClick(frame, Qt::LeftButton, {}, box.center());
    QApplication::processEvents();
    EXPECT_EQ(zq::designer::rsCodeEditor(), nullptr);
    EXPECT_EQ(property->actions->cboRsCode->count(), count("SELECT COUNT(*) FROM RsCode")) << "closed by the user";
}

TEST_F(RsEditorTest, UnloadByAnotherMenuSkipsTheRefill) {
    openEditor();
    // Read before code 1 is added, so a refill on closing would raise the count by one. An
    // unchanged count shows that unloadByCode skips it, although the menu entry is enabled again
    // as after any other close.
    const int before = property->actions->cboRsCode->count();
    addCode(1, "A", "a", "\x01");
    rs->unloadByCode();
    QApplication::processEvents();
    EXPECT_EQ(zq::designer::rsCodeEditor(), nullptr);
    EXPECT_TRUE(main->mnu232code->isEnabled());
    EXPECT_EQ(property->actions->cboRsCode->count(), before);
}

} // namespace
