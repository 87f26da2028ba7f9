// ZQVol: the four-line digital volume control (channel 1 left/right, channel 2 left/right).
#pragma once

#include <QColor>
#include <QWidget>
#include <array>

class QCheckBox;
class QSlider;

namespace zq::console {

// Volume command codes of the controller's digital volume command.
inline int volumeUpCode(int line) { return 2 * line + 5; }
inline int volumeDownCode(int line) { return 2 * line + 6; }

class ZQVol : public QWidget {
    Q_OBJECT
public:
    explicit ZQVol(QWidget* parent = nullptr);

    std::array<QSlider*, 4> sldVol{};
    std::array<QCheckBox*, 4> chkMute{};
    std::array<QCheckBox*, 2> chkVolLink{};
    QWidget* picFocus;
    std::array<qint16, 4> LastValue{};

    // Shows level NewValue (0-31, 31 loudest) on line Index; raises no events.
    void SetVol(int Index, int NewValue);
    // True when line Index's slider is disabled (muted).
    bool IsMute(int Index) const;
    // The level a line shows: 31 minus its slider's value.
    int level(int Index) const;

    int Max() const;
    void setMax(int v);
    int Min() const;
    void setMin(int v);
    int LargeChange() const;
    void setLargeChange(int v);
    int SmallChange() const;
    void setSmallChange(int v);
    int TickFrequency() const;
    void setTickFrequency(int v);
    QColor BackColor() const { return backColor_; }
    void setBackColor(const QColor& c);

    // The busy mark (Tag of sldVol(0)).
    QString busyMark() const;

    void sldVol_Change(int Index);
    void chkMute_Click(int Index);
    void chkVolLink_Click(int Index);

signals:
    // Code 1-12 and step count.
    void Change(int Channel, int Volume);
    // Line index just unmuted and the level it had when muted.
    void ResetVol(int Channel, int Volume);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void setBusy(const QString& mark);
    void layoutControls();
    void raiseSteps(int code, int n);
    QColor backColor_;
};

} // namespace zq::console
