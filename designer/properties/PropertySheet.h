// What the canvas needs of the property window: fill its fields for an object, its position fields,
// its save routine and the guard that mutes saving while the canvas fills it.
#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <array>

class QWidget;
class frmWork;

namespace zq::designer {

// The fields a selection sets. Disabled caption, tip and font fields show nothing; what an object's column
// leaves out otherwise keeps the earlier selection's value.
struct ObjectSheet {
    QString caption;            // window caption; empty leaves it unchanged
    bool captureCardShown = false;
    bool captionEnabled = false;
    QString captionText;
    bool captionLocked = false;
    bool tipEnabled = false;
    QString tipText;
    bool fontEnabled = false;     // disabled: the font fields are empty
    QString fontName;
    QString fontFallback;         // chosen when fontName is not in the list
    QString fontSize;
    bool colorsShown = false;   // colour slot 0 current; slots 1-3 hidden unless allColorSlots
    quint32 foreColor = 0;
    bool allColorSlots = false; // a button: over, down and transparent colour too
    quint32 overColor = 0;
    quint32 downColor = 0;
    quint32 maskColor = 0;
    bool useMaskColorShown = false;
    bool useMaskColor = false;
    std::array<bool, 4> posEnabled{};
    std::array<QString, 4> pos{}; // left, top, width, height in twips as decimal text
    bool picturesTab = false;
    QStringList pictureSlots;     // titles of lstPicture; the first is selected
    bool actionsTab = false;
};

class PropertySheet {
public:
    virtual ~PropertySheet() = default;
    // The window itself, for Show, Visible and Move.
    virtual QWidget* window() = 0;
    virtual void fillFor(const ObjectSheet& sheet) = 0;
    // txtPos(0) to txtPos(3).
    virtual void setPositionFields(const QRect& twips) = 0;
    virtual QString positionField(int index) const = 0;
    // Saves the whole selected object; does nothing while isFormLoad() is true.
    virtual void cmdApply_Click() = 0;
    virtual bool isFormLoad() const = 0;
    virtual void setFormLoad(bool on) = 0;
    // cbo视频采集卡: the item data of its entries, and choosing one (raises its click handler).
    virtual QList<int> captureCards() const = 0;
    virtual void setCaptureCardIndex(int index) = 0;
    // The colour taken from the canvas in pick mode, for the colour slot in edit (0x00BBGGRR).
    virtual void pickColor(quint32 colour) {}
    // The canvas whose CurrentControl the save applies to.
    virtual void setCanvas(frmWork* canvas) {}
    // A button's selection: rotate flag, its actions read anew and the press list shown.
    virtual void showButton(int templateId, int panelId, int buttonId, int rotateFlag) {}
    // sstProperties: 0 general, 1 pictures, 2 actions.
    virtual void showTab(int index) {}
    // Clears the selected picture slot and saves.
    virtual void ClearPic() {}
};

// Sets isFormLoad for its lifetime and restores it on every way out.
class FormLoadGuard {
public:
    explicit FormLoadGuard(PropertySheet* sheet) : sheet_(sheet), previous_(sheet && sheet->isFormLoad()) {
        if (sheet_) sheet_->setFormLoad(true);
    }
    ~FormLoadGuard() {
        if (sheet_) sheet_->setFormLoad(previous_);
    }
    FormLoadGuard(const FormLoadGuard&) = delete;
    FormLoadGuard& operator=(const FormLoadGuard&) = delete;

private:
    PropertySheet* sheet_;
    bool previous_;
};

} // namespace zq::designer
