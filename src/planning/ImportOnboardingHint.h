#pragma once

#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <optional>

namespace scenovo {

class FestivalStore;

// "Importez votre planning" with a dotted arrow to the import button, drawn
// over the whole host while the current festival has no artist at all. It
// never takes a click: everything under it stays usable.
class ImportOnboardingHint : public QWidget
{
    Q_OBJECT

public:
    ImportOnboardingHint(QWidget *host, QWidget *importButton, FestivalStore &store);

    // The import button's bottom centre in the host, none while it is not shown.
    std::optional<QPointF> anchorPoint() const;

    void refresh();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *m_host;
    QPointer<QWidget> m_importButton;
    FestivalStore &m_store;
};

} // namespace scenovo
