/*
 * Builds the results page once in the constructor, then fills it from a RiderAnalysis each time
 * showAnalysis is called. The value labels and flag rows are created once and kept in lists, and
 * showAnalysis matches them to the analysis fields by position. Notes and warnings vary in number,
 * so fillLines deletes their old line widgets and creates new ones. The analysis itself is not
 * stored: what remains after a call is the state of the widgets.
 */
#include "rider/RiderResultsView.h"

#include "ui/InPlaceText.h"
#include "ui/KVXPalette.h"
#include "ui/TextStyles.h"
#include "ui/ViewParts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace scenovo {

namespace {

const QString kCheckSymbol = QStringLiteral("✔");
const QString kMinusSymbol = QStringLiteral("⊖");
const QString kWarningSymbol = QStringLiteral("⚠");

// Installs a margin-free vertical layout on `owner`, which takes ownership of it. Call it once per
// widget, since Qt refuses a second layout on a widget that already has one. The zero margins let
// nested columns line up with their titles.
QVBoxLayout *makeColumn(QWidget *owner, int spacing)
{
    auto *layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    layout->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    return layout;
}

} // namespace

RiderResultsView::RiderResultsView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("riderResults"));
    QVBoxLayout *layout = makeColumn(this, 16);

    auto *summaryRow = new QHBoxLayout;
    auto *summaryTexts = new QVBoxLayout;
    summaryTexts->setSpacing(4);
    m_fileName = plainLabel(QString(), systemFont(13, QFont::DemiBold), this, "riderFileName");
    summaryTexts->addWidget(m_fileName);
    m_summary = plainLabel(QString(), systemFont(11), this, "riderSummary");
    setTextColor(m_summary, secondaryTextColor(this));
    summaryTexts->addWidget(m_summary);
    summaryRow->addLayout(summaryTexts);
    summaryRow->addStretch(1);
    m_apply = new QPushButton(tr("Appliquer à l’artiste"), this);
    m_apply->setObjectName(QStringLiteral("applyButton"));
    m_apply->setDefault(true);
    summaryRow->addWidget(m_apply);
    layout->addLayout(summaryRow);

    auto *columns = new QHBoxLayout;
    columns->setSpacing(16);
    columns->setAlignment(Qt::AlignTop);
    // Equal stretch factors share the spare width between the two columns, and the top alignment
    // keeps the shorter one from being centred against the taller.
    columns->addWidget(makeTechnicalColumn(), 1, Qt::AlignTop);
    columns->addWidget(makeRequestsColumn(), 1, Qt::AlignTop);
    layout->addLayout(columns);

    m_notesSection = new QWidget(this);
    m_notesSection->setObjectName(QStringLiteral("riderNotesSection"));
    // The section title is the first item of this same layout, and note lines are appended below
    // it. fillLines removes just the widgets in its own list, so the title survives a refill.
    m_notesLines = makeColumn(m_notesSection, 10);
    m_notesLines->addWidget(sectionTitle(QStringLiteral("✎"), tr("NOTES EXTRAITES"), m_notesSection));
    layout->addWidget(m_notesSection);

    auto *checks = new QWidget(this);
    QVBoxLayout *checksLayout = makeColumn(checks, 10);
    checksLayout->addWidget(sectionTitle(kWarningSymbol, tr("VÉRIFICATIONS"), checks));
    // A layout of its own keeps the warning lines between the title and the caution text, however
    // often they are rebuilt. It must be nested in checksLayout before the first fillLines call,
    // which finds the parent for new lines through parentWidget().
    m_warningLines = new QVBoxLayout;
    m_warningLines->setSpacing(10);
    checksLayout->addLayout(m_warningLines);
    QLabel *caution
        = plainLabel(tr("Les résultats sont détectés automatiquement et doivent être validés avant exploitation."),
            systemFont(11), checks);
    caution->setWordWrap(true);
    setTextColor(caution, secondaryTextColor(this));
    checksLayout->addWidget(caution);
    layout->addWidget(checks);
}

// Creates the column and appends its value labels to m_values, in the order resolution, frame
// rate, media server, primary input, backup. showAnalysis relies on those positions, so this must
// run once, before the first analysis is shown.
QWidget *RiderResultsView::makeTechnicalColumn()
{
    auto *column = new QWidget(this);
    QVBoxLayout *layout = makeColumn(column, 12);
    layout->addWidget(sectionTitle(QStringLiteral("▭"), tr("DONNÉES TECHNIQUES"), column));
    const QString labels[]
        = {tr("Résolution"), tr("Fréquence"), tr("Media server"), tr("Entrée principale"), tr("Backup")};
    const char *names[]
        = {"valueResolution", "valueFrameRate", "valueMediaServer", "valuePrimaryInput", "valueBackupInput"};
    // The bound has to match both arrays above and the loop over values in showAnalysis. A new row
    // means changing all of them together.
    for (int i = 0; i < 5; ++i) {
        auto *row = new QHBoxLayout;
        QLabel *label = plainLabel(labels[i], systemFont(13), column);
        setTextColor(label, secondaryTextColor(this));
        row->addWidget(label);
        row->addStretch(1);
        QLabel *value = plainLabel(QString(), systemFont(13, QFont::DemiBold), column, names[i]);
        row->addWidget(value);
        layout->addLayout(row);
        m_values.append(value);
    }
    return column;
}

// Works like the technical column, but appends pairs of symbol and label to m_flags, in the order
// LED, IMAG, festival cameras, fibre.
QWidget *RiderResultsView::makeRequestsColumn()
{
    auto *column = new QWidget(this);
    QVBoxLayout *layout = makeColumn(column, 12);
    layout->addWidget(sectionTitle(QStringLiteral("☑"), tr("DEMANDES"), column));
    const QString labels[] = {tr("LED UPSTAGE"), tr("IMAG"), tr("CAPTATION FESTIVAL"), tr("FIBRE")};
    const char *names[] = {"flagLED", "flagIMAG", "flagFestivalCameras", "flagFibre"};
    for (int i = 0; i < 4; ++i) {
        auto *row = new QHBoxLayout;
        row->setSpacing(8);
        QLabel *symbol = plainLabel(QString(), systemFont(13), column);
        // The symbol's object name is derived from the label's, so "flagLED" goes with
        // "flagLEDSymbol" and both can be looked up separately.
        symbol->setObjectName(QString::fromLatin1(names[i]) + QStringLiteral("Symbol"));
        row->addWidget(symbol);
        QLabel *label = plainLabel(labels[i], systemFont(13), column, names[i]);
        row->addWidget(label);
        row->addStretch(1);
        layout->addLayout(row);
        m_flags.append(FlagRow {symbol, label});
    }
    return column;
}

// Replaces the lines in `layout` with one row per text, and an empty `texts` just clears them.
// `lines` must always be the list used with that same layout, as it is the sole record of which
// widgets to remove.
void RiderResultsView::fillLines(
    QVBoxLayout *layout, QList<QWidget *> &lines, const QStringList &texts, const QString &symbol, const QColor &tint)
{
    // Deleting a line widget also deletes its labels and takes it out of the layout. The list is
    // cleared straight after, or the next call would delete the same pointers again.
    qDeleteAll(lines);
    lines.clear();
    QWidget *owner = layout->parentWidget();
    for (const QString &text : texts) {
        auto *line = new QWidget(owner);
        auto *row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        QLabel *mark = plainLabel(symbol, systemFont(13), line);
        setTextColor(mark, tint);
        // The mark stays level with the first line when the text beside it wraps.
        row->addWidget(mark, 0, Qt::AlignTop);
        QLabel *label = plainLabel(text, systemFont(13), line, "lineText");
        label->setWordWrap(true);
        row->addWidget(label, 1);
        layout->addWidget(line);
        lines.append(line);
    }
}

// Can be called again for another analysis: each label, colour and line is set afresh, so nothing
// of the previous result stays on screen.
void RiderResultsView::showAnalysis(const RiderAnalysis &analysis)
{
    setLabelText(m_fileName, analysis.fileName);
    setLabelText(m_summary,
        tr("%1 page(s) • %2 information(s) détectée(s)").arg(analysis.pageCount).arg(analysis.detectedItemCount()));

    // The order must follow the rows made in makeTechnicalColumn, since index i joins a value to
    // its label.
    const std::optional<QString> values[]
        = {analysis.resolution, analysis.frameRate, analysis.mediaServer, analysis.primaryInput, analysis.backupInput};
    for (int i = 0; i < 5; ++i) {
        // An empty string counts as not detected, just like a missing value. The result also
        // guards the dereference on the next line.
        const bool detected = values[i] && !values[i]->isEmpty();
        setLabelText(m_values.at(i), detected ? *values[i] : tr("Non détecté"));
        // Both colours are set explicitly, because a label turned orange by an earlier analysis
        // would otherwise stay so once a value is found.
        setTextColor(m_values.at(i), detected ? primaryTextColor(this) : KVXPalette::accentOrange());
    }

    // Same order as the rows made in makeRequestsColumn, for the same reason.
    const bool flags[]
        = {analysis.requiresLED, analysis.requiresIMAG, analysis.requiresFestivalCameras, analysis.requiresFibre};
    for (int i = 0; i < 4; ++i) {
        const FlagRow &row = m_flags.at(i);
        setLabelText(row.symbol, flags[i] ? kCheckSymbol : kMinusSymbol);
        setTextColor(row.symbol, flags[i] ? KVXPalette::accentGreen() : secondaryTextColor(this));
        // Exposes the state as a property on the label, whose text and colour do not change; the
        // symbol alone shows it.
        row.label->setProperty("detected", flags[i]);
    }

    m_notesSection->setVisible(!analysis.extractedNotes.isEmpty());
    // Runs even when the section has just been hidden, so that lines of an earlier analysis are
    // removed.
    fillLines(m_notesLines, m_noteLines, analysis.extractedNotes, kCheckSymbol, KVXPalette::accentGreen());

    // The warnings area is never left blank. Two warnings give two orange lines, while an empty
    // list gives a single green line saying that no essential data is missing.
    const bool hasWarnings = !analysis.warnings.isEmpty();
    fillLines(m_warningLines, m_warningLineWidgets,
        hasWarnings ? analysis.warnings : QStringList {tr("Aucune donnée essentielle manquante")},
        hasWarnings ? kWarningSymbol : kCheckSymbol,
        hasWarnings ? KVXPalette::accentOrange() : KVXPalette::accentGreen());
}

} // namespace scenovo
