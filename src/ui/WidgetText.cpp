/*
 * Builds labels and a two-pane layout, and updates existing widgets without needless work.
 * sectionTitle goes through plainLabel and then setTextColor, so titles are plain text too. The
 * three setters compare first and return early on equal values, so a refresh can call them
 * repeatedly.
 */
#include "ui/WidgetText.h"

#include "ui/TextStyles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSplitter>

namespace scenovo {

QLabel *plainLabel(const QString &text, const QFont &font, QWidget *parent, const char *objectName)
{
    auto *label = new QLabel(text, parent);
    label->setFont(font);
    label->setTextFormat(Qt::PlainText);
    if (objectName)
        label->setObjectName(QString::fromLatin1(objectName));
    return label;
}

QLabel *sectionTitle(const QString &symbol, const QString &title, QWidget *parent)
{
    QLabel *label = plainLabel(symbol + QStringLiteral("  ") + title, systemFont(11, QFont::Bold), parent);
    setTextColor(label, secondaryTextColor(parent));
    return label;
}

void setTextInPlace(QLineEdit *edit, const QString &text)
{
    if (edit->text() == text)
        return;
    // The blocker lives to the end of the function, so the cursor move below is silent as well as
    // setText.
    const QSignalBlocker blocker(edit);
    const int cursor = edit->cursorPosition();
    edit->setText(text);
    // setText puts the cursor at the end, which matters only to someone typing. A cursor at 8 with
    // a new text of 5 characters lands on 5.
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
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::ButtonText, color);
    palette.setColor(QPalette::Text, color);
    widget->setPalette(palette);
}

QSplitter *installSidebarSplit(QWidget *window, QWidget *sidebar, QWidget *detail, const QList<int> &sizes)
{
    auto *layout = new QHBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *split = new QSplitter(Qt::Horizontal, window);
    split->setChildrenCollapsible(false);
    split->addWidget(sidebar);
    split->addWidget(detail);
    // Index 1 is the detail, because it was added second.
    split->setStretchFactor(1, 1);
    split->setSizes(sizes);
    layout->addWidget(split);
    return split;
}

} // namespace scenovo
