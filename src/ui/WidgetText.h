#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>

class QLabel;
class QLineEdit;
class QSplitter;
class QWidget;

namespace scenovo {

// A label that shows outside text as it is written, never as markup.
QLabel *plainLabel(const QString &text, const QFont &font, QWidget *parent, const char *objectName = nullptr);

// "<symbol>  <TITLE>" over a section, small, bold and in the secondary shade.
QLabel *sectionTitle(const QString &symbol, const QString &title, QWidget *parent);

// Sets a line edit's text only when it differs, without signals, keeping the
// cursor where it was as far as the new text allows.
void setTextInPlace(QLineEdit *edit, const QString &text);
// Sets a label's text only when it differs.
void setLabelText(QLabel *label, const QString &text);
// Sets a text colour through the palette, only when it differs.
void setTextColor(QWidget *widget, const QColor &color);

// Fills `window` with a sidebar and a detail side by side, the detail taking
// the extra width; neither can be collapsed away.
QSplitter *installSidebarSplit(QWidget *window, QWidget *sidebar, QWidget *detail, const QList<int> &sizes);

} // namespace scenovo
