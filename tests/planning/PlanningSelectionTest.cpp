/*
 * Checks how clicks, modifier keys and Shift+arrow steps change a planning selection: the selected
 * set, the current artist and the anchor that ranges are measured from. Rows gives random ids
 * one-letter names, so a state can be written as "BCD D B": B to D selected, D current, B anchor.
 * The main test sets a start state, sends each command through run and compares the text after
 * every step, so a later command works on what the earlier ones left.
 */
#include "planning/PlanningSelection.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <map>

using namespace scenovo;

namespace {

// Rows A–E in planning order, and F, an artist that is not listed.
class Rows
{
public:
    Rows()
    {
        // QByteArray leaves out the terminating null that a loop over the bare literal would also
        // visit, so exactly six ids are made.
        for (char c : QByteArray("ABCDEF"))
            m_ids[c] = QUuid::createUuid();
    }

    QUuid id(char row) const { return m_ids.at(row); }
    std::optional<QUuid> optional(char row) const { return row == '-' ? std::nullopt : std::optional<QUuid>(id(row)); }
    QList<QUuid> listed(const char *rows = "ABCDE") const
    {
        QList<QUuid> ids;
        for (const char *c = rows; *c; ++c)
            ids.append(id(*c));
        return ids;
    }
    QSet<QUuid> set(const char *rows) const
    {
        const QList<QUuid> ids = listed(rows);
        return QSet<QUuid>(ids.cbegin(), ids.cend());
    }
    // "B-D" style text of a selection: set, current, anchor.
    QString describe(const PlanningSelection &selection) const
    {
        // Letters come out in map order, so the text doesn't depend on the hash order of the QSet.
        // An empty set leaves nothing before the first space: " C C" means no row selected, C
        // current and C the anchor.
        QString set;
        for (const auto &[name, id] : m_ids) {
            if (selection.selectedArtistIDs.contains(id))
                set.append(QLatin1Char(name));
        }
        return set + QLatin1Char(' ') + name(selection.selectedArtistID) + QLatin1Char(' ')
            + name(selection.selectionAnchorID);
    }

private:
    QChar name(const std::optional<QUuid> &id) const
    {
        if (!id)
            return QLatin1Char('-');
        for (const auto &[name, known] : m_ids) {
            if (known == *id)
                return QLatin1Char(name);
        }
        // An id that isn't one of the six shows as '?', which matches no expected text.
        return QLatin1Char('?');
    }

    std::map<char, QUuid> m_ids;
};

// One command of a sequence: "B" click, "^B" Ctrl-click, "+B" Shift-click,
// "*B" Ctrl+Shift-click, "all" Ctrl+A, "up" Shift+Up, "down" Shift+Down.
void run(PlanningSelection &selection, const Rows &rows, const QList<QUuid> &listed, const QString &command)
{
    // The words must be tested before a row letter is read: "up" would otherwise be taken as row
    // 'p', and id() would throw.
    if (command == QLatin1String("all"))
        return selection.selectAllVisible(listed);
    if (command == QLatin1String("up"))
        return selection.extendSelection(listed, -1);
    if (command == QLatin1String("down"))
        return selection.extendSelection(listed, +1);
    // The last character is the row; a lone letter leaves the modifiers empty, which is a plain
    // click.
    const char row = command.back().toLatin1();
    Qt::KeyboardModifiers modifiers;
    if (command.size() == 2) {
        const QChar prefix = command.front();
        if (prefix == QLatin1Char('^'))
            modifiers = Qt::ControlModifier;
        else if (prefix == QLatin1Char('+'))
            modifiers = Qt::ShiftModifier;
        else if (prefix == QLatin1Char('*'))
            modifiers = Qt::ControlModifier | Qt::ShiftModifier;
    }
    selection.handleRowClick(listed, rows.id(row), modifiers);
}

} // namespace

TEST(PlanningSelection, CommandSequencesOverFiveRows)
{
    // For Shift-click the cases settle where the range starts. Without an anchor the current
    // artist serves: "+E" with C current gives "CDE E C". An anchor that is set but not listed
    // doesn't fall back to the current artist: with anchor F and B current, "+D" gives just "D D
    // D".
    const struct
    {
        const char *label;
        const char *listed;
        // Before the commands: set, current, anchor ('-' for none).
        const char *startSet;
        char startCurrent;
        char startAnchor;
        // Applied in turn to one selection. In the case that starts from BCD with D current and
        // anchor B, the second "down" changes nothing because E is the last row, and the fourth
        // "up" crosses the anchor to give "AB A B".
        const char *commands;
        // After each command: "set current anchor".
        QStringList after;
    } cases[] = {
        {"click selects one row", "ABCDE", "", '-', '-', "B", {"B B B"}},
        {"shift-click from the anchor both ways", "ABCDE", "", '-', '-', "B +D +A", {"B B B", "BCD D B", "AB A B"}},
        {"ctrl-click adds, shift-click drops the rest", "ABCDE", "", '-', '-', "B ^D +E",
            {"B B B", "BD D D", "DE E D"}},
        {"ctrl-click on the only selected row", "ABCDE", "C", 'C', 'C', "^C", {" C C"}},
        {"ctrl+shift-click acts as ctrl-click", "ABCDE", "B", 'B', 'B', "*D *B", {"BD D D", "D B B"}},
        {"shift-click takes the current artist as anchor", "ABCDE", "", 'C', '-', "+E +A", {"CDE E C", "ABC A C"}},
        {"shift-click with nothing to measure from", "ABCDE", "", '-', '-', "+C", {"C C C"}},
        {"shift-click whose anchor is not listed", "ABCDE", "F", 'F', 'F', "+C", {"C C C"}},
        {"shift-click on a row with an unlisted anchor, current listed", "ABCDE", "", 'B', 'F', "+D", {"D D D"}},
        {"shift down then up through the anchor", "ABCDE", "BCD", 'D', 'B', "down down up up up up",
            {"BCDE E B", "BCDE E B", "BCD D B", "BC C B", "B B B", "AB A B"}},
        {"shift up stops at the first row", "ABCDE", "B", 'B', 'B', "up up", {"AB A B", "AB A B"}},
        {"shift up with no anchor selects the last row", "ABCDE", "", '-', '-', "up", {"E E E"}},
        {"shift down with no anchor selects the first row", "ABCDE", "", '-', '-', "down", {"A A A"}},
        {"shift down with an unlisted anchor", "ABCDE", "F", 'F', 'F', "down", {"A A A"}},
        {"shift down with an unlisted current measures from the anchor", "ABCDE", "F", 'F', 'C', "down", {"CD D C"}},
        {"shift keys on an empty list do nothing", "", "B", 'B', 'C', "up down", {"B B C", "B B C"}},
        {"select all keeps the anchor", "ABCDE", "D", 'D', 'D', "all", {"ABCDE A D"}},
        {"select all on an empty list", "", "BC", 'C', 'B', "all", {" C B"}},
        {"select all replaces rows of another day", "ABC", "DE", 'E', 'D', "all", {"ABC A D"}},
        {"click after select all", "ABCDE", "", '-', '-', "all +C", {"ABCDE A -", "ABC C A"}},
    };
    const Rows rows;
    for (const auto &c : cases) {
        // The aggregate takes the anchor before the current artist, the reverse of the order in
        // the table and in describe's text.
        PlanningSelection selection {rows.set(c.startSet), rows.optional(c.startAnchor), rows.optional(c.startCurrent)};
        const QList<QUuid> listed = rows.listed(c.listed);
        const QStringList commands = QString::fromLatin1(c.commands).split(QLatin1Char(' '));
        // Keeps at(i) below in range when a case lists fewer results than commands.
        ASSERT_EQ(commands.size(), c.after.size()) << c.label;
        for (qsizetype i = 0; i < commands.size(); ++i) {
            run(selection, rows, listed, commands.at(i));
            EXPECT_EQ(rows.describe(selection), c.after.at(i)) << c.label << ", after " << commands.at(i).toStdString();
        }
    }
}

TEST(PlanningSelection, SelectOnlyMakesOneOrNone)
{
    const Rows rows;
    // Anchor A, current C. selectOnly must replace all three parts, and nullopt must clear all
    // three.
    PlanningSelection selection {rows.set("ABC"), rows.id('A'), rows.id('C')};
    selection.selectOnly(rows.id('D'));
    EXPECT_EQ(rows.describe(selection), QStringLiteral("D D D"));
    selection.selectOnly(std::nullopt);
    EXPECT_EQ(rows.describe(selection), QStringLiteral(" - -"));
}
