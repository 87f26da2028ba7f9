// The design canvas: one template shown as the console shows it, every object a control of its own.
#pragma once

#include "CanvasLogic.h"
#include "CanvasState.h"
#include "SelectionHandles.h"
#include "db/Recordset.h"
#include "frmMain.h"
#include "properties/PropertySheet.h"

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QStringList>
#include <QWidget>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class QLabel;
class QMimeData;
class QPushButton;
class frmTool;
namespace zq {
class GraphicButton;
class Maquee;
} // namespace zq

// Per picture slot of the selected object: the column it sets, the stored path, the chosen path.
extern QStringList gPictureProperty;
extern QStringList gPictureStored;
extern QStringList gPicturePath;
// On while the property window's colour pick waits for a press on a canvas button.
extern int gPickColorMode;

namespace zq::designer {
class PlacementSheet;

// A picture box that shows its picture unscaled at its top left over the window colour.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);
    QImage picture() const { return picture_; }
    void setPicture(const QImage& picture);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
};

// Creates the canvas and the tool window as sub-windows of the main window and loads them.
void createDesignWindows(frmMain* main, PropertySheet* property = nullptr);

} // namespace zq::designer

class frmWork : public QWidget, public zq::designer::TemplateCanvas {
    Q_OBJECT
public:
    explicit frmWork(QWidget* parent = nullptr);
    ~frmWork() override;

    // Fixed controls. Ids (PanelIDs, ButtonIDs) are in the Tags.
    std::array<zq::designer::PictureBox*, 2> Panel{};
    std::map<int, zq::GraphicButton*> Item; // 0-11, 15, 16 fixed; 17 on: the shown panel's buttons
    std::array<QLabel*, 12> ItemLight{};
    std::array<QLabel*, 4> Led{};
    QLabel* imgVideo;
    zq::Maquee* maqAdv;
    QPushButton* cmdMaq;
    zq::designer::SelectionHandles* picBorder; // the eight sizing handles, picBorder->handle(0..7)
    QLabel* lblNoUse;
    // Status page on Panel(0).
    std::array<QLabel*, 6> labSwitch{};
    QLabel *lblSwitch, *lblVideo1, *lblVideo2, *lblAudio1, *lblAudio2, *lblScreen;
    std::array<QLabel*, 2> lblPower{};
    std::array<QLabel*, 3> lblScreenStatus{}, labVGA{};
    std::array<QLabel*, 6> imgSwitchStatus{}, imgVideo1Status{}, imgVideo2Status{}, imgAudio1Status{},
        imgAudio2Status{};
    std::array<QLabel*, 2> imgPower{};
    std::array<QLabel*, 3> imgScreen{}, imgVGA{};

    zq::designer::CanvasState state;

    void setTool(frmTool* tool) { tool_ = tool; }
    frmTool* tool() const { return tool_; }
    void setPropertySheet(zq::designer::PropertySheet* sheet) { property_ = sheet; }
    zq::designer::PropertySheet* propertySheet() const { return property_; }
    // Makes `sheet` the property window and its save the canvas's store of the selection.
    void usePlacementSheet(zq::designer::PlacementSheet* sheet);
    void adoptPlacementSheet(std::unique_ptr<zq::designer::PlacementSheet> sheet);

    // Life cycle.
    void Form_Load();
    void Form_Unload();
    void FormResize();
    // TemplateCanvas.
    void LoadTemplate(int lngTemplateID) override;
    void ClearTemplate() override;
    bool showsTemplate() const override { return state.templateLoaded; }
    void LoadPanelButtons();
    // Shows function panel 1-11 (0: the status page) with its buttons and lamps.
    void showFunctionPanel(int panel);

    // Window objects (handlers of the canvas's events; X, Y in twips of the control).
    void Form_Click();
    void Form_DblClick();
    void Form_MouseUp(int Button, int Shift, float X, float Y);
    void cmdMaq_MouseDown(int Button, int Shift, float X, float Y);
    void cmdMaq_MouseMove(int Button, int Shift, float X, float Y);
    void cmdMaq_MouseUp(int Button, int Shift, float X, float Y);
    void imgVideo_MouseDown(int Button, int Shift, float X, float Y);
    void imgVideo_MouseMove(int Button, int Shift, float X, float Y);
    void imgVideo_MouseUp(int Button, int Shift, float X, float Y);
    void imgVideo_DblClick();
    void Led_MouseDown(int Index, int Button, int Shift, float X, float Y);
    void Led_MouseMove(int Index, int Button, int Shift, float X, float Y);
    void Led_MouseUp(int Index, int Button, int Shift, float X, float Y);
    void Led_DblClick(int Index);
    void Panel_DblClick(int Index);
    // Buttons: X, Y in pixels of the button, as the picture button raises them.
    void Item_MouseDown(int Index, int Button, int Shift, float X, float Y);
    void Item_MouseMove(int Index, int Button, int Shift, float X, float Y);
    void Item_MouseUp(int Index, int Button, int Shift, float X, float Y);
    void Item_DblClick(int Index);
    // Control area (X, Y in twips of the panel) and the add tool dropped on it.
    void Panel_MouseDown(int Index, int Button, int Shift, float X, float Y);
    void Panel_MouseMove(int Index, int Button, int Shift, float X, float Y);
    void Panel_MouseUp(int Index, int Button, int Shift, float X, float Y);
    // Creates a button where the add tool was dropped; false (nothing made) for another source or panel.
    bool Panel_DragDrop(int Index, const QObject* source, float X, float Y);
    static QString newButtonMimeType();
    // Handles (X, Y in twips of the handle).
    void picBorder_MouseDown(int Index, int Button, int Shift, float X, float Y);
    void picBorder_MouseMove(int Index, int Button, int Shift, float X, float Y);
    void picBorder_MouseUp(int Index, int Button, int Shift, float X, float Y);

    // A new panel button at `box` (twips of Panel(1)) asking for ButtonID `requestedId`, stored, selected and
    // in the tree; its Item index, or -1 when nothing was made.
    int createPanelButton(const zq::designer::TwipsBox& box, int requestedId);
    // Adds the Buttons row of new button Item(Index) and shows the pictures it names; false when not stored.
    bool InsertButtonRecord(int Index);
    // The tool window's node of button `b` named again after its caption and tip (after a save).
    void refreshButtonNode(zq::GraphicButton* b);
    // What the property window's save does with the place: moves the selected object to the entered
    // fields (none: unchanged) and stores its row; on failure puts it back where its row says and warns.
    bool storeSelectedPlace(const std::array<std::optional<int>, 4>& fields);
    zq::designer::CanvasSizingFrame* sizingFrame() const { return sizingFrame_; }
    // What the property window's save sets on an object: its place in twips (the main window takes the
    // size only, the control area moves both pages, the marquee takes its handle along) and the picture of
    // a slot ("Picture", "OverPicture", "DownPicture"; a null picture removes it).
    void placeObject(QWidget* object, const QRect& twips);
    void setObjectPicture(QWidget* object, const QString& property, const QImage& picture);

    // Selection without a drag: the one routine the tree and the press handlers share.
    enum class Cause { Press, Tree, Load };
    bool selectMainWindow(Cause cause);
    bool selectMarquee(Cause cause);
    bool selectVideo(Cause cause);
    bool selectLamp(int index, Cause cause);
    bool selectControlArea(Cause cause, int index = 0);
    bool selectButton(int index, Cause cause);
    void selectTarget(const zq::designer::TreeTarget& target);

    // Handles around the selection (none yet besides hiding them) and the rubber band of a drag.
    virtual void SetBorder();
    void showDragBox(const QRect& twips);
    void showDragBox(QWidget* container, const QRect& twips, int penWidth);
    void hideDragBox();
    bool dragBoxVisible() const;

    // The canvas window's place in the main window's client area, in twips.
    QRect canvasTwips() const;
    void setCanvasTwips(const QRect& twips);
    QWidget* frame() const;
    // The stretched background shown (null: back colour only).
    const QImage& background() const { return background_; }
    QImage controlAreaPicture() const;

    // A right-button popup: title, picture and action items; the default shows mnuProperty at the cursor.
    std::function<void(const zq::designer::PopupChoice&)> showPopup;
    // Number of completed template loads (for checks and figures).
    int loadCount() const { return loads_; }

signals:
    void popupRequested(const QString& title);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    struct RowRead {
        bool ok = false;      // read (and written when missing) without failure
        bool existed = false; // the row was there before
        QString picture;
    };
    RowRead ensurePanelRow(int panelId, const zq::designer::DefaultPanelRow& defaults, const QImage& shown,
                           bool mayWrite);
    bool loadOnce(int lngTemplateID);
    void applyPanelRow(const zq::db::Recordset& rs, int* failures);
    void applyMainButtonRow(const zq::db::Recordset& rs, int* failures);
    void placeDesignWindows();
    // Windowed controls above the windowless objects (video window, lamps), as the Windows canvas drew them.
    void stackObjects();
    void fill(const zq::designer::ObjectSheet& sheet);
    void beginDrag(QWidget* object, float X, float Y);
    void moveDrag(QWidget* object, float X, float Y);
    void cancelDrag();
    std::optional<QPoint> endDrag(QWidget* object, float X, float Y);
    void requestPopup(zq::designer::PopupObject object, int shift, bool selected);
    bool locked() const;
    QImage picture(const QString& path, bool* failed);
    void setLampPicture(QLabel* lamp, const QImage& picture);
    QLabel* lampImage(const zq::designer::LampTarget& target) const;
    zq::GraphicButton* newButton(int index, QWidget* parent);
    void destroyPanelButtons();
    void removePanelButton(int index);
    void deletePanelButton(int index, int shift);
    void pickColor(zq::GraphicButton* button, float X, float Y);
    void applyResize(const zq::designer::TwipsBox& box);
    void canvasFrameResized(QSize pixels);
    void placeControlArea(const QRect& twips);
    QWidget* containerOf(QWidget* object) const;
    QPoint buttonDropPlace(zq::GraphicButton* button, float X, float Y) const;
    QString tagOf(QObject* o) const;

    frmTool* tool_ = nullptr;
    zq::designer::PropertySheet* property_ = nullptr;
    zq::designer::DragBox* dragBox_ = nullptr;
    zq::designer::CanvasSizingFrame* sizingFrame_ = nullptr;
    std::unique_ptr<zq::designer::PropertySheet> ownSheet_; // the stand-in property window, when none given
    int dragItem_ = -1;  // Item index of a button drag in progress
    int dragPanel_ = -1; // Panel index of a control-area move or drawing in progress
    QImage background_;
    QImage controlAreaSource_;
    std::optional<int> pendingLoad_;
    bool pressedOnForm_ = false;
    int loads_ = 0;
    struct Decoded {
        QDateTime modified;
        qint64 size = 0;
        QImage image;
    };
    QHash<QString, Decoded> pictures_;
};
