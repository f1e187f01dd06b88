#pragma once

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QStringList>
#include <QWidget>

#include <algorithm>

namespace scenovo::test {

// Every text a view puts before the user: labels, buttons, picker rows,
// accessible names and tooltips of the widgets under `root`.
inline QStringList shownTexts(const QWidget *root)
{
    QStringList texts;
    for (const QWidget *widget : root->findChildren<QWidget *>()) {
        if (const auto *label = qobject_cast<const QLabel *>(widget))
            texts.append(label->text());
        else if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
            texts.append(button->text());
        else if (const auto *picker = qobject_cast<const QComboBox *>(widget)) {
            for (int row = 0; row < picker->count(); ++row)
                texts.append(picker->itemText(row));
        }
        if (!widget->accessibleName().isEmpty())
            texts.append(widget->accessibleName());
        if (!widget->toolTip().isEmpty())
            texts.append(widget->toolTip());
    }
    return texts;
}

// The expected texts that `shown` lacks. A text counts as shown when it is
// one of them exactly, or follows a button's symbol and two spaces.
inline QStringList missingTexts(const QStringList &shown, const QStringList &expected)
{
    QStringList missing;
    for (const QString &text : expected) {
        const bool found = std::any_of(shown.cbegin(), shown.cend(), [&](const QString &candidate) {
            return candidate == text || candidate.endsWith(QStringLiteral("  ") + text);
        });
        if (!found)
            missing.append(text);
    }
    return missing;
}

} // namespace scenovo::test
