#pragma once

#include "artist/ArtistDocumentRules.h"
#include "model/ArtistDocument.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QToolButton;
class QVBoxLayout;

namespace scenovo {

class FestivalStore;

// The documents of one artist for one department: listed newest first, added
// from the file dialog or by a drop (expanded or not), opened with the
// desktop's viewer, deleted at once.
class ArtistDocumentsSection : public QWidget
{
    Q_OBJECT
public:
    using FileChooser = std::function<QList<QUrl>(QWidget *parent)>;

    explicit ArtistDocumentsSection(FestivalStore *store, QWidget *parent = nullptr);

    // Another artist or department makes a new section: closed, no message.
    void setTarget(const QUuid &artistID, const QString &department);
    QUuid artistID() const { return m_artistID; }
    QString department() const { return m_department; }
    void refresh();

    QList<ArtistDocument> visibleDocuments() const;
    void chooseDocumentsToImport();
    void importDocuments(const QList<QUrl> &files);
    void openArtistDocument(const ArtistDocument &document);
    void deleteArtistDocument(const ArtistDocument &document);
    void setDropTargeted(bool targeted);

    bool isExpanded() const { return m_isExpanded; }
    void setExpanded(bool expanded);
    bool isDropTargeted() const { return m_isDropTargeted; }
    std::optional<QString> errorMessage() const { return m_errorMessage; }

    // Tests choose files and open documents without a dialog or a viewer.
    void setFileChooser(FileChooser chooser) { m_chooser = std::move(chooser); }
    void setOpener(DocumentOpener opener) { m_opener = std::move(opener); }

    QLabel *titleLabel() const { return m_title; }
    QLabel *countBadge() const { return m_count; }
    QLabel *errorLabel() const { return m_error; }
    QToolButton *toggleButton() const { return m_toggle; }
    QToolButton *addButton() const { return m_add; }
    // The rows shown, in order; each carries its document's name.
    QList<QWidget *> rows() const { return m_rows; }

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    QWidget *makeRow(const ArtistDocument &document);
    void showState();

    FestivalStore *m_store;
    QUuid m_artistID;
    QString m_department = QStringLiteral("video");
    bool m_isDropTargeted = false;
    std::optional<QString> m_errorMessage;
    bool m_isExpanded = false;
    FileChooser m_chooser;
    DocumentOpener m_opener;

    QToolButton *m_toggle;
    QLabel *m_title;
    QLabel *m_count;
    QToolButton *m_add;
    QWidget *m_body;
    QWidget *m_list;
    QVBoxLayout *m_listLayout;
    QWidget *m_dropZone;
    QLabel *m_error;
    QList<QWidget *> m_rows;
    QList<QUuid> m_rowIDs;
};

} // namespace scenovo
