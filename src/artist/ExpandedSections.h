#pragma once

#include <QObject>
#include <QSet>
#include <QString>

namespace scenovo {

// The keys of the sheet's open sections. It belongs to the sheet, not to the
// artist shown, so an open section stays open for the next artist; sections
// built with the same key open and close together.
class ExpandedSections : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    bool contains(const QString &key) const { return m_keys.contains(key); }
    QSet<QString> keys() const { return m_keys; }
    void setExpanded(const QString &key, bool expanded);
    void toggle(const QString &key) { setExpanded(key, !contains(key)); }

Q_SIGNALS:
    void changed(const QString &key);

private:
    QSet<QString> m_keys;
};

} // namespace scenovo
