#pragma once

#include <QHash>
#include <QRect>
#include <QString>

class QWidget;

namespace scenovo {

// Marks a widget as the target of a guided-tour step; its own bounds are the
// target. A widget carries at most one identifier.
void tourAnchor(QWidget *widget, const QString &identifier);
QString tourAnchorIdentifier(const QWidget *widget);

// Every target shown inside `root`, in `space`'s coordinates. When two widgets
// carry the same identifier, the later one in the widget tree wins.
QHash<QString, QRect> collectTourAnchors(const QWidget *root, const QWidget *space);

} // namespace scenovo
