// Times a window of 500 picture buttons: creating and showing it, and one hover repaint.
#include "GraphicButton.h"
#include "Pictures.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Draws a vertical gradient inside a 2-pixel magenta border. The border has the colour that run()
// sets as mask colour, so the masked pass has pixels to leave out.
QString writePicture(const QTemporaryDir& dir, const QString& name, QColor top, QColor bottom) {
    QImage img(80, 28, QImage::Format_RGB32);
    img.fill(QColor(255, 0, 255));
    QPainter p(&img);
    QLinearGradient g(0, 2, 0, 26);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(2, 2, 76, 24, g);
    p.end();
    // Bitmaps under .JPG names, as the default pictures are written.
    QString file = dir.filePath(name + ".JPG");
    // The explicit format overrides the .JPG suffix. It also keeps the magenta exact, where JPEG
    // compression would shift it away from the mask colour.
    img.save(file, "BMP");
    return file;
}

struct Figures {
    double createMs;
    double hoverMedianMs;
    double hoverMaxMs;
};

Figures run(bool masked, const QString& normal, const QString& over, const QString& down) {
    // 25 by 20 makes the 500 that main prints as fixed text; change both together.
    constexpr int kColumns = 25, kRows = 20;
    QElapsedTimer t;
    t.start();
    QWidget window;
    window.resize(kColumns * 80, kRows * 30);
    // Plain pointers for picking hover targets. The window is the parent of the buttons and
    // deletes them when it goes out of scope.
    std::vector<zq::GraphicButton*> buttons;
    buttons.reserve(kColumns * kRows);
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            auto* b = new zq::GraphicButton(&window);
            b->setAutoRedraw(false);
            b->setGeometry(c * 80 + 2, r * 30 + 2, 75, 25);
            b->setPicture(zq::loadPicture(normal));
            b->setOverPicture(zq::loadPicture(over));
            b->setDownPicture(zq::loadPicture(down));
            b->setCaption(QStringLiteral("按钮%1").arg(r * kColumns + c + 1));
            b->setForeColor(0xFFFFFF);
            b->setOverColor(0x00FFFF);
            b->setMaskColor(0x00FF00FF);
            b->setUseMaskColor(masked);
            b->setAutoRedraw(true);
            buttons.push_back(b);
        }
    }
    window.show();
    QApplication::processEvents();
    // repaint() paints at once instead of queueing, so a full painting of the window falls inside
    // the creation time.
    window.repaint();
    const double createMs = t.nsecsElapsed() / 1e6;

    std::vector<double> hovers;
    for (int i = 0; i < 200; ++i) {
        // 37 and 500 share no factor, so the 200 hovers hit 200 different buttons, spread over the
        // window: i = 14 gives 518 % 500 = 18.
        zq::GraphicButton* b = buttons[(i * 37) % buttons.size()];
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(b->mapToGlobal(QPoint(5, 5))));
        t.restart();
        QApplication::sendEvent(b, &enter);
        // sendEvent only delivers the event; a repaint it queues is done here, so the timer is
        // read after this call.
        QApplication::processEvents();
        hovers.push_back(t.nsecsElapsed() / 1e6);
        // The way back is left untimed, and its events are drained here so that they do not count
        // in the next sample.
        b->MouseLeave();
        QApplication::processEvents();
    }
    std::sort(hovers.begin(), hovers.end());
    // After the sort the middle element is the median and the last one the maximum.
    return {createMs, hovers[hovers.size() / 2], hovers.back()};
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString normal = writePicture(dir, "Normal", QColor(80, 120, 220), QColor(20, 40, 120));
    const QString over = writePicture(dir, "Over", QColor(120, 170, 255), QColor(40, 80, 180));
    const QString down = writePicture(dir, "Down", QColor(20, 40, 120), QColor(80, 120, 220));
    for (bool masked : {false, true}) {
        Figures f = run(masked, normal, over, down);
        std::printf(
            "500 picture buttons%s: create and show %.1f ms; hover repaint median %.3f ms, max %.3f ms\n",
            masked ? " (mask colour)" : "", f.createMs, f.hoverMedianMs, f.hoverMaxMs);
    }
    return 0;
}
