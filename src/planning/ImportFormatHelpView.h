#pragma once

#include <QWidget>

namespace scenovo {

// The expected layout of an imported planning file, shown as a popup under
// the toolbar's help button.
class ImportFormatHelpView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWidth = 340;

    explicit ImportFormatHelpView(QWidget *parent = nullptr);

    // Opens just under the anchor's bottom edge, centred on it.
    void showBelow(const QWidget *anchor);
};

} // namespace scenovo
