#pragma once

#include <QByteArray>
#include <QIcon>
#include <QImage>
#include <QSize>
#include <QWidget>

#include <optional>

namespace scenovo {

// A logo scaled to fit its box on a card, or, without bytes that make an
// image, a placeholder of exactly the box's size.
class SettingsLogoPreview : public QWidget
{
    Q_OBJECT
public:
    SettingsLogoPreview(
        const QSize &box, const QString &placeholderTitle, const QIcon &placeholderIcon, QWidget *parent = nullptr);

    // Decodes only when the bytes differ from the last ones.
    void setLogoData(const std::optional<QByteArray> &bytes);

    bool isShowingImage() const { return !m_image.isNull(); }
    // The image's size once fitted into the box; empty without an image.
    QSize imageSize() const;
    QString placeholderTitle() const { return m_placeholderTitle; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static constexpr int kImagePadding = 10;
    static constexpr qreal kCornerRadius = 12.0;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void paintImage(QPainter &painter);
    void paintPlaceholder(QPainter &painter);

    QSize m_box;
    QString m_placeholderTitle;
    QIcon m_placeholderIcon;
    std::optional<QByteArray> m_bytes;
    // Aspect fit: scaled up or down until it touches the box.
    QSize m_fittedSize;
    QImage m_image;
};

} // namespace scenovo
