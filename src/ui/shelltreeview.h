#pragma once
// The folder tree of the desktop: the folders of the logical drives on Qt's file-system model, which reads
// a folder when it is first opened and follows later changes on disk by itself. The top entries are the
// drive links of the drive folder, shown as "C:\" and so on, so every node has a Windows path.
#include <QModelIndex>
#include <QTreeView>
#include <functional>
#include <memory>
#include <string>

class QFileIconProvider;
class QFileSystemModel;

class ShellTreeView : public QTreeView {
    Q_OBJECT
public:
    explicit ShellTreeView(QWidget* parent);
    ~ShellTreeView() override;

    // The selected folder in Windows form (GBK; a drive root ends in "\"), empty when none is selected.
    std::string Path() const;
    // Selects the folder, expanding the tree down to it and scrolling it into view. Raises Failure for a
    // path that names no folder on a logical drive.
    void setPath(const std::string& path);
    // Reads the folders under node again.
    void Refresh(const QModelIndex& node);
    // The top visible node; the first drive when the view shows none.
    QModelIndex TopItem() const;

    // The key as a virtual-key code; runs before the tree acts on the key.
    std::function<void(int key, Qt::KeyboardModifiers shift)> OnKeyDown;
    // Runs for a press of any button, once a left or right press has selected the folder under the
    // pointer (with Ctrl held too: a click never deselects).
    std::function<void(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint at)> OnMouseDown;
    // A double click of the left button.
    std::function<void()> OnDblClick;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

    void wheelEvent(QWheelEvent* event) override;
    void showEvent(QShowEvent* event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;

private:
    QString modelPath(const std::string& windowsPath) const;
    // The model reads the folders on the way to a new selection later, moving it: it is brought into
    // view again each time rows come in on the way to it, until the user takes over.
    bool isOnTheWay(const QModelIndex& folder) const;
    void hideUnnamable(const QModelIndex& folder, int first, int last);
    void revealLater();
    QPersistentModelIndex m_reveal;
    bool m_revealQueued = false;

    // The model reads icons from its watcher thread: the provider outlives it.
    std::unique_ptr<QFileIconProvider> m_icons;
    QFileSystemModel* m_model;
    QString m_desktop; // the drive folder, the model's root
};
