#pragma once

#include "ui/InPlaceText.h"

#include <QColor>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QString>
#include <QToolButton>

#include <functional>

class QBoxLayout;
class QLineEdit;
class QMenu;

namespace scenovo {

// The desktop theme's icon standing for one of the sheet's symbol names.
QString themeIconName(const QString &symbol);

// Secondary and tertiary texts follow the window's appearance: marked once,
// coloured again by applyTones whenever the palette changes.
enum class TextTone { secondary, tertiary };
void markTone(QWidget *widget, TextTone tone);
void applyTones(QWidget *root);

// A row of the sheet drawn on the card background in a rounded rectangle.
class ArtistCard : public QFrame
{
    Q_OBJECT
public:
    ArtistCard(Qt::Orientation orientation, qreal radius, const QMargins &padding, QWidget *parent = nullptr);
    QBoxLayout *box() const { return m_box; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QBoxLayout *m_box;
    qreal m_radius;
};

// One theme icon drawn in a colour, in a fixed-width frame.
class SymbolLabel : public QLabel
{
    Q_OBJECT
public:
    SymbolLabel(const QString &symbol, const QColor &tint, int frameWidth, QWidget *parent = nullptr);
    void setTint(const QColor &tint);
    QColor tint() const { return m_tint; }
    QString symbol() const { return m_symbol; }

private:
    void redraw();

    QString m_symbol;
    QColor m_tint;
};

// An option menu: a flat button labelled with the value, whose menu opens at
// once on press. The host fills the menu once, or on every opening through
// setEntriesBuilder when its entries follow the data.
class OptionMenuButton : public QToolButton
{
    Q_OBJECT
public:
    explicit OptionMenuButton(QWidget *parent = nullptr);

    void setValueText(const QString &value, const QString &placeholder);
    QString valueText() const { return text(); }

    QMenu *entries() const { return m_menu; }
    QAction *addOption(const QString &title, std::function<void()> action);
    QAction *addOption(QMenu *menu, const QString &title, std::function<void()> action);
    // Rebuilds the entries each time the menu is about to show.
    void setEntriesBuilder(std::function<void(OptionMenuButton *)> builder);

private:
    QMenu *m_menu;
};

// A notes editor that writes on every change the user makes and takes store
// values in place: the cursor stays, nothing is written back.
class NotesEditor : public QPlainTextEdit
{
    Q_OBJECT
public:
    NotesEditor(int minimumHeight, QWidget *parent = nullptr);
    void setTextInPlace(const QString &text);

Q_SIGNALS:
    void edited(const QString &text);

private:
    bool m_refilling = false;
};

// The card of one text field: symbol, caption, then the field.
class InfoCard : public ArtistCard
{
    Q_OBJECT
public:
    InfoCard(const QString &symbol, const QString &caption, QWidget *parent = nullptr);
    QLineEdit *field() const { return m_field; }
    void setText(const QString &text);
    void setCaption(const QString &caption);

Q_SIGNALS:
    void edited(const QString &text);

private:
    QLabel *m_caption;
    QLineEdit *m_field;
};

} // namespace scenovo
