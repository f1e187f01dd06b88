/*
 * Shows the about window, with logo, version, rights and NDI notice, and opens a dialog holding
 * the licence texts on request. The constructor lays out fixed content and leaves the version and
 * rights labels empty; one refresh function fills them, at construction and again at each show.
 * The licence text is read from the embedded resources only when the button is clicked, then
 * handed to the dialog as one string.
 */
#include "app/AboutKVXView.h"

#include <QCalendar>
#include <QDate>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringDecoder>
#include <QVBoxLayout>

namespace scenovo {

// Declared by hand, as no included header is relied on for it; the signature must match the
// definition in Version.cpp.
const char *versionString();

namespace {

// `opacity` runs from 0 (transparent) to 1 (solid).
QColor whiteAt(qreal opacity)
{
    QColor color(Qt::white);
    color.setAlphaF(opacity);
    return color;
}

// The colour goes through the palette's WindowText role, not a style sheet. `tracking` is an
// absolute number of pixels added between letters, so it does not scale with `pixelSize`. The
// label belongs to `parent`.
QLabel *textLine(
    const QString &text, int pixelSize, QFont::Weight weight, qreal tracking, const QColor &color, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    font.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    label->setAlignment(Qt::AlignHCenter);
    return label;
}

} // namespace

// The order here is the order in which the texts appear in the dialog.
QStringList legalNoticePaths()
{
    return {QStringLiteral(":/Licence.txt"), QStringLiteral(":/Licences-NDI.txt")};
}

// A file that cannot be opened, fails while being read or is not valid UTF-8 is left out whole,
// and the others still show. The separator stands only between texts that were kept, so one
// survivor shows without it, and none gives an empty string.
QString legalNoticeText(const QStringList &paths)
{
    QStringList texts;
    for (const QString &path : paths) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            continue;
        // The error flag is meaningful only once the bytes have been decoded into `text`, hence
        // the check after that line.
        QStringDecoder decoder(QStringDecoder::Utf8);
        QString text = decoder(bytes);
        if (decoder.hasError())
            continue;
        texts.append(text);
    }
    return texts.join(QStringLiteral("\n\n────────\n\n"));
}

QString legalNoticeText()
{
    return legalNoticeText(legalNoticePaths());
}

// Only a variant that really holds a QString is accepted. An invalid one, a number or a QByteArray
// gives "1.0.0", with no conversion tried, while an empty QString is returned as it is.
QString appVersionString(const QVariant &bundleVersion)
{
    if (bundleVersion.typeId() == QMetaType::QString)
        return bundleVersion.toString();
    return QStringLiteral("1.0.0");
}

// Wrapping the build's version in a QString first is what lets it pass the type check above; a raw
// `const char *` would not be held as a QString.
QString appVersionString()
{
    return appVersionString(QVariant(QString::fromLatin1(versionString())));
}

AboutKVXView::AboutKVXView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("aboutView"));
    setFixedWidth(380);
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, Qt::black);
    setPalette(background);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 32, 32, 32);
    layout->setSpacing(18);

    auto *logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("aboutLogo"));
    const QPixmap picture(QStringLiteral(":/KVXLogo.png"));
    // Without the picture the label stays blank but keeps its 150 by 150 square, so the lines
    // below do not move.
    if (!picture.isNull())
        logo->setPixmap(picture.scaled(150, 150, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    logo->setFixedSize(150, 150);
    logo->setAlignment(Qt::AlignCenter);
    layout->addWidget(logo, 0, Qt::AlignHCenter);

    auto *titleBlock = new QVBoxLayout;
    titleBlock->setSpacing(10);
    titleBlock->addWidget(textLine(QStringLiteral("SCENOVO"), 19, QFont::ExtraBold, 2.6, Qt::white, this));
    QLabel *tagline
        = textLine(tr("Toute votre régie vidéo, sur un seul écran."), 13, QFont::Normal, 0.4, whiteAt(0.55), this);
    tagline->setObjectName(QStringLiteral("aboutTagline"));
    tagline->setWordWrap(true);
    // The window takes its fixed size from size hints, which know nothing of
    // wrapping: give the label the height its wrapped lines need.
    tagline->setFixedWidth(300);
    tagline->setMinimumHeight(tagline->heightForWidth(300));
    titleBlock->addWidget(tagline, 0, Qt::AlignHCenter);
    // Created empty: the text comes from refreshDatedLines(), which writes to this label and to
    // `m_rightsLine`, so both must exist before the call that ends the constructor.
    m_versionLine = textLine(QString(), 11, QFont::Medium, 0, whiteAt(0.4), this);
    m_versionLine->setObjectName(QStringLiteral("aboutVersion"));
    titleBlock->addWidget(m_versionLine);
    layout->addLayout(titleBlock);

    auto *divider = new QFrame(this);
    divider->setFixedHeight(1);
    divider->setAutoFillBackground(true);
    QPalette dividerPalette = divider->palette();
    dividerPalette.setColor(QPalette::Window, whiteAt(0.15));
    divider->setPalette(dividerPalette);
    layout->addWidget(divider);

    m_rightsLine = textLine(QString(), 11, QFont::Normal, 0, whiteAt(0.35), this);
    m_rightsLine->setObjectName(QStringLiteral("aboutRights"));
    layout->addWidget(m_rightsLine);

    auto *ndiNotice = new QVBoxLayout;
    ndiNotice->setSpacing(4);
    QLabel *trademark
        = textLine(tr("NDI® est une marque déposée de Vizrt NDI AB"), 10, QFont::Normal, 0, whiteAt(0.35), this);
    trademark->setObjectName(QStringLiteral("aboutNDITrademark"));
    ndiNotice->addWidget(trademark);
    // The inline style gives the link its blue, as the label's own colour does not reach anchors.
    // With external links on, a click goes to the desktop's browser and needs no slot here.
    QLabel *link = textLine(QStringLiteral("<a href=\"https://ndi.video/\" style=\"color:#1F94FF\">ndi.video</a>"), 10,
        QFont::Normal, 0, whiteAt(0.35), this);
    link->setObjectName(QStringLiteral("aboutNDILink"));
    link->setTextFormat(Qt::RichText);
    link->setOpenExternalLinks(true);
    link->setTextInteractionFlags(Qt::TextBrowserInteraction);
    ndiNotice->addWidget(link);
    layout->addLayout(ndiNotice);

    auto *licenseButton = new QPushButton(tr("Licence et mentions légales"), this);
    licenseButton->setObjectName(QStringLiteral("aboutLicenseButton"));
    licenseButton->setFlat(true);
    licenseButton->setCursor(Qt::PointingHandCursor);
    QFont buttonFont = licenseButton->font();
    buttonFont.setPixelSize(11);
    licenseButton->setFont(buttonFont);
    licenseButton->setStyleSheet(
        QStringLiteral("QPushButton { color: #1F94FF; border: none; background: transparent; }"));
    connect(licenseButton, &QPushButton::clicked, this, &AboutKVXView::showLicense);
    layout->addWidget(licenseButton, 0, Qt::AlignHCenter);

    refreshDatedLines();
}

// Keeps one licence dialog at a time: a second click while it is open raises the existing one.
void AboutKVXView::showLicense()
{
    if (m_licenseSheet) {
        m_licenseSheet->raise();
        return;
    }
    // Built afresh at each opening, so changed files show at the next one.
    auto *sheet = new LicenseView(legalNoticeText(), this);
    // Closing deletes the dialog, and the `destroyed` handler then clears the pointer. Without
    // that, the next click would raise a dead object instead of building a new one.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    m_licenseSheet = sheet;
    connect(sheet, &QObject::destroyed, this, [this] { m_licenseSheet = nullptr; });
    // open() returns at once, unlike exec(), so the dialog must live on the heap and outlast this
    // function.
    sheet->open();
}

// Refreshing at each show keeps the year right when the application has been running since before
// New Year.
void AboutKVXView::showEvent(QShowEvent *event)
{
    refreshDatedLines();
    QWidget::showEvent(event);
}

void AboutKVXView::refreshDatedLines()
{
    m_versionLine->setText(tr("Version ") + appVersionString());
    // A default QCalendar is the Gregorian one, so the year does not depend on the user's locale.
    const int year = QCalendar().partsFromDate(QDate::currentDate()).year;
    m_rightsLine->setText(QString::number(year) + QStringLiteral(" · ") + tr("Les auteurs de Scenovo")
        + QStringLiteral(" · ") + tr("Logiciel libre, licence GPL v3"));
}

// The text is fixed for the dialog's lifetime; fresh contents need a new instance.
LicenseView::LicenseView(const QString &text, QWidget *parent)
    : QDialog(parent)
    , m_text(text)
{
    setObjectName(QStringLiteral("licenseView"));
    setWindowModality(Qt::WindowModal);
    // A top-level window does not normally take its parent's font and palette; this attribute
    // makes the dialog inherit them.
    setAttribute(Qt::WA_WindowPropagation);
    setFixedSize(520, 480);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(12);

    auto *viewer = new QPlainTextEdit(this);
    viewer->setObjectName(QStringLiteral("licenseText"));
    viewer->setReadOnly(true);
    // Set after setReadOnly(), which resets these flags itself. Selecting by keyboard as well as
    // by mouse lets the text be copied without making it editable.
    viewer->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    viewer->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font = viewer->font();
    font.setPixelSize(11);
    viewer->setFont(font);
    viewer->setPlainText(text);
    layout->addWidget(viewer);

    auto *close = new QPushButton(tr("Fermer"), this);
    close->setObjectName(QStringLiteral("licenseCloseButton"));
    close->setDefault(true);
    close->setAutoDefault(true);
    // accept() closes the dialog, which also triggers the deletion asked for by its opener. The
    // result code is not used.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(close, 0, Qt::AlignHCenter);
}

} // namespace scenovo
