#pragma once

#include <QWidget>

class QVBoxLayout;

namespace scenovo {

// The standard rounded panel: its content padded 18 px, on the control
// background, inside a thin separator-coloured outline. It owns its content's
// palette: on a dark panel the content's base colour is the button shade.
class KVXPanel : public QWidget
{
    Q_OBJECT
public:
    explicit KVXPanel(QWidget *parent = nullptr);
    // Takes ownership of content.
    KVXPanel(QWidget *content, QWidget *parent);

    // Replaces the content; the previous one is deleted.
    void setContent(QWidget *content);
    QWidget *content() const { return m_content; }

    static constexpr int kPadding = 18;
    static constexpr qreal kCornerRadius = 18.0;
    static constexpr qreal kOutlineOpacity = 0.55;

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void updateContentShade();

    QVBoxLayout *m_layout = nullptr;
    QWidget *m_content = nullptr;
};

} // namespace scenovo
