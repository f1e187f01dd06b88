/*
 * Holds the diagram being edited, with its selection, the source of a link in progress and the
 * type for new links, and keeps the diagram in signal-flow.json. Construction loads that file or
 * falls back to a default diagram. The setters signal only a real change and do not save; the
 * editing methods change the state, signal it and then save. Only nodes and links reach the file,
 * so the selection and a link in progress are lost on restart.
 */
#include "signalflow/SignalFlowStore.h"

#include "platform/Diagnostics.h"
#include "platform/SafeFile.h"

#include <QDir>

#include <algorithm>

namespace scenovo {

SignalFlowDocument defaultSignalFlowDocument()
{
    const auto node = [](const char16_t *title, const char16_t *subtitle, const char16_t *image, QPointF position) {
        return SignalFlowNode {QUuid::createUuid(), QString::fromUtf16(title), QString::fromUtf16(subtitle),
            QString::fromUtf16(image), position, std::nullopt};
    };
    SignalFlowDocument document;
    document.nodes = {
        node(u"Resolume", u"Playback UHD 50", u"play.rectangle", {180, 210}),
        node(u"Barco E2", u"Main / Backup", u"rectangle.3.group", {500, 210}),
        node(u"MX40 Pro", u"LED Processor", u"rectangle.grid.3x2", {820, 210}),
        node(u"LED UPSTAGE", u"3840 × 2160", u"display", {1140, 210}),
    };
    // Looks ids up by index in document.nodes, so the nodes have to be in place before the first
    // call. Ids are new each time, so two default documents never compare equal.
    const auto link = [&document](int from, int to, SignalLinkType type) {
        return SignalFlowLink {QUuid::createUuid(), document.nodes.at(from).id, document.nodes.at(to).id, type, {}};
    };
    document.links = {
        link(0, 1, SignalLinkType::displayPort),
        link(1, 2, SignalLinkType::fibre),
        link(2, 3, SignalLinkType::network),
    };
    return document;
}

SignalFlowStore::SignalFlowStore(const QString &folder, QObject *parent)
    : QObject(parent)
    , m_filePath(QDir(folder).filePath(QStringLiteral("signal-flow.json")))
    , m_file(m_filePath)
{
    // Creates missing parent folders too, so that a later save has a place for the file.
    QDir().mkpath(folder);
    load();
}

void SignalFlowStore::load()
{
    DataFileRead found = m_file.read();
    std::optional<SignalFlowDocument> decoded;
    if (found.outcome == DataFileRead::Outcome::read) {
        decoded = decodeSignalFlowDocument(found.bytes);
        // Hands over the undecodable bytes before any save can replace them.
        if (!decoded)
            m_file.keepBeforeReplacing(std::move(found.bytes));
    }
    // A valid document without nodes stays empty; the defaults step in only when nothing was
    // decoded, and they reach the file with the first save.
    SignalFlowDocument document = decoded ? std::move(*decoded) : defaultSignalFlowDocument();
    m_nodes = std::move(document.nodes);
    m_links = std::move(document.links);
    // Set without a signal: the constructor calls this, and nothing can be connected yet.
    if (!m_nodes.isEmpty())
        m_selectedNodeID = m_nodes.first().id;
}

void SignalFlowStore::setNodes(QList<SignalFlowNode> nodes)
{
    if (nodes == m_nodes)
        return;
    m_nodes = std::move(nodes);
    Q_EMIT nodesChanged();
}

void SignalFlowStore::setLinks(QList<SignalFlowLink> links)
{
    if (links == m_links)
        return;
    m_links = std::move(links);
    Q_EMIT linksChanged();
}

void SignalFlowStore::setSelectedNodeID(const std::optional<QUuid> &id)
{
    if (id == m_selectedNodeID)
        return;
    m_selectedNodeID = id;
    Q_EMIT selectedNodeIDChanged();
}

void SignalFlowStore::setPendingSourceID(const std::optional<QUuid> &id)
{
    if (id == m_pendingSourceID)
        return;
    m_pendingSourceID = id;
    Q_EMIT pendingSourceIDChanged();
}

void SignalFlowStore::setSelectedLinkType(SignalLinkType type)
{
    if (type == m_selectedLinkType)
        return;
    m_selectedLinkType = type;
    Q_EMIT selectedLinkTypeChanged();
}

void SignalFlowStore::addNode(const SignalFlowNode &node)
{
    // The node joins the list before it is selected, so a slot on selectedNodeIDChanged can
    // already find it.
    m_nodes.append(node);
    Q_EMIT nodesChanged();
    setSelectedNodeID(node.id);
    saveSignalFlow();
}

void SignalFlowStore::saveSignalFlow()
{
    const auto bytes = encodeSignalFlowDocument(SignalFlowDocument {m_nodes, m_links});
    if (!bytes) {
        logDiagnostic(QStringLiteral("The signal flow was not saved: a node position is not a finite number"));
        // Nothing is written, so the file keeps its earlier content while the change stays in
        // memory.
        return;
    }
    m_file.write(*bytes);
}

void SignalFlowStore::moveNode(const QUuid &id, const QPointF &position)
{
    const auto it
        = std::find_if(m_nodes.cbegin(), m_nodes.cend(), [&id](const SignalFlowNode &n) { return n.id == id; });
    if (it == m_nodes.cend())
        return;
    const qsizetype index = it - m_nodes.cbegin();
    const QPointF old = m_nodes.at(index).position;
    if (old.x() != position.x() || old.y() != position.y()) {
        m_nodes[index].position = position;
        Q_EMIT nodesChanged();
    }
    // Runs even when the position is unchanged, so each call with a known id saves.
    saveSignalFlow();
}

void SignalFlowStore::selectOrConnectNode(const QUuid &id)
{
    setSelectedNodeID(id);
    // Tapping the pending source itself only selects it, and the link stays pending.
    if (!m_pendingSourceID || *m_pendingSourceID == id)
        return;
    const QUuid source = *m_pendingSourceID;
    // Direction counts but type does not: a second link from A to B is refused even with another
    // type, while B to A is allowed.
    const bool exists = std::any_of(m_links.cbegin(), m_links.cend(),
        [&](const SignalFlowLink &link) { return link.sourceID == source && link.destinationID == id; });
    if (!exists) {
        m_links.append(SignalFlowLink {QUuid::createUuid(), source, id, m_selectedLinkType, {}});
        Q_EMIT linksChanged();
    }
    // A refused duplicate ends the pending state as well.
    setPendingSourceID(std::nullopt);
    saveSignalFlow();
}

void SignalFlowStore::deleteSelectedNode()
{
    if (!m_selectedNodeID)
        return;
    const QUuid removed = *m_selectedNodeID;
    QList<SignalFlowNode> nodes = m_nodes;
    nodes.removeIf([&removed](const SignalFlowNode &node) { return node.id == removed; });
    QList<SignalFlowLink> links = m_links;
    // Links at either end go with the node, or they would name one that no longer exists.
    links.removeIf(
        [&removed](const SignalFlowLink &link) { return link.sourceID == removed || link.destinationID == removed; });
    // Slots on nodesChanged still see the old links; paintLinks passes over those whose node is
    // gone.
    setNodes(std::move(nodes));
    setLinks(std::move(links));
    // Reads m_nodes after the removal, so the selection falls on the first node left, or on none.
    setSelectedNodeID(m_nodes.isEmpty() ? std::nullopt : std::optional<QUuid>(m_nodes.first().id));
    setPendingSourceID(std::nullopt);
    saveSignalFlow();
}

} // namespace scenovo
