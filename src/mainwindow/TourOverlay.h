#pragma once

#include <QHash>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>
#include <optional>

class QGraphicsOpacityEffect;
class QLabel;
class QPushButton;
class QVariantAnimation;

namespace scenovo {

// The guided tour drawn over a host view: a dimmed backdrop with a hole and a
// ring around the step's target, and a card with the step's texts. The
// backdrop lets every click through to the host; only the card's buttons
// belong to the tour. The step index is the host's.
class TourOverlay : public QWidget
{
    Q_OBJECT
public:
    using Anchors = std::function<QHash<QString, QRect>()>;

    // `host` is the view covered; the overlay and its card are its children.
    TourOverlay(QWidget *host, Anchors anchors, std::function<int()> stepIndex, std::function<void(int)> setStepIndex,
        std::function<void()> onFinish);
    ~TourOverlay() override;

    // Re-reads the step and the targets.
    void refresh();
    // Fades out, then deletes itself.
    void dismiss();

    // "Suivant" / "Terminer".
    void advanceTourStep();

    // The target of the current step in overlay coordinates, none when unpublished.
    std::optional<QRect> currentTarget() const;
    QWidget *card() const { return m_cardHolder; }
    QLabel *counterLabel() const { return m_counter; }
    QLabel *titleLabel() const { return m_title; }
    QLabel *textLabel() const { return m_text; }
    QPushButton *skipButton() const { return m_skip; }
    QPushButton *nextButton() const { return m_next; }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static constexpr int kShadowMargin = 28;

    int clampedStep() const;
    void followHost();
    void placeCard();
    void fadeTo(qreal opacity, std::function<void()> done);

    QPointer<QWidget> m_host;
    Anchors m_anchors;
    std::function<int()> m_stepIndex;
    std::function<void(int)> m_setStepIndex;
    std::function<void()> m_onFinish;

    QPointer<QWidget> m_cardHolder;
    QWidget *m_card = nullptr;
    QLabel *m_counter = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_text = nullptr;
    QPushButton *m_skip = nullptr;
    QPushButton *m_next = nullptr;
    QGraphicsOpacityEffect *m_backdropOpacity = nullptr;
    QGraphicsOpacityEffect *m_cardOpacity = nullptr;
    QPointer<QVariantAnimation> m_fade;
    bool m_dismissing = false;
};

} // namespace scenovo
