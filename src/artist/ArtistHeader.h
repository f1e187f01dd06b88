#pragma once

#include "model/Artist.h"

#include <QColor>
#include <QColorDialog>
#include <QPointer>
#include <QToolButton>
#include <QWidget>

class QLabel;

namespace scenovo {

class FestivalStore;
class OptionMenuButton;

// The round well showing the name colour; a click opens the colour dialog.
class NameColorWell : public QToolButton
{
    Q_OBJECT
public:
    explicit NameColorWell(QWidget *parent = nullptr);
    void setColor(const QColor &color);
    QColor color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
};

// The top of the sheet: the artist's name in its colour, the stage picker and
// the colour well.
class ArtistHeader : public QWidget
{
    Q_OBJECT
public:
    ArtistHeader(FestivalStore *store, QWidget *parent = nullptr);

    void refresh(const Artist &sheetArtist);

    QLabel *nameLabel() const { return m_name; }
    OptionMenuButton *stagePicker() const { return m_stage; }
    NameColorWell *colorWell() const { return m_well; }
    // The colour dialog while it is open, else null.
    QColorDialog *colorDialog() const { return m_dialog; }
    // The colour the name is drawn in (the palette's text colour for none).
    QColor nameColor() const;

private:
    void openColorDialog();

    FestivalStore *m_store;
    Artist m_sheetArtist;
    QLabel *m_name;
    OptionMenuButton *m_stage;
    NameColorWell *m_well;
    QPointer<QColorDialog> m_dialog;
};

} // namespace scenovo
