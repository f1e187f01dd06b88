/*
 * Stores tour identifiers as dynamic properties on widgets, then gathers the rectangles of the
 * marked ones.
 */
#include "ui/TourAnchor.h"

#include <QVariant>
#include <QWidget>

namespace scenovo {

namespace {

constexpr char kAnchorProperty[] = "kvxTourAnchor";

} // namespace

void tourAnchor(QWidget *widget, const QString &identifier)
{
    widget->setProperty(kAnchorProperty, identifier);
}

QString tourAnchorIdentifier(const QWidget *widget)
{
    return widget->property(kAnchorProperty).toString();
}

QHash<QString, QRect> collectTourAnchors(const QWidget *root, const QWidget *space)
{
    QHash<QString, QRect> anchors;
    // Descendants only: an identifier on root itself is not collected.
    const QList<QWidget *> widgets = root->findChildren<QWidget *>();
    for (const QWidget *widget : widgets) {
        const QString identifier = tourAnchorIdentifier(widget);
        // Visibility is judged relative to root, so root itself may still be hidden.
        if (identifier.isEmpty() || !widget->isVisibleTo(root))
            continue;
        // The route goes through the window because neither widget need contain the other; both
        // must belong to the same window.
        const QPoint topLeft = widget->mapTo(space->window(), QPoint(0, 0));
        const QPoint inSpace = space->mapFrom(space->window(), topLeft);
        anchors.insert(identifier, QRect(inSpace, widget->size()));
    }
    return anchors;
}

} // namespace scenovo
