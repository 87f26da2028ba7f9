// The action tab: catalogue rebuild, press and release lists, page view and page handlers.
#include "PropertyActions.h"

#include "ui/Geometry.h"
#include "ui/MsgBox.h"
#include "ui/Tag.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QTimer>
#include <map>

namespace zq::designer {

namespace {

// Tag that showButton puts on lstActionName before it calls optActionType_Click. It stands for no
// shown button, so the actions are read again even when the same button is shown twice.
const QString kForceReload = QStringLiteral("-1000000000");
// Tag put on cboHost while lstAction_Click switches controllers. It equals no model number, so
// LoadCommandList cannot take its early return and rebuilds the catalogue.
const QString kChangeCommand = QStringLiteral("ChangeCommand");
const QString kReadFailed = QStringLiteral("读取动作数据出现错误，动作列表可能不完整！");
const QString kNumberTooLarge = QStringLiteral("输入的数值超出范围, 请重新输入!");

QRect px(const QRect& twips) {
    return ui::twipsToPixels(twips);
}

// The parent owns the label through Qt's object tree, so callers may drop the returned pointer.
// Labels whose state changes later, such as lblVolChange, keep it.
QLabel* label(QWidget* parent, const QString& text, const QRect& twips) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(px(twips));
    return l;
}

QComboBox* combo(QWidget* parent, const char* name, const QRect& twips) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromUtf8(name));
    c->setEditable(false);
    c->setGeometry(px(twips));
    return c;
}

// A whole number 0 to 255, leading zeros allowed, or nothing yet.
constexpr const char* kByteText = "0*([1-9][0-9]?|1[0-9]{2}|2[0-4][0-9]|25[0-5])?";

// A maxLength of 0 or less leaves Qt's own limit in place; the delay boxes pass 8.
QLineEdit* edit(QWidget* parent, const char* name, const QRect& twips, int maxLength) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromUtf8(name));
    if (maxLength > 0) e->setMaxLength(maxLength);
    e->setGeometry(px(twips));
    return e;
}

// Empties and fills a list without raising its handlers; `selected` -1 leaves no entry selected.
void fillCombo(QComboBox* box, const std::vector<ListEntry>& entries, int selected = -1) {
    // The block lasts until the function returns, so neither the clearing nor the final selection
    // reaches a page handler, which would write the value into the current action.
    QSignalBlocker block(box);
    box->clear();
    for (const ListEntry& e : entries)
        box->addItem(e.text, e.data);
    // Set explicitly because Qt selects the first item by itself when one is added to an empty
    // box. Without this line, -1 would show entry 0 as if it had been chosen.
    box->setCurrentIndex(selected);
}

// The data of each entry is its position: {"关闭", "打开"} gives 0 and 1. For boxes filled this way,
// currentIndex and currentData are therefore the same number, and reordering the texts would
// change the meaning of stored parameters.
std::vector<ListEntry> texts(std::initializer_list<const char*> items) {
    std::vector<ListEntry> out;
    int i = 0;
    for (const char* t : items)
        out.push_back({QString::fromUtf8(t), i++});
    return out;
}

// Maps a command to its index in frameDownPropertise. Commands with the same parameters share a
// page, for example both audio commands use page 3. A result of -1 means the command has no page,
// and lstAction_Click then shows none.
int pageOf(int commandId) {
    switch (commandId) {
    case ckRelay:
        return 1;
    case ckMonitorVideo:
    case ckProjectorVideo:
        return 2;
    case ckProjectorAudio:
    case ckMonitorAudio:
        return 3;
    case ckIrSend:
        return 4;
    case ckRsSend:
        return 5;
    case ckPowerScreen:
        return 6;
    case ckPowerDelayOff:
        return 7;
    case ckScreenDelayStop:
        return 8;
    case ckDigitalVolume:
        return 13;
    case ckVgaSwitch:
        return 14;
    case ckSerialDirect:
        return 0;
    case ckMonitorStandard:
        return 9;
    case ckMonitorInput:
        return 10;
    case ckMonitorOperation:
        return 11;
    case ckMonitorSettings:
        return 12;
    default:
        return -1;
    }
}

} // namespace

// Builds all widgets first and connects them last, so the initial setChecked and setText calls
// reach no handler. Coordinates are twips and pass through px. The boxes stay mostly empty here;
// Form_Load and LoadCommandList fill them.
ActionTab::ActionTab(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ActionTab"));
    frameActionDefinition = new QWidget(this);
    frameActionDefinition->setObjectName(QStringLiteral("frameActionDefinition"));
    frameActionDefinition->setGeometry(px(QRect(60, 30, 7500, 3240)));
    QWidget* f = frameActionDefinition;

    lblListTitle = label(f, QStringLiteral("控制器"), QRect(120, 150, 700, 255));
    lblListTitle->setObjectName(QStringLiteral("lblListTitle"));
    cboHost = combo(f, "cboHost", QRect(840, 100, 3200, 300));
    lstActionName = new QListWidget(f);
    lstActionName->setObjectName(QStringLiteral("lstActionName"));
    lstActionName->setGeometry(px(QRect(120, 480, 1800, 2700)));
    cmdAddAction = new QPushButton(QStringLiteral("->"), f);
    cmdAddAction->setObjectName(QStringLiteral("cmdAddAction"));
    cmdAddAction->setToolTip(QStringLiteral("添加动作"));
    cmdAddAction->setGeometry(px(QRect(1980, 1300, 420, 360)));
    // Both arrow buttons start disabled: adding needs a selected command, removing needs a
    // selected action. lstActionName_Click and lstAction_Click switch them on.
    cmdAddAction->setEnabled(false);
    cmdRemoveAction = new QPushButton(QStringLiteral("<-"), f);
    cmdRemoveAction->setObjectName(QStringLiteral("cmdRemoveAction"));
    cmdRemoveAction->setToolTip(QStringLiteral("删除动作"));
    cmdRemoveAction->setGeometry(px(QRect(1980, 1800, 420, 360)));
    cmdRemoveAction->setEnabled(false);
    lblActionList = label(f, QStringLiteral("按钮执行动作列表"), QRect(2460, 480, 1650, 255));
    lstAction = new QListWidget(f);
    lstAction->setObjectName(QStringLiteral("lstAction"));
    lstAction->setGeometry(px(QRect(2460, 720, 1650, 2460)));
    chkActionModel = new QCheckBox(QStringLiteral("轮换执行动作"), f);
    chkActionModel->setObjectName(QStringLiteral("chkActionModel"));
    chkActionModel->setGeometry(px(QRect(4185, 150, 2000, 300)));
    for (QListWidget* l : {lstActionName, lstAction})
        l->setSelectionMode(QAbstractItemView::SingleSelection);

    // The order is the stored meaning: index 0 is the release list and index 1 the press list, the
    // same values ActionRecord::ActionType holds.
    const char* optTexts[] = {"放开动作", "按下动作"};
    for (int i = 0; i < 2; ++i) {
        // Both buttons have the tab as parent. Qt makes radio buttons with the same parent exclude
        // each other, so checking one clears the other without further code.
        optActionType[i] = new QRadioButton(QString::fromUtf8(optTexts[i]), this);
        optActionType[i]->setObjectName(QStringLiteral("optActionType%1").arg(i));
        optActionType[i]->setGeometry(px(QRect(240 + 1500 * i, 3330, 1300, 300)));
    }
    optActionType[1]->setChecked(true);

    // The first nine pages have no caption of their own. lstAction_Click gives them the text of
    // the selected action instead.
    const char* ownCaptions[15] = {nullptr,
                                   nullptr,
                                   nullptr,
                                   nullptr,
                                   nullptr,
                                   nullptr,
                                   nullptr,
                                   nullptr,
                                   nullptr,
                                   "监视窗口视频信号制式",
                                   "监视窗口视频通道",
                                   "监视窗口视频操作",
                                   "监视窗口视频设置",
                                   "数码调音",
                                   "VGA信号切换"};
    for (int i = 0; i < 15; ++i) {
        auto* page = new QGroupBox(f);
        page->setObjectName(QStringLiteral("frameDownPropertise%1").arg(i));
        // All pages lie on the same spot, so at most one may be visible; hidePages runs before
        // another is shown. Page 4 is taller because it also holds the channel boxes and the type
        // row.
        page->setGeometry(px(QRect(4185, 720, 3180, i == 4 ? 2250 : 1815)));
        page->setStyleSheet(QStringLiteral("QGroupBox::title { color: #0000FF; }"));
        if (ownCaptions[i]) page->setTitle(QString::fromUtf8(ownCaptions[i]));
        page->hide();
        frameDownPropertise[i] = page;
    }
    // Top edge of a row in twips: row 0 is at 360, row 2 at 360 + 840 = 1200. rowLabel sets its
    // text 40 twips lower, so that it lines up with the text inside the box beside it.
    auto row = [](int r) { return 360 + 420 * r; };
    const int lw = 1000, cx = 1150, cw = 1850, h = 300;
    auto rowLabel = [&](QWidget* page, const char* text, int r) {
        return label(page, QString::fromUtf8(text), QRect(120, row(r) + 40, lw, 255));
    };

    QWidget* p = frameDownPropertise[1];
    rowLabel(p, "通道选择", 0);
    cboSwitchIndex = combo(p, "cboSwitchIndex", QRect(cx, row(0), cw, h));
    rowLabel(p, "开关选择", 1);
    cboSwitchStatus = combo(p, "cboSwitchStatus", QRect(cx, row(1), cw, h));
    rowLabel(p, "等待(ms)", 2);
    txtSwitchDelay = edit(p, "txtSwitchDelay", QRect(cx, row(2), cw, h), 8);

    p = frameDownPropertise[2];
    rowLabel(p, "通道选择", 0);
    cboVideoIndex = combo(p, "cboVideoIndex", QRect(cx, row(0), cw, h));
    rowLabel(p, "等待(ms)", 1);
    txtVideoDelay = edit(p, "txtVideoDelay", QRect(cx, row(1), cw, h), 8);

    p = frameDownPropertise[3];
    rowLabel(p, "通道选择", 0);
    cboAudioIndex = combo(p, "cboAudioIndex", QRect(cx, row(0), cw, h));
    rowLabel(p, "等待(ms)", 1);
    txtAudioDelay = edit(p, "txtAudioDelay", QRect(cx, row(1), cw, h), 8);

    p = frameDownPropertise[4];
    label(p, QStringLiteral("通道选择"), QRect(120, 240, lw, 240));
    for (int k = 0; k < 8; ++k) {
        chkIrchannel[k] = new QCheckBox(QStringLiteral("%1号").arg(k + 1), p);
        chkIrchannel[k]->setObjectName(QStringLiteral("chkIrchannel%1").arg(k));
        // All eight boxes start on the same rectangle. LoadCommandList spreads them out with
        // irChannelLayout, which starts from entry 0, so this first rectangle fixes where the
        // group sits.
        irChannelTwips[k] = QRect(120, 480, 700, 240);
        chkIrchannel[k]->setGeometry(px(irChannelTwips[k]));
        if (k > 0) chkIrchannel[k]->hide();
    }
    label(p, QStringLiteral("控制码"), QRect(120, 1080, lw, 255));
    cboIrCode = combo(p, "cboIrCode", QRect(900, 1040, 2160, h));
    label(p, QStringLiteral("等待"), QRect(120, 1480, lw, 255));
    txtIrDelay = edit(p, "txtIrDelay", QRect(900, 1440, 1200, h), 8);
    label(p, QStringLiteral("ms"), QRect(2160, 1480, 400, 255));
    label(p, QStringLiteral("类型"), QRect(120, 1880, lw, 255));
    cboHz = combo(p, "cboHz", QRect(900, 1840, 1200, h));

    p = frameDownPropertise[5];
    rowLabel(p, "通道", 0);
    cboRschannel = combo(p, "cboRschannel", QRect(cx, row(0), cw, h));
    rowLabel(p, "控制码", 1);
    cboRsCode = combo(p, "cboRsCode", QRect(cx, row(1), cw, h));
    rowLabel(p, "等待", 2);
    txtRsDelay = edit(p, "txtRsDelay", QRect(cx, row(2), 1200, h), 8);
    label(p, QStringLiteral("ms"), QRect(cx + 1260, row(2) + 40, 400, 255));

    p = frameDownPropertise[6];
    rowLabel(p, "电源索引", 0);
    cboPower = combo(p, "cboPower", QRect(cx, row(0), cw, h));
    rowLabel(p, "等待(ms)", 1);
    txtPowerDelay = edit(p, "txtPowerDelay", QRect(cx, row(1), cw, h), 8);

    p = frameDownPropertise[7];
    rowLabel(p, "电源选择", 0);
    cboProject = combo(p, "cboProject", QRect(cx, row(0), cw, h));
    label(p, QStringLiteral("延迟时间 单位:10秒"), QRect(120, row(1) + 40, 1800, 255));
    txtProjectDelay = edit(p, "txtProjectDelay", QRect(120, row(2), 1500, h), 8);

    p = frameDownPropertise[8];
    label(p, QStringLiteral("延迟时间 单位:10秒"), QRect(120, row(0) + 40, 1800, 255));
    txtPingmuDelay = edit(p, "txtPingmuDelay", QRect(120, row(1), 1500, h), 8);
    // The two delays go to the controller as one byte each: the boxes take nothing above 255.
    for (QLineEdit* box : {txtProjectDelay, txtPingmuDelay})
        box->setValidator(new QRegularExpressionValidator(QRegularExpression(QString::fromLatin1(kByteText)), box));

    p = frameDownPropertise[13];
    rowLabel(p, "音频通道", 0);
    cboSndChannel = combo(p, "cboSndChannel", QRect(cx, row(0), cw, h));
    rowLabel(p, "调音类型", 1);
    cboSndChangeType = combo(p, "cboSndChangeType", QRect(cx, row(1), cw, h));
    lblVolChange = rowLabel(p, "调音级数", 2);
    lblVolChange->setObjectName(QStringLiteral("lblVolChange"));
    // The 0 sets no length limit; the range 1 to 15 is checked in txtVolChange_Change.
    txtVolChange = edit(p, "txtVolChange", QRect(cx, row(2), cw, h), 0);
    txtVolChange->setText(QStringLiteral("0"));

    p = frameDownPropertise[14];
    rowLabel(p, "信号源", 0);
    cboVGASource = combo(p, "cboVGASource", QRect(cx, row(0), cw, h));

    p = frameDownPropertise[0];
    rowLabel(p, "通道", 0);
    cboCommDirect = combo(p, "cboCommDirect", QRect(cx, row(0), cw, h));
    rowLabel(p, "控制码", 1);
    cboRsCodeDirect = combo(p, "cboRsCodeDirect", QRect(cx, row(1), cw, h));
    rowLabel(p, "等待", 2);
    txtComDirectDelay = edit(p, "txtComDirectDelay", QRect(cx, row(2), 1200, h), 8);
    label(p, QStringLiteral("ms"), QRect(cx + 1260, row(2) + 40, 400, 255));

    rowLabel(frameDownPropertise[9], "制式", 0);
    cbo视频信号制式 = combo(frameDownPropertise[9], "cbo视频信号制式", QRect(cx, row(0), cw, h));
    rowLabel(frameDownPropertise[10], "通道", 0);
    cbo视频通道 = combo(frameDownPropertise[10], "cbo视频通道", QRect(cx, row(0), cw, h));
    rowLabel(frameDownPropertise[11], "操作", 0);
    cbo监视视频操作 = combo(frameDownPropertise[11], "cbo监视视频操作", QRect(cx, row(0), cw, h));
    rowLabel(frameDownPropertise[12], "操作", 0);
    cbo监视视频设置 = combo(frameDownPropertise[12], "cbo监视视频设置", QRect(cx, row(0), cw, h));

    // Handlers.
    connect(cboHost, &QComboBox::currentIndexChanged, this, [this] {
        // For a user's pick Qt raises currentIndexChanged first and activated second. This handler
        // does the work and sets hostClicked_, so the activated handler below does not do it
        // again. A change made by code raises no activated, so the zero timer clears the flag
        // before it could swallow a later pick.
        cboHost_Click();
        hostClicked_ = true; // the user's choice of the same entry raises no change
        QTimer::singleShot(0, this, [this] { hostClicked_ = false; });
    });
    // Runs the handler when the user picks the entry already shown, which raises no
    // currentIndexChanged. The action selection is then dropped just as for a different
    // controller.
    connect(cboHost, &QComboBox::activated, this, [this] {
        if (!hostClicked_) cboHost_Click();
        hostClicked_ = false;
    });
    // currentRowChanged also covers moves by keyboard and by code, so code that changes the row
    // and must not run the handler needs a QSignalBlocker.
    connect(lstActionName, &QListWidget::currentRowChanged, this, [this] { lstActionName_Click(); });
    connect(lstActionName, &QListWidget::itemDoubleClicked, this, [this] { lstActionName_DblClick(); });
    connect(lstAction, &QListWidget::currentRowChanged, this, [this] { lstAction_Click(); });
    connect(lstAction, &QListWidget::itemDoubleClicked, this, [this] { lstAction_DblClick(); });
    connect(cmdAddAction, &QPushButton::clicked, this, [this] { cmdAddAction_Click(); });
    connect(cmdRemoveAction, &QPushButton::clicked, this, [this] { cmdRemoveAction_Click(); });
    connect(chkActionModel, &QCheckBox::toggled, this, [this] { chkActionModel_Click(); });
    // clicked is raised by the user, not by setChecked. That is why showButton calls
    // optActionType_Click itself after checking the press button.
    for (int i = 0; i < 2; ++i)
        connect(optActionType[i], &QRadioButton::clicked, this, [this, i] { optActionType_Click(i); });
    // toggled is raised by setChecked too. When lstAction_Click shows an action, only the load
    // flag keeps chkIrchannel_Click from writing the bits back.
    for (int k = 0; k < 8; ++k)
        connect(chkIrchannel[k], &QCheckBox::toggled, this, [this, k] { chkIrchannel_Click(k); });

    // Connects a box to its handler. currentIndexChanged also fires when code selects an entry, so
    // each handler tests formLoad() before it touches the record.
    auto onPick = [this](QComboBox* box, void (ActionTab::*handler)()) {
        connect(box, &QComboBox::currentIndexChanged, this, [this, handler] { (this->*handler)(); });
    };
    onPick(cboSwitchIndex, &ActionTab::cboSwitchIndex_Click);
    onPick(cboSwitchStatus, &ActionTab::cboSwitchStatus_Click);
    onPick(cboVideoIndex, &ActionTab::cboVideoIndex_Click);
    onPick(cboAudioIndex, &ActionTab::cboAudioIndex_Click);
    onPick(cboIrCode, &ActionTab::cboIrCode_Click);
    onPick(cboHz, &ActionTab::cboHz_Click);
    onPick(cboRschannel, &ActionTab::cboRschannel_Click);
    onPick(cboRsCode, &ActionTab::cboRsCode_Click);
    onPick(cboPower, &ActionTab::cboPower_Click);
    onPick(cboProject, &ActionTab::cboProject_Click);
    onPick(cboSndChannel, &ActionTab::cboSndChannel_Click);
    onPick(cboSndChangeType, &ActionTab::cboSndChangeType_Click);
    onPick(cboVGASource, &ActionTab::cboVGASource_Click);
    onPick(cboCommDirect, &ActionTab::cboCommDirect_Click);
    onPick(cboRsCodeDirect, &ActionTab::cboRsCodeDirect_Click);
    onPick(cbo视频信号制式, &ActionTab::cbo视频信号制式_Click);
    onPick(cbo视频通道, &ActionTab::cbo视频通道_Click);
    onPick(cbo监视视频操作, &ActionTab::cbo监视视频操作_Click);
    onPick(cbo监视视频设置, &ActionTab::cbo监视视频设置_Click);

    // textChanged fires for each typed character and for setText, so a valid number is stored
    // while the user is still typing and the handlers need the same load test.
    auto onText = [this](QLineEdit* box, void (ActionTab::*handler)()) {
        connect(box, &QLineEdit::textChanged, this, [this, handler] { (this->*handler)(); });
    };
    onText(txtSwitchDelay, &ActionTab::txtSwitchDelay_Change);
    onText(txtVideoDelay, &ActionTab::txtVideoDelay_Change);
    onText(txtAudioDelay, &ActionTab::txtAudioDelay_Change);
    onText(txtIrDelay, &ActionTab::txtIrDelay_Change);
    onText(txtRsDelay, &ActionTab::txtRsDelay_Change);
    onText(txtPowerDelay, &ActionTab::txtPowerDelay_Change);
    onText(txtProjectDelay, &ActionTab::txtProjectDelay_Change);
    onText(txtPingmuDelay, &ActionTab::txtPingmuDelay_Change);
    onText(txtVolChange, &ActionTab::txtVolChange_Change);
    onText(txtComDirectDelay, &ActionTab::txtComDirectDelay_Change);

    for (QLineEdit* box : {txtIrDelay, txtPowerDelay, txtVolChange})
        box->installEventFilter(this);
}

ActionTab::~ActionTab() = default;

// The load flag can be shared with the owner, so that both stay quiet while either one loads. Null
// falls back to the tab's own flag, which keeps flag_ pointing at a bool. Only the pointer is
// stored, so the caller's flag must outlive the tab's use of it.
void ActionTab::setFormLoadFlag(bool* flag) {
    flag_ = flag ? flag : &ownFlag_;
}

// Installed on txtIrDelay, txtPowerDelay and txtVolChange. Returning true swallows the key before
// the box sees it; other events go on to the base class.
bool ActionTab::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        // Digits and backspace only; keys without a character (arrows, Delete) pass as they do not type.
        const QString text = static_cast<QKeyEvent*>(event)->text();
        if (!text.isEmpty()) {
            const QChar c = text.front();
            const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
            if (!digit && c != QLatin1Char('\b')) return true;
        }
    } else if (event->type() == QEvent::FocusIn && watched == txtVolChange) {
        // Delayed by a zero timer because the box adjusts its cursor and selection while it
        // handles the focus event and the click behind it, which would undo an immediate
        // selectAll. With the box as context, the call is dropped if the box is destroyed first.
        QTimer::singleShot(0, txtVolChange, [box = txtVolChange] { box->selectAll(); });
    }
    return QWidget::eventFilter(watched, event);
}

// ---- Load and refills ----

void ActionTab::Form_Load(db::Connection& cn) {
    // The connection is kept as a pointer for later queries, so it must live as long as the tab
    // uses it.
    cn_ = &cn;
    // The earlier state is put back rather than false, so that a load started inside the owner's
    // own loading does not end the quiet period too soon.
    const bool before = formLoad();
    setFormLoad(true);
    auto restore = qScopeGuard([&] { setFormLoad(before); });

    for (int k = 1; k < 8; ++k)
        chkIrchannel[k]->hide();
    // Forgets the button of the previous project. With loaded_ empty, writeActionRows refuses to
    // write and cmdAddAction_Click refuses to add until showButton has read a button.
    rsAction.clear();
    rsActionExists_ = false;
    loaded_.reset();
    shown_.reset();
    current_ = -1;

    fillCombo(cboVGASource,
              {{QStringLiteral("VGA1-1"), 0},
               {QStringLiteral("VGA2-1"), 1},
               {QStringLiteral("VGA3-1"), 2},
               {QStringLiteral("VGA1-2"), 3},
               {QStringLiteral("VGA2-2"), 4},
               {QStringLiteral("VGA3-2"), 5}},
              3);
    fillCombo(cboHz, texts({"普通码", "特殊码"}), 0);
    const auto ways = texts({"第一路", "第二路", "第三路", "第四路", "第五路", "第六路"});
    fillCombo(cboAudioIndex, ways);
    fillCombo(cboVideoIndex, ways);
    fillCombo(cboProject, texts({"投影机电源", "备用电源"}));
    fillCombo(cboCommDirect, texts({"Com1", "Com2", "Com3", "Com4", "Com5", "Com6", "Com7", "Com8"}));
    fillCombo(cboSwitchIndex, texts({"开关一", "开关二", "开关三", "开关四", "开关五", "开关六"}));
    fillCombo(cboSwitchStatus, texts({"关闭", "打开"}));
    fillCombo(cbo视频信号制式, texts({"NTSC", "PAL", "SECAM"}), 1);
    fillCombo(cbo视频通道, texts({"S-Video", "AV1", "AV2"}), 1);
    fillCombo(cbo监视视频操作, texts({"开始", "暂停", "停止", "显示视频", "隐藏视频"}), 0);
    fillCombo(cbo监视视频设置, texts({"视频属性", "视频通道", "显示格式", "录象格式"}), 0);
    // Matches no shown button, so the first optActionType_Click after showButton reads from the
    // database.
    ui::setTag(lstActionName, QStringLiteral("-1"));

    fillCodes(cboIrCode, readCodes(cn, QStringLiteral("IrCode")));
    const auto rs = readCodes(cn, QStringLiteral("RsCode"));
    fillCodes(cboRsCode, rs);
    fillCodes(cboRsCodeDirect, rs);
    // fillCodes keeps an earlier selection by ID, which is right for a refill. On a fresh load no
    // action is selected, so the boxes must show none.
    for (QComboBox* box : {cboIrCode, cboRsCode, cboRsCodeDirect}) {
        QSignalBlocker block(box);
        box->setCurrentIndex(-1);
    }
    // An empty tag matches no model number, so the first LoadCommandList builds the catalogue even
    // if the controller has the same model as the one listed before.
    ui::setTag(cboHost, QString());
    fillHosts(cn);
    setFormLoad(true);
}

std::vector<ListEntry> ActionTab::readCodes(db::Connection& cn, const QString& table) {
    // RsCode rows with ID 0 or below are not offered. In an action's Para2, 0 means that no code
    // is chosen, as selectCode shows.
    const QString where = table == QLatin1String("RsCode") ? QStringLiteral(" WHERE ID>0") : QString();
    db::Recordset rs =
        cn.query(QStringLiteral("SELECT ID, Machine, Function FROM %1%2 ORDER BY ID").arg(table, where));
    std::vector<ListEntry> out;
    for (; !rs.isEOF(); rs.MoveNext())
        out.push_back(
            {codeEntryText(rs.int32("ID"), rs.text("Machine"), rs.text("Function")), rs.int32("ID")});
    return out;
}

void ActionTab::fillCodes(QComboBox* box, const std::vector<ListEntry>& entries) {
    // Remembers the selected code by its ID, not its position, because codes may have been added
    // or deleted. If it is gone, findData gives -1 and the box shows nothing, while the action's
    // stored Para2 stays as it was.
    const QVariant selected = box->currentIndex() >= 0 ? box->currentData() : QVariant();
    QSignalBlocker block(box);
    box->clear();
    for (const ListEntry& e : entries)
        box->addItem(e.text, e.data);
    box->setCurrentIndex(selected.isValid() ? box->findData(selected) : -1);
}

void ActionTab::fillHosts(db::Connection& cn) {
    db::Recordset rs =
        cn.query(QStringLiteral("SELECT HostID, HostName, ControlType FROM Host ORDER BY HostName"));
    // With one controller or none there is nothing to choose, so the box and its title are
    // disabled.
    cboHost->setEnabled(rs.RecordCount() > 1);
    lblListTitle->setEnabled(rs.RecordCount() > 1);
    int own = -1;
    {
        QSignalBlocker block(cboHost);
        cboHost->clear();
        for (; !rs.isEOF(); rs.MoveNext()) {
            cboHost->addItem(hostEntryText(rs.text("HostName"), rs.int32("ControlType")), rs.int32("HostID"));
            // Looks for the controller with HostID 0. The null test keeps a row without an ID from
            // being taken for it.
            if (rs.int32("HostID") == 0 && !rs.isNull("HostID")) own = cboHost->count() - 1;
        }
        // Deselected while signals are blocked, because Qt has already selected entry 0. If the
        // wanted controller is at position 0, setting it below would otherwise be no change, no
        // signal would come and the catalogue would not be loaded.
        cboHost->setCurrentIndex(-1);
    }
    if (own >= 0) cboHost->setCurrentIndex(own); // runs cboHost_Click: the catalogue for its model
}

void ActionTab::refillIrCodes(db::Connection& cn) {
    const bool before = formLoad();
    // The selected action must not change because the code library did. The raised flag and the
    // blocker in fillCodes both keep the refill from writing Para2.
    setFormLoad(true);
    auto restore = qScopeGuard([&] { setFormLoad(before); });
    fillCodes(cboIrCode, readCodes(cn, QStringLiteral("IrCode")));
}

void ActionTab::refillRsCodes(db::Connection& cn) {
    const bool before = formLoad();
    setFormLoad(true);
    auto restore = qScopeGuard([&] { setFormLoad(before); });
    // Read once for both boxes: the RS232 page and the direct serial page offer the same codes.
    const auto rs = readCodes(cn, QStringLiteral("RsCode"));
    fillCodes(cboRsCode, rs);
    fillCodes(cboRsCodeDirect, rs);
}

void ActionTab::refillHosts(db::Connection& cn) {
    cn_ = &cn;
    setFormLoad(true);
    {
        QSignalBlocker block(cboHost);
        cboHost->clear();
    }
    // Lowered on purpose before fillHosts. Selecting the controller then runs cboHost_Click as for
    // a user's pick, so the selected action is released and its page hidden.
    setFormLoad(false);
    fillHosts(cn);
}

std::optional<int> ActionTab::controlTypeOf(int hostId) {
    // No result means that there is no connection, no such controller or no model stored for it. A
    // failing query throws DbError, which cboHost_Click catches.
    if (!cn_) return std::nullopt;
    db::Recordset rs = cn_->query(QStringLiteral("SELECT ControlType FROM Host WHERE HostID=?"), {hostId});
    if (rs.isEOF() || rs.isNull("ControlType")) return std::nullopt;
    return rs.int32("ControlType");
}

void ActionTab::reportReadFailure(const db::DbError& e) {
    ui::MsgBox(kReadFailed + QStringLiteral("\n\n") + e.text(), ui::vbExclamation, {}, this);
}

// ---- Catalogue ----

void ActionTab::LoadCommandList() {
    setFormLoad(true);
    // Lowers the flag to false instead of restoring it. A caller that is still loading must raise
    // it again afterwards, as lstAction_Click does after it selects a controller.
    auto lower = qScopeGuard([&] { setFormLoad(false); });
    if (cboHost->currentIndex() < 0) return;
    // A controller row that has gone, or one without a model, keeps the catalogue listed.
    const std::optional<int> type = controlTypeOf(cboHost->currentData().toInt());
    if (!type) return;
    const QString typeText = QString::number(*type);
    // The tag holds the model whose catalogue is listed. Two controllers of the same model need no
    // rebuild, and the selected command then stays selected.
    if (ui::tag(cboHost) == typeText) return;

    lstActionName->hide();
    ui::setTag(cboHost, typeText);
    {
        QSignalBlocker block(lstActionName);
        lstActionName->clear();
    }
    const ControllerModel model = modelOfTag(typeText);
    for (const ListEntry& e : commandCatalogue(model)) {
        auto* item = new QListWidgetItem(e.text);
        item->setData(Qt::UserRole, e.data);
        lstActionName->addItem(item);
    }
    // Ports, power outputs and volume entries depend on the model. fillCombo leaves these boxes
    // without a selection; lstAction_Click selects the values afterwards, so the catalogue has to
    // be loaded before the page is filled.
    fillCombo(cboRschannel, rsPortEntries(model));
    fillCombo(cboPower, powerEntries(model));
    // A model without volume entries of its own returns nothing here, and the lists of the former
    // model stay.
    if (auto kinds = volumeKindEntries(model)) fillCombo(cboSndChangeType, *kinds);
    if (auto channels = volumeChannelEntries(model)) fillCombo(cboSndChannel, *channels);
    // The layout is derived from the first box's rectangle. Boxes at or beyond irChannelCount are
    // placed too but hidden: with a count of 4, indexes 0 to 3 show.
    irChannelTwips = irChannelLayout(model, irChannelTwips[0]);
    const int shown = irChannelCount(model);
    for (int k = 0; k < 8; ++k) {
        chkIrchannel[k]->setGeometry(px(irChannelTwips[k]));
        chkIrchannel[k]->setText(QStringLiteral("%1号").arg(k + 1));
        chkIrchannel[k]->setVisible(k < shown);
    }
    lstActionName->show();
    {
        QSignalBlocker block(lstActionName);
        lstActionName->setCurrentRow(-1);
    }
    // The rows were cleared with signals blocked, so lstActionName_Click did not run and the
    // button has to be disabled here.
    cmdAddAction->setEnabled(false);
}

void ActionTab::cboHost_Click() {
    // A user's change of controller releases the selected action, since the boxes are about to
    // follow another model. During loading lstAction_Click itself changes the controller, and the
    // action it is showing must stay selected.
    if (!formLoad()) {
        QSignalBlocker block(lstAction);
        lstAction->setCurrentRow(-1);
        lstAction->clearSelection();
    }
    if (!formLoad()) lstAction_Click();
    // Runs inside a Qt signal, and an exception must not leave a slot into the event loop, so a
    // failed read ends as a message.
    try {
        LoadCommandList();
    } catch (const db::DbError& e) {
        reportReadFailure(e);
    }
}

void ActionTab::lstActionName_Click() {
    QListWidgetItem* item = lstActionName->currentItem();
    // Entries with data 0 are lines without a command. They can be selected but not added;
    // cmdAddAction_Click tests this again because a double click may reach it as well.
    cmdAddAction->setEnabled(item && lstActionName->currentRow() >= 0 &&
                             item->data(Qt::UserRole).toInt() != 0);
}

// ---- Action lists ----

void ActionTab::hidePages() {
    for (QGroupBox* page : frameDownPropertise)
        page->hide();
}

void ActionTab::save() {
    // While values are being loaded into the boxes nothing is saved. Otherwise the tab asks
    // through requestSave, if that is set; the rows themselves are written by writeActionRows.
    if (formLoad()) return;
    if (requestSave) requestSave();
}

bool ActionTab::actionSelected() const {
    return lstAction->currentRow() >= 0;
}

// Points into rsAction, so it becomes invalid as soon as an action is added or removed. Null when
// no record is current.
ActionRecord* ActionTab::current() {
    return current_ >= 0 && current_ < int(rsAction.size()) ? &rsAction[current_] : nullptr;
}

const ActionRecord* ActionTab::currentAction() const {
    return current_ >= 0 && current_ < int(rsAction.size()) ? &rsAction[current_] : nullptr;
}

// Turns a list row into a position in rsAction, where both kinds are mixed. With two release
// actions followed by one press action, recordIndex(1, 0) is 2. It relies on each kind being
// numbered from 0 without gaps. Returns -1 when there is no match.
int ActionTab::recordIndex(int kind, int commandIndex) const {
    for (int i = 0; i < int(rsAction.size()); ++i)
        if (rsAction[i].ActionType == kind && rsAction[i].CommandIndex == commandIndex) return i;
    return -1;
}

// Blocks the signal and calls the handler directly, so it runs exactly once, also when the row is
// already the current one and Qt would raise nothing.
void ActionTab::selectAction(int row) {
    {
        QSignalBlocker block(lstAction);
        lstAction->setCurrentRow(row);
    }
    lstAction_Click();
}

std::vector<ActionRecord> ActionTab::actions() const {
    return rsAction;
}

int ActionTab::actionModel() const {
    return chkActionModel->isChecked() ? 1 : 0;
}

void ActionTab::showButton(db::Connection& cn, int templateId, int panelId, int buttonId, int rotateFlag) {
    cn_ = &cn;
    setFormLoad(true);
    auto lower = qScopeGuard([&] { setFormLoad(false); });
    // The values match those of actionModel(). Any other value leaves the check box as it is; the
    // raised flag keeps the change from being saved.
    if (rotateFlag == 0 || rotateFlag == 1) chkActionModel->setChecked(rotateFlag == 1);
    // The forced tag has to be set before optActionType_Click, which reads the rows, and the real
    // ID after it. From then on, switching between press and release lists uses the actions in
    // memory, unsaved changes included.
    ui::setTag(lstActionName, kForceReload);
    shown_ = Button{templateId, panelId, buttonId};
    {
        QSignalBlocker block(optActionType[1]);
        optActionType[1]->setChecked(true);
    }
    optActionType_Click(1);
    ui::setTag(lstActionName, QString::number(buttonId));
}

// The argument is not used; the kind comes from the radio buttons. Reads the database only when
// nothing is loaded or the tag names another button, otherwise it just lists the other kind.
void ActionTab::optActionType_Click(int) {
    hidePages();
    intActionType = optActionType[0]->isChecked() ? 0 : 1;
    {
        QSignalBlocker block(lstAction);
        lstAction->clear();
    }
    current_ = -1;
    if (shown_ && (!rsActionExists_ || ui::tag(lstActionName) != QString::number(shown_->buttonId))) {
        try {
            readActions();
        } catch (const db::DbError& e) {
            // Nothing of this button is loaded, so no save can rewrite its rows from an empty list.
            rsAction.clear();
            // Left false so that the next click on a radio button tries to read again.
            rsActionExists_ = false;
            loaded_.reset();
            cmdRemoveAction->setEnabled(false);
            reportReadFailure(e);
            return;
        }
    }
    listActions();
}

void ActionTab::readActions() {
    const Button b = *shown_;
    db::Recordset rs = cn_->query(
        QStringLiteral(
            "SELECT ActionType, ActionID, CommandID, Para1, Para2, Para3, Para4, HostID FROM MouseAction "
            "WHERE PanelID=? AND ButtonID=? AND TemplateID=? ORDER BY ActionType, ActionID"),
        {b.panelId, b.buttonId, b.templateId});
    // Each action is judged by the catalogue of its own controller's model, whatever catalogue is listed;
    // an action whose controller or model is unknown cannot be judged and is kept.
    std::map<int, int> controlTypes;
    db::Recordset hosts = cn_->query(QStringLiteral("SELECT HostID, ControlType FROM Host"));
    for (; !hosts.isEOF(); hosts.MoveNext())
        if (!hosts.isNull("HostID") && !hosts.isNull("ControlType"))
            controlTypes[hosts.int32("HostID")] = hosts.int32("ControlType");
    // Asks the model of the action's own controller whether it knows the command. A HostID missing
    // from the map counts as offered, so such an action is not deleted.
    auto offeredBy = [&](int hostId, int commandId) {
        auto it = controlTypes.find(hostId);
        return it == controlTypes.end() || catalogueOffers(modelOf(it->second), commandId);
    };

    std::vector<ActionRecord> fresh;
    struct Stored {
        int kind, actionId, index; // index -1: dropped
    };
    std::vector<Stored> stored;
    bool dropped = false;
    // Each kind is numbered separately from 0. Stored IDs 0, 1, 2 with the middle command unknown
    // give the indexes 0, -1, 1: the second row is dropped and the third moves up.
    for (int kind : {0, 1}) {
        int kept = 0;
        for (rs.MoveFirst(); !rs.isEOF(); rs.MoveNext()) {
            if (rs.int32("ActionType") != kind) continue;
            // The stored command and Para2 are translated into the form the tab works with;
            // storedCommand does the reverse in writeActionRows.
            const StoredCommand c = readCommand(rs.int32("CommandID"), rs.int32("Para2"));
            const bool keep = offeredBy(rs.int32("HostID"), c.commandId);
            stored.push_back({kind, rs.int32("ActionID"), keep ? kept : -1});
            if (!keep) {
                dropped = true;
                continue;
            }
            fresh.push_back({rs.int32("HostID"), c.commandId, kept, rs.int32("Para1"), c.para2,
                             rs.int32("Para3"), rs.int32("Para4"), kind});
            ++kept;
        }
    }
    // The database is changed only when a command was dropped. Gaps in the stored IDs alone are
    // closed in memory and reach the table with the next save.
    if (dropped) {
        // Delete the rows whose command the catalogue lacks; the rest of each kind closes up in order.
        cn_->BeginTrans();
        try {
            const QString key =
                QStringLiteral(" WHERE TemplateID=? AND PanelID=? AND ButtonID=? AND ActionType=? "
                               "AND ActionID=?");
            // Deletes come before renumbering, so that the freed IDs can be taken. With IDs 0, 1,
            // 2 and row 1 dropped, row 2 can become 1 because the old 1 is gone.
            for (const Stored& s : stored)
                if (s.index < 0)
                    cn_->execute(QStringLiteral("DELETE FROM MouseAction") + key,
                                 {b.templateId, b.panelId, b.buttonId, s.kind, s.actionId});
            // Runs in ascending order of ActionID, so a row moves down to a number that has
            // already been left. Rows whose number does not change are skipped.
            for (const Stored& s : stored)
                if (s.index >= 0 && s.index != s.actionId)
                    cn_->execute(QStringLiteral("UPDATE MouseAction SET ActionID=?") + key,
                                 {s.index, b.templateId, b.panelId, b.buttonId, s.kind, s.actionId});
            cn_->CommitTrans();
        } catch (...) {
            // Undoes the partial renumbering and passes the error to optActionType_Click, which
            // empties the loaded state and reports it.
            cn_->RollbackTrans();
            throw;
        }
    }
    // The members change only after reading and cleaning have succeeded. loaded_ names the button
    // these actions belong to and allows writeActionRows to replace its rows.
    rsAction = std::move(fresh);
    rsActionExists_ = true;
    loaded_ = b;
}

void ActionTab::listActions() {
    std::map<int, int> types;
    if (cn_ && !rsAction.empty()) {
        try {
            db::Recordset rs = cn_->query(QStringLiteral("SELECT HostID, ControlType FROM Host"));
            for (; !rs.isEOF(); rs.MoveNext())
                if (!rs.isNull("ControlType")) types[rs.int32("HostID")] = rs.int32("ControlType");
        } catch (const db::DbError&) {
            // Entries then take the texts of the catalogue's default model.
        }
    }
    std::vector<ListEntry> catalogue;
    for (int i = 0; i < lstActionName->count(); ++i)
        catalogue.push_back(
            {lstActionName->item(i)->text(), lstActionName->item(i)->data(Qt::UserRole).toInt()});
    std::vector<const ActionRecord*> kind;
    for (const ActionRecord& a : rsAction)
        if (a.ActionType == intActionType) kind.push_back(&a);
    // Sorted so that row n of the list is the action with CommandIndex n. recordIndex, adding and
    // removing depend on that match.
    std::sort(kind.begin(), kind.end(),
              [](const ActionRecord* x, const ActionRecord* y) { return x->CommandIndex < y->CommandIndex; });
    {
        QSignalBlocker block(lstAction);
        for (const ActionRecord* a : kind) {
            auto t = types.find(a->HostID);
            auto* item = new QListWidgetItem(actionText(
                a->CommandID, t == types.end() ? std::nullopt : std::optional<int>(t->second), catalogue));
            item->setData(Qt::UserRole, a->CommandID);
            lstAction->addItem(item);
        }
        lstAction->setCurrentRow(-1);
    }
    // Selecting the first action runs lstAction_Click, which opens its page and enables the remove
    // button. An empty list needs the button disabled here.
    if (lstAction->count() > 0)
        selectAction(0);
    else
        cmdRemoveAction->setEnabled(false);
}

void ActionTab::cmdAddAction_Click() {
    QListWidgetItem* line = lstActionName->currentRow() >= 0 ? lstActionName->currentItem() : nullptr;
    if (!line) return;
    const int commandId = line->data(Qt::UserRole).toInt();
    // Without a loaded button there is nothing the new action could belong to, and writeActionRows
    // would refuse it.
    if (commandId == 0 || !loaded_) return;
    // The list's length is the new action's CommandIndex: with two actions, rows 0 and 1, the new
    // one gets 2.
    const int position = lstAction->count();
    {
        QSignalBlocker block(lstAction);
        auto* item = new QListWidgetItem(line->text());
        item->setData(Qt::UserRole, commandId);
        lstAction->addItem(item);
    }
    // Without a selected controller the action goes to HostID 0. The parameters start at 0, and 0
    // in Para2 means that no code is chosen yet.
    const int host = cboHost->currentIndex() >= 0 ? cboHost->currentData().toInt() : 0;
    rsAction.push_back({host, commandId, position, 0, 0, 0, 0, intActionType});
    current_ = int(rsAction.size()) - 1;
    if (commandId == ckRsSend || commandId == ckIrSend) {
        QComboBox* box = commandId == ckRsSend ? cboRsCode : cboIrCode;
        const bool before = formLoad();
        setFormLoad(true); // the new action's Para2 is 0 already
        box->setCurrentIndex(-1);
        setFormLoad(before);
    }
    selectAction(position);
    // Runs pending events, so the new page is drawn before the save starts. Handlers may run here,
    // so nothing fetched from rsAction earlier should be used after it.
    QCoreApplication::processEvents();
    save();
}

void ActionTab::cmdRemoveAction_Click() {
    const int row = lstAction->currentRow();
    if (row >= 0) {
        const int i = recordIndex(intActionType, row);
        if (i >= 0) {
            rsAction.erase(rsAction.begin() + i);
            // Closes the gap within the same kind: when row 1 of 0, 1, 2 goes, the action numbered
            // 2 becomes 1. The other kind keeps its numbers.
            for (ActionRecord& a : rsAction)
                if (a.ActionType == intActionType && a.CommandIndex > row) --a.CommandIndex;
        }
        // After the erase the old position may name another action or none, so it is cleared
        // before anything can write through current().
        current_ = -1;
        {
            QSignalBlocker block(lstAction);
            // takeItem hands the item over to the caller, so it has to be deleted here.
            delete lstAction->takeItem(row);
            lstAction->setCurrentRow(-1);
        }
        // Selects the action that moved into the freed row, or the new last one: removing row 2 of
        // three gives min(2, 1) = 1.
        if (lstAction->count() > 0) selectAction(std::min(row, lstAction->count() - 1));
        save();
    }
    if (lstAction->count() == 0) {
        hidePages();
        cmdRemoveAction->setEnabled(false);
    }
}

void ActionTab::chkActionModel_Click() {
    if (formLoad()) return;
    save();
}

bool ActionTab::writeActionRows(db::Connection& cn, int templateId, int panelId, int buttonId) const {
    // Writes only for the button whose actions are in memory. For any other button the delete
    // below would wipe rows that were never read, so it returns false and leaves the table
    // untouched.
    if (!loaded_ || loaded_->templateId != templateId || loaded_->panelId != panelId ||
        loaded_->buttonId != buttonId)
        return false;
    // Replaces all rows of the button. No transaction is begun here, so the delete and the inserts
    // stand or fall together only inside one held by the caller.
    cn.execute(QStringLiteral("DELETE FROM MouseAction WHERE TemplateID=? AND PanelID=? AND ButtonID=?"),
               {templateId, panelId, buttonId});
    for (const ActionRecord& a : rsAction) {
        const StoredCommand c = storedCommand(a.CommandID, a.Para2);
        cn.execute(QStringLiteral(
                       "INSERT INTO MouseAction (TemplateID, PanelID, ButtonID, ActionID, CommandID, Para1, "
                       "Para2, Para3, Para4, ActionType, HostID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {templateId, panelId, buttonId, a.CommandIndex, c.commandId, a.Para1, c.para2, a.Para3,
                    a.Para4, a.ActionType, a.HostID});
    }
    return true;
}

// ---- Page view ----

void ActionTab::selectPosition(QComboBox* box, int position) {
    // A position outside the box shows no selection, so a stored value that the list cannot
    // display does not appear as some other entry.
    box->setCurrentIndex(position >= 0 && position < box->count() ? position : -1);
}

void ActionTab::selectByData(QComboBox* box, int value) {
    const int i = box->findData(value);
    // A value that is not in the box leaves the former selection. Callers that must not show an
    // old choice deselect first, as the power page does.
    if (i >= 0) box->setCurrentIndex(i);
}

bool ActionTab::selectCode(QComboBox* box, int id) {
    // Returns false only when the box has codes but not this one, which makes the caller warn that
    // the code is missing. ID 0, no code chosen, and an empty library both count as fine.
    box->setCurrentIndex(-1);
    if (id == 0) return true;
    const int i = box->findData(id);
    if (i >= 0) box->setCurrentIndex(i);
    return i >= 0 || box->count() == 0;
}

// Shows the selected action: finds its record, switches to its controller so that the model's
// lists are in place, then fills and opens its page. The load flag stays up meanwhile, so the
// handlers of the boxes do not write the values back.
void ActionTab::lstAction_Click() {
    hidePages();
    const int row = lstAction->currentRow();
    if (row < 0) {
        cmdRemoveAction->setEnabled(false);
        return;
    }
    cmdRemoveAction->setEnabled(true);
    setFormLoad(true);
    bool saveAfter = false;
    {
        // A guard, because the function leaves this block early when there is no record or no
        // page, and a flag left raised would stop all later saves.
        auto lower = qScopeGuard([&] { setFormLoad(false); });
        current_ = recordIndex(intActionType, row);
        if (current_ < 0) return;
        const int host = rsAction[current_].HostID;
        const int entry = cboHost->findData(host);
        if (entry >= 0) {
            // The order matters: the marker forces a rebuild if the controller changes, and
            // clearing it afterwards makes the next change rebuild too, whatever its model.
            ui::setTag(cboHost, kChangeCommand);
            cboHost->setCurrentIndex(entry);
            ui::setTag(cboHost, QString());
        }
        // Selecting the controller ran LoadCommandList, which lowered the flag. It must be up
        // again before the boxes are filled.
        setFormLoad(true);
        ActionRecord& a = rsAction[current_];
        const int page = pageOf(a.CommandID);
        if (page < 0) return;
        switch (a.CommandID) {
        case ckRelay:
            // Para1 packs the switch into the low four bits and its state into bit value 16. For
            // 18, 18 & 15 = 2 selects 开关三 and (18 & 16) / 16 = 1 selects 打开.
            selectPosition(cboSwitchIndex, a.Para1 & 15);
            selectPosition(cboSwitchStatus, (a.Para1 & 16) / 16);
            txtSwitchDelay->setText(QString::number(a.Para3));
            break;
        case ckMonitorVideo:
        case ckProjectorVideo:
            selectPosition(cboVideoIndex, a.Para1);
            txtVideoDelay->setText(QString::number(a.Para3));
            break;
        case ckProjectorAudio:
        case ckMonitorAudio:
            selectPosition(cboAudioIndex, a.Para1);
            txtAudioDelay->setText(QString::number(a.Para3));
            break;
        case ckIrSend:
            // One bit for each channel, the lowest for the first: Para1 = 5 checks 1号 and 3号.
            for (int k = 0; k < 8; ++k)
                chkIrchannel[k]->setChecked((a.Para1 >> k) & 1);
            txtIrDelay->setText(QString::number(a.Para3));
            selectPosition(cboHz, a.Para4);
            if (!selectCode(cboIrCode, a.Para2))
                ui::MsgBox(QStringLiteral("定义的红外码不存在，请重新指定或检查红外码库"), ui::vbExclamation,
                           {}, this);
            break;
        case ckRsSend:
            if (cboRschannel->count() > 0) {
                // The number of ports depends on the controller's model, so a stored port may lie
                // beyond the list. It is then set to the first port and saved after the flag is
                // lowered, because save() does nothing while it is up.
                if (a.Para1 >= 0 && a.Para1 <= cboRschannel->count() - 1) {
                    cboRschannel->setCurrentIndex(a.Para1);
                } else {
                    ui::MsgBox(QStringLiteral("RS232通道定义不正确，已经更改为 通道一"), ui::vbInformation,
                               {}, this);
                    cboRschannel->setCurrentIndex(0);
                    a.Para1 = 0;
                    saveAfter = true;
                }
            }
            txtRsDelay->setText(QString::number(a.Para3));
            if (!selectCode(cboRsCode, a.Para2))
                ui::MsgBox(QStringLiteral("定义的控制码不存在，请重新指定或检查控制码库！"),
                           ui::vbExclamation, {}, this);
            break;
        case ckPowerScreen:
            // Deselected first because selectByData keeps the old choice when the value is not
            // found, and the previous action's output would remain on show.
            cboPower->setCurrentIndex(-1);
            selectByData(cboPower, a.Para1);
            txtPowerDelay->setText(QString::number(a.Para3));
            break;
        case ckPowerDelayOff:
            selectPosition(cboProject, a.Para1);
            txtProjectDelay->setText(QString::number(a.Para2));
            break;
        case ckScreenDelayStop:
            txtPingmuDelay->setText(QString::number(a.Para2));
            break;
        case ckDigitalVolume:
            // Para1 combines channel and kind. 0 is a new action with nothing chosen, 14 is the
            // kind without steps, and otherwise an odd value means kind 0 and an even one kind 1.
            if (a.Para1 == 0) {
                cboSndChangeType->setCurrentIndex(-1);
                cboSndChannel->setCurrentIndex(-1);
                txtVolChange->setText(QStringLiteral("0"));
                txtVolChange->setEnabled(true);
                lblVolChange->setEnabled(true);
            } else if (a.Para1 == 14) {
                selectByData(cboSndChangeType, 2);
                // The step box is set after the kind, since selecting the kind runs
                // cboSndChangeType_Click, which also enables or disables it.
                txtVolChange->setText(QStringLiteral("0"));
                txtVolChange->setEnabled(false);
                lblVolChange->setEnabled(false);
            } else {
                selectByData(cboSndChangeType, a.Para1 % 2 == 0 ? 1 : 0);
                cboSndChannel->setCurrentIndex(-1);
                int pick = -1;
                bool ended = false;
                // Finds the last channel whose value is not above Para1. With channel values such
                // as 1, 3, 5 and Para1 = 4, the walk stops at 5 and picks the entry before it, 3.
                // If no value is larger, the last channel is taken below.
                for (int i = 0; i < cboSndChannel->count() && !ended; ++i) {
                    const int v = cboSndChannel->itemData(i).toInt();
                    if (v == a.Para1) {
                        pick = i;
                        ended = true;
                    } else if (v > a.Para1) {
                        pick = i - 1;
                        ended = true;
                    }
                }
                cboSndChannel->setCurrentIndex(pick >= 0 ? pick : cboSndChannel->count() - 1);
                txtVolChange->setText(QString::number(a.Para2));
                txtVolChange->setEnabled(true);
                lblVolChange->setEnabled(true);
            }
            break;
        case ckVgaSwitch: {
            const int i = a.Para2 >= 0 && a.Para2 <= 5 ? cboVGASource->findData(a.Para2) : -1;
            cboVGASource->setCurrentIndex(i >= 0 ? i : 0);
            break;
        }
        case ckSerialDirect:
            // Ports are stored counting from 1: Para1 = 3 selects position 2, Com3. The 0 of a new
            // action gives -1, so no port is shown.
            selectPosition(cboCommDirect, a.Para1 - 1);
            txtComDirectDelay->setText(QString::number(a.Para3));
            if (!selectCode(cboRsCodeDirect, a.Para2))
                ui::MsgBox(QStringLiteral("定义的控制码不存在，请重新指定或检查控制码库！"),
                           ui::vbExclamation, {}, this);
            break;
        case ckMonitorStandard:
            selectByData(cbo视频信号制式, a.Para1);
            break;
        case ckMonitorInput:
            selectByData(cbo视频通道, a.Para1);
            break;
        case ckMonitorOperation:
            selectByData(cbo监视视频操作, a.Para1);
            break;
        case ckMonitorSettings:
            selectByData(cbo监视视频设置, a.Para1);
            break;
        default:
            break;
        }
        frameDownPropertise[page]->show();
        if (page <= 8 && lstAction->currentItem())
            frameDownPropertise[page]->setTitle(lstAction->currentItem()->text());
    }
    // Placed outside the block because the guard has lowered the flag by now.
    if (saveAfter) save();
}

// ---- Page handlers ----

void ActionTab::writePara(int ActionRecord::*field, int value) {
    // The field arrives as a pointer to member, so one function serves all parameters. Without a
    // current record nothing is written or saved.
    ActionRecord* a = current();
    if (!a) return;
    a->*field = value;
    save();
}

void ActionTab::writeTyped(QLineEdit* box, int ActionRecord::*field) {
    if (formLoad() || !actionSelected()) return;
    // Text that gives no 32-bit number brings the message and leaves the record at its last valid
    // value.
    const std::optional<qint32> v = typedNumber(box->text());
    if (!v) {
        ui::MsgBox(kNumberTooLarge, ui::vbExclamation, {}, this);
        return;
    }
    writePara(field, *v);
}

void ActionTab::cboSwitchIndex_Click() {
    ActionRecord* a = current();
    if (formLoad() || cboSwitchIndex->currentIndex() < 0 || !a) return;
    // Replaces the switch and keeps the state bit: position 3 with Para1 = 17 gives 3 + 16 = 19.
    writePara(&ActionRecord::Para1, cboSwitchIndex->currentIndex() + (a->Para1 & 16));
}

void ActionTab::cboSwitchStatus_Click() {
    ActionRecord* a = current();
    if (formLoad() || cboSwitchStatus->currentIndex() < 0 || !a) return;
    // Keeps the switch and replaces the state. The six positions 0 to 5 fit into three bits: Para1
    // = 3 with 打开 gives 3 + 16 = 19.
    writePara(&ActionRecord::Para1, (a->Para1 & 7) + 16 * cboSwitchStatus->currentIndex());
}

void ActionTab::txtSwitchDelay_Change() {
    writeTyped(txtSwitchDelay, &ActionRecord::Para3);
}

void ActionTab::cboVideoIndex_Click() {
    if (formLoad() || cboVideoIndex->currentIndex() < 0) return;
    writePara(&ActionRecord::Para1, cboVideoIndex->currentIndex());
}

void ActionTab::txtVideoDelay_Change() {
    writeTyped(txtVideoDelay, &ActionRecord::Para3);
}

void ActionTab::cboAudioIndex_Click() {
    if (formLoad() || cboAudioIndex->currentIndex() < 0) return;
    writePara(&ActionRecord::Para1, cboAudioIndex->currentIndex());
}

void ActionTab::txtAudioDelay_Change() {
    writeTyped(txtAudioDelay, &ActionRecord::Para3);
}

void ActionTab::chkIrchannel_Click(int Index) {
    ActionRecord* a = current();
    if (formLoad() || !a || Index < 0 || Index > 7) return;
    const int bit = 1 << Index;
    // Changes one channel and leaves the others: clearing 3号 (Index 2) in Para1 = 5 gives 5 & ~4 =
    // 1.
    writePara(&ActionRecord::Para1, chkIrchannel[Index]->isChecked() ? (a->Para1 | bit) : (a->Para1 & ~bit));
}

void ActionTab::cboIrCode_Click() {
    if (formLoad()) return;
    if (cboIrCode->currentIndex() < 0) {
        // Taking the selection away stores 0, no code. The other code boxes ignore an empty
        // selection.
        writePara(&ActionRecord::Para2, 0);
        return;
    }
    if (!actionSelected()) return;
    writePara(&ActionRecord::Para2, cboIrCode->currentData().toInt());
}

void ActionTab::txtIrDelay_Change() {
    writeTyped(txtIrDelay, &ActionRecord::Para3);
}

void ActionTab::cboHz_Click() {
    if (formLoad() || cboHz->currentIndex() < 0 || !actionSelected()) return;
    writePara(&ActionRecord::Para4, cboHz->currentIndex());
}

void ActionTab::cboRschannel_Click() {
    if (formLoad() || cboRschannel->currentIndex() < 0) return;
    writePara(&ActionRecord::Para1, cboRschannel->currentIndex());
}

void ActionTab::cboRsCode_Click() {
    if (formLoad() || cboRsCode->currentIndex() < 0 || !actionSelected()) return;
    writePara(&ActionRecord::Para2, cboRsCode->currentData().toInt());
}

void ActionTab::txtRsDelay_Change() {
    writeTyped(txtRsDelay, &ActionRecord::Para3);
}

void ActionTab::cboPower_Click() {
    if (formLoad() || cboPower->currentIndex() < 0) return;
    // Stores the entry's data and not its position, because the list of outputs differs between
    // models. lstAction_Click looks it up by data as well.
    writePara(&ActionRecord::Para1, cboPower->currentData().toInt());
}

void ActionTab::txtPowerDelay_Change() {
    writeTyped(txtPowerDelay, &ActionRecord::Para3);
}

void ActionTab::cboProject_Click() {
    if (formLoad() || cboProject->currentIndex() < 0) return;
    writePara(&ActionRecord::Para1, cboProject->currentIndex());
}

void ActionTab::txtProjectDelay_Change() {
    // This delay goes to Para2 and counts in units of 10 seconds, so 6 means one minute. The waits
    // in milliseconds on other pages use Para3.
    writeTyped(txtProjectDelay, &ActionRecord::Para2);
}

void ActionTab::txtPingmuDelay_Change() {
    writeTyped(txtPingmuDelay, &ActionRecord::Para2);
}

void ActionTab::cboSndChannel_Click() {
    // Channel and kind share Para1, so nothing is stored until both boxes have a choice.
    if (formLoad() || cboSndChannel->currentIndex() < 0 || cboSndChangeType->currentIndex() < 0) return;
    const int kind = cboSndChangeType->currentData().toInt();
    // Kind 2 stores 14 whatever the channel; otherwise the kind is added to the channel's value,
    // so channel value 3 with kind 1 gives 4. lstAction_Click takes the two apart again.
    writePara(&ActionRecord::Para1, kind == 2 ? 14 : cboSndChannel->currentData().toInt() + kind);
}

void ActionTab::cboSndChangeType_Click() {
    // The kind is part of the same Para1, so the channel handler computes and saves it. The
    // enabling below also runs during loading, when that call returns at once.
    cboSndChannel_Click();
    const bool steps = cboSndChangeType->currentIndex() != 2;
    txtVolChange->setEnabled(steps);
    lblVolChange->setEnabled(steps);
}

void ActionTab::txtVolChange_Change() {
    // An empty box is accepted in silence so that the user can clear it and type anew; the record
    // keeps its former steps meanwhile.
    if (formLoad() || txtVolChange->text().trimmed().isEmpty() || !actionSelected()) return;
    const std::optional<qint32> n = typedNumber(txtVolChange->text());
    if (!n || *n < 1 || *n > 15) {
        ui::MsgBox(QStringLiteral("数码调音级数在 1 ～ 15 之间, 请重新输入!"), ui::vbExclamation, {}, this);
        txtVolChange->setFocus();
        return;
    }
    writePara(&ActionRecord::Para2, *n);
}

void ActionTab::cboVGASource_Click() {
    ActionRecord* a = current();
    if (formLoad() || cboVGASource->currentIndex() < 0 || !a) return;
    a->Para2 = cboVGASource->currentData().toInt(); // reaches the database with the next save
}

void ActionTab::cboCommDirect_Click() {
    if (formLoad() || cboCommDirect->currentIndex() < 0) return;
    // Stored from 1, the counterpart of the - 1 in lstAction_Click: Com1 at position 0 becomes 1,
    // which keeps it apart from the 0 of a new action.
    writePara(&ActionRecord::Para1, cboCommDirect->currentIndex() + 1);
}

void ActionTab::cboRsCodeDirect_Click() {
    if (formLoad() || cboRsCodeDirect->currentIndex() < 0 || !actionSelected()) return;
    writePara(&ActionRecord::Para2, cboRsCodeDirect->currentData().toInt());
}

void ActionTab::txtComDirectDelay_Change() {
    writeTyped(txtComDirectDelay, &ActionRecord::Para3);
}

void ActionTab::cbo视频信号制式_Click() {
    if (formLoad() || cbo视频信号制式->currentIndex() < 0) return;
    // This list and the three monitor lists below were filled by texts(), so the stored data is
    // the position: PAL is 1.
    writePara(&ActionRecord::Para1, cbo视频信号制式->currentData().toInt());
}

void ActionTab::cbo视频通道_Click() {
    if (formLoad() || cbo视频通道->currentIndex() < 0) return;
    writePara(&ActionRecord::Para1, cbo视频通道->currentData().toInt());
}

void ActionTab::cbo监视视频操作_Click() {
    if (formLoad() || cbo监视视频操作->currentIndex() < 0) return;
    writePara(&ActionRecord::Para1, cbo监视视频操作->currentData().toInt());
}

void ActionTab::cbo监视视频设置_Click() {
    if (formLoad() || cbo监视视频设置->currentIndex() < 0) return;
    writePara(&ActionRecord::Para1, cbo监视视频设置->currentData().toInt());
}

} // namespace zq::designer
