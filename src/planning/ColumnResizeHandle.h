#pragma once

#include <QWidget>

#include <optional>

namespace scenovo {

class PlanningColumns;

// The grip between two column titles. A drag moves the boundary: the two
// widths trade points until one reaches the minimum, after which the other
// keeps following the pointer. Widths are measured from where the drag began.
class ColumnResizeHandle : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWidth = 10;
    static constexpr int kHeight = 16;

    ColumnResizeHandle(PlanningColumns &columns, int leadingColumn, QWidget *parent = nullptr);

    QSize sizeHint() const override { return {kWidth, kHeight}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    PlanningColumns &m_columns;
    int m_leadingColumn;
    std::optional<qreal> m_pressX; // global, while the button is down
    std::optional<int> m_baseLeadingWidth;
    std::optional<int> m_baseTrailingWidth;
};

} // namespace scenovo
