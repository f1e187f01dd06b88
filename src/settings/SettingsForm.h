#pragma once

#include "ui/CaptionLabel.h"

#include <QLabel>
#include <QScrollArea>

class QFormLayout;
class QVBoxLayout;

namespace scenovo {

// The page of one settings tab: grouped sections stacked from the top,
// padded 20 px on every edge, scrolling when the window is too small.
class SettingsForm : public QScrollArea
{
    Q_OBJECT
public:
    explicit SettingsForm(QWidget *parent = nullptr);

    // A section under its header; its rows go into the returned layout.
    QFormLayout *addSection(const QString &header, const QString &objectName = QString());

    static constexpr int kPadding = 20;

    // Sets a wrapped label's text and lays its rows out again: a form keeps
    // the row heights it computed for the old text otherwise, cutting a
    // caption that grew until the window is resized.
    static void setWrappedText(QLabel *label, const QString &text);

private:
    QVBoxLayout *m_sections = nullptr;
};

} // namespace scenovo
