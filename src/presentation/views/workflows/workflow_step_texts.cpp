#include "presentation/views/workflows/workflow_step_texts.h"

#include "presentation/common_widgets/text_editing_controller.h"

WorkflowStepTexts::WorkflowStepTexts(QObject* parent)
    : QObject(parent), m_title(new TextEditingController({}, this)),
      m_description(new TextEditingController({}, this)) {
    // Typing into a field marked as missing takes its mark away.
    connect(m_title, &TextEditingController::textChanged, this, [this](const QString& text) {
        if (!text.isEmpty() && m_titleMissing)
            setMissing(false, m_descriptionMissing);
        if (!m_filling)
            Q_EMIT edited();
    });
    connect(m_description, &TextEditingController::textChanged, this, [this](const QString& text) {
        if (!text.isEmpty() && m_descriptionMissing)
            setMissing(m_titleMissing, false);
        if (!m_filling)
            Q_EMIT edited();
    });
}

void WorkflowStepTexts::fill(const QString& title, const QString& description, bool asSaved) {
    m_filling = true;
    m_title->setText(title);
    m_description->setText(description);
    m_filling = false;
    if (asSaved)
        setSaved(title, description);
}

void WorkflowStepTexts::setSaved(const QString& title, const QString& description) {
    m_savedTitle = title;
    m_savedDescription = description;
}

bool WorkflowStepTexts::differFromSaved() const {
    return m_title->text() != m_savedTitle || m_description->text() != m_savedDescription;
}

void WorkflowStepTexts::setMissing(bool title, bool description) {
    m_titleMissing = title;
    m_descriptionMissing = description;
    Q_EMIT missingChanged(title, description);
}
