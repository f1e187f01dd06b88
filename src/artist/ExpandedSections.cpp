/*
 * Adds or removes a key and emits changed only when its membership really flips.
 */
#include "artist/ExpandedSections.h"

namespace scenovo {

void ExpandedSections::setExpanded(const QString &key, bool expanded)
{
    if (expanded == m_keys.contains(key))
        return;
    if (expanded)
        m_keys.insert(key);
    else
        m_keys.remove(key);
    Q_EMIT changed(key);
}

} // namespace scenovo
