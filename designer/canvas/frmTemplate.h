// The template properties dialog: name, author, company and the indicator flag; a new template's save
// writes its default content.
#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmTemplate : public QDialog {
    Q_OBJECT
public:
    explicit frmTemplate(QWidget* parent = nullptr);

    QLabel *lblName, *lblAuthor, *lblCompany;
    QLineEdit *txtName, *txtAuthor, *txtCompany;
    QCheckBox* chkShowIndicator;
    QPushButton *cmdOk, *cmdExit;

    // Fills the dialog for a template (-1: a new one) and shows it modally.
    void OpenTemplate(int lngTemplateID);
    // The filling alone; false when the database could not be read (the message was shown).
    bool open(int lngTemplateID);
    void cmdOk_Click();
    void cmdExit_Click();

    int templateId() const { return templateId_; }
    bool isNew() const { return isNew_; }
    // Closed by a successful save.
    bool saved() const { return saved_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refillTemplateList();
    int templateId_ = -1;
    bool isNew_ = true;
    bool saved_ = false;
};
