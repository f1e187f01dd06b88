#pragma once

#include <QLabel>

namespace scenovo {

// A one-line label that reduces its font, down to a floor, when its text does
// not fit the width it is given; past the floor it ends in an ellipsis.
class ShrinkingLabel : public QLabel
{
    Q_OBJECT
public:
    ShrinkingLabel(const QFont &font, qreal minimumScale, QWidget *parent = nullptr);

    void setBaseFont(const QFont &font);
    QFont baseFont() const { return m_baseFont; }
    void setShrinkingText(const QString &text);
    // The text as drawn at the current width: whole, or cut with an ellipsis.
    QString displayedText() const;

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void fit();

    QFont m_baseFont;
    qreal m_minimumScale;
};

} // namespace scenovo
