#pragma once

#include <QImage>
#include <QPointF>
#include <QWidget>

#include <optional>

namespace scenovo {

class NDIReceiver;
class Settings;

// The picture of the received NDI source over the LIVE content: anchored by
// its bottom-right corner 36 points in from the content's, moved by dragging
// it and resized by the handle in its corner. Width and offsets live in the
// user defaults, so every LIVE window shows it where it was left.
//
// The widget covers the whole content; only the picture and its shadow take
// the pointer, the rest of the content stays reachable beneath.
class NDIReturnMonitor : public QWidget
{
    Q_OBJECT
public:
    // Lies over content, above its other children, and follows its size.
    NDIReturnMonitor(NDIReceiver *receiver, Settings *settings, QWidget *content);

    // The LIVE window's choice to show it; every window starts with true.
    void setShowing(bool showing);
    bool isShowing() const { return m_showing; }
    // Connected, shown by choice and a frame to show.
    bool hasPicture() const;

    // Whether the picture is drawn and takes the pointer now.
    bool isPictureShown() const { return m_pictureShown; }
    // The picture's place in the content's coordinates.
    QRectF pictureRect() const;
    QRectF moveHandleRect() const;
    QRectF resizeHandleRect() const;
    // The frame drawn last, as the receiver handed it over.
    const QImage &shownFrame() const { return m_frame; }
    QString toolTipAt(const QPointF &contentPoint) const;

    static inline const QString kWidthKey = QStringLiteral("kvxNDIInputMonitorWidth");
    static inline const QString kOffsetXKey = QStringLiteral("kvxNDIInputMonitorOffsetX");
    static inline const QString kOffsetYKey = QStringLiteral("kvxNDIInputMonitorOffsetY");
    static constexpr double kDefaultWidth = 280;
    static constexpr double kMinimumWidth = 140;
    static constexpr double kMaximumWidth = 640;
    static constexpr double kRestingInset = 36;
    static constexpr double kCornerRadius = 10;
    static constexpr double kMoveThreshold = 2;
    static constexpr double kResizeThreshold = 1;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    enum class Drag { none, pendingMove, moving, pendingResize, resizing };

    void frameChanged();
    void readStoredGeometry();
    void relayout();
    double drawnWidth() const;
    // The picture's top-left for a width and offsets, before and after the
    // handle is kept inside the content.
    QPointF restingTopLeft(double width) const;
    QPointF keptInside(QPointF topLeft, double width) const;
    QSizeF pictureSize(double width) const;
    void paintHandle(QPainter &painter, const QRectF &badge, bool resize) const;

    NDIReceiver *m_receiver = nullptr;
    Settings *m_settings = nullptr;
    QWidget *m_content = nullptr;
    QImage m_frame;
    bool m_showing = true;
    bool m_pictureShown = false;
    double m_storedWidth = kDefaultWidth;
    QPointF m_storedOffset;

    Drag m_drag = Drag::none;
    QPointF m_pressGlobal;
    // The offset the picture was drawn at when the move began.
    QPointF m_dragBaseOffset;
    QPointF m_dragTranslation;
    std::optional<double> m_resizeStartWidth;
};

} // namespace scenovo
