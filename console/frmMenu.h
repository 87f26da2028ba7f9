// The console's hidden holder form: the template menu, the video items, LoadTemplate and FormResize.
#pragma once

#include <QWidget>
#include <vector>

class QAction;
class QMenu;
class frmMain;

class frmMenu : public QWidget {
    Q_OBJECT
public:
    explicit frmMenu(frmMain* main, QWidget* parent = nullptr);

    QMenu* mnuFaces;
    std::vector<QAction*> mnuFace; // element 0: the hidden pattern, its Tag "1" when the menu may be offered
    QAction* mnuSep;
    QAction* mnuVideo;
    QAction* mnuCapture;
    QAction* mnuSep2;
    QAction* mnuExit;

    // Builds the template menu and shows gCurrentTemplateID; throws DbError.
    void Form_Load();
    // lngTemplateID -1: the template of "DefaultTemplate". Throws DbError before anything on show changed.
    void LoadTemplate(int lngTemplateID, bool IsFirstLoad);
    void FormResize();
    void mnuFace_Click(int Index);
    void mnuVideo_Click();
    void mnuCapture_Click();
    void mnuExit_Click();
    // "1" in mnuFace(0).Tag.
    bool templateMenuAllowed() const;
    // The video items stay disabled and say that there is no video input device.
    void showNoVideoDevice();

private:
    frmMain* main_;
};
