#pragma once

#include <QList>
#include <QUrl>
#include <QWidget>

#include <functional>

namespace scenovo {

// The empty state of the Rider Assistant: "no rider analysed" over a rounded
// zone that takes dropped files and lights up while a drag hovers.
class RiderDropZone : public QWidget
{
    Q_OBJECT
public:
    // `onDrop` gets the dropped locations and says whether the drop is taken.
    explicit RiderDropZone(std::function<bool(const QList<QUrl> &)> onDrop, QWidget *parent = nullptr);

    bool isDropTargeted() const { return m_isDropTargeted; }

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void setDropTargeted(bool targeted);

    std::function<bool(const QList<QUrl> &)> m_onDrop;
    bool m_isDropTargeted = false;
};

} // namespace scenovo
