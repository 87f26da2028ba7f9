// The shutdown prompt: prg fills by 10 every tick and the window hides when it is full.
#include "frmShutdownPrompt.h"

#include "ui/Geometry.h"
#include "ui/Tag.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Runs a countdown whose outcome lives in the window's tag: empty means go ahead, filled means
// cancelled. The constructor calls Form_Load, which resets bar and tag and starts the timer, so
// time runs before ask() shows the window. A full bar or the shut-down-now button hides it with
// the tag untouched, while the cancel button, Esc and a window close fill the tag first. Hiding
// ends exec(), and ask() then reads the tag.
const QString kCancelled = QStringLiteral("取消");
}

frm提示关机::frm提示关机(QWidget* parent, int tickMs)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("frm提示关机"));
    setWindowTitle(QStringLiteral("即将关闭计算机"));
    setFixedSize(zq::ui::twipsToPixels(7125), zq::ui::twipsToPixels(1395));
    prg = new QProgressBar(this);
    prg->setObjectName(QStringLiteral("prg"));
    // 500 in steps of 10 takes 50 ticks, which at the default 100 ms makes the 5 seconds the title
    // announces. Another tickMs changes the duration but not that text.
    prg->setRange(0, 500);
    prg->setTextVisible(false);
    prg->setFixedHeight(zq::ui::twipsToPixels(525));
    cmd立即关闭 = new QPushButton(QStringLiteral("立即关闭"), this);
    cmd立即关闭->setObjectName(QStringLiteral("cmd立即关闭"));
    cmd立即关闭->setDefault(true);
    cmd立即关闭->setAutoDefault(true);
    cmd取消关闭 = new QPushButton(QStringLiteral("取消(Esc)"), this);
    cmd取消关闭->setObjectName(QStringLiteral("cmd取消关闭"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmd立即关闭);
    buttons->addWidget(cmd取消关闭);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prg);
    layout->addLayout(buttons);
    connect(cmd立即关闭, &QPushButton::clicked, this, &frm提示关机::cmd立即关闭_Click);
    connect(cmd取消关闭, &QPushButton::clicked, this, &frm提示关机::cmd取消关闭_Click);
    tmr关闭.setInterval(tickMs);
    connect(&tmr关闭, &QTimer::timeout, this, &frm提示关机::tmr关闭_Timer);
    Form_Load();
}

void frm提示关机::Form_Load() {
    prg->setValue(0);
    zq::ui::setTag(this, QString());
    setWindowTitle(QStringLiteral("你选择了关闭计算机，计算机将在 5 秒钟内关闭..."));
    tmr关闭.start();
}

void frm提示关机::tmr关闭_Timer() {
    prg->setValue(std::min(prg->value() + 10, prg->maximum()));
    if (prg->value() < prg->maximum()) return;
    tmr关闭.stop();
    hide();
}

void frm提示关机::cmd立即关闭_Click() {
    tmr关闭.stop();
    hide();
}

void frm提示关机::cmd取消关闭_Click() {
    tmr关闭.stop();
    zq::ui::setTag(this, kCancelled);
    hide();
}

void frm提示关机::reject() { cmd取消关闭_Click(); }

// A close from outside the buttons (the window manager's close) never shuts the computer down.
void frm提示关机::closeEvent(QCloseEvent* event) {
    // The event is refused because the cancel handler does the hiding and must also stop the timer
    // and set the tag.
    event->ignore();
    cmd取消关闭_Click();
}

bool frm提示关机::cancelled() const { return !zq::ui::tag(this).isEmpty(); }

bool frm提示关机::ask() {
    // The result code of exec() is not used: hide() leaves without accept() or reject(), so the
    // tag alone carries the answer.
    exec();
    return !cancelled();
}
