#pragma once

#include <QObject>

#include <array>

namespace scenovo {

// The five column widths of one planning table, the panel's view state: each
// panel starts from the defaults and never saves them.
class PlanningColumns : public QObject
{
    Q_OBJECT
public:
    enum Column { Show, ArtistName, GetIn, Balance, LineCheck, Count };

    static constexpr int kMinWidth = 48;
    static constexpr std::array<int, Count> kDefaultWidths = {138, 270, 74, 122, 118};
    // The gap between two cells of a row, where the header has its handle.
    static constexpr int kSpacing = 10;

    explicit PlanningColumns(QObject *parent = nullptr)
        : QObject(parent)
    { }

    int width(int column) const { return m_widths.at(column); }
    const std::array<int, Count> &widths() const { return m_widths; }
    // The two columns on either side of a handle.
    void setPair(int leadingColumn, int leadingWidth, int trailingWidth)
    {
        if (m_widths.at(leadingColumn) == leadingWidth && m_widths.at(leadingColumn + 1) == trailingWidth)
            return;
        m_widths.at(leadingColumn) = leadingWidth;
        m_widths.at(leadingColumn + 1) = trailingWidth;
        Q_EMIT changed();
    }

Q_SIGNALS:
    void changed();

private:
    std::array<int, Count> m_widths = kDefaultWidths;
};

} // namespace scenovo
