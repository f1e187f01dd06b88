#pragma once

#include <QAbstractButton>
#include <QColor>

namespace scenovo {

// The plain capsule button of the NDI indicators: a 9 × 9 dot and a bold
// caption text, 7 apart, padded 11 left and right and 7 top and bottom, on a
// card-coloured capsule. The text colour reads nothing from the palette when
// one is set; an invalid colour means the secondary text colour.
class NDICapsuleButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit NDICapsuleButton(QWidget *parent = nullptr);

    void setState(const QColor &dotColor, const QString &text, const QColor &textColor, const QString &toolTip);
    QColor dotColor() const { return m_dotColor; }
    // The colour the text is drawn in now.
    QColor textColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static constexpr int kDotSize = 9;
    static constexpr int kSpacing = 7;
    static constexpr int kHorizontalPadding = 11;
    static constexpr int kVerticalPadding = 7;
    static constexpr int kCaptionPixelSize = 11;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_dotColor;
    QColor m_textColor;
};

} // namespace scenovo
