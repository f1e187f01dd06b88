#pragma once

#include "signalflow/SignalFlowDocument.h"
#include "ui/AppStores.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QFileDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QVBoxLayout;

namespace scenovo {

class SignalFlowCanvas;
struct Equipment;

// "Signal Flow Designer": a library of free elements and inventory items to
// add as nodes, a toolbar, and the canvas where nodes are dragged, tapped and
// linked. Every change goes through the signal-flow store; the view keeps
// only its zoom, its grid switch and the name being typed.
class SignalFlowDesignerView : public QWidget
{
    Q_OBJECT
public:
    explicit SignalFlowDesignerView(const AppStores &stores, QWidget *parent = nullptr);

    static QString zoomText(double zoom);
    QString linkButtonLabel() const;

    void addSignalFlowNode();
    void addEquipmentNode(const Equipment &item);
    void beginLinkFromSelection();
    // Writes the page of `nodes` and `links` to `path`; a failure shows the alert.
    void renderSignalFlowPDF(
        const QString &path, const QList<SignalFlowNode> &nodes, const QList<SignalFlowLink> &links);

    SignalFlowCanvas *canvas() const { return m_canvas; }

Q_SIGNALS:
    // The save panel of "Exporter PDF", open; tests answer it.
    void exportPanelOpened(QFileDialog *panel);

private:
    QWidget *makeSidebar();
    QWidget *makeToolbar();
    void rebuildEquipmentRows();
    void refresh();
    void exportSignalFlowPDF();
    static QPointF newNodePosition(qsizetype nodeCount);

    AppStores m_stores;
    SignalFlowCanvas *m_canvas = nullptr;
    QLineEdit *m_newNodeName = nullptr;
    QPushButton *m_addButton = nullptr;
    QVBoxLayout *m_equipmentRows = nullptr;
    QComboBox *m_linkType = nullptr;
    QPushButton *m_linkButton = nullptr;
    QPushButton *m_deleteButton = nullptr;
    QPushButton *m_exportButton = nullptr;
    QCheckBox *m_grid = nullptr;
    QSlider *m_zoom = nullptr;
    QLabel *m_zoomText = nullptr;
};

} // namespace scenovo
