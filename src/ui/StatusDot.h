#pragma once

#include <QColor>
#include <QWidget>

namespace scenovo {

// The small round light beside a status text; repainted only when its colour changes.
class StatusDot final : public QWidget
{
public:
    explicit StatusDot(QWidget *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QColor m_color;
};

} // namespace scenovo
