#pragma once

#include <QColor>
#include <QWidget>

namespace scenovo {

// A rounded card on the control background at an opacity, with an optional
// outline; the LIVE window's panels and tiles.
class RoundedPanel : public QWidget
{
    Q_OBJECT
public:
    RoundedPanel(qreal radius, qreal fillOpacity, QWidget *parent = nullptr);

    // An invalid colour draws no outline.
    void setOutline(const QColor &color);
    QColor outline() const { return m_outline; }
    QColor fillColor() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal m_radius;
    qreal m_fillOpacity;
    QColor m_outline;
};

} // namespace scenovo
