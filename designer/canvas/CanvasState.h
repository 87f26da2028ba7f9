// State the design canvas shares with the windows and routines around it, and twips geometry of widgets.
#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

class QWidget;

namespace zq::designer {

// One plain struct: the selection, the shown panel and the drag in progress. Places are 32-bit twips.
struct CanvasState {
    QWidget* CurrentControl = nullptr; // the selected object; lblNoUse when none
    QString strPicture;                // main-window background path
    int intCurrentPanel = 0;           // function panel shown: 1-11, 0 = status page
    int intNextButtonID = 1;           // ButtonID for the next new panel button
    bool blnDragging = false;          // a move of the selected object is in progress
    bool blnDrawing = false;           // a new button is being drawn on Panel(1)
    int intStartX = 0, intStartY = 0;  // mouse position in the object when the drag began
    int intBoxLeft = 0, intBoxTop = 0, intBoxWidth = 0, intBoxHeight = 0; // rubber band in its container
    QPoint ptDragStart;                // screen position (pixels) when a button drag began
    bool sizingFrame = false;          // the canvas shows its sizing frame (main window selected)
    bool loading = false;              // a template load is running: input and nested loads wait
    bool templateLoaded = false;       // a template is on the canvas (selections may write its rows)
    bool mainRowPending = false;       // the main window is selected but its row was not made yet
};

// Geometry of a widget in twips. The exact twips set are kept, so values that are no whole number of
// pixels read back unchanged while the widget was not moved in pixels since.
void setTwipsGeometry(QWidget* widget, const QRect& twips);
QRect twipsGeometry(const QWidget* widget);
void moveTwips(QWidget* widget, int left, int top);

} // namespace zq::designer
