/*
 * Builds a window-modal prompt for a share link and reports the text by signal once the user
 * confirms. Each edit re-evaluates the import button, so its enabled state doubles as the validity
 * check on acceptance.
 */
#include "planning/GoogleSheetLinkPrompt.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace scenovo {

GoogleSheetLinkPrompt::GoogleSheetLinkPrompt(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("googleSheetPrompt"));
    setWindowTitle(tr("Importer un Google Sheet"));
    setWindowModality(Qt::WindowModal);

    auto *message = new QLabel(tr("Collez le lien de partage. La feuille doit \u00eatre accessible \u00e0 \u00ab Toute "
                                  "personne disposant du lien \u00bb."),
        this);
    message->setObjectName(QStringLiteral("googleSheetPromptMessage"));
    message->setWordWrap(true);
    message->setTextFormat(Qt::PlainText);

    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("googleSheetLinkField"));
    m_field->setPlaceholderText(tr("Lien de partage Google Sheets"));
    m_field->setMinimumWidth(360);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *cancel = buttons->addButton(tr("Annuler"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("googleSheetCancelButton"));
    m_importButton = buttons->addButton(tr("Importer"), QDialogButtonBox::AcceptRole);
    m_importButton->setObjectName(QStringLiteral("googleSheetImportButton"));
    // Enter in the field triggers this button.
    m_importButton->setDefault(true);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(message);
    layout->addWidget(m_field);
    layout->addWidget(buttons);

    connect(m_field, &QLineEdit::textChanged, this, &GoogleSheetLinkPrompt::refreshImportButton);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (!m_importButton->isEnabled())
            return;
        // The text is copied before the dialog closes, and the signal comes last, so a listener
        // runs with the prompt already accepted and may reopen and clear it without losing the
        // link.
        const QString typed = m_field->text();
        accept();
        Q_EMIT importRequested(typed);
    });
    // The field starts empty without a textChanged signal, so the initial state is set here.
    refreshImportButton();
}

void GoogleSheetLinkPrompt::openEmpty()
{
    // Clearing first also switches the import button off if a link was left from the previous use.
    m_field->clear();
    open();
    m_field->setFocus();
}

QString GoogleSheetLinkPrompt::link() const
{
    return m_field->text();
}

void GoogleSheetLinkPrompt::refreshImportButton()
{
    // Trimming serves only this test; the field keeps its blanks, and a text of spaces alone
    // leaves the button off.
    m_importButton->setEnabled(!m_field->text().trimmed().isEmpty());
}

} // namespace scenovo
