// The scrolling marquee of templates: one caption that bounces or runs with a follower copy.
#pragma once

#include <QFont>
#include <QString>
#include <QVariantMap>
#include <QWidget>
#include <array>

class QLabel;
class QTimer;

namespace zq {

// Positions and sizes of the marquee in twips, and its layout and tick arithmetic.
struct MarqueeMotion {
    double W = 0, H = 0;    // the control
    double w0 = 0, w1 = 0;  // widths of lbl(0) and lbl(1)
    double h0 = 0;          // height of lbl(0)
    double g = 0;           // the re-entry gap
    double L0 = 0, L1 = 0;  // left of lbl(0) and lbl(1)
    double top = 0;         // top of both labels
    bool leftwards = false; // bounce direction

    // Main copy centred, follower at -w1; the bounce direction is kept.
    void layout();
    void centre();
    // One timer tick. Style 0 bounces, 1 runs right, 2 runs left, others stay; Step acts by its size.
    void tick(int Style, int Step);
};

class Maquee : public QWidget {
    Q_OBJECT
public:
    explicit Maquee(QWidget* parent = nullptr);

    static QString defaultCaption();
    static QVariantMap defaultProperties(const QFont& ambientFont);
    // Restoring: values stored directly, then the layout, then the motion starts.
    void ReadProperties(const QVariantMap& PropBag, const QFont& ambientFont);
    void ReadProperties(const QVariantMap& PropBag);
    QVariantMap WriteProperties() const;

    quint32 BackColor() const { return backColor_; }
    void setBackColor(quint32 New_BackColor);
    quint32 ForeColor() const { return foreColor_; }
    void setForeColor(quint32 New_ForeColor);
    // Written through QWidget::setEnabled (input only; the motion goes on), with the notice "Enabled".
    bool Enabled() const { return isEnabled(); }
    QFont Font() const;
    void setFont(const QFont& New_Font);
    int Speed() const;
    void setSpeed(int New_Speed);
    int Step() const { return step_; }
    void setStep(int New_Step);
    short BackStyle() const { return backStyle_; }
    void setBackStyle(short New_BackStyle);
    QString Caption() const;
    void setCaption(const QString& New_Caption);
    int Style() const { return style_; }
    void setStyle(int New_Style);

    const MarqueeMotion& motion() const { return motion_; }

    // The caption copies; they take no mouse input of their own.
    std::array<QLabel*, 2> lbl{};
    QTimer* tmr = nullptr;

public slots:
    void tmr_Timer();

signals:
    void KeyDown(int KeyCode, int Shift);
    void KeyPress(int KeyAscii);
    void KeyUp(int KeyCode, int Shift);
    // X and Y in twips.
    void MouseDown(int Button, int Shift, float X, float Y);
    void MouseMove(int Button, int Shift, float X, float Y);
    void MouseUp(int Button, int Shift, float X, float Y);
    void PropertyChanged(const QString& PropertyName);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void measure();
    void layout();
    void place();
    void setLabelsText(const QString& text);
    void setLabelsFont(const QFont& font);
    void setLabelsColour(quint32 colour);
    void syncTimer();

    MarqueeMotion motion_;
    quint32 backColor_ = 0x8000000F;
    quint32 foreColor_ = 0x80000012;
    short backStyle_ = 0;
    int style_ = 0;
    int step_ = 0;
    bool timerOn_ = true; // the timer's own switch; an interval of 0 also keeps it still
};

} // namespace zq
