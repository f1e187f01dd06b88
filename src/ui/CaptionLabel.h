#pragma once

#include <QLabel>

namespace scenovo {

// Text in the caption font and the secondary style; the shade is taken again
// from the surrounding palette whenever the window changes appearance.
class CaptionLabel : public QLabel
{
    Q_OBJECT
public:
    explicit CaptionLabel(const QString &text, QWidget *parent = nullptr);

    static constexpr int kCaptionPixelSize = 11;

protected:
    void changeEvent(QEvent *event) override;

private:
    void updateShade();
};

} // namespace scenovo
