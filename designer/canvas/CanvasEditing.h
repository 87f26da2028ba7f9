// The rows behind the canvas's edits: new and deleted buttons, moved and resized objects, the control area.
#pragma once

#include "SelectionHandles.h"
#include "db/Connection.h"
#include "properties/PropertySheet.h"

#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QString>
#include <array>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace zq::designer {

// Stored paths of the default pictures ("\" separators, as rows keep them).
QString normalButtonPicturePath(const QString& sourcePath);
QString downButtonPicturePath(const QString& sourcePath);
QString controlAreaPicturePath(const QString& sourcePath);

// The built-in pictures of a new panel button, released and pressed.
QImage defaultButtonPicture(bool pressed);
// Writes each default button picture as a bitmap when its file is missing; false when one cannot be written.
bool ensureDefaultButtonPictures(const QString& sourcePath);

// A box drawn on the function panel makes a button when it is more than 100 twips in both directions.
constexpr int kNewButtonMinTwips = 100;
bool isNewButtonBox(int x1, int y1, int x2, int y2);

// A button's row as the canvas reads and writes it (geometry in twips).
struct ButtonRecord {
    int templateId = 0;
    int panelId = 0;
    int buttonId = 0;
    TwipsBox box;
    QString caption;
    QString tip;
    QString font;
    double fontSize = 9;
    quint32 foreColor = 0;
    quint32 maskColor = 0;
    bool useMaskColor = false;
    QString picture;
    QString overPicture;
    QString downPicture;
    int actionType = 0;
};

// ButtonID a drawn button asks for: the highest of that panel number over every template + 1 (1 when none).
int drawnButtonId(db::Connection& cn, int panelId);

// Adds the new button's row in one transaction and returns its ButtonID: the asked `record.buttonId`, raised
// above every ButtonID the template already has on that panel (read inside the transaction), so an existing
// row is never taken over. Throws db::DbError after rolling back.
int InsertButtonRecord(db::Connection& cn, const ButtonRecord& record);

// The button's row, or none.
std::optional<ButtonRecord> readButtonRecord(db::Connection& cn, int templateId, int panelId, int buttonId);

// Deletes the button's MouseAction rows, then its Buttons row, and commits. False when any step failed; the
// transaction is then rolled back and every row is still there.
bool DeleteButtonRecords(db::Connection& cn, int templateId, int panelId, int buttonId);

// Stores a moved or resized button in its one row; false (rolled back) when the row is missing or the write
// failed.
bool storeButtonPlace(db::Connection& cn, int templateId, int panelId, int buttonId, const TwipsBox& box);
// Stores a moved or resized window object (PanelID 0 main window, 1 control area, lamps, video, marquee).
bool storePanelPlace(db::Connection& cn, int templateId, int panelId, const TwipsBox& box);
// Where the rows say an object is (to put it back after a failed save).
std::optional<TwipsBox> storedButtonPlace(db::Connection& cn, int templateId, int panelId, int buttonId);
std::optional<TwipsBox> storedPanelPlace(db::Connection& cn, int templateId, int panelId);

// The control area's row (PanelID 1): added with its defaults when missing, after writing `picture` into
// Module.bmp when that file is missing. Returns the row's Picture; none when the row could not be written.
std::optional<QString> ensureControlAreaRow(db::Connection& cn, int templateId, const QString& sourcePath,
                                            int currentPanel, const TwipsBox& area, const QImage& picture);

// ---- the arithmetic of a button drag ----

// Old place plus the pointer's movement in pixels, in twips.
QPoint dragPlace(int left, int top, QPoint pointerDeltaPixels);
// A drop bounded by its container: a place left of / above it goes to 0, one whose left (top) edge lies past
// the right (bottom) edge goes to the edge minus the button's size; anything else stays, also when the
// button reaches past the container's edge.
QPoint boundDrop(QPoint place, QSize button, QSize container);
// The lamp beside main button `button`: 20 twips right of it, centred on its height.
QPoint lampPlace(const TwipsBox& button, int lampHeight);

// The property window as far as the canvas's edits need it: the selected object's title and position
// fields, and a save that stores the object's place. It stands in until the full window is built.
class PlacementSheet : public PropertySheet {
public:
    // Fields as entered; none for a disabled field (the object keeps that value).
    using Fields = std::array<std::optional<int>, 4>;
    PlacementSheet();
    ~PlacementSheet() override;

    QWidget* window() override { return window_; }
    void fillFor(const ObjectSheet& sheet) override;
    // Only the enabled fields take the new values; a disabled field keeps its text.
    void setPositionFields(const QRect& twips) override;
    QString positionField(int index) const override;
    void cmdApply_Click() override;
    bool isFormLoad() const override { return formLoad_; }
    void setFormLoad(bool on) override { formLoad_ = on; }
    QList<int> captureCards() const override { return {0}; }
    void setCaptureCardIndex(int) override {}
    void pickColor(quint32 colour) override { pickedColor = colour; }
    std::optional<quint32> pickedColor;

    // The canvas's store of the selected object (set by the canvas).
    std::function<void(const Fields&)> onApply;

    QLabel* lblCaption;
    std::array<QLabel*, 4> lblPos{};
    std::array<QLineEdit*, 4> txtPos{};
    QPushButton* cmdApply;

private:
    QPointer<QWidget> window_; // a sub-window of the main window may take it away first
    bool formLoad_ = false;
};

} // namespace zq::designer
