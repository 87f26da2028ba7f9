// The panel-set dialog: list, new header, header save, copy, delete, and the choice of the set to open.
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace zq::panel {

class frmPSet : public QDialog {
    Q_OBJECT
public:
    explicit frmPSet(QWidget* parent = nullptr);

    QListWidget* lstPset;
    QComboBox* cboPanelType;
    QComboBox* cboControlerType;
    QLineEdit* txtName;
    QLineEdit* txtAuthor;
    QLineEdit* txtCompany;
    QLineEdit* txtCreateTime;
    QLineEdit* txtUpdate;
    QCheckBox* chkHasControl;
    QPushButton* cmdNew;
    QPushButton* cmdCopy;
    QPushButton* cmdDelete;
    QPushButton* cmdOk;
    QPushButton* cmdExit;

    void Form_Load();
    void lstPset_Click();
    void cmdNew_Click();
    void cmdOk_Click();
    void cmdCopy_Click();
    void cmdDelete_Click();
    void cmdExit_Click();

    // Loads, preselects lngPSetId (-1: none; the first set is shown either way), shows modally; the set selected at
    // the end, or -1. While it is shown the set being edited is the one selected.
    // `run` replaces the modal showing (tests drive the dialog in it).
    int OpenPset(int lngPSetId, const std::function<void(frmPSet&)>& run = {});

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setModelsLocked(bool locked);
    void selectModel(QComboBox* box, int number);
    int selectedId() const;
};

} // namespace zq::panel
