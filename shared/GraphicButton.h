// The picture button of templates: state pictures and colours, hover and press looks, mask drawing.
#pragma once

#include <QFont>
#include <QImage>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QVariantMap>
#include <QWidget>

class QKeyEvent;
class QMouseEvent;

namespace zq {

// Event arguments in the Windows version's values: key codes 8, 13, 32, 65.. ; Shift 1, Ctrl 2, Alt 4;
// buttons 1 left, 2 right, 4 middle.
int vbKeyCode(const QKeyEvent* event);
int vbShift(Qt::KeyboardModifiers modifiers);
int vbButton(Qt::MouseButtons buttons);

// The visual state of a picture button and its transitions, without drawing.
class ButtonStates {
public:
    enum State { Normal = 0, Hover = 1, Pressed = 2, Disabled = 3 };
    // changed: the state value changed (the handler repaints); raise: MouseDown or MouseUp is raised.
    struct Outcome {
        bool changed = false;
        bool raise = false;
    };

    int state() const { return state_; }

    Outcome press(int button, float x, float y);
    bool move(int buttons);
    Outcome release(bool cursorOver, float x, float y);
    // True when the look is to be redrawn: always, except while disabled, which keeps its look.
    bool leave();
    bool keyDown(int keyCode, int shift);
    bool keyUp(int keyCode, bool cursorOver);
    bool setEnabled(bool enabled);

private:
    int state_ = Normal;
};

class GraphicButton : public QWidget {
    Q_OBJECT
public:
    explicit GraphicButton(QWidget* parent = nullptr);

    // Where the caption's top left goes in a client area: centred with the Windows version's integer halving,
    // then raised (hover, Y x 0.9) or lowered (pressed, Y x 1.25).
    static QPointF captionPosition(const QSizeF& client, const QSizeF& caption, int state);

    // The saved property set with its defaults; `ambientFont` is the default of "Font".
    static QVariantMap defaultProperties(const QFont& ambientFont);
    // Restoring: values stored directly, normal state, AutoRedraw False (nothing drawn until set True).
    void ReadProperties(const QVariantMap& PropBag, const QFont& ambientFont);
    void ReadProperties(const QVariantMap& PropBag);
    QVariantMap WriteProperties() const;
    // A new element of a button array starts from the design settings of another.
    void copyDesignSettings(const GraphicButton& from);

    quint32 BackColor() const { return backColor_; }
    void setBackColor(quint32 New_BackColor);
    void setAutoRedraw(bool New_Value);
    int TextAlign() const { return textAlign_; }
    void setTextAlign(int New_TextAlign);
    quint32 ForeColor() const { return foreColor_; }
    void setForeColor(quint32 New_ForeColor);
    quint32 OverColor() const { return overColor_; }
    void setOverColor(quint32 New_OverColor);
    quint32 DownColor() const { return downColor_; }
    void setDownColor(quint32 New_DownColor);
    quint32 DisabledColor() const { return disabledColor_; }
    void setDisabledColor(quint32 New_DisabledColor);
    QFont Font() const { return font(); }
    void setFont(const QFont& New_Font);
    short BorderStyle() const { return borderStyle_; }
    void setBorderStyle(short New_BorderStyle);
    QString Caption() const { return caption_; }
    void setCaption(const QString& New_Caption);
    // A null image is "none"; an empty picture is stored as none.
    QImage DownPicture() const { return downPicture_; }
    void setDownPicture(const QImage& New_DownPicture);
    QImage DisabledPicture() const { return disabledPicture_; }
    void setDisabledPicture(const QImage& New_DisabledPicture);
    QImage OverPicture() const { return overPicture_; }
    void setOverPicture(const QImage& New_OverPicture);
    QImage Picture() const { return picture_; }
    void setPicture(const QImage& New_Picture);
    bool UseMaskColor() const { return useMaskColor_; }
    void setUseMaskColor(bool New_UseMaskColor);
    quint32 MaskColor() const { return maskColor_; }
    void setMaskColor(quint32 New_MaskColor);
    // Written through QWidget::setEnabled; the look follows at once.
    bool Enabled() const { return isEnabled(); }

    int state() const { return states_.state(); }
    // The mouse left the button (Qt's leave event).
    void MouseLeave();
    // Completed redraws of the persistent image.
    int redrawCount() const { return redraws_; }
    // The persistent image: what the button shows, caption included.
    const QImage& image() const { return canvas_; }

signals:
    void Click();
    void DblClick();
    void KeyDown(int KeyCode, int Shift);
    void KeyPress(int KeyAscii);
    void KeyUp(int KeyCode, int Shift);
    void MouseDown(int Button, int Shift, float X, float Y);
    void MouseMove(int Button, int Shift, float X, float Y);
    void MouseUp(int Button, int Shift, float X, float Y);
    // The host's notice that a saved property changed.
    void PropertyChanged(const QString& PropertyName);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void redraw();
    bool cursorIsOver() const;
    void applyMask(const QImage& stretched);

    ButtonStates states_;
    bool autoRedraw_ = true;
    bool settingFont_ = false;
    bool clickArmed_ = false;
    QString caption_;
    QImage picture_, overPicture_, downPicture_, disabledPicture_;
    quint32 backColor_ = 0x80000005;
    quint32 foreColor_ = 0, overColor_ = 0, downColor_ = 0, disabledColor_ = 0;
    quint32 maskColor_ = 0x8000000F;
    bool useMaskColor_ = false;
    int textAlign_ = 0;
    short borderStyle_ = 0;
    QImage canvas_;     // the persistent image
    QImage background_; // shown again whenever the surface is cleared (plain drawing)
    qint64 maskSource_ = 0;
    quint32 maskSourceColor_ = 0;
    int redraws_ = 0;
};

} // namespace zq
