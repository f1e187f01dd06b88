/*
 * Builds a two-section form for sending and receiving NDI video and keeps it current. A user
 * action goes straight to the manager or the receiver; their change signals lead back to
 * refreshOutput, refreshInputSources or refreshInput, which read the state again and rewrite the
 * rows. The one choice held here is the name of the selected source, and picker positions are
 * worked out from it because the list can change. The sections must be built before the signals
 * are connected and the first refresh runs. Either store pointer may be null: the rows then show
 * defaults, and the start and connect buttons are disabled.
 */
#include "settings/SettingsNDITab.h"

#include "ndi/NDILink.h"
#include "ndi/NDIManager.h"
#include "ndi/NDIReceiver.h"
#include "ndi/NDIStatusColors.h"
#include "ui/KVXPalette.h"
#include "ui/SceneIds.h"
#include "ui/StatusDot.h"
#include "ui/TextStyles.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSignalBlocker>

namespace scenovo {

namespace {

// The received frame, fitted in the row's width and at most 160 high, on a
// black rounded box; scaled when painted, never copied.
class ReceivedFrameView final : public QWidget
{
public:
    explicit ReceivedFrameView(QWidget *parent)
        : QWidget(parent)
    {
        // The height is not left to the layout: it follows from the width, and resizeEvent sets
        // it.
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    void setFrame(const QImage &frame)
    {
        // Compared before the assignment, while the old size is still known. Only another size can
        // change the aspect ratio, so equal-sized frames repaint without a new layout pass. A null
        // image has size 0 x 0, so the first frame and the loss of the frame both count as a
        // change.
        const bool reshaped = frame.size() != m_frame.size();
        m_frame = frame;
        if (reshaped)
            updateGeometry();
        update();
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        // Without a frame there is no ratio and the view takes no height; the check also keeps the
        // division below away from zero.
        if (m_frame.isNull() || m_frame.width() <= 0)
            return 0;
        // A 1920 x 1080 frame in a width of 240 gives 135; in a width of 320 it would give 180 and
        // is capped at 160.
        return std::min(kMaximumHeight, int(std::lround(double(width) * m_frame.height() / m_frame.width())));
    }
    QSize sizeHint() const override { return {320, heightForWidth(320)}; }

    static constexpr int kMaximumHeight = 160;

protected:
    void resizeEvent(QResizeEvent *) override
    {
        // setFixedHeight causes another resize event. The width is the same in that one, so the
        // wanted height already matches and the recursion ends.
        const int wanted = heightForWidth(width());
        if (wanted != height())
            setFixedHeight(wanted);
    }

    void paintEvent(QPaintEvent *) override
    {
        // Without a frame not even the black box is drawn.
        if (m_frame.isNull())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath box;
        box.addRoundedRect(QRectF(rect()), 8, 8);
        painter.fillPath(box, Qt::black);
        // The whole frame stays visible and the box shows through beside it: 1920 x 1080 in a 600
        // x 160 view becomes about 284 x 160, centred with about 158 of black on each side.
        QSizeF fitted = QSizeF(m_frame.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
        QRectF target(QPointF(0, 0), fitted);
        target.moveCenter(QRectF(rect()).center());
        // Cuts the corners of the frame to the rounding of the box where the frame reaches the
        // edges.
        painter.setClipPath(box);
        painter.drawImage(target, m_frame);
    }

private:
    QImage m_frame;
};

// The label is returned without a parent; adding it to a form layout gives it one.
QLabel *errorLabel(const QString &objectName)
{
    auto *label = new QLabel;
    label->setObjectName(objectName);
    label->setFont(systemFont(CaptionLabel::kCaptionPixelSize));
    label->setWordWrap(true);
    // Error text is shown literally, so a "<" in it is not read as markup.
    label->setTextFormat(Qt::PlainText);
    QPalette red = label->palette();
    red.setColor(QPalette::WindowText, KVXPalette::accentRed());
    label->setPalette(red);
    return label;
}

// Returns a row without a parent and hands its layout back through the reference, so the caller
// can fill it. Children are created with the row as parent, and the row gets its own parent when
// it is added to the form.
QWidget *rowWidget(const QString &objectName, QHBoxLayout *&layout)
{
    auto *row = new QWidget;
    row->setObjectName(objectName);
    layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    return row;
}

} // namespace

SettingsNDITab::SettingsNDITab(const AppStores &stores, QWidget *parent)
    : SettingsForm(parent)
    , m_stores(stores)
{
    setObjectName(QStringLiteral("ndiTab"));
    buildOutputSection();
    buildInputSection();

    // Using this tab as the receiver ends the connections when it is destroyed.
    if (NDIManager *manager = m_stores.ndiManager) {
        connect(manager, &NDIManager::configurationChanged, this, &SettingsNDITab::refreshOutput);
        connect(manager, &NDIManager::statusChanged, this, &SettingsNDITab::refreshOutput);
    }
    if (NDIReceiver *receiver = m_stores.ndiReceiver) {
        // Only a new source list needs the picker rebuilt; the other signals update the rows in
        // place. refreshInput also runs each time the frame changes, so work added there is
        // repeated with the video.
        connect(receiver, &NDIReceiver::availableSourcesChanged, this, &SettingsNDITab::refreshInputSources);
        connect(receiver, &NDIReceiver::isConnectedChanged, this, &SettingsNDITab::refreshInput);
        connect(receiver, &NDIReceiver::currentFrameChanged, this, &SettingsNDITab::refreshInput);
        connect(receiver, &NDIReceiver::lastErrorChanged, this, &SettingsNDITab::refreshInput);
        connect(receiver, &NDIReceiver::isSearchingChanged, this, &SettingsNDITab::refreshInput);
    }
    // refreshInputSources ends in refreshInput, so these two calls fill both sections.
    refreshOutput();
    refreshInputSources();
}

// Creates the widgets without their values, which refreshOutput fills in. Each picker is filled
// from a fixed list and its handler maps the position back through the same list, so items must
// not be sorted, inserted or left out in the picker alone.
void SettingsNDITab::buildOutputSection()
{
    QFormLayout *form = addSection(tr("NDI - OUTPUT"), QStringLiteral("ndiOutputSection"));
    form->addRow(new NDILink(true));

    m_streamName = new QLineEdit;
    m_streamName->setObjectName(QStringLiteral("ndiStreamNameField"));
    // textEdited reports typing only, so the setText in refreshOutput does not write back to the
    // manager. Each keystroke is passed on at once.
    connect(m_streamName, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (m_stores.ndiManager)
            m_stores.ndiManager->setStreamName(text);
    });
    form->addRow(tr("Nom du flux"), m_streamName);

    m_source = new QComboBox;
    m_source->setObjectName(QStringLiteral("ndiSourcePicker"));
    for (NDISource source : allNDISources())
        m_source->addItem(rawValue(source));
    // activated reports the user's picks, not setCurrentIndex calls, so showing a stored value
    // does not store it again.
    connect(m_source, &QComboBox::activated, this, [this](int index) {
        if (m_stores.ndiManager && index >= 0 && index < allNDISources().size())
            m_stores.ndiManager->setSource(allNDISources().at(index));
    });
    form->addRow(tr("Source"), m_source);

    m_resolution = new QComboBox;
    m_resolution->setObjectName(QStringLiteral("ndiResolutionPicker"));
    for (NDIResolution resolution : allNDIResolutions())
        m_resolution->addItem(rawValue(resolution));
    connect(m_resolution, &QComboBox::activated, this, [this](int index) {
        if (m_stores.ndiManager && index >= 0 && index < allNDIResolutions().size())
            m_stores.ndiManager->setResolution(allNDIResolutions().at(index));
    });
    form->addRow(tr("Résolution"), m_resolution);

    m_frameRate = new QComboBox;
    m_frameRate->setObjectName(QStringLiteral("ndiFrameRatePicker"));
    // The suffix is for display only: the rate is found by position and not parsed from the text.
    for (NDIFrameRate rate : allNDIFrameRates())
        m_frameRate->addItem(QString::number(rawValue(rate)) + QStringLiteral(" fps"));
    connect(m_frameRate, &QComboBox::activated, this, [this](int index) {
        if (m_stores.ndiManager && index >= 0 && index < allNDIFrameRates().size())
            m_stores.ndiManager->setFrameRate(allNDIFrameRates().at(index));
    });
    form->addRow(tr("Framerate"), m_frameRate);

    QHBoxLayout *status = nullptr;
    QWidget *statusRow = rowWidget(QStringLiteral("ndiOutputStatusRow"), status);
    m_outputDot = new StatusDot(statusRow);
    m_outputStatus = new QLabel(statusRow);
    m_outputStatus->setObjectName(QStringLiteral("ndiOutputStatusText"));
    m_outputStatus->setTextFormat(Qt::PlainText);
    m_preview = new QPushButton(tr("Prévisualiser"), statusRow);
    m_preview->setObjectName(QStringLiteral("ndiPreviewButton"));
    connect(m_preview, &QPushButton::clicked, this, [this] {
        // openWindow may be unset; the button then does nothing.
        if (m_stores.openWindow)
            m_stores.openWindow(QString::fromLatin1(kNDIPreviewScene));
    });
    m_outputToggle = new QPushButton(statusRow);
    m_outputToggle->setObjectName(QStringLiteral("ndiOutputToggleButton"));
    connect(m_outputToggle, &QPushButton::clicked, this, &SettingsNDITab::toggleNDIOutput);
    status->addWidget(m_outputDot, 0, Qt::AlignVCenter);
    status->addWidget(m_outputStatus, 0, Qt::AlignVCenter);
    status->addStretch(1);
    status->addWidget(m_preview, 0, Qt::AlignVCenter);
    status->addWidget(m_outputToggle, 0, Qt::AlignVCenter);
    form->addRow(statusRow);

    form->addRow(new CaptionLabel(tr("Ouvre la fenêtre choisie (LIVE, Planning ou Mission Control), puis démarre NDI. "
                                     "La source apparaîtra sur le réseau sous le nom indiqué ci-dessus.")));
}

void SettingsNDITab::buildInputSection()
{
    // The form is kept because refreshInput shows and hides whole rows through it.
    QFormLayout *form = m_inputForm = addSection(tr("NDI - INPUT"), QStringLiteral("ndiInputSection"));
    form->addRow(new NDILink(false));

    QHBoxLayout *sources = nullptr;
    QWidget *sourceRow = rowWidget(QStringLiteral("ndiInputSourceRow"), sources);
    // Shares its place with the picker below: refreshInput shows exactly one of the two. It takes
    // the tab's font so that it reads as row content, not as a caption.
    m_noSource = new CaptionLabel(tr("Aucune source trouvée pour l’instant."), sourceRow);
    m_noSource->setObjectName(QStringLiteral("ndiNoSourceLabel"));
    m_noSource->setFont(font());
    m_noSource->setWordWrap(false);
    m_inputSource = new QComboBox(sourceRow);
    m_inputSource->setObjectName(QStringLiteral("ndiInputSourcePicker"));
    // The picker has no visible label in its row, so assistive tools need this name.
    m_inputSource->setAccessibleName(tr("Source externe"));
    // The list is replaced while the tab is in use, so the width must follow the names it holds.
    m_inputSource->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    connect(m_inputSource, &QComboBox::activated, this, &SettingsNDITab::selectNDIInputSource);
    m_refresh = new QPushButton(tr("Rechercher"), sourceRow);
    m_refresh->setObjectName(QStringLiteral("ndiRefreshButton"));
    connect(m_refresh, &QPushButton::clicked, this, [this] {
        if (m_stores.ndiReceiver)
            m_stores.ndiReceiver->refreshSources();
    });
    sources->addWidget(m_noSource);
    sources->addWidget(m_inputSource);
    sources->addStretch(1);
    sources->addWidget(m_refresh);
    form->addRow(sourceRow);

    QHBoxLayout *connection = nullptr;
    QWidget *connectionRow = rowWidget(QStringLiteral("ndiInputConnectionRow"), connection);
    m_connectionDot = new StatusDot(connectionRow);
    m_connection = new QLabel(connectionRow);
    m_connection->setObjectName(QStringLiteral("ndiConnectionText"));
    m_connectionButton = new QPushButton(connectionRow);
    m_connectionButton->setObjectName(QStringLiteral("ndiInputConnectionButton"));
    connect(m_connectionButton, &QPushButton::clicked, this, &SettingsNDITab::toggleNDIInputConnection);
    connection->addWidget(m_connectionDot, 0, Qt::AlignVCenter);
    connection->addWidget(m_connection, 0, Qt::AlignVCenter);
    connection->addStretch(1);
    connection->addWidget(m_connectionButton, 0, Qt::AlignVCenter);
    form->addRow(connectionRow);

    // Has no parent until addRow takes it in.
    m_frameView = new ReceivedFrameView(nullptr);
    m_frameView->setObjectName(QStringLiteral("ndiInputFrame"));
    form->addRow(m_frameView);

    // Must stay the last of the refreshed widgets to be created: refreshOutput and refreshInput
    // take a non-null m_inputError as the sign that both sections are complete. Created earlier,
    // it would let them use widgets that do not exist yet.
    m_inputError = errorLabel(QStringLiteral("ndiInputError"));
    form->addRow(m_inputError);

    form->addRow(new CaptionLabel(tr("Le retour NDI affiché dans la fenêtre LIVE se déplace et se redimensionne "
                                     "directement à la souris (glisser le cadre pour le déplacer, la poignée en bas "
                                     "à droite pour le redimensionner).")));
    form->addRow(new CaptionLabel(tr("Reçoit un flux NDI externe (une autre machine, un switcher…) et l’affiche dans "
                                     "la fenêtre LIVE comme retour vidéo. Nécessite que le pare-feu laisse passer NDI "
                                     "sur le réseau local (découverte mDNS et connexions TCP).")));
}

// Looks the name up in the current list on each call, so the result stays right when sources are
// added or reordered. Empty means no choice, no receiver or a name that is no longer listed; of
// equal names the first one counts.
std::optional<int> SettingsNDITab::selectedNDISourceIndex() const
{
    if (!m_selectedSourceName || !m_stores.ndiReceiver)
        return std::nullopt;
    const int index = m_stores.ndiReceiver->availableSources().indexOf(*m_selectedSourceName);
    return index >= 0 ? std::optional<int>(index) : std::nullopt;
}

void SettingsNDITab::selectNDIInputSource(int pickerIndex)
{
    NDIReceiver *receiver = m_stores.ndiReceiver;
    if (!receiver)
        return;
    // Position 0 is "Aucune", so the sources start at 1: picker position 3 is source 2.
    const std::optional<int> chosen = pickerIndex > 0 ? std::optional<int>(pickerIndex - 1) : std::nullopt;
    if (chosen && *chosen >= receiver->availableSources().size())
        return;
    // Only a changed value acts: the same source again does not reconnect.
    if (chosen == selectedNDISourceIndex())
        return;
    // The name is cleared before the disconnect, so a refresh caused by the receiver's signals
    // already sees the new choice.
    if (!chosen) {
        m_selectedSourceName.reset();
        if (receiver->isConnected())
            receiver->disconnectReceiver(false);
        // The choice itself has no signal. When nothing was connected, this call is what updates
        // the connect button.
        refreshInput();
        return;
    }
    // Stored before connecting for the same reason, and as a name because the position may soon
    // mean another source.
    m_selectedSourceName = receiver->availableSources().at(*chosen);
    receiver->connectToSource(*chosen);
    refreshInput();
}

// Only a running output is stopped; in any other state, failed included, startNDI is called. The
// button text is not set here but follows from statusChanged.
void SettingsNDITab::toggleNDIOutput()
{
    NDIManager *manager = m_stores.ndiManager;
    if (!manager)
        return;
    if (manager->status().kind == NDIManager::Status::Kind::running)
        manager->stopNDI();
    else
        manager->startNDI();
}

// Disconnecting keeps the selected name, so the next press connects to the same source if it is
// still listed. With nothing selected and no connection, a press has no effect.
void SettingsNDITab::toggleNDIInputConnection()
{
    NDIReceiver *receiver = m_stores.ndiReceiver;
    if (!receiver)
        return;
    if (receiver->isConnected())
        receiver->disconnectReceiver(false);
    else if (const std::optional<int> index = selectedNDISourceIndex())
        receiver->connectToSource(*index);
}

QColor SettingsNDITab::outputDotColor() const
{
    // The cast relies on buildOutputSection having put a StatusDot here; another widget type would
    // make it undefined behaviour.
    return static_cast<StatusDot *>(m_outputDot)->color();
}

QColor SettingsNDITab::connectionDotColor() const
{
    return static_cast<StatusDot *>(m_connectionDot)->color();
}

void SettingsNDITab::changeEvent(QEvent *event)
{
    SettingsForm::changeEvent(event);
    // The dots and the idle colour are set as fixed values taken from the palette or the theme, so
    // they must be worked out again when it changes.
    if (event->type() == QEvent::PaletteChange) {
        refreshOutput();
        refreshInput();
    }
}

void SettingsNDITab::refreshOutput()
{
    // A palette change can arrive while the rows are still being built.
    if (!m_inputError)
        return;
    const NDIManager *manager = m_stores.ndiManager;
    // Without a manager the fields show a default configuration.
    const NDIConfiguration configuration = manager ? manager->configuration() : NDIConfiguration();
    // setText moves the cursor to the end. Skipping it for equal text lets the user type in the
    // middle of the name while each stored keystroke comes back as a signal.
    if (m_streamName->text() != configuration.streamName)
        m_streamName->setText(configuration.streamName);
    {
        // Keeps the picker's change signals silent while a stored value is shown. A value missing
        // from the list gives -1, which leaves the picker without a selection.
        const QSignalBlocker quiet(m_source);
        m_source->setCurrentIndex(int(allNDISources().indexOf(configuration.source)));
    }
    {
        const QSignalBlocker quiet(m_resolution);
        m_resolution->setCurrentIndex(int(allNDIResolutions().indexOf(configuration.resolution)));
    }
    {
        const QSignalBlocker quiet(m_frameRate);
        m_frameRate->setCurrentIndex(int(allNDIFrameRates().indexOf(configuration.frameRate)));
    }

    using Kind = NDIManager::Status::Kind;
    // No manager counts as unavailable. That state, like others not tested below, keeps the gray
    // dot.
    const Kind kind = manager ? manager->status().kind : Kind::unavailable;
    QColor dot = ndiStandardGray();
    if (kind == Kind::starting)
        dot = ndiStandardOrange();
    else if (kind == Kind::running)
        dot = KVXPalette::accentGreen();
    else if (kind == Kind::failed)
        dot = KVXPalette::accentRed();
    static_cast<StatusDot *>(m_outputDot)->setColor(dot);
    // The fallback text is looked up in NDIManager's translation context, not in this tab's.
    m_outputStatus->setText(manager ? manager->statusText() : NDIManager::tr("SDK NDI non installé"));
    m_outputToggle->setText(kind == Kind::running ? tr("Arrêter") : tr("Démarrer NDI"));
    // The button stays enabled after a failure, so the user can try again.
    m_outputToggle->setEnabled(kind != Kind::unavailable);
}

void SettingsNDITab::refreshInputSources()
{
    const NDIReceiver *receiver = m_stores.ndiReceiver;
    const QStringList sources = receiver ? receiver->availableSources() : QStringList();
    // A new list keeps the choice by name, else falls back to "Aucune".
    if (m_selectedSourceName && !sources.contains(*m_selectedSourceName))
        m_selectedSourceName.reset();
    {
        // Clearing and refilling moves the current index; the signals stay silent and refreshInput
        // then puts the index back from the stored name.
        const QSignalBlocker quiet(m_inputSource);
        m_inputSource->clear();
        // Has to stay first: selectNDIInputSource and refreshInput both count on one entry before
        // the sources.
        m_inputSource->addItem(tr("Aucune"));
        m_inputSource->addItems(sources);
    }
    refreshInput();
}

// Can be called at any time and in any order with the other refreshes, since it derives every row
// from the receiver and the selected name.
void SettingsNDITab::refreshInput()
{
    if (!m_inputError)
        return;
    const NDIReceiver *receiver = m_stores.ndiReceiver;
    const bool listed = receiver && !receiver->availableSources().isEmpty();
    m_noSource->setVisible(!listed);
    m_inputSource->setVisible(listed);
    {
        const QSignalBlocker quiet(m_inputSource);
        const std::optional<int> selected = selectedNDISourceIndex();
        // The reverse of the step in selectNDIInputSource: source 2 is shown at position 3, and no
        // choice at 0.
        m_inputSource->setCurrentIndex(selected ? *selected + 1 : 0);
    }
    // No second search can be asked for while one is under way.
    m_refresh->setEnabled(receiver && !receiver->isSearching());

    const bool connected = receiver && receiver->isConnected();
    QColor idle = secondaryTextColor(this);
    idle.setAlphaF(0.4f);
    static_cast<StatusDot *>(m_connectionDot)->setColor(connected ? KVXPalette::accentGreen() : idle);
    m_connection->setText(connected ? tr("Connecté") : tr("Déconnecté"));
    m_connectionButton->setText(connected ? tr("Se déconnecter") : tr("Se connecter"));
    // A connected source may drop out of the list, and it must still be possible to disconnect;
    // connecting needs a listed choice.
    m_connectionButton->setEnabled(receiver && (connected || selectedNDISourceIndex().has_value()));

    const QImage frame = receiver ? receiver->currentFrame() : QImage();
    // A null image is passed on too, so the view lets go of the last frame after a disconnect
    // clears it.
    static_cast<ReceivedFrameView *>(m_frameView)->setFrame(frame);
    m_inputForm->setRowVisible(m_frameView, !frame.isNull());

    const std::optional<QString> error = receiver ? receiver->lastError() : std::nullopt;
    m_inputError->setText(error.value_or(QString()));
    // The presence of an error decides, not its text; hiding the row also removes its spacing from
    // the form.
    m_inputForm->setRowVisible(m_inputError, error.has_value());
}

} // namespace scenovo
