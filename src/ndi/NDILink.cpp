/*
 * Shows the vendor's host name as an underlined label that acts as a link, with an optional
 * trademark line below. eventFilter catches the mouse release on the label and calls activate,
 * which hands the address to the replaceable m_opener. applyColors derives the label colours from
 * this widget's palette and runs again when that palette changes.
 */
#include "ndi/NDILink.h"

#include "ui/TextStyles.h"

#include <QDesktopServices>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace scenovo {

NDILink::NDILink(bool showsTrademark, QWidget *parent)
    : QWidget(parent)
    , m_opener([](const QUrl &url) { QDesktopServices::openUrl(url); })
{
    setObjectName(QStringLiteral("ndiLink"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);

    m_link = new QLabel(vendorHostName(), this);
    m_link->setObjectName(QStringLiteral("ndiLinkLabel"));
    m_link->setTextFormat(Qt::PlainText);
    QFont linkFont = systemFont(kCaption2PixelSize);
    linkFont.setUnderline(true);
    m_link->setFont(linkFont);
    m_link->setCursor(Qt::PointingHandCursor);
    m_link->setToolTip(vendorAddress().toString());
    // A QLabel has no clicked signal, so its mouse events are watched in eventFilter.
    m_link->installEventFilter(this);
    column->addWidget(m_link, 0, Qt::AlignLeft);

    if (showsTrademark) {
        m_trademark = new QLabel(tr("NDI® est une marque déposée de Vizrt NDI AB"), this);
        m_trademark->setObjectName(QStringLiteral("ndiTrademark"));
        m_trademark->setTextFormat(Qt::PlainText);
        m_trademark->setFont(systemFont(kCaption2PixelSize));
        column->addWidget(m_trademark, 0, Qt::AlignLeft);
    }
    applyColors();
}

QUrl NDILink::vendorAddress()
{
    return QUrl(QStringLiteral("https://ndi.video/"));
}

QString NDILink::vendorHostName()
{
    return QStringLiteral("ndi.video");
}

void NDILink::setOpener(std::function<void(const QUrl &)> opener)
{
    m_opener = std::move(opener);
}

void NDILink::activate()
{
    // Calling an empty std::function would throw, so an empty opener makes the click do nothing.
    if (m_opener)
        m_opener(vendorAddress());
}

bool NDILink::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_link && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // The label still gets the release when the pointer has left it after the press, so the
        // position check lets the user cancel by dragging away.
        if (mouse->button() == Qt::LeftButton && m_link->rect().contains(mouse->position().toPoint())) {
            activate();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void NDILink::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applyColors();
}

void NDILink::applyColors()
{
    // Works on a copy of the label's palette so that its other colour roles stay as they are.
    // Setting a child's palette sends no PaletteChange to this widget, so changeEvent does not
    // loop.
    QPalette linkPalette = m_link->palette();
    linkPalette.setColor(QPalette::WindowText, palette().color(QPalette::Link));
    m_link->setPalette(linkPalette);
    if (m_trademark) {
        QPalette secondary = m_trademark->palette();
        secondary.setColor(QPalette::WindowText, secondaryTextColor(this));
        m_trademark->setPalette(secondary);
    }
}

} // namespace scenovo
