// The tool window: the tree of the template's objects, the tools, the lock and the full-screen box.
#pragma once

#include <QHash>
#include <QWidget>
#include <array>
#include <functional>

class QFrame;
class QTreeWidget;
class QTreeWidgetItem;
class QToolButton;
class QButtonGroup;
class frmWork;

class frmTool : public QWidget {
    Q_OBJECT
public:
    explicit frmTool(QWidget* parent = nullptr);

    QTreeWidget* trv;
    QFrame* fraTools;
    std::array<QToolButton*, 3> optTool{}; // select, add, delete
    QToolButton* chkLock;
    QToolButton* chkFullScreen;

    void setCanvas(frmWork* canvas) { canvas_ = canvas; }

    void Form_Load();
    void Form_Unload();
    void optTool_Click(int Index);
    void chkFullScreen_Click();
    void trv_NodeClick(QTreeWidgetItem* Node);

    // The chosen tool as optTool(0).Tag holds it: "0" select, "1" add, "2" delete.
    QString chosenTool() const;
    bool isLocked() const;
    void setLocked(bool on);
    // The add tool can be dragged onto the canvas only while it is chosen.
    bool addToolDraggable() const { return addDraggable_; }
    // Starts the drag of the add tool (a QDrag; tests replace it).
    std::function<void()> startAddToolDrag;

    // The tree, by node keys.
    void clearTree();
    QTreeWidgetItem* addNode(const QString& parentKey, const QString& key, const QString& text,
                             const QString& image);
    QTreeWidgetItem* node(const QString& key) const;
    void removeChildren(const QString& key);
    void removeNode(const QString& key);
    void ensureVisible(const QString& key);
    static QString nodeKey(const QTreeWidgetItem* node);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void forgetNodes(QTreeWidgetItem* item);
    frmWork* canvas_ = nullptr;
    QHash<QString, QTreeWidgetItem*> nodes_;
    QButtonGroup* tools_ = nullptr;
    bool addDraggable_ = false;
    QPoint pressAt_;
    bool pressOnAdd_ = false;
};
