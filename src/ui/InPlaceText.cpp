/*
 * Small helpers that update the text or colour of existing widgets without needless changes, and
 * create labels that show their text literally.
 */
#include "ui/InPlaceText.h"

#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QSignalBlocker>
#include <QWidget>

namespace scenovo {

void setTextInPlace(QLineEdit *edit, const QString &text)
{
    if (edit->text() == text)
        return;
    // Blocking signals keeps a refresh from looking like an edit to whoever listens to
    // textChanged.
    const QSignalBlocker blocker(edit);
    const int cursor = edit->cursorPosition();
    edit->setText(text);
    // setText leaves the cursor at the end. In a focused field it goes back, clamped to the new
    // length: from 8, with a five-character text, it lands at 5.
    if (edit->hasFocus())
        edit->setCursorPosition(qMin(cursor, int(text.size())));
}

void setLabelText(QLabel *label, const QString &text)
{
    if (label->text() != text)
        label->setText(text);
}

void setTextColor(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    if (palette.color(QPalette::WindowText) == color && palette.color(QPalette::ButtonText) == color)
        return;
    // The roles are set together because labels draw with WindowText and buttons with ButtonText.
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::ButtonText, color);
    palette.setColor(QPalette::Text, color);
    widget->setPalette(palette);
}

QLabel *plainLabel(const QFont &font, QWidget *parent, const char *objectName, Qt::Alignment alignment)
{
    auto *label = new QLabel(parent);
    label->setFont(font);
    label->setAlignment(alignment);
    label->setTextFormat(Qt::PlainText);
    label->setObjectName(QString::fromLatin1(objectName));
    return label;
}

QLabel *plainLabel(const QString &text, const QFont &font, QWidget *parent, const char *objectName)
{
    QLabel *label = plainLabel(font, parent, objectName ? objectName : "", Qt::AlignLeading | Qt::AlignVCenter);
    label->setText(text);
    return label;
}

} // namespace scenovo
