// The volume control: slider moves and mute boxes become volume steps; SetVol shows reported levels.
#include "ZQVol.h"

#include "ui/Geometry.h"
#include "ui/Tag.h"

#include <QCheckBox>
#include <QSlider>
#include <cstdlib>

namespace zq::console {

namespace {
// Both marks work the same way: sldVol_Change tests only whether the mark is empty, so while
// either text is set, a slider move made by code passes without a volume step.
const QString kChanging = QStringLiteral("Changing");
const QString kSetting = QStringLiteral("Changing...");
constexpr int kFullLevel = 31; // SetVol and ResetVol use it whatever Max is
int partnerOf(int line) { return line ^ 1; }
int channelOf(int line) { return line / 2; }
} // namespace

ZQVol::ZQVol(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ZQVol"));
    const QString tips[4] = {QStringLiteral("第一通道 左声道"), QStringLiteral("第一通道 右声道"),
                             QStringLiteral("第二通道 左声道"), QStringLiteral("第二通道 右声道")};
    for (int i = 0; i < 4; ++i) {
        auto* s = new QSlider(Qt::Vertical, this);
        s->setObjectName(QStringLiteral("sldVol%1").arg(i));
        s->setToolTip(tips[i]);
        s->setInvertedAppearance(true); // Min at the top: a higher position is a louder line
        s->setInvertedControls(true);
        s->setRange(0, 31);
        s->setPageStep(5);
        s->setSingleStep(1);
        s->setTickInterval(1);
        s->setTickPosition(QSlider::TicksBothSides);
        sldVol[size_t(i)] = s;
        // Connected after setRange, so setting up the slider reaches no handler. The slider starts
        // at 0 like LastValue, so the first user move is measured from the right place.
        connect(s, &QSlider::valueChanged, this, [this, i] { sldVol_Change(i); });

        auto* m = new QCheckBox(this);
        m->setObjectName(QStringLiteral("chkMute%1").arg(i));
        m->setToolTip(QStringLiteral("静音"));
        chkMute[size_t(i)] = m;
        // clicked comes from a user's press and not from setChecked. That is why chkMute_Click,
        // after checking the partner's box, has to call itself for that line.
        connect(m, &QCheckBox::clicked, this, [this, i] { chkMute_Click(i); });
    }
    const QString linkTips[2] = {QStringLiteral("第一通道联动"), QStringLiteral("第二通道联动")};
    for (int k = 0; k < 2; ++k) {
        auto* l = new QCheckBox(this);
        l->setObjectName(QStringLiteral("chkVolLink%1").arg(k));
        l->setToolTip(linkTips[k]);
        l->setChecked(true);
        QFont f(QStringLiteral("宋体"));
        f.setPointSizeF(15.75);
        l->setFont(f);
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, pal.color(QPalette::Highlight));
        l->setPalette(pal);
        chkVolLink[size_t(k)] = l;
        connect(l, &QCheckBox::clicked, this, [this, k] { chkVolLink_Click(k); });
    }
    // A one-pixel widget outside the visible area. The check box handlers give it the keyboard
    // focus so that it does not stay on the box just clicked.
    picFocus = new QWidget(this);
    picFocus->setObjectName(QStringLiteral("picFocus"));
    picFocus->setFocusPolicy(Qt::StrongFocus);
    picFocus->setGeometry(-10, -10, 1, 1);
    backColor_ = palette().color(QPalette::Button);
    resize(ui::twipsToPixels(3525), ui::twipsToPixels(4545));
    // A resize before the control is first shown delivers its resize event only later, so the
    // children are placed here once by hand.
    layoutControls();
}

QString ZQVol::busyMark() const { return ui::tag(sldVol[0]); }
void ZQVol::setBusy(const QString& mark) { ui::setTag(sldVol[0], mark); }

int ZQVol::level(int Index) const {
    if (Index < 0 || Index > 3) return 0;
    return kFullLevel - sldVol[size_t(Index)]->value();
}

bool ZQVol::IsMute(int Index) const {
    if (Index < 0 || Index > 3) return false;
    // Asks relative to this control: disabling the whole control or its window does not make the
    // lines count as muted.
    return !sldVol[size_t(Index)]->isEnabledTo(this);
}

// Splits n into Change signals whose steps add up to n. A count of 16 goes out as 15 and 1, and 47
// as 15, 15, 15 and 2. The caller passes at least 1, because sldVol_Change has already left when
// nothing moved.
void ZQVol::raiseSteps(int code, int n) {
    // Frames carry at most 16 steps: 31 gives 15 and 16.
    if (n >= 16) {
        emit Change(code, 15);
        n -= 15;
    }
    while (n > 16) {
        emit Change(code, 15);
        n -= 15;
    }
    emit Change(code, n);
}

void ZQVol::sldVol_Change(int Index) {
    if (!busyMark().isEmpty()) return;
    QSlider* s = sldVol[size_t(Index)];
    const qint16 delta = qint16(LastValue[size_t(Index)] - s->value());
    if (delta == 0) return;
    // The mark stays set until the steps are sent. Without it the setValue on the partner below
    // would enter this handler again and send a second command.
    setBusy(kChanging);
    int code;
    const int ch = channelOf(Index);
    if (chkVolLink[size_t(ch)]->isChecked()) {
        code = delta >= 1 ? (ch == 0 ? 1 : 3) : (ch == 0 ? 2 : 4);
        for (int line : {2 * ch, 2 * ch + 1}) {
            // A muted partner keeps the level it had when muted, for the unmute to restore.
            if (line != Index && IsMute(line)) continue;
            int v = LastValue[size_t(line)] - delta;
            v = std::min(v, Max());
            v = std::max(v, Min());
            sldVol[size_t(line)]->setValue(v);
            LastValue[size_t(line)] = qint16(v);
        }
    } else {
        LastValue[size_t(Index)] = qint16(s->value());
        code = delta > 0 ? volumeUpCode(Index) : volumeDownCode(Index);
    }
    raiseSteps(code, std::abs(int(delta)));
    setBusy(QString());
}

void ZQVol::chkMute_Click(int Index) {
    picFocus->setFocus();
    const bool muted = chkMute[size_t(Index)]->isChecked();
    sldVol[size_t(Index)]->setEnabled(!muted);
    // The partner follows only when its box differs. In the nested call the boxes already agree,
    // so the recursion ends after one level, and the partner's signals go out before this line's.
    if (chkVolLink[size_t(channelOf(Index))]->isChecked()) {
        QCheckBox* partner = chkMute[size_t(partnerOf(Index))];
        if (partner->isChecked() != muted) {
            partner->setChecked(muted);
            chkMute_Click(partnerOf(Index));
        }
    }
    if (!muted) {
        emit ResetVol(Index, level(Index));
    } else {
        // 35 steps down in all, more than the 31 between the loudest and the quietest level, in
        // portions within the 16-step limit. The slider itself stays where it was, which is the
        // level ResetVol reports on unmuting.
        for (int steps : {10, 10, 10, 5}) emit Change(volumeDownCode(Index), steps);
    }
}

void ZQVol::chkVolLink_Click(int) { picFocus->setFocus(); }

void ZQVol::SetVol(int Index, int NewValue) {
    if (Index < 0 || Index > 3) return;
    if (IsMute(Index)) return;
    setBusy(kSetting);
    if (NewValue >= 0 && NewValue <= kFullLevel) {
        QSlider* s = sldVol[size_t(Index)];
        // The scale is reversed: level 20 puts the slider at 11. A level of 0 does not move the
        // slider of a line whose mute box is checked, so its earlier level is kept.
        if (!(NewValue == 0 && chkMute[size_t(Index)]->isChecked())) s->setValue(kFullLevel - NewValue);
        // The handler ignores this move because of the mark, so LastValue is brought up to date
        // here. Otherwise the next user move would include the reported change in its steps.
        LastValue[size_t(Index)] = qint16(s->value());
    }
    setBusy(QString());
}

// The getters read slider 0 for all four, which holds as long as each setter changes every slider
// alike.
int ZQVol::Max() const { return sldVol[0]->maximum(); }
int ZQVol::Min() const { return sldVol[0]->minimum(); }
int ZQVol::LargeChange() const { return sldVol[0]->pageStep(); }
int ZQVol::SmallChange() const { return sldVol[0]->singleStep(); }
int ZQVol::TickFrequency() const { return sldVol[0]->tickInterval(); }

// A range change that moves a slider is not a user move.
void ZQVol::setMax(int v) {
    // The earlier mark is put back rather than cleared, so a range change made during another
    // marked operation does not end that one's protection.
    const QString mark = busyMark();
    setBusy(kSetting);
    for (auto* s : sldVol) s->setMaximum(v);
    setBusy(mark);
}
void ZQVol::setMin(int v) {
    const QString mark = busyMark();
    setBusy(kSetting);
    for (auto* s : sldVol) s->setMinimum(v);
    setBusy(mark);
}
void ZQVol::setLargeChange(int v) {
    for (auto* s : sldVol) s->setPageStep(v);
}
void ZQVol::setSmallChange(int v) {
    for (auto* s : sldVol) s->setSingleStep(v);
}
void ZQVol::setTickFrequency(int v) {
    for (auto* s : sldVol) s->setTickInterval(v);
}
void ZQVol::setBackColor(const QColor& c) {
    backColor_ = c;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, c);
    setPalette(pal);
    setAutoFillBackground(true);
}

void ZQVol::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutControls();
}

// The link boxes meet at mid-height on the left, and the rest of the width is cut into four
// columns. With a width of 235, a link box of 35 and a slider of 20, a column is 50, the margin
// 15, and the sliders start at 50, 100, 150 and 200.
void ZQVol::layoutControls() {
    const QSize linkSize = chkVolLink[0]->sizeHint();
    const QSize muteSize = chkMute[0]->sizeHint();
    chkVolLink[0]->setGeometry(0, height() / 2 - linkSize.height(), linkSize.width(), linkSize.height());
    chkVolLink[1]->setGeometry(0, chkVolLink[0]->y() + linkSize.height(), linkSize.width(), linkSize.height());
    const int sliderHeight = std::max(0, height() - muteSize.height() - ui::twipsToPixels(50));
    const int sliderWidth = sldVol[0]->sizeHint().width();
    const int column = (width() - linkSize.width()) / 4;
    const int margin = std::max(0, (column - sliderWidth) / 2);
    for (int i = 0; i < 4; ++i) {
        QSlider* s = sldVol[size_t(i)];
        s->setGeometry(linkSize.width() + margin + i * column, 0, sliderWidth, sliderHeight);
        QCheckBox* m = chkMute[size_t(i)];
        m->setVisible(true);
        m->setGeometry(s->x() + (sliderWidth - muteSize.width()) / 2, sliderHeight + ui::twipsToPixels(25),
                       muteSize.width(), muteSize.height());
    }
}

} // namespace zq::console
