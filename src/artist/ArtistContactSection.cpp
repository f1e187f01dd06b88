/*
 * Shows one department's contact in three editable cards and writes their edits to the festival
 * store. The department key last given to refresh() decides, through departmentContactFields(),
 * which artist fields the cards read and write. refresh() has to run before the cards are edited,
 * because it sets the artist id and the key that the writes use.
 */
#include "artist/ArtistContactSection.h"

#include "artist/ArtistBindings.h"
#include "artist/ArtistWidgets.h"
#include "store/FestivalStore.h"

#include <QVBoxLayout>

namespace scenovo {

ArtistContactSection::ArtistContactSection(FestivalStore *store, QWidget *parent)
    : QWidget(parent)
    , m_store(store)
    , m_name(new InfoCard(QStringLiteral("person.crop.circle"), tr("Nom")))
    , m_phone(new InfoCard(QStringLiteral("phone"), tr("Téléphone")))
    , m_email(new InfoCard(QStringLiteral("envelope"), tr("E-mail")))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    m_name->setObjectName(QStringLiteral("contactNameCard"));
    m_phone->setObjectName(QStringLiteral("contactPhoneCard"));
    m_email->setObjectName(QStringLiteral("contactEmailCard"));
    // The cards were made without a parent; adding them to this layout makes them children of the
    // section, which then deletes them.
    column->addWidget(m_name);
    column->addWidget(m_phone);
    column->addWidget(m_email);

    // The fields are picked at the keystroke, from the department shown.
    connect(m_name, &InfoCard::edited, this, [this](const QString &text) {
        writeOptionalText(*m_store, m_sheetArtist, departmentContactFields(m_department).name, text);
    });
    connect(m_phone, &InfoCard::edited, this, [this](const QString &text) {
        writeOptionalText(*m_store, m_sheetArtist, departmentContactFields(m_department).phone, text);
    });
    connect(m_email, &InfoCard::edited, this, [this](const QString &text) {
        writeOptionalText(*m_store, m_sheetArtist, departmentContactFields(m_department).email, text);
    });
}

void ArtistContactSection::refresh(const Artist &sheetArtist, const QString &departmentKey)
{
    // The artist and key are replaced before the cards are filled, so an edit signalled from here
    // on goes to the contact now shown.
    m_sheetArtist = sheetArtist;
    m_department = departmentKey;
    const DepartmentContactFields fields = departmentContactFields(departmentKey);
    m_name->setText(readOptionalText(*m_store, sheetArtist, fields.name));
    m_phone->setText(readOptionalText(*m_store, sheetArtist, fields.phone));
    m_email->setText(readOptionalText(*m_store, sheetArtist, fields.email));
}

} // namespace scenovo
