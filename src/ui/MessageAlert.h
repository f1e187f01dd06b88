#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

namespace scenovo {

// Opens the alert of `owner` named `objectName`, building it once: window-modal,
// the title repeated as its main text (a window-modal dialog may be drawn
// without a title bar), the message under it as plain text (it may name a
// user's file holding "<"), one "OK" button named `objectName` + "OK", and the
// owner window's colours. An alert already open takes the new message.
QMessageBox *openMessageAlert(QWidget *owner, const QString &objectName, const QString &title, const QString &message,
    QMessageBox::Icon icon = QMessageBox::Warning);

} // namespace scenovo
