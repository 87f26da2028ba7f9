// The learning prompt shown while the learner waits for a remote-control key.
#include "frmMessage.h"

#include "ui/Geometry.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

frmMessage::frmMessage(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(QStringLiteral(" "));
    setFixedSize(zq::ui::twipsToPixels(5655), zq::ui::twipsToPixels(915));
    setModal(false);
    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(24, 24));
    lblMessage = new QLabel(QStringLiteral("请将遥控器对准红外学习窗口，\n然后按住要学习的功能键"), this);
    cmdCancel = new QPushButton(QStringLiteral("取消"), this);
    auto* row = new QHBoxLayout(this);
    row->addWidget(icon);
    row->addWidget(lblMessage, 1);
    row->addWidget(cmdCancel);
    connect(cmdCancel, &QPushButton::clicked, this, &frmMessage::cmdCancel_Click);
}

void frmMessage::cmdCancel_Click() {
    // Hidden first, because the callback may show a blocking message box and the prompt should be
    // gone by then. Without a callback the button just hides the prompt.
    hide();
    if (onCancel) onCancel();
}

// QDialog's own reject would hide the dialog without telling the editor; routed through the
// button's handler, Esc ends the learning exchange as well.
void frmMessage::reject() {
    cmdCancel_Click();
}
