// The command editor of the panel window: lists, catalogue and parameter pages over rsPanelAction.
#include "PanelCommandPages.h"

#include "Helpers.h"
#include "PanelFrames.h"
#include "db/Connection.h"
#include "ui/MsgBox.h"
#include "ui/Tag.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace zq::panel {

namespace {
// Decodes the literals of this file, which hold Chinese text, as UTF-8 whatever the system's own
// 8-bit encoding is.
QString u(const char* s) {
    return QString::fromUtf8(s);
}
// loading() treats any non-empty tag of lstCommandName as a load in progress and never compares it
// with this text; kDebug below, by contrast, is compared.
const QString kLoading = QStringLiteral("Loading Command");
const QString kDebug = QStringLiteral("Debug");

QLabel* title(QWidget* page, const QString& text) {
    auto* l = new QLabel(text, page);
    l->setObjectName(QStringLiteral("title"));
    return l;
}

// The object name goes through UTF-8 because some boxes of page 1 have Chinese names.
QComboBox* combo(QWidget* parent, const char* name) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromUtf8(name));
    return c;
}

// The default length is QLineEdit's own limit, so a caller that passes none leaves the field open
// and has its change handler cut the value.
QLineEdit* edit(QWidget* parent, const char* name, int maxLength = 32767) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromUtf8(name));
    e->setMaxLength(maxLength);
    return e;
}
} // namespace

// Wires the path from key to stored parameter: choosing an area runs cboActionOrder_Click, which
// lists the area's rows; a click on a row runs lstCommand_Click, which fills the page of its
// command; and the handlers of that page write back through row() into rsPanelAction. The editor
// holds no copy of the parameters, so an edit is in the shared rows as soon as its handler has
// run.
PanelCommandEditor::PanelCommandEditor(QWidget* parent) : QWidget(parent), list_(rsPanelAction) {
    cboActionOrder = combo(this, "cboActionOrder");
    // The item data is the capacity of the area in bytes. cboActionOrder_Click hands it to list_,
    // and lstCommandName_DblClick checks new commands against it.
    cboActionOrder->addItem(u("第一命令区"), 128);
    cboActionOrder->addItem(u("第二命令区"), 64);
    // Adding the first item made it current. Back at -1, the later choice of index 0 is a real
    // change and emits the signal that loads the list.
    cboActionOrder->setCurrentIndex(-1);
    ui::setTag(cboActionOrder, QStringLiteral("0"));
    lblActionOrder = new QLabel(u("开机命令"), this);
    lblActionOrder->setObjectName(QStringLiteral("lblActionOrder"));
    lblActionOrder->hide();
    lstCommand = new QListWidget(this);
    lstCommand->setObjectName(QStringLiteral("lstCommand"));
    lstCommand->setToolTip(u("执行命令列表"));
    ui::setTag(lstCommand, QStringLiteral("0"));
    lstCommandName = new QListWidget(this);
    lstCommandName->setObjectName(QStringLiteral("lstCommandName"));
    lstCommandName->setToolTip(u("命令选择列表"));
    lstCommandName->setStyleSheet(QStringLiteral("color: blue"));
    auto* hint = new QLabel(u("添加方法——双击选定命令"), this);

    settingsArea = new QWidget(this);
    settingsArea->setObjectName(QStringLiteral("settingsArea"));
    // At 15 twips to the pixel, 7400 / 15 gives 493 and 1335 / 15 gives 89. The pages in
    // buildPages use the same size.
    settingsArea->setMinimumSize(493, 89); // 7400 x 1335 twips
    buildPages();

    dtgTest = new QTableWidget(0, 6, this);
    dtgTest->setObjectName(QStringLiteral("dtgTest"));
    dtgTest->setHorizontalHeaderLabels({QStringLiteral("ID"), QStringLiteral("ButtonID"),
                                        QStringLiteral("CommandID"), QStringLiteral("Para1"),
                                        QStringLiteral("Para2"), QStringLiteral("ListIndex")});
    dtgTest->hide();

    auto* lists = new QVBoxLayout;
    lists->addWidget(cboActionOrder);
    lists->addWidget(lblActionOrder);
    lists->addWidget(lstCommand, 1);
    lists->addWidget(lstCommandName, 1);
    lists->addWidget(hint);
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0); // the lists take the designed width of their column
    top->addLayout(lists, 1);
    top->addWidget(settingsArea);
    top->addWidget(dtgTest);

    // Connected after the box was filled, so that addItem and the reset to -1 above do not run the
    // handler on a half-built editor.
    connect(cboActionOrder, &QComboBox::currentIndexChanged, this, [this] { cboActionOrder_Click(); });
    connect(lstCommandName, &QListWidget::itemDoubleClicked, this, [this] { lstCommandName_DblClick(); });
    connect(lstCommand, &QListWidget::itemDoubleClicked, this, [this] { lstCommand_DblClick(); });
    connect(lstCommand, &QListWidget::itemClicked, this, [this] { lstCommand_Click(); });
    showOnlyPage(kEmptyPage);
}

// Creates the pages on top of each other in settingsArea; showOnlyPage decides which one is seen.
// The index in picSettings is the page number that pageOfCommand returns, so fillPage, the
// handlers' page checks and the blocks below must agree on it. Some fields store on their change
// signal, others when they lose the focus, and a few do both.
void PanelCommandEditor::buildPages() {
    for (int i = 0; i < kPageCount; ++i) {
        auto* p = new QWidget(settingsArea);
        p->setObjectName(QStringLiteral("picSettings%1").arg(i));
        p->setGeometry(0, 0, 493, 89);
        // The filter on the page itself brings double clicks on its free area to
        // picSettings_DblClick.
        p->installEventFilter(this);
        picSettings[i] = p;
    }
    // Builds a page of six input buttons. The title stays empty here, because fillPage sets it to
    // the text of the selected command.
    auto inputs = [this](int page, std::array<QToolButton*, 6>& pics, QLabel*& ttl, const char* line,
                         auto onClick) {
        QWidget* p = picSettings[page];
        auto* g = new QGridLayout(p);
        ttl = title(p, {});
        g->addWidget(ttl, 0, 0, 1, 7);
        for (int i = 0; i < 6; ++i) {
            pics[i] = new QToolButton(p);
            pics[i]->setCheckable(true);
            pics[i]->setText(QString::number(i + 1));
            g->addWidget(pics[i], 1, i);
            // onClick is captured by value, since the connection outlives this call. The signal is
            // clicked and not toggled: setChecked in selectInputPicture emits only toggled, so
            // setting the buttons there does not call the handler again.
            connect(pics[i], &QToolButton::clicked, this, [onClick, i] { onClick(i); });
        }
        g->addWidget(new QLabel(u("<<-你希望切换到哪\n") + u(line), p), 1, 6);
    };
    // Mind the names: imgAV1 holds the buttons of the video page 0, and imgVideo those of the
    // audio page 2.
    inputs(0, imgAV1, labVideoTitle, "一路视频信号", [this](int i) { imgAV1_Click(i); });
    inputs(2, imgVideo, labAudioTitle, "一路音频信号", [this](int i) { imgVideo_Click(i); });

    { // 3 switch
        QWidget* p = picSettings[3];
        auto* g = new QGridLayout(p);
        g->addWidget(title(p, u(" 开 关 控 制")), 0, 0, 1, 3);
        g->addWidget(new QLabel(u("选择要控制的开关：->>"), p), 1, 0);
        comSwitchSelect = combo(p, "comSwitchSelect");
        for (const char* t : {"开关一", "开关二", "开关三", "开关四", "开关五", "开关六"})
            comSwitchSelect->addItem(u(t));
        g->addWidget(comSwitchSelect, 1, 1);
        // The two marks have no text until markSwitch draws a filled or an empty circle in them.
        shpSwitchOn = new QLabel(p);
        shpSwitchOff = new QLabel(p);
        LabSwitchON = new QPushButton(u("开关接通"), p);
        LabSwitchOFF = new QPushButton(u("开关断开"), p);
        LabSwitchON->setFlat(true);
        LabSwitchOFF->setFlat(true);
        g->addWidget(shpSwitchOn, 2, 0);
        g->addWidget(LabSwitchON, 2, 1);
        g->addWidget(shpSwitchOff, 3, 0);
        g->addWidget(LabSwitchOFF, 3, 1);
        connect(comSwitchSelect, &QComboBox::currentIndexChanged, this, [this] { comSwitchSelect_Click(); });
        // Picking the entry that is already current emits no change signal, so the choice is also
        // stored when the box loses the focus.
        comSwitchSelect->installEventFilter(this);
        connect(LabSwitchON, &QPushButton::clicked, this, [this] { LabSwitch_Click(true); });
        connect(LabSwitchOFF, &QPushButton::clicked, this, [this] { LabSwitch_Click(false); });
    }
    auto row2 = [](QWidget* p, const QString& ttl) {
        auto* g = new QGridLayout(p);
        g->addWidget(title(p, ttl), 0, 0, 1, 2);
        return g;
    };
    { // 4 power and screen
        auto* g = row2(picSettings[4], u("  电源 \\ 屏幕"));
        comPowerSelect = combo(picSettings[4], "comPowerSelect");
        g->addWidget(new QLabel(u("电源 \\ 屏幕控制"), picSettings[4]), 1, 0);
        g->addWidget(comPowerSelect, 1, 1);
        connect(comPowerSelect, &QComboBox::currentIndexChanged, this, [this] { comPowerSelect_Click(); });
    }
    { // 5 delayed power-off
        QWidget* p = picSettings[5];
        auto* g = row2(p, u("投影机电源"));
        comProjectSet = combo(p, "comProjectSet");
        txtProjectTime = edit(p, "txtProjectTime");
        g->addWidget(new QLabel(u("延迟关闭对象"), p), 1, 0);
        g->addWidget(comProjectSet, 1, 1);
        g->addWidget(new QLabel(u("延迟执行时间（10 秒）"), p), 2, 0);
        g->addWidget(txtProjectTime, 2, 1);
        connect(comProjectSet, &QComboBox::currentIndexChanged, this, [this] { comProjectSet_Click(); });
        comProjectSet->installEventFilter(this);
        connect(txtProjectTime, &QLineEdit::textChanged, this, [this] { txtProjectTime_Change(); });
    }
    { // 6 LED
        QWidget* p = picSettings[6];
        auto* g = row2(p, u("  LED控制"));
        labLedNumber = new QLabel(p);
        labLedNumber->setObjectName(QStringLiteral("labLedNumber"));
        // Two characters admit up to 99; txtLedIndex_Change then lowers the number to the highest
        // key of the panel type.
        txtLedIndex = edit(p, "txtLedIndex", 2);
        txtLedIndex->installEventFilter(this);
        comLedStatus = combo(p, "comLedStatus");
        g->addWidget(new QLabel(u("LED指示灯号"), p), 1, 0);
        g->addWidget(labLedNumber, 1, 1);
        g->addWidget(new QLabel(u("LED指示灯索引"), p), 2, 0);
        g->addWidget(txtLedIndex, 2, 1);
        g->addWidget(new QLabel(u("LED指示灯状态"), p), 3, 0);
        g->addWidget(comLedStatus, 3, 1);
        connect(txtLedIndex, &QLineEdit::textChanged, this, [this] { txtLedIndex_Change(); });
        connect(comLedStatus, &QComboBox::currentIndexChanged, this, [this] { comLedStatus_Click(); });
    }
    { // 7 infrared
        QWidget* p = picSettings[7];
        auto* g = row2(p, u("    红外控制"));
        comIrChannel = combo(p, "comIrChannel");
        cboIrCode = combo(p, "cboIrCode");
        cboHz = combo(p, "cboHz");
        // The position is the meaning: index 1 is the special code type, which fillPage reads from
        // bit 3 of Para1. No change signal is connected, so the choice is stored by
        // cboHz_LostFocus.
        cboHz->addItem(u("普通码"));
        cboHz->addItem(u("特殊码"));
        lblUseSpecialIr = new QLabel(u("红外控制码类型"), p);
        g->addWidget(new QLabel(u("控制通道设置"), p), 1, 0);
        g->addWidget(comIrChannel, 1, 1);
        g->addWidget(new QLabel(u("红外控制码选择"), p), 2, 0);
        g->addWidget(cboIrCode, 2, 1);
        g->addWidget(lblUseSpecialIr, 3, 0);
        g->addWidget(cboHz, 3, 1);
        connect(comIrChannel, &QComboBox::currentIndexChanged, this, [this] { comIrChannel_Click(); });
        cboHz->installEventFilter(this);
        cboIrCode->installEventFilter(this);
    }
    { // 8 RS-232 device
        QWidget* p = picSettings[8];
        auto* g = row2(p, u("   RS232控制"));
        comRsChannel = combo(p, "comRsChannel");
        cboRsCode = combo(p, "cboRsCode");
        g->addWidget(new QLabel(u("控制通道设置"), p), 1, 0);
        g->addWidget(comRsChannel, 1, 1);
        g->addWidget(new QLabel(u("RS控制码选择"), p), 2, 0);
        g->addWidget(cboRsCode, 2, 1);
        connect(comRsChannel, &QComboBox::currentIndexChanged, this, [this] { comRsChannel_Click(); });
        comRsChannel->installEventFilter(this);
        cboRsCode->installEventFilter(this);
    }
    { // 9 delay
        QWidget* p = picSettings[9];
        auto* g = row2(p, u("    命令延迟"));
        // Five digits admit 99999, more than the two parameters can hold; txtDelayTime_Change cuts
        // it to 65535.
        txtDelayTime = edit(p, "txtDelayTime", 5);
        g->addWidget(new QLabel(u("设置命令延迟时间（1 ms）"), p), 1, 0);
        g->addWidget(txtDelayTime, 1, 1);
        connect(txtDelayTime, &QLineEdit::textChanged, this, [this] { txtDelayTime_Change(); });
    }
    { // 10 button release
        auto* g = row2(picSettings[10], u(" 按钮释放检测"));
        g->addWidget(
            new QLabel(u("检测面板控制按钮是否被释放，只有当按钮被\n释放后再执行该条命令以后的控制命令！"),
                       picSettings[10]),
            1, 0, 1, 2);
    }
    // Pages 10 and 11 have no input field, so fillPage has no case for them.
    row2(picSettings[11], u("命令属性设置栏"));
    { // 12 digital volume
        QWidget* p = picSettings[12];
        auto* g = row2(p, u("    数码调音"));
        cboSndChannel = combo(p, "cboSndChannel");
        cboSndChangeType = combo(p, "cboSndChangeType");
        lblVolChange = new QLabel(u("调音级数"), p);
        txtSndChange = edit(p, "txtSndChange");
        g->addWidget(new QLabel(u("控制通道设置"), p), 1, 0);
        g->addWidget(cboSndChannel, 1, 1);
        g->addWidget(new QLabel(u("音量变化方式"), p), 2, 0);
        g->addWidget(cboSndChangeType, 2, 1);
        g->addWidget(lblVolChange, 3, 0);
        g->addWidget(txtSndChange, 3, 1);
        connect(cboSndChannel, &QComboBox::currentIndexChanged, this, [this] { cboSndChannel_Click(); });
        connect(cboSndChangeType, &QComboBox::currentIndexChanged, this,
                [this] { cboSndChangeType_Click(); });
        connect(txtSndChange, &QLineEdit::textChanged, this, [this] { txtSndChange_Change(); });
    }
    { // 13 VGA
        QWidget* p = picSettings[13];
        auto* g = row2(p, u("VGA信号切换"));
        cboVGA = combo(p, "cboVGA");
        // The data values 8 to 10 are what cboVGA_Click writes to Para1, so they must stay with
        // their entries if the list is reordered.
        cboVGA->addItem(QStringLiteral("VGA1"), 8);
        cboVGA->addItem(QStringLiteral("VGA2"), 9);
        cboVGA->addItem(QStringLiteral("VGA3"), 10);
        cboVGA->setCurrentIndex(0);
        g->addWidget(new QLabel(u("VGA信号"), p), 1, 0);
        g->addWidget(cboVGA, 1, 1);
        connect(cboVGA, &QComboBox::currentIndexChanged, this, [this] { cboVGA_Click(); });
    }
    { // 1 send RS-232 code
        QWidget* p = picSettings[1];
        auto* g = row2(p, u("232控制码"));
        cboRS波特率 = combo(p, "cboRS波特率");
        cboRs奇偶校验 = combo(p, "cboRs奇偶校验");
        cboRS232 = combo(p, "cboRS232");
        g->addWidget(new QLabel(u("波特率"), p), 1, 0);
        g->addWidget(cboRS波特率, 1, 1);
        g->addWidget(new QLabel(u("奇偶校验"), p), 2, 0);
        g->addWidget(cboRs奇偶校验, 2, 1);
        g->addWidget(new QLabel(u("控制码"), p), 3, 0);
        g->addWidget(cboRS232, 3, 1);
        // These three boxes have no change signal and store their choice only on focus loss. Code
        // that reads the rows while one of them is being edited needs commitEdits first.
        for (QComboBox* c : {cboRS波特率, cboRs奇偶校验, cboRS232})
            c->installEventFilter(this);
    }
}

// Stores the choice of a box as the focus leaves it, before the box itself handles the event. The
// handlers run even if nothing was changed, and then write the same value again. The base class
// result is returned, so the event still reaches the widget.
bool PanelCommandEditor::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        // Noted for commitEdits, which uses it to tell whether Qt really delivered the event.
        focusOutSeen_ = watched;
        if (watched == comSwitchSelect)
            comSwitchSelect_Click();
        else if (watched == comProjectSet)
            comProjectSet_Click();
        else if (watched == comRsChannel)
            comRsChannel_Click();
        else if (watched == cboHz)
            cboHz_LostFocus();
        else if (watched == cboIrCode)
            cboIrCode_LostFocus();
        else if (watched == cboRsCode)
            cboRsCode_LostFocus();
        else if (watched == cboRS波特率)
            cboRS波特率_LostFocus();
        else if (watched == cboRs奇偶校验)
            cboRs奇偶校验_LostFocus();
        else if (watched == cboRS232)
            cboRS232_LostFocus();
    } else if (event->type() == QEvent::FocusIn && watched == txtLedIndex) {
        // The field takes two characters: with "12" in it, a further digit is refused unless the
        // old text is selected and so replaced.
        txtLedIndex->selectAll();
    } else if (event->type() == QEvent::MouseButtonDblClick) {
        for (int i = 0; i < kPageCount; ++i)
            if (watched == picSettings[i]) picSettings_DblClick(i);
    }
    return QWidget::eventFilter(watched, event);
}

// ---- state helpers ----

void PanelCommandEditor::showOnlyPage(int index) {
    // An index that matches no page, such as -1, hides them all; lstCommand_Click uses this to
    // start from a blank area.
    for (int i = 0; i < kPageCount; ++i)
        picSettings[i]->setVisible(i == index);
}

// Asks isHidden and not isVisible, so the answer is also right while the window around the pages
// is not shown. Returns -1 if every page is hidden.
int PanelCommandEditor::shownPage() const {
    for (int i = 0; i < kPageCount; ++i)
        if (!picSettings[i]->isHidden()) return i;
    return -1;
}

// The action row that the shown page edits, or null when shownRow_ is -1 or past the end. A null
// here is what keeps the handlers from writing while no command is open. They fetch the pointer
// anew on each call and keep only the index, as rows come and go.
PanelAction* PanelCommandEditor::row() {
    auto& all = rsPanelAction.rows();
    if (shownRow_ < 0 || shownRow_ >= int(all.size())) return nullptr;
    return &all[shownRow_];
}

// True while LoadCommandCatalog refills the boxes. The parameter handlers check it so that signals
// from the refill do not change a row.
bool PanelCommandEditor::loading() const {
    return !ui::tag(lstCommandName).isEmpty();
}

// The first item added to an empty box becomes current and emits currentIndexChanged, so this is
// for boxes whose handlers can stand that, through loading() or a null row().
void PanelCommandEditor::fillOptions(QComboBox* box, const OptionList& items) {
    box->clear();
    for (const auto& i : items)
        box->addItem(i.text, i.value);
}

// Position of the first entry with this value, or -1. Handed to setCurrentIndex, -1 clears the
// choice, so an unknown value shows as no selection.
int PanelCommandEditor::indexOfValue(QComboBox* box, int value) {
    for (int i = 0; i < box->count(); ++i)
        if (box->itemData(i).toInt() == value) return i;
    return -1;
}

// From the LED index as typed to the key code stored in Para1; fillPage goes the other way with
// keyToIndex.
int PanelCommandEditor::Translate(int lngTempNum) const {
    return keyCodeOf(intPanelType, lngTempNum);
}

// ---- catalogue and code lists ----

void PanelCommandEditor::LoadCommandCatalog(db::Connection& cn) {
    // Set before the first box is touched and cleared after the last. Without it, the clearing and
    // adding below would store the boxes' passing choices in the row that is open.
    ui::setTag(lstCommandName, kLoading);
    std::vector<PcFunction> pc;
    try {
        pc = readPcFunctions(cn);
    } catch (const std::exception&) {
        // A library without the PC function rows gives a catalogue that ends with the separator.
    }
    const int model = lngControllerType;
    // Needs the full qualification: inside this method the plain name finds the member of the same
    // name and hides the free function.
    zq::panel::LoadCommandCatalog(catalog_, model, pc);
    lstCommandName->clear();
    for (const auto& e : catalog_.commands) {
        auto* it = new QListWidgetItem(e.text, lstCommandName);
        // The value is the command number that lstCommandName_DblClick adds; entries with 0 cannot
        // be added.
        it->setData(Qt::UserRole, e.value);
    }
    comRsChannel->clear();
    comRsChannel->addItems(catalog_.rsChannels);
    comIrChannel->clear();
    comIrChannel->addItems(catalog_.irChannels);
    fillOptions(comPowerSelect, catalog_.powerSelect);
    // For other models comProjectSet and the code type box stay as they are. The volume lists are
    // likewise filled for model 4 only; while they are empty, writeVolumeCode finds no selection
    // and stores nothing.
    if (model == 1 || model == 2 || model == 4) {
        fillOptions(comProjectSet, catalog_.projectSet);
        comProjectSet->setCurrentIndex(0);
        cboHz->setVisible(catalog_.showIrCodeType);
        lblUseSpecialIr->setVisible(catalog_.showIrCodeType);
    }
    if (model == 4) {
        fillOptions(cboSndChangeType, catalog_.sndChangeType);
        fillOptions(cboSndChannel, catalog_.sndChannel);
    }
    fillOptions(cboRS波特率, catalog_.baud);
    // Chosen by value, because the entry with value 0 need not be the first in the list.
    cboRS波特率->setCurrentIndex(indexOfValue(cboRS波特率, 0));
    fillOptions(cboRs奇偶校验, catalog_.parity);
    cboRs奇偶校验->setCurrentIndex(0);
    ui::setTag(lstCommandName, {});
}

// Fills a box with infrared or RS codes. The text is the ID in 4 columns, the machine in 10, a
// space and the function; the ID is also the item data, which the handlers store in Para2. The
// flag all counts for RS codes only: when false, IDs of 0 and below are left out.
void PanelCommandEditor::fillCodeList(QComboBox* box, bool all, bool irCodes) {
    box->clear();
    auto add = [box](int id, const QString& machine, const QString& function) {
        box->addItem(
            FitColumns(QString::number(id), 4) + FitColumns(machine, 10) + QLatin1Char(' ') + function, id);
    };
    if (irCodes) {
        for (const auto& r : rsIrCode)
            add(r.ID, r.Machine, r.Function);
    } else {
        for (const auto& r : rsRsCode)
            if (all || r.ID > 0) add(r.ID, r.Machine, r.Function);
    }
    // Adding items made the first one current. Left so, merely passing the focus through the box
    // would store the first code in the row.
    box->setCurrentIndex(-1);
}

// Works on the code tables already in memory and reads no database. cboRsCode leaves out IDs of 0
// and below, while cboRS232 offers them; with an empty RS table cboRS232 is not touched.
void PanelCommandEditor::loadCodeLists() {
    fillCodeList(cboIrCode, true, true);
    fillCodeList(cboRsCode, false, false);
    if (!rsRsCode.empty()) fillCodeList(cboRS232, true, false);
}

// The position in this list is the status number kept in bits 6 and 7 of Para1, so the order
// matters: off is 0, on is 1.
void PanelCommandEditor::fillLedStatus() {
    comLedStatus->clear();
    comLedStatus->addItem(u("熄灭"));
    comLedStatus->addItem(u("点亮"));
}

// Reads both code tables again and refills the boxes of pages 7 and 8. If reading fails, the user
// gets the error text and the boxes keep their entries.
void PanelCommandEditor::mnuResetCode_Click(db::Connection& cn) {
    try {
        rsIrCode = loadIrCodes(cn);
        rsRsCode = loadRsCodes(cn);
    } catch (const std::exception& e) {
        ui::MsgBox(u("控制码列表刷新失败：") + QString::fromUtf8(e.what()), ui::vbExclamation);
        return;
    }
    auto refill = [this](QComboBox* box, bool ir) {
        // The choice is noted by ID, since a changed table can move it to another position. If the
        // ID is gone, the box ends without a selection.
        const QVariant noted = box->currentIndex() >= 0 ? box->currentData() : QVariant();
        fillCodeList(box, true, ir);
        if (noted.isValid()) box->setCurrentIndex(indexOfValue(box, noted.toInt()));
    };
    refill(cboIrCode, true);
    refill(cboRsCode, false);
    ui::MsgBox(u("控制码列表已经刷新！"), ui::vbInformation);
}

// Brings a pending choice into its row by taking the focus away from the box that holds it. Call
// it before the rows are read or saved, because several boxes store only on focus loss.
void PanelCommandEditor::commitEdits() {
    // Must be read before setFocus below, which changes the focus widget of the window.
    QWidget* before = window()->focusWidget();
    focusOutSeen_ = nullptr;
    lstCommand->setFocus();
    QApplication::processEvents();
    // In an inactive window no focus event comes; the list that had the focus stores its choice all the same.
    if (before && before != lstCommand && focusOutSeen_ != before) {
        // Handed straight to eventFilter, so the matching store handler runs but the widget itself
        // sees no event. For a widget that eventFilter does not know, nothing is stored.
        QFocusEvent out(QEvent::FocusOut);
        eventFilter(before, &out);
    }
}

// ---- key selection and lists ----

void PanelCommandEditor::selectKey(int buttonId) {
    // The same key again changes nothing, so the selected command and its page stay open.
    if (buttonId == intCurrentButton) return;
    // Set before the box is moved, because cboActionOrder_Click reads it to find the rows.
    intCurrentButton = buttonId;
    lblActionOrder->hide();
    cboActionOrder->show();
    // Going through -1 makes index 0 a change even if it was current already. The handler thus
    // runs for the new key: first it empties the list, then it loads the first area.
    cboActionOrder->setCurrentIndex(-1);
    cboActionOrder->setCurrentIndex(0);
}

// Shows the startup commands, kept as the rows of button -1. They use the list of the first area,
// so the box is driven as for a key and then hidden behind the label.
void PanelCommandEditor::selectStartup() {
    intCurrentButton = -1;
    lblActionOrder->show();
    cboActionOrder->setCurrentIndex(-1);
    cboActionOrder->setCurrentIndex(0);
    cboActionOrder->hide();
    const int cap = startupCapacity(intPanelType, rsPanelAction);
    // Comes after the box was set: cboActionOrder_Click has just put the 128 bytes of the first
    // area into the tag and the list, and the startup capacity must replace both.
    ui::setTag(cboActionOrder, QString::number(cap));
    list_.setCapacity(cap);
    showOnlyPage(kEmptyPage);
}

void PanelCommandEditor::cboActionOrder_Click() {
    showOnlyPage(kEmptyPage);
    // Cleared only after the old page was hidden. If a box there had the focus, Qt moves it on,
    // and the resulting focus-out still finds the row it belongs to. From here on, row() is null
    // and late events store nothing.
    shownRow_ = -1;
    lstCommand->clear();
    listRows_.clear();
    ui::setTag(lstCommand, QStringLiteral("0"));
    const int area = cboActionOrder->currentIndex();
    if (area < 0) return;
    const int capacity = cboActionOrder->currentData().toInt();
    ui::setTag(cboActionOrder, QString::number(capacity));
    list_.show(intCurrentButton, area, capacity);
    listArea();
}

// Rebuilds lstCommand from the rows of the area. listRows_[i] is the index in rsPanelAction of
// list entry i, and the two must stay in step. A row unknown to the catalogue takes up bytes but
// gets no entry, so positions can differ: with area rows 4, 5 and 6 and row 5 unlisted, listRows_
// is {4, 6}, and entry 1 is position 2 of the area.
void PanelCommandEditor::listArea() {
    lstCommand->clear();
    listRows_.clear();
    const auto& all = rsPanelAction.rows();
    for (int r : list_.rows()) {
        const CatalogItem* e = catalog_.entryOf(all[r].CommandID);
        if (!e) continue; // counted, not listed
        auto* it = new QListWidgetItem(e->text, lstCommand);
        it->setData(Qt::UserRole, all[r].ID >= 0 ? QVariant(all[r].ID) : QVariant(-100));
        listRows_.push_back(r);
    }
    ui::setTag(lstCommand, QString::number(list_.bytesUsed()));
}

void PanelCommandEditor::lstCommandName_DblClick() {
    QListWidgetItem* entry = lstCommandName->currentItem();
    if (!entry || !entry->isSelected()) return;
    const int kind = entry->data(Qt::UserRole).toInt();
    if (kind == 0) return;
    // Filling the area exactly is allowed: with 62 of 64 bytes used, a command of 2 bytes still
    // fits and one of 3 is refused.
    if (list_.bytesUsed() + CommandLength(kind) > list_.capacity()) {
        ui::MsgBox(u("该命令区已经填满，不能添加该命令！"), ui::vbExclamation);
        return;
    }
    // The new command goes after the selected one, within all rows of the area (unlisted ones too).
    const int sel = lstCommand->currentRow();
    int areaPos = -1;
    if (sel >= 0 && sel < int(listRows_.size())) {
        const auto rows = list_.rows();
        areaPos = int(std::find(rows.begin(), rows.end(), listRows_[sel]) - rows.begin());
    }
    const AddResult r = list_.add(lngCurrentPSetId, kind, areaPos);
    if (!r.added) return;
    // Matches the position given to add: behind the selected entry, or at the top when none is
    // selected and areaPos is -1.
    const int insertAt = sel >= 0 ? sel + 1 : 0;
    auto* it = new QListWidgetItem(entry->text());
    it->setData(Qt::UserRole, -100);
    lstCommand->insertItem(insertAt, it);
    // The other entries keep their numbers, so this relies on add leaving the indices of existing
    // rows unchanged.
    listRows_.insert(listRows_.begin() + insertAt, r.rowIndex);
    ui::setTag(lstCommand, QString::number(list_.bytesUsed()));
    lstCommand->setCurrentRow(insertAt);
    // setCurrentRow does not emit itemClicked, so the page of the new command has to be opened by
    // a direct call.
    lstCommand_Click();
}

// Removes the double-clicked command and opens the first one left, or the empty page.
void PanelCommandEditor::lstCommand_DblClick() {
    const int sel = lstCommand->currentRow();
    if (sel < 0 || sel >= int(listRows_.size())) return;
    const auto rows = list_.rows();
    const int areaPos = int(std::find(rows.begin(), rows.end(), listRows_[sel]) - rows.begin());
    // Before the removal, since afterwards the old index could name another command, and a late
    // focus-out would write into it.
    shownRow_ = -1;
    list_.remove(areaPos);
    // Removing a row can shift the indices of others, so listRows_ is built anew and not patched
    // as after an insertion.
    listArea();
    if (lstCommand->count() > 0) {
        lstCommand->setCurrentRow(0);
        lstCommand_Click();
    } else {
        showOnlyPage(kEmptyPage);
    }
}

// ---- pages ----

void PanelCommandEditor::lstCommand_Click() {
    showOnlyPage(-1);
    // After hiding the page, for the same reason as in cboActionOrder_Click: a box losing the
    // focus there can still store into the old row.
    shownRow_ = -1;
    const int sel = lstCommand->currentRow();
    if (sel < 0 || !lstCommand->item(sel)->isSelected()) {
        showOnlyPage(kEmptyPage);
        return;
    }
    if (sel >= int(listRows_.size()) || listRows_[sel] >= rsPanelAction.count()) return; // no page
    // Set before fillPage, whose changes to the fields run the handlers that look up this row.
    shownRow_ = listRows_[sel];
    // A copy on purpose: while the page is being filled, the handlers already write to the row,
    // and fillPage must go on reading the values as they were stored.
    const PanelAction a = rsPanelAction.rows()[shownRow_];
    const int page = pageOfCommand(a.CommandID);
    fillPage(page, a);
    showOnlyPage(page);
}

// Shows the parameters of a in the fields of its page. Changing a field runs its handler, which
// writes the value back into the same row. Many boxes are first set to -1, so that the handler
// runs even if the new index equals the old one.
void PanelCommandEditor::fillPage(int page, const PanelAction& a) {
    switch (page) {
    case 0:
    case 2: {
        // Input numbers outside 0 to 5 count as input 0, and the click handler below stores that 0
        // in the row.
        const int in = (a.para1() >= 0 && a.para1() <= 5) ? a.para1() : 0;
        (page == 0 ? labVideoTitle : labAudioTitle)->setText(lstCommand->currentItem()->text());
        page == 0 ? imgAV1_Click(in) : imgVideo_Click(in);
        break;
    }
    case 3:
        comSwitchSelect->setCurrentIndex(-1);
        // Bits 0 to 3 are the switch and bit 4 its state: 18 is 16 + 2, the third switch, on.
        if ((a.para1() & 15) < comSwitchSelect->count()) {
            comSwitchSelect->setCurrentIndex(a.para1() & 15);
            // Read from the row again and not from a, since setting the index has just written to
            // Para1.
            LabSwitch_Click(row()->para1() & 16);
        } else {
            markSwitch(a.para1() & 16); // an index the list cannot show: the row stays as it is
        }
        break;
    case 4:
        // A value the list lacks leaves the previous choice standing and the row unchanged; pages
        // 5 and 13 do the same.
        if (int i = indexOfValue(comPowerSelect, a.para1()); i >= 0) comPowerSelect->setCurrentIndex(i);
        break;
    case 5:
        if (int i = indexOfValue(comProjectSet, a.para2()); i >= 0) comProjectSet->setCurrentIndex(i);
        txtProjectTime->setText(QString::number(a.para1()));
        // setText emits nothing when the text is the same as before, so the handler is called
        // directly as well; running twice gives the same result.
        txtProjectTime_Change();
        break;
    case 6: {
        labLedNumber->clear();
        // The low six bits are the key code and the top two the status: 69 is 64 + 5, key code 5
        // with status 1, on.
        txtLedIndex->setText(QString::number(keyToIndex(intPanelType, quint8(a.para1() & 63))));
        txtLedIndex_Change();
        const int status = (a.para1() & 192) / 64;
        comLedStatus->setCurrentIndex(-1);
        // A status with no entry in the list shows as no selection. comLedStatus_Click ignores
        // that, so it does not overwrite the stored bits.
        comLedStatus->setCurrentIndex(status < comLedStatus->count() ? status : -1);
        txtLedIndex->setFocus();
        break;
    }
    case 7:
        comIrChannel->setCurrentIndex(-1);
        // Bits 0 to 2 are the channel and bit 3 the code type: 10 is 8 + 2, the third channel with
        // the special type.
        if ((a.para1() & 7) < comIrChannel->count()) comIrChannel->setCurrentIndex(a.para1() & 7);
        cboHz->setCurrentIndex((a.para1() & 8) ? 1 : 0);
        cboIrCode->setCurrentIndex(-1);
        cboIrCode->setCurrentIndex(indexOfValue(cboIrCode, a.para2()));
        break;
    case 8:
        comRsChannel->setCurrentIndex(-1);
        comRsChannel->setCurrentIndex(params::rsOutputPosition(a.para1(), comRsChannel->count()));
        cboRsCode->setCurrentIndex(-1);
        cboRsCode->setCurrentIndex(indexOfValue(cboRsCode, a.para2()));
        break;
    case 9:
        // Para1 holds the high part of the delay and Para2 the low part, as splitDelay divides
        // them in txtDelayTime_Change.
        txtDelayTime->setText(QString::number(params::delayOf(a.para1(), a.para2())));
        txtDelayTime_Change();
        break;
    case 12: {
        // Channel and kind of change make up one code but are set one after the other. The flag
        // holds back the handlers, which would otherwise store a mix of new and old.
        fillingVolume_ = true;
        txtSndChange->setText(QString::number(a.para2()));
        // Mute is a code of its own that names no channel, so the first channel is shown and the
        // amount is emptied and locked.
        if (a.para1() == params::kVolumeMute) {
            cboSndChannel->setCurrentIndex(0);
            cboSndChangeType->setCurrentIndex(2);
            lblVolChange->setEnabled(false);
            txtSndChange->setEnabled(false);
            txtSndChange->clear();
        } else {
            // The code is the channel's value for the first kind of change and that value plus 1
            // for the second. If a channel has the value 4, code 4 gives kind 0; code 5, when no
            // channel has that value itself, gives kind 1.
            int ch = indexOfValue(cboSndChannel, a.para1()), kind = 0;
            if (ch < 0) {
                ch = indexOfValue(cboSndChannel, a.para1() - 1);
                kind = 1;
            }
            cboSndChannel->setCurrentIndex(ch >= 0 ? ch : 0);
            // For an unknown code the kind stays unselected, so writeVolumeCode does not replace
            // the code until the user picks a kind.
            cboSndChangeType->setCurrentIndex(ch >= 0 ? kind : -1);
            lblVolChange->setEnabled(true);
            txtSndChange->setEnabled(true);
        }
        fillingVolume_ = false;
        break;
    }
    case 13:
        if (int i = indexOfValue(cboVGA, a.para1()); i >= 0) cboVGA->setCurrentIndex(i);
        break;
    case 1:
        for (QComboBox* c : {cboRS波特率, cboRs奇偶校验, cboRS232})
            c->setCurrentIndex(-1);
        // The low four bits of Para1 are the baud rate and the high four the parity: 35 splits
        // into 3 and 32. No handler runs on these changes, so filling the page leaves the row as
        // it is.
        cboRS波特率->setCurrentIndex(indexOfValue(cboRS波特率, a.para1() & 15));
        cboRs奇偶校验->setCurrentIndex(indexOfValue(cboRs奇偶校验, a.para1() & 240));
        cboRS232->setCurrentIndex(indexOfValue(cboRS232, a.para2()));
        break;
    default:
        break;
    }
}

// Makes the six buttons exclusive and stores the zero-based input. Since a click on a checked
// button unchecks it, setting every state here also keeps the chosen one pressed.
void PanelCommandEditor::selectInputPicture(std::array<QToolButton*, 6>& pics, int i) {
    for (int k = 0; k < 6; ++k)
        pics[k]->setChecked(k == i);
    if (loading()) return;
    if (PanelAction* a = row()) a->Para1 = i;
}

void PanelCommandEditor::imgAV1_Click(int i) {
    selectInputPicture(imgAV1, i);
}
void PanelCommandEditor::imgVideo_Click(int i) {
    selectInputPicture(imgVideo, i);
}

// The guards return in the other handlers too. The page check matters because row() is whatever
// command is open now, and Para1 means something else on each page: an event from a box of another
// page must not write there.
void PanelCommandEditor::comSwitchSelect_Click() {
    PanelAction* a = row();
    if (!a || loading() || comSwitchSelect->currentIndex() < 0 || pageOfCommand(a->CommandID) != 3) return;
    a->Para1 = params::switchWith(a->para1(), comSwitchSelect->currentIndex());
}

// Draws the state only; the row is left alone, which fillPage needs for a switch its list cannot
// show.
void PanelCommandEditor::markSwitch(bool on) {
    shpSwitchOn->setText(on ? u("●") : u("○"));
    shpSwitchOff->setText(on ? u("○") : u("●"));
}

void PanelCommandEditor::LabSwitch_Click(bool on) {
    markSwitch(on);
    if (PanelAction* a = row(); a && !loading()) a->Para1 = params::switchOn(a->para1(), on);
}

void PanelCommandEditor::comPowerSelect_Click() {
    PanelAction* a = row();
    if (!a || loading() || comPowerSelect->currentIndex() < 0 || pageOfCommand(a->CommandID) != 4) return;
    a->Para1 = comPowerSelect->currentData().toInt();
}

// On this page Para2 is the device and Para1 the time, so the two handlers do not disturb each
// other.
void PanelCommandEditor::comProjectSet_Click() {
    PanelAction* a = row();
    if (!a || loading() || comProjectSet->currentIndex() < 0 || pageOfCommand(a->CommandID) != 5) return;
    a->Para2 = comProjectSet->currentData().toInt();
}

void PanelCommandEditor::txtProjectTime_Change() {
    PanelAction* a = row();
    if (!a || loading() || pageOfCommand(a->CommandID) != 5) return;
    const int n = ValInt(txtProjectTime->text());
    if (n > 255) {
        a->Para1 = 255;
        // Runs this handler again; 255 is no longer too large, so the second pass ends normally.
        txtProjectTime->setText(QStringLiteral("255"));
        return;
    }
    a->Para1 = params::clampByte(n);
}

void PanelCommandEditor::txtLedIndex_Change() {
    PanelAction* a = row();
    if (!a || loading() || pageOfCommand(a->CommandID) != 6) return;
    int n = ValInt(txtLedIndex->text());
    const int maxKey = panelTypeRow(intPanelType).MaxKey;
    if (n > maxKey) {
        // With a highest key of 20, typing 45 turns the text into 20, and the nested call stores
        // it; this call must then return without storing 45.
        txtLedIndex->setText(QString::number(maxKey)); // handled again as typed
        return;
    }
    if (n < 0) n = 0;
    // The old Para1 goes in as well, because the status shares the byte with the key code.
    a->Para1 = params::ledWith(Translate(n), a->para1());
}

void PanelCommandEditor::comLedStatus_Click() {
    PanelAction* a = row();
    const int s = comLedStatus->currentIndex();
    if (!a || loading() || s < 0 || s > 2 || pageOfCommand(a->CommandID) != 6) return;
    a->Para1 = params::ledStatusWith(a->para1(), s);
}

// Channel and code type share Para1, so this handler and cboHz_LostFocus each start from its
// current value.
void PanelCommandEditor::comIrChannel_Click() {
    PanelAction* a = row();
    if (!a || loading() || comIrChannel->currentIndex() < 0 || pageOfCommand(a->CommandID) != 7) return;
    a->Para1 = params::irChannelWith(a->para1(), comIrChannel->currentIndex());
}

void PanelCommandEditor::cboHz_LostFocus() {
    PanelAction* a = row();
    if (!a || loading() || cboHz->currentIndex() < 0 || pageOfCommand(a->CommandID) != 7) return;
    a->Para1 = params::irSpecialWith(a->para1(), cboHz->currentIndex() == 1);
}

void PanelCommandEditor::cboIrCode_LostFocus() {
    PanelAction* a = row();
    if (!a || loading() || cboIrCode->currentIndex() < 0 || pageOfCommand(a->CommandID) != 7) return;
    a->Para2 = cboIrCode->currentData().toInt();
}

void PanelCommandEditor::comRsChannel_Click() {
    PanelAction* a = row();
    if (!a || loading() || comRsChannel->currentIndex() < 0 || pageOfCommand(a->CommandID) != 8) return;
    // Para1 holds the output in bits 0-1: outputs 4 to 6 of the list are stored as output 3.
    a->Para1 = params::rsOutputWith(a->para1(), std::min(comRsChannel->currentIndex(), 2));
}

void PanelCommandEditor::cboRsCode_LostFocus() {
    PanelAction* a = row();
    if (!a || loading() || cboRsCode->currentIndex() < 0 || pageOfCommand(a->CommandID) != 8) return;
    a->Para2 = cboRsCode->currentData().toInt();
}

void PanelCommandEditor::txtDelayTime_Change() {
    PanelAction* a = row();
    if (!a || loading() || pageOfCommand(a->CommandID) != 9) return;
    const int n = ValInt(txtDelayTime->text());
    const auto [hi, lo] = params::splitDelay(n);
    a->Para1 = hi;
    a->Para2 = lo;
    // Last on purpose: the change runs this handler again, and its split of 65535 replaces the
    // parts of the larger number stored above.
    if (n > 65535) txtDelayTime->setText(QStringLiteral("65535"));
}

// Stores channel and kind of change as one code. It needs both selections and is called from
// either box, so the code follows whichever is changed last.
void PanelCommandEditor::writeVolumeCode() {
    PanelAction* a = row();
    if (!a || loading() || fillingVolume_ || pageOfCommand(a->CommandID) != 12) return;
    if (cboSndChannel->currentIndex() < 0 || cboSndChangeType->currentIndex() < 0) return;
    a->Para1 =
        params::volumeCode(cboSndChannel->currentData().toInt(), cboSndChangeType->currentData().toInt());
}

void PanelCommandEditor::cboSndChannel_Click() {
    writeVolumeCode();
}

void PanelCommandEditor::cboSndChangeType_Click() {
    writeVolumeCode();
    if (fillingVolume_ || cboSndChangeType->currentIndex() < 0 || !row()) return;
    // Tested by value here, while fillPage selects mute by position 2, so the entry with value 2
    // has to stay third in the list.
    const bool mute = cboSndChangeType->currentData().toInt() == 2;
    lblVolChange->setEnabled(!mute);
    txtSndChange->setEnabled(!mute);
    if (mute)
        txtSndChange->clear();
    else if (txtSndChange->text().isEmpty())
        txtSndChange->setText(QStringLiteral("1"));
}

void PanelCommandEditor::txtSndChange_Change() {
    PanelAction* a = row();
    if (!a || loading() || fillingVolume_ || pageOfCommand(a->CommandID) != 12) return;
    a->Para2 = params::clampByte(ValInt(txtSndChange->text()));
}

void PanelCommandEditor::cboVGA_Click() {
    PanelAction* a = row();
    if (!a || loading() || cboVGA->currentIndex() < 0 || pageOfCommand(a->CommandID) != 13) return;
    a->Para1 = cboVGA->currentData().toInt();
}

void PanelCommandEditor::cboRS波特率_LostFocus() {
    PanelAction* a = row();
    if (!a || loading() || cboRS波特率->currentIndex() < 0 || pageOfCommand(a->CommandID) != 1) return;
    // Replaces the low four bits and keeps the parity: with Para1 at 35, a baud value of 5 gives 5
    // | 32 = 37. Values above 15 would spill into the parity.
    a->Para1 = cboRS波特率->currentData().toInt() | (a->para1() & 240);
}

void PanelCommandEditor::cboRs奇偶校验_LostFocus() {
    PanelAction* a = row();
    if (!a || loading() || cboRs奇偶校验->currentIndex() < 0 || pageOfCommand(a->CommandID) != 1) return;
    // The counterpart: parity values must be multiples of 16 up to 240 to leave the baud rate bits
    // alone.
    a->Para1 = cboRs奇偶校验->currentData().toInt() | (a->para1() & 15);
}

void PanelCommandEditor::cboRS232_LostFocus() {
    PanelAction* a = row();
    if (!a || loading() || cboRS232->currentIndex() < 0 || pageOfCommand(a->CommandID) != 1) return;
    a->Para2 = cboRS232->currentData().toInt();
}

// ---- debug view ----

void PanelCommandEditor::Form_DblClick() {
    // Arms or disarms the debug grid without showing anything; a double click on the empty page
    // then opens it.
    ui::setTag(picSettings[kEmptyPage], ui::tag(picSettings[kEmptyPage]).isEmpty() ? kDebug : QString());
}

void PanelCommandEditor::picSettings_DblClick(int index) {
    // Works only on the empty page and only while armed. Closing the grid clears the tag, so it
    // has to be armed again before the next opening.
    if (index != kEmptyPage || ui::tag(picSettings[kEmptyPage]) != kDebug) return;
    if (dtgTest->isHidden()) {
        const auto& all = rsPanelAction.rows();
        // The grid is a snapshot taken on opening; later edits appear when it is opened again.
        dtgTest->setRowCount(int(all.size()));
        for (int r = 0; r < int(all.size()); ++r) {
            const auto& a = all[r];
            // Held as optionals so that a field without a value shows as an empty cell and not as
            // 0.
            const std::optional<qint64> v[] = {a.ID, a.ButtonID, a.CommandID, a.Para1, a.Para2, a.ListIndex};
            for (int c = 0; c < 6; ++c)
                dtgTest->setItem(r, c, new QTableWidgetItem(v[c] ? QString::number(*v[c]) : QString()));
        }
        dtgTest->show();
        emit debugGridToggled(true);
    } else {
        dtgTest->hide();
        ui::setTag(picSettings[kEmptyPage], {});
        emit debugGridToggled(false);
    }
}

} // namespace zq::panel
