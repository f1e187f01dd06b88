#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace scenovo {

// Asks for a sheet's share link; "Importer" stays off while the field holds
// nothing but blanks.
class GoogleSheetLinkPrompt : public QDialog
{
    Q_OBJECT

public:
    explicit GoogleSheetLinkPrompt(QWidget *parent = nullptr);

    // Shows the prompt with an empty field, without blocking.
    void openEmpty();
    QString link() const;

Q_SIGNALS:
    // The link as typed; the reader trims it.
    void importRequested(const QString &link);

private:
    void refreshImportButton();

    QLineEdit *m_field = nullptr;
    QPushButton *m_importButton = nullptr;
};

} // namespace scenovo
