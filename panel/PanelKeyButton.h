// The panel editor's key control: three pictures by pointer state, press and click reports.
#pragma once

#include <QPixmap>
#include <QString>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <utility>
#include <vector>

namespace zq::panel {

// Saved properties by name, in the order they are written.
using PropertyBag = std::vector<std::pair<QString, QVariant>>;

class GraphicButton : public QWidget {
    Q_OBJECT
public:
    explicit GraphicButton(QWidget* parent = nullptr);

    // "bmpNormal", "bmpOver", "bmpPushed" (a picture or none), then "SoundOver", "SoundClick" (numbers).
    PropertyBag WriteProperties() const;
    // Takes the same five in the same order through their assignments, so that bmpNormal sizes the control;
    // a missing one gets its default (none, 0), one that cannot be used is skipped.
    void ReadProperties(const PropertyBag& bag);

    // A null picture clears the property. bmpNormal also sizes the control to the picture.
    void setBmpNormal(const QPixmap& p);
    void setBmpOver(const QPixmap& p) { bmpOver_ = p; }
    void setBmpPushed(const QPixmap& p) { bmpPushed_ = p; }
    const QPixmap& bmpNormal() const { return bmpNormal_; }
    const QPixmap& bmpOver() const { return bmpOver_; }
    const QPixmap& bmpPushed() const { return bmpPushed_; }
    int SoundOver = 0;
    int SoundClick = 0;

    bool isPressed() const { return pressed_; }
    bool isOver() const { return over_; }
    // The picture a repaint draws now (may be null).
    const QPixmap& shownPicture() const;
    // Inside: 0 <= x < width and 0 <= y <= height.
    bool hitTest(int x, int y) const { return x >= 0 && x < width() && y >= 0 && y <= height(); }

    QTimer tmr;

signals:
    void Click();
    void Paint(); // at the end of every repaint
    void MouseDown(int button, int shift, double x, double y);
    void MouseMove(int button, int shift, double x, double y);

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    void tick();
    QPixmap bmpNormal_, bmpOver_, bmpPushed_;
    bool pressed_ = false;
    bool over_ = false;
};

// Mouse button and shift state numbered 1 left, 2 right, 4 middle; shift 1, ctrl 2, alt 4.
int vbButton(Qt::MouseButtons b);
int vbShift(Qt::KeyboardModifiers m);

} // namespace zq::panel
