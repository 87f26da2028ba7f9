// A project database in a temporary folder, the main window with canvas and tool window, a property double.
#pragma once

#include "properties/PropertySheet.h"
#include "mdlMain.h"
#include "ui/Tag.h"
#include "Pictures.h"
#include "TestSupport.h"
#include "frmMain.h"
#include "canvas/frmTool.h"
#include "canvas/frmWork.h"

#include <QString>
#include <QWidget>
#include <memory>
#include <vector>

namespace zqtest {

// Records what the canvas asks of the property window.
class RecordingPropertySheet : public zq::designer::PropertySheet {
public:
    RecordingPropertySheet();
    QWidget* window() override { return &widget; }
    void fillFor(const zq::designer::ObjectSheet& sheet) override;
    void setPositionFields(const QRect& twips) override { pos = twips; }
    QString positionField(int index) const override;
    void cmdApply_Click() override;
    bool isFormLoad() const override { return formLoad; }
    void setFormLoad(bool on) override { formLoad = on; }
    QList<int> captureCards() const override { return cards; }
    void setCaptureCardIndex(int index) override { chosenCard = index; }

    QWidget widget;
    std::vector<zq::designer::ObjectSheet> fills;
    std::vector<bool> formLoadDuringFill;
    std::vector<QRect> saves; // position fields at each save
    QRect pos;
    bool formLoad = false;
    QList<int> cards{0, 1, 2, 1};
    int chosenCard = -1;
};

class CanvasTest : public TempFolderTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Rows of a small template: main window, control area, lamps, video, marquee, two main buttons.
    void addTemplate(int id, const QString& name);
    void addPanel(int templateId, int panelId, const QString& picture, QRect r);
    void addButton(int templateId, int panelId, int buttonId, QRect r, const QString& caption = {},
                   const QString& tip = {}, const QString& picture = {});
    // A picture file of the given size and colour.
    int count(const QString& sql, const zq::db::Params& params = {});
    QStringList treeKeys() const;
    QString nodeText(const QString& key) const;

    std::unique_ptr<frmMain> main;
    frmWork* work = nullptr;
    frmTool* tool = nullptr;
    RecordingPropertySheet property;
};

} // namespace zqtest
