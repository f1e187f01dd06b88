#pragma once

#include "rider/RiderAnalysis.h"

#include <QList>
#include <QWidget>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace scenovo {

// What an analysis found: file and counts, the technical values, the
// requests, the notes and the checks, with the button that applies it.
class RiderResultsView : public QWidget
{
    Q_OBJECT
public:
    explicit RiderResultsView(QWidget *parent = nullptr);

    void showAnalysis(const RiderAnalysis &analysis);
    QPushButton *applyButton() const { return m_apply; }

private:
    struct FlagRow
    {
        QLabel *symbol;
        QLabel *label;
    };

    QWidget *makeTechnicalColumn();
    QWidget *makeRequestsColumn();
    static void fillLines(QVBoxLayout *layout, QList<QWidget *> &lines, const QStringList &texts, const QString &symbol,
        const QColor &tint);

    QLabel *m_fileName = nullptr;
    QLabel *m_summary = nullptr;
    QPushButton *m_apply = nullptr;
    QList<QLabel *> m_values;
    QList<FlagRow> m_flags;
    QWidget *m_notesSection = nullptr;
    QVBoxLayout *m_notesLines = nullptr;
    QList<QWidget *> m_noteLines;
    QVBoxLayout *m_warningLines = nullptr;
    QList<QWidget *> m_warningLineWidgets;
};

} // namespace scenovo
