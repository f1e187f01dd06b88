/*
 * Builds two pieces of window furniture: a styled section heading and a two-pane splitter.
 */
#include "ui/ViewParts.h"

#include "ui/InPlaceText.h"
#include "ui/TextStyles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>

namespace scenovo {

QLabel *sectionTitle(const QString &symbol, const QString &title, QWidget *parent)
{
    QLabel *label = plainLabel(symbol + QStringLiteral("  ") + title, systemFont(11, QFont::Bold), parent);
    // The shade is read from the parent's palette, so parent must not be null.
    setTextColor(label, secondaryTextColor(parent));
    return label;
}

QSplitter *installSidebarSplit(QWidget *window, QWidget *sidebar, QWidget *detail, const QList<int> &sizes)
{
    auto *layout = new QHBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *split = new QSplitter(Qt::Horizontal, window);
    split->setChildrenCollapsible(false);
    split->addWidget(sidebar);
    split->addWidget(detail);
    // Index 1 is the detail because it was added second; swapping the addWidget calls would make
    // the sidebar stretch.
    split->setStretchFactor(1, 1);
    split->setSizes(sizes);
    layout->addWidget(split);
    return split;
}

} // namespace scenovo
