#pragma once

#include "equipment/Equipment.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QVBoxLayout;

namespace scenovo {

class EquipmentStore;

// The editor of the store's selected item. It keeps nothing of its own:
// every edit goes to the store at once, and a store change only refreshes
// the fields whose text differs, so the cursor of the field being typed in
// stays where it is.
class EquipmentDetailView : public QWidget
{
    Q_OBJECT
public:
    explicit EquipmentDetailView(EquipmentStore *store, QWidget *parent = nullptr);

    void refresh();

private:
    QLineEdit *addFieldRow(QVBoxLayout *section, const QString &label, QString Equipment::*field, const char *name);
    QComboBox *makeCategoryPicker(QWidget *parent);
    QComboBox *makeStatusPicker(QWidget *parent);
    QWidget *makeHeader(QWidget *parent);

    EquipmentStore *m_store;
    QLabel *m_title = nullptr;
    QLineEdit *m_name = nullptr;
    QLabel *m_lastChecked = nullptr;
    QLabel *m_badge = nullptr;
    QList<std::pair<QLineEdit *, QString Equipment::*>> m_fields;
    QComboBox *m_category = nullptr;
    QComboBox *m_status = nullptr;
    QPlainTextEdit *m_notes = nullptr;
};

// "Dernière vérification : " and the stamp in the user's locale, "—" for none.
QString lastCheckedText(const std::optional<Equipment> &item);

} // namespace scenovo
