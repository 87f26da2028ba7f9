// The start-up window of the three programs: progress of the start, its failures, the "继续" wait.
#pragma once

#include "PrepareDatabase.h"

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

class frmSplash : public QWidget, public zq::PrepareProgress {
    Q_OBJECT
public:
    // showVersionLabel: ZQMaker shows Label1, the other two programs do not.
    explicit frmSplash(bool showVersionLabel);
    ~frmSplash() override;

    QProgressBar* prog;
    QPushButton* cmdExit;
    QLabel* lblShow;
    QLabel* lblPrompt;
    QLabel* lblErr;
    QLabel* Label1;
    bool blnContinue = false;

    void cmdExit_Click();
    void lblShow_DblClick();
    // Waits, keeping the windows alive, until "继续" was pressed.
    void waitForContinue();
    // "程序启动失败:" (ZQConsole: "程序启动失败："), two line breaks and the reason; 退出 ends the program.
    void showStartFailure(const QString& description);

    // Progress of the schema upgrade and first-run preparation.
    void setPrompt(const QString& text) override;
    void setProgressVisible(bool visible) override;
    void setProgress(int value, int maximum) override;
    void showContinue() override;
    void processEvents() override;

signals:
    // 退出 was pressed: the window is gone; with no other window the program ends.
    void unloaded();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeLabel(QLabel* label, int leftTwips, int topTwips);
    QPixmap background_;
    bool cursorSet_ = false;
};
