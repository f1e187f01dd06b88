#pragma once

#include "live/DecodedLogo.h"

#include <QPixmap>
#include <QWidget>

#include <optional>

namespace scenovo {

// A stored logo in a fixed frame, scaled to fit and set against the leading
// edge. The bytes are decoded once per change and scaled once per size.
class LiveLogoView : public QWidget
{
    Q_OBJECT
public:
    LiveLogoView(QSize frame, qreal opacity, QWidget *parent = nullptr);

    // Shows the logo when it is switched on and decodes; reports whether it does.
    bool setLogo(const std::optional<QByteArray> &bytes, bool show);
    bool isShowingLogo() const { return m_showing; }
    int decodeCount() const { return m_logo.decodeCount(); }

    QSize sizeHint() const override { return m_frame; }
    QSize minimumSizeHint() const override { return m_frame; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QSize m_frame;
    qreal m_opacity;
    DecodedLogo m_logo;
    QImage m_image;
    QPixmap m_scaled;
    bool m_showing = false;
};

} // namespace scenovo
