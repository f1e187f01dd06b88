#pragma once

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QToolButton;
class QVBoxLayout;

namespace scenovo {

class ExpandedSections;
class SymbolLabel;

// A section of the sheet that opens and closes: a header (chevron, symbol and
// title, then whatever the host adds) over a body. Its open state is its key
// in the sheet's ExpandedSections, so two sections with one key move together
// and a section keeps its state when the sheet shows another artist.
class CollapsibleSection : public QWidget
{
    Q_OBJECT
public:
    CollapsibleSection(ExpandedSections *expanded, const QString &key, const QString &symbol, const QColor &tint,
        const QString &title, QWidget *parent = nullptr);

    QString key() const { return m_key; }
    // A new key takes that key's open state; the title is shown as it is.
    void setKey(const QString &key);
    void setTitle(const QString &title);
    void setSymbolTint(const QColor &tint);
    QString title() const;
    QColor symbolTint() const;

    bool isExpanded() const;
    void setExpanded(bool expanded);

    QVBoxLayout *body() const { return m_bodyLayout; }
    QWidget *bodyWidget() const { return m_body; }
    QHBoxLayout *header() const { return m_header; }
    QToolButton *toggleButton() const { return m_toggle; }

private:
    void showState();

    ExpandedSections *m_expanded;
    QString m_key;
    QHBoxLayout *m_header;
    QToolButton *m_toggle;
    SymbolLabel *m_symbol;
    QLabel *m_title;
    QWidget *m_body;
    QVBoxLayout *m_bodyLayout;
};

} // namespace scenovo
