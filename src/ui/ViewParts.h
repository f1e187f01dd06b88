#pragma once

#include <QList>
#include <QString>

class QLabel;
class QSplitter;
class QWidget;

namespace scenovo {

// "<symbol>  <TITLE>" over a section, small, bold and in the secondary shade.
QLabel *sectionTitle(const QString &symbol, const QString &title, QWidget *parent);

// Fills `window` with a sidebar and a detail side by side, the detail taking
// the extra width; neither can be collapsed away.
QSplitter *installSidebarSplit(QWidget *window, QWidget *sidebar, QWidget *detail, const QList<int> &sizes);

} // namespace scenovo
