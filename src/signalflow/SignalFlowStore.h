#pragma once

#include "platform/SafeFile.h"
#include "platform/StoreFolder.h"
#include "signalflow/SignalFlowDocument.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QUuid>

#include <optional>

namespace scenovo {

// The sample diagram: media server to processor to LED processor to screen.
// Fresh identifiers on every call.
SignalFlowDocument defaultSignalFlowDocument();

// The one owner of the diagram and of "signal-flow.json", plus the designer's
// selection and the link being made. Every diagram change is written at once.
class SignalFlowStore : public QObject
{
    Q_OBJECT

public:
    explicit SignalFlowStore(const QString &folder = defaultStoreFolder(), QObject *parent = nullptr);

    const QList<SignalFlowNode> &nodes() const { return m_nodes; }
    const QList<SignalFlowLink> &links() const { return m_links; }
    std::optional<QUuid> selectedNodeID() const { return m_selectedNodeID; }
    std::optional<QUuid> pendingSourceID() const { return m_pendingSourceID; }
    SignalLinkType selectedLinkType() const { return m_selectedLinkType; }
    QString filePath() const { return m_filePath; }

    void setSelectedNodeID(const std::optional<QUuid> &id);
    void setPendingSourceID(const std::optional<QUuid> &id);
    void setSelectedLinkType(SignalLinkType type);
    // Appends the node, selects it and saves.
    void addNode(const SignalFlowNode &node);

    void saveSignalFlow();
    void moveNode(const QUuid &id, const QPointF &position);
    // A tap on a node: selects it and, when a link is armed on another node,
    // makes that link unless the same direction already exists.
    void selectOrConnectNode(const QUuid &id);
    void deleteSelectedNode();

Q_SIGNALS:
    void nodesChanged();
    void linksChanged();
    void selectedNodeIDChanged();
    void pendingSourceIDChanged();
    void selectedLinkTypeChanged();

private:
    void load();
    void setNodes(QList<SignalFlowNode> nodes);
    void setLinks(QList<SignalFlowLink> links);

    QString m_filePath;
    DataFile m_file;
    QList<SignalFlowNode> m_nodes;
    QList<SignalFlowLink> m_links;
    std::optional<QUuid> m_selectedNodeID;
    std::optional<QUuid> m_pendingSourceID;
    SignalLinkType m_selectedLinkType = SignalLinkType::sdi;
};

} // namespace scenovo
