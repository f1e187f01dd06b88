/*
 * Finds or builds a message box under its owner, refreshes its texts and colours, and opens it
 * without blocking the caller.
 */
#include "ui/MessageAlert.h"

#include <QLabel>
#include <QPushButton>

namespace scenovo {

QMessageBox *openMessageAlert(
    QWidget *owner, const QString &objectName, const QString &title, const QString &message, QMessageBox::Icon icon)
{
    // Direct children only, so a box of the same name deeper in the tree is not reused.
    auto *alert = owner->findChild<QMessageBox *>(objectName, Qt::FindDirectChildrenOnly);
    if (!alert) {
        alert = new QMessageBox(icon, title, title, QMessageBox::NoButton, owner);
        alert->setObjectName(objectName);
        alert->setTextFormat(Qt::PlainText);
        QPushButton *ok = alert->addButton(QMessageBox::tr("OK"), QMessageBox::AcceptRole);
        ok->setObjectName(objectName + QStringLiteral("OK"));
        alert->setDefaultButton(ok);
        alert->setEscapeButton(ok);
        alert->setWindowModality(Qt::WindowModal);
    }
    alert->setIcon(icon);
    alert->setWindowTitle(title);
    alert->setText(title);
    alert->setInformativeText(message);
    // Qt creates this label when an informative text is set, so the lookup has to follow that
    // call.
    if (auto *label = alert->findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel")))
        label->setTextFormat(Qt::PlainText);
    alert->setPalette(owner->window()->palette());
    if (!alert->isVisible())
        alert->open();
    return alert;
}

} // namespace scenovo
