#pragma once

#include "settings/SettingsForm.h"
#include "ui/AppStores.h"

#include <QPointer>

class QCheckBox;
#include <QFileDialog>
class QPushButton;

namespace scenovo {

class SettingsLogoPreview;

// "Identité": the festival logo and the user's or company's logo of the
// current festival, each with the switch that shows it.
class SettingsIdentityTab : public SettingsForm
{
    Q_OBJECT
public:
    // Which logo an open file panel fills.
    enum class LogoImportTarget { festival, operatorLogo };

    explicit SettingsIdentityTab(const AppStores &stores, QWidget *parent = nullptr);

    // Opens a file panel of its own for one image file; its answer goes to
    // handleLogoPanelResponse.
    QFileDialog *chooseLogo(LogoImportTarget target);
    void handleLogoPanelResponse(int result, QFileDialog *panel, LogoImportTarget target);
    void applyFestivalLogoFile(const QString &path);
    void applyOperatorLogoFile(const QString &path);
    void clearFestivalLogo();
    void clearOperatorLogo();

    // The one filter of the panel: every image format the program can read.
    static QString imageNameFilter();

    QCheckBox *festivalLogoToggle() const { return m_festivalToggle; }
    QCheckBox *operatorLogoToggle() const { return m_operatorToggle; }
    QPushButton *chooseFestivalLogoButton() const { return m_chooseFestival; }
    QPushButton *removeFestivalLogoButton() const { return m_removeFestival; }
    QPushButton *chooseOperatorLogoButton() const { return m_chooseOperator; }
    QPushButton *removeOperatorLogoButton() const { return m_removeOperator; }
    SettingsLogoPreview *festivalPreview() const { return m_festivalPreview; }
    SettingsLogoPreview *operatorPreview() const { return m_operatorPreview; }
    QFileDialog *logoPanel() const { return m_panel; }

Q_SIGNALS:
    // The sentence the "Import du logo" alert shows.
    void logoImportFailed(const QString &message);

private:
    void applyLogoFile(const QString &path, LogoImportTarget target);
    void refresh();

    AppStores m_stores;
    QCheckBox *m_festivalToggle = nullptr;
    QCheckBox *m_operatorToggle = nullptr;
    QPushButton *m_chooseFestival = nullptr;
    QPushButton *m_removeFestival = nullptr;
    QPushButton *m_chooseOperator = nullptr;
    QPushButton *m_removeOperator = nullptr;
    SettingsLogoPreview *m_festivalPreview = nullptr;
    SettingsLogoPreview *m_operatorPreview = nullptr;
    QPointer<QFileDialog> m_panel;
};

} // namespace scenovo
