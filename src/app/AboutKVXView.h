#pragma once

#include <QDialog>
#include <QStringList>
#include <QVariant>
#include <QWidget>

class QLabel;

namespace scenovo {

// The legal texts in the bundle, in the order they are shown.
QStringList legalNoticePaths();

// The readable UTF-8 texts of `paths`, in order, joined by a blank-line framed
// rule; unreadable or missing files are left out, none read gives "".
QString legalNoticeText(const QStringList &paths);
QString legalNoticeText();

// The version as the bundle gives it: a text value, else "1.0.0".
QString appVersionString(const QVariant &bundleVersion);
QString appVersionString();

// The About window's content: logo, name, tagline, version, rights line, the
// NDI trademark notice and the button that opens the legal texts.
class AboutKVXView : public QWidget
{
    Q_OBJECT
public:
    explicit AboutKVXView(QWidget *parent = nullptr);

    // The legal-text sheet while it is shown, else null.
    QDialog *licenseSheet() const { return m_licenseSheet; }

public Q_SLOTS:
    void showLicense();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refreshDatedLines();

    QLabel *m_versionLine = nullptr;
    QLabel *m_rightsLine = nullptr;
    QDialog *m_licenseSheet = nullptr;
};

// A plain viewer of legal notices with a "Fermer" button on Return.
class LicenseView : public QDialog
{
    Q_OBJECT
public:
    explicit LicenseView(const QString &text, QWidget *parent = nullptr);
    QString text() const { return m_text; }

private:
    QString m_text;
};

} // namespace scenovo
