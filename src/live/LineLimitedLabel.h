#pragma once

#include <QStringList>
#include <QWidget>

namespace scenovo {

// Plain text wrapped to the width, centred, cut after a number of lines.
class LineLimitedLabel : public QWidget
{
    Q_OBJECT
public:
    LineLimitedLabel(int maximumLines, QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const { return m_text; }
    // The lines drawn at a width; at most the maximum.
    QStringList linesAt(int width) const;
    QStringList displayedLines() const { return linesAt(width()); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Line
    {
        QString text;
        qreal width = 0;
    };
    QList<Line> layoutLines(int width) const;

    int m_maximumLines;
    QString m_text;
};

} // namespace scenovo
