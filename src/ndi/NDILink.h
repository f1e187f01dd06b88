#pragma once

#include <QUrl>
#include <QWidget>

#include <functional>

class QLabel;

namespace scenovo {

// The link to the NDI vendor's web site, in the caption-2 font, and below it,
// when asked for, the trademark line.
class NDILink : public QWidget
{
    Q_OBJECT
public:
    explicit NDILink(bool showsTrademark, QWidget *parent = nullptr);

    static QUrl vendorAddress();
    static QString vendorHostName();

    // Where a click sends the address; the desktop's browser unless replaced.
    void setOpener(std::function<void(const QUrl &)> opener);
    // What a click on the link does.
    void activate();

    QLabel *linkLabel() const { return m_link; }
    QLabel *trademarkLabel() const { return m_trademark; }

    static constexpr int kCaption2PixelSize = 10;

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyColors();

    std::function<void(const QUrl &)> m_opener;
    QLabel *m_link = nullptr;
    QLabel *m_trademark = nullptr;
};

} // namespace scenovo
