#pragma once

#include "model/Artist.h"
#include "store/ArtistFields.h"

#include <QList>
#include <QStringList>
#include <QToolButton>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;

class QVBoxLayout;

namespace scenovo {

class ArtistCard;
class ExpandedSections;
class FestivalStore;
class NotesEditor;
class OptionMenuButton;
class SymbolLabel;

// The small title over a group of rows ("SOURCE", "SIGNAL PRINCIPAL", …).
QLabel *makeGroupTitle(const QString &title);

// A card of a symbol, a caption and an option menu.
ArtistCard *makePickerRow(const QString &symbol, const QString &caption, OptionMenuButton *menu);

// The title of a row that opens a detail block, with its chevron turned down
// while the block's key is open.
class ExpandingTitle : public QToolButton
{
    Q_OBJECT
public:
    ExpandingTitle(ExpandedSections *expanded, const QString &key, const QString &title, QWidget *parent = nullptr);
    bool isExpanded() const;

private:
    void showState();

    ExpandedSections *m_expanded;
    QString m_key;
};

// A yes/no row (IMAG, CAPTATION FESTIVAL) or a yes/no/unset row (LED UPSTAGE,
// CAPTATION PRODUCTION): symbol green while yes, title opening its block, menu.
class FlagRow : public QWidget
{
    Q_OBJECT
public:
    FlagRow(FestivalStore *store, ExpandedSections *expanded, const QString &symbol, const QString &title,
        ArtistBoolField field, QWidget *parent = nullptr);
    FlagRow(FestivalStore *store, ExpandedSections *expanded, const QString &symbol, const QString &title,
        ArtistOptionalBoolField field, QWidget *parent = nullptr);

    void refresh(const Artist &sheetArtist);
    OptionMenuButton *menu() const { return m_menu; }
    SymbolLabel *symbol() const { return m_symbol; }
    ExpandingTitle *title() const { return m_title; }

private:
    void build(ExpandedSections *expanded, const QString &symbol, const QString &title);

    FestivalStore *m_store;
    Artist m_sheetArtist;
    std::optional<ArtistBoolField> m_flag;
    std::optional<ArtistOptionalBoolField> m_optionalFlag;
    SymbolLabel *m_symbol = nullptr;
    ExpandingTitle *m_title = nullptr;
    OptionMenuButton *m_menu = nullptr;
};

// The four option rows of a video output request; an absent request shows
// the default one and is stored whole at the first choice.
class SpecEditor : public QWidget
{
    Q_OBJECT
public:
    SpecEditor(FestivalStore *store, ArtistSpecField field, const QStringList &resolutions,
        const QStringList &frameRates, const QStringList &inputs, QWidget *parent = nullptr);

    void refresh(const Artist &sheetArtist);
    OptionMenuButton *resolutionMenu() const { return m_menus.at(0); }
    OptionMenuButton *frameRateMenu() const { return m_menus.at(1); }
    OptionMenuButton *primaryInputMenu() const { return m_menus.at(2); }
    OptionMenuButton *backupInputMenu() const { return m_menus.at(3); }

private:
    FestivalStore *m_store;
    ArtistSpecField m_field;
    Artist m_sheetArtist;
    QList<OptionMenuButton *> m_menus;
};

// The notes of a capture request, written whole with the request.
class SpecNotesEditor : public QWidget
{
    Q_OBJECT
public:
    SpecNotesEditor(FestivalStore *store, ArtistSpecField field, QWidget *parent = nullptr);
    void refresh(const Artist &sheetArtist);
    NotesEditor *editor() const { return m_editor; }

private:
    FestivalStore *m_store;
    ArtistSpecField m_field;
    Artist m_sheetArtist;
    NotesEditor *m_editor;
};

// The rows of a custom request list, one per entry, kept by position: a
// refresh changes texts in place and adds or drops rows only at the end.
class CustomItemList : public QWidget
{
    Q_OBJECT
public:
    CustomItemList(FestivalStore *store, ArtistStringListField field, const QString &symbol, QWidget *parent = nullptr);

    void refresh(const Artist &sheetArtist);
    qsizetype rowCount() const { return m_rows.size(); }
    QLineEdit *rowField(qsizetype index) const;
    QToolButton *rowRemoveButton(qsizetype index) const;

private:
    struct Row
    {
        QWidget *card;
        QLineEdit *field;
        QToolButton *remove;
    };
    Row makeRow(qsizetype index);

    FestivalStore *m_store;
    ArtistStringListField m_field;
    QString m_symbol;
    Artist m_sheetArtist;
    QStringList m_items;
    QVBoxLayout *m_column;
    QList<Row> m_rows;
};

} // namespace scenovo
