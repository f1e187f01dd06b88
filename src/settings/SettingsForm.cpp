#include "settings/SettingsForm.h"

#include "ui/KVXPanel.h"
#include "ui/TextStyles.h"

#include <QEvent>
#include <QFormLayout>
#include <QVBoxLayout>

namespace scenovo {

SettingsForm::SettingsForm(QWidget *parent)
    : QScrollArea(parent)
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("settingsPage"));
    m_sections = new QVBoxLayout(page);
    m_sections->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    m_sections->setSpacing(18);
    m_sections->addStretch(1);
    setWidget(page);
}

void SettingsForm::setWrappedText(QLabel *label, const QString &text)
{
    if (label->text() == text)
        return;
    label->setText(text);
    // A form laid out while its tab was hidden is never marked active, so Qt
    // neither posts its relayout nor redoes it on a resize: each layout up to
    // the page is invalidated, then activated again from the page down.
    QList<QLayout *> chain;
    for (QWidget *widget = label->parentWidget(); widget && !widget->inherits("QScrollArea");
         widget = widget->parentWidget()) {
        if (QLayout *layout = widget->layout()) {
            layout->invalidate();
            chain.prepend(layout);
        }
        widget->updateGeometry();
    }
    for (QLayout *layout : chain)
        layout->activate();
}

QFormLayout *SettingsForm::addSection(const QString &header, const QString &objectName)
{
    auto *section = new QWidget(widget());
    section->setObjectName(objectName);
    auto *stack = new QVBoxLayout(section);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(6);

    auto *title = new CaptionLabel(header, section);
    title->setObjectName(QStringLiteral("sectionHeader"));
    QFont titleFont = title->font();
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    stack->addWidget(title);

    auto *rows = new QWidget;
    auto *form = new QFormLayout(rows);
    form->setContentsMargins(0, 0, 0, 0);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->setRowWrapPolicy(QFormLayout::DontWrapRows);
    form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    form->setVerticalSpacing(10);
    stack->addWidget(new KVXPanel(rows, section));

    // Before the closing stretch, so sections stay packed at the top.
    m_sections->insertWidget(m_sections->count() - 1, section);
    return form;
}

} // namespace scenovo
