#include "ui/CaptionLabel.h"

#include "ui/TextStyles.h"

#include <QEvent>

namespace scenovo {

CaptionLabel::CaptionLabel(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    QFont captionFont = font();
    captionFont.setPixelSize(kCaptionPixelSize);
    setFont(captionFont);
    setWordWrap(true);
    setTextFormat(Qt::PlainText);
    updateShade();
}

void CaptionLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange)
        updateShade();
}

void CaptionLabel::updateShade()
{
    // The shade derives from the parent's text colour: reading our own would
    // dim it again at every change.
    const QWidget *source = parentWidget() ? parentWidget() : this;
    const QColor shade = secondaryTextColor(source);
    if (palette().color(QPalette::WindowText) == shade)
        return;
    QPalette shaded = palette();
    shaded.setColor(QPalette::WindowText, shade);
    setPalette(shaded);
}

} // namespace scenovo
