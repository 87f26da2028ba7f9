// The property window: general tab, picture tab, the action tab embedded, and the save routine.
#pragma once

#include "PropertyActions.h"
#include "PropertySheet.h"

#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QToolButton;
class frmMain;

class frmProperty : public QWidget, public zq::designer::PropertySheet {
    Q_OBJECT
public:
    explicit frmProperty(QWidget* parent = nullptr);
    ~frmProperty() override;

    // PropertySheet.
    QWidget* window() override { return this; }
    void fillFor(const zq::designer::ObjectSheet& sheet) override;
    void setPositionFields(const QRect& twips) override;
    QString positionField(int index) const override;
    void cmdApply_Click() override;
    bool isFormLoad() const override { return isFormLoad_; }
    void setFormLoad(bool on) override { isFormLoad_ = on; }
    QList<int> captureCards() const override;
    void setCaptureCardIndex(int index) override;
    void pickColor(quint32 colour) override;
    void setCanvas(frmWork* canvas) override { canvas_ = canvas; }
    void showButton(int templateId, int panelId, int buttonId, int rotateFlag) override;
    void showTab(int index) override;
    void ClearPic() override;

    // Load: every list the tabs choose from; ticks the main window's mnuWindowProperty.
    void Form_Load();
    // Lets the next close go ahead (the program ending or the window being unloaded).
    void allowClose() { closing_ = true; }

    // General tab.
    void txtFontSize_LostFocus();
    void txtPos_LostFocus(int index);
    void txtPos_Enter(int index);
    void picSelectedColor_Click(int index);
    void picColor_Click(int index);
    void cmdPickColor_MouseDown();
    void txtCaption_DblClick();
    void cbo视频采集卡_Click();
    quint32 slotColor(int index) const { return slotColor_[static_cast<std::size_t>(index)]; }
    int currentSlot() const;
    // The caption password prompt; returns the entry, or none when cancelled (tests replace it).
    std::function<std::optional<QString>()> askCaptionPassword;

    // Picture tab.
    void lstPicture_Click();
    void ShowPicture();
    void filPicture_Click(const QString& fileName);
    void cmdPath_Click();
    void cmdCancel_Click();
    void dirPath_Click(const QString& folder);
    void cmdChangePicturePath_Click();
    void txtPath_Enter();
    QString fileListFolder() const { return fileFolder_; }
    QString folderListFolder() const { return dirFolder_; }

    QTabWidget* sstProperties;
    QPushButton* cmdApply;
    // General tab.
    QLabel *lblCaption, *lblTip, *lblFONT, *lblFontSize, *lblColor;
    QLineEdit *txtCaption, *txtTip, *txtFontSize;
    QComboBox* cboFont;
    QFrame* picColors;
    std::array<QFrame*, 4> picSelectedColor{};
    QFrame* picColorSet;
    std::array<QFrame*, 48> picColor{};
    QToolButton* cmdPickColor;
    QCheckBox* chkUseMaskColor;
    QGroupBox* fraPos;
    std::array<QLabel*, 4> lblPos{};
    std::array<QLineEdit*, 4> txtPos{};
    QFrame* pic视频采集卡;
    QLabel *lbl采集卡, *lbl视频显示模式;
    QComboBox *cbo视频采集卡, *cbo视频显示模式;
    // Picture tab.
    QLabel* lblPicture;
    QListWidget* lstPicture;
    QLabel* imgPicture;
    QLabel* lblNoPicture;
    QLineEdit* txtPath;
    QListWidget* filPicture;
    QToolButton *cmdPath, *cmdChangePicturePath;
    QFrame* picPath;
    QListWidget* dirPath;
    QPushButton *cmdOk, *cmdCancel;
    // Action tab.
    zq::designer::ActionTab* actions;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void paintSlot(int index);
    void setSlotRaised(int current);
    bool moveFileList(const QString& folder);
    void fillFileList();
    void fillFolderList(const QString& folder);
    QString selectedSlotPath() const;
    // Highlights the selected slot's file when the file list shows its folder.
    void highlightSlotFile();
    void saveSelected();

    frmWork* canvas_ = nullptr;
    bool isFormLoad_ = false;
    bool closing_ = false;
    bool captionUnlocked_ = false;
    std::array<quint32, 4> slotColor_{};
    QString fileFolder_;
    QString dirFolder_;
};

namespace zq::designer {
// Creates the property window as a sub-window of the main window and loads it.
frmProperty* createPropertyWindow(frmMain* main);
} // namespace zq::designer
