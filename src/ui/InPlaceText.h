#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <Qt>

class QLabel;
class QLineEdit;
class QWidget;

namespace scenovo {

// Refreshes set what differs and nothing else, so a store change or a tick
// never resets a cursor, a selection or a palette that is already right.

// Sets a line edit's text only when it differs, without signals, keeping the
// cursor where it was as far as the new text allows.
void setTextInPlace(QLineEdit *edit, const QString &text);
// Sets a label's text only when it differs.
void setLabelText(QLabel *label, const QString &text);
// Sets a text colour through the palette, only when it differs.
void setTextColor(QWidget *widget, const QColor &color);

// A label for outside text (names, places, notes): plain text, never markup.
QLabel *plainLabel(
    const QFont &font, QWidget *parent, const char *objectName, Qt::Alignment alignment = Qt::AlignCenter);
// The same with its text, in a form's usual alignment (leading, centred
// vertically).
QLabel *plainLabel(const QString &text, const QFont &font, QWidget *parent, const char *objectName = nullptr);

} // namespace scenovo
