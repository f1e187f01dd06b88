#pragma once

#include <QByteArray>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <optional>

namespace scenovo {

// One logo slot of the header: the logo when it is switched on and decodes,
// else a dashed drop zone that takes a local image file dragged onto it.
class LogoDropZone : public QWidget
{
    Q_OBJECT
public:
    LogoDropZone(
        const QString &accessibleLabel, const QString &hint, int logoWidth, int logoHeight, QWidget *parent = nullptr);

    // Decodes only when the bytes differ from the last ones decoded.
    void setLogo(const std::optional<QByteArray> &bytes, bool show);

    bool isShowingLogo() const { return !m_shownLogo.isNull(); }
    bool isDropTarget() const { return m_isDropTarget; }
    int decodeCount() const { return m_decodeCount; }
    QString hint() const { return m_hint; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    // A local file was dropped on the drop zone (the first of the drop).
    void fileDropped(const QString &path);

protected:
    void paintEvent(QPaintEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    static constexpr int kLogoPadding = 12;
    static constexpr qreal kCornerRadius = 14.0;

    void setDropTarget(bool target);
    void paintLogo(QPainter &painter);
    void paintDropZone(QPainter &painter);

    QString m_accessibleLabel;
    QString m_hint;
    int m_logoWidth;
    int m_logoHeight;
    bool m_isDropTarget = false;

    // The cache: the last bytes decoded and what they gave (null when they are
    // not an image), scaled once to the logo frame.
    std::optional<QByteArray> m_decodedBytes;
    QPixmap m_decodedLogo;
    QPixmap m_shownLogo;
    int m_decodeCount = 0;
};

} // namespace scenovo
