#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

namespace scenovo {

// "start → end" on one line, each time in its show colour, shrinking as one
// down to 65 % before the end is cut.
class TimeRangeRow : public QWidget
{
    Q_OBJECT
public:
    explicit TimeRangeRow(QWidget *parent = nullptr);

    void setTimes(const QString &start, const QString &end);
    // Invalid colours stand for the primary text colour.
    void setColors(const QColor &start, const QColor &end);

    QString startText() const { return m_start; }
    QString endText() const { return m_end; }
    QColor startColor() const;
    QColor endColor() const;
    // The scale the times are drawn at, at the current width.
    qreal scale() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr qreal kMinimumScale = 0.65;
    static constexpr int kSpacing = 14;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal naturalWidth() const;

    QString m_start;
    QString m_end;
    QColor m_startColor;
    QColor m_endColor;
    QFont m_timeFont;
    QFont m_arrowFont;
};

} // namespace scenovo
