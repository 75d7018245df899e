#include "presentation/views/checklists/checklist_details_dialog.h"

#include "presentation/common_widgets/app_dialogs.h"
#include "presentation/common_widgets/simple_button_widget.h"
#include "presentation/common_widgets/text_editing_controller.h"
#include "presentation/common_widgets/text_input_widget.h"
#include "presentation/constants/app_constants/app_colors.h"
#include "presentation/constants/app_constants/text_styles.h"
#include "presentation/localization/localization.h"
#include "presentation/views/checklists/toggle_switch_widget.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

const QColor ChecklistDetailsDialog::fieldFill = AppColors::paleGrey;

namespace {
constexpr int kPadding = 30;
constexpr int kGap = 8;
constexpr int kSectionGap = 16;
const QColor kErrorText = AppColors::brokenRed;

QWidget* bareSection(QWidget* parent, QVBoxLayout*& column) {
    auto* section = new QWidget(parent);
    column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kGap);
    return section;
}
} // namespace

ChecklistDetailsDialog::ChecklistDetailsDialog(QWidget* parent)
    : QWidget(parent), m_jobText(new TextEditingController({}, this)),
      m_quantityText(new TextEditingController({}, this)), m_serialText(new TextEditingController({}, this)) {
    setObjectName(QStringLiteral("checklistDetailsDialog"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(kSectionGap);

    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("checklistDialogTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    TextStyles::apply(m_title, TextStyles::avenir24());
    column->addWidget(m_title);

    auto* switchRow = new QHBoxLayout;
    switchRow->setSpacing(kSectionGap);
    m_lostLabel = new QLabel(this);
    m_lostLabel->setObjectName(QStringLiteral("lostChecklistLabel"));
    TextStyles::apply(m_lostLabel, TextStyles::avenir16());
    m_lostSwitch = new ToggleSwitchWidget(this);
    m_lostSwitch->setObjectName(QStringLiteral("lostChecklistSwitch"));
    m_lostLabel->setBuddy(m_lostSwitch);
    switchRow->addWidget(m_lostLabel, 1);
    switchRow->addWidget(m_lostSwitch);
    column->addLayout(switchRow);

    QVBoxLayout* lostColumn = nullptr;
    m_lostSection = bareSection(this, lostColumn);
    m_serialTitle = addTitle(lostColumn, "serialNumberTitle");
    m_serial = addField(lostColumn, m_serialText, "serialNumberField");
    column->addWidget(m_lostSection);

    QVBoxLayout* jobColumn = nullptr;
    m_jobSection = bareSection(this, jobColumn);
    m_jobTitle = addTitle(jobColumn, "jobNumberTitle");
    m_job = addField(jobColumn, m_jobText, "jobNumberField");
    m_quantityTitle = addTitle(jobColumn, "quantityTitle");
    m_quantity = addField(jobColumn, m_quantityText, "quantityField");
    // Digits only; six are more than any accepted quantity needs and keep the number an int.
    auto* digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), m_quantity);
    m_quantity->lineEdit()->setValidator(digits);
    m_quantityMessage = new QLabel(m_jobSection);
    m_quantityMessage->setObjectName(QStringLiteral("quantityMessage"));
    TextStyles::apply(m_quantityMessage, TextStyles::avenir14().withColor(kErrorText));
    jobColumn->addWidget(m_quantityMessage);
    m_used = new QCheckBox(m_jobSection);
    m_used->setObjectName(QStringLiteral("isUsedBox"));
    TextStyles::apply(m_used, TextStyles::avenir16());
    jobColumn->addWidget(m_used);
    column->addWidget(m_jobSection);

    m_submit = new SimpleButtonWidget({.onTap = [this] { submit(); }}, this);
    m_submit->setObjectName(QStringLiteral("submitButton"));
    column->addWidget(m_submit);

    setFixedWidth(contentWidth + 2 * kPadding);
    connect(m_lostSwitch, &QAbstractButton::toggled, this, [this] { applyMode(); });
    setTabOrder(m_lostSwitch, m_serial->editor());
    setTabOrder(m_serial->editor(), m_job->editor());
    setTabOrder(m_job->editor(), m_quantity->editor());
    setTabOrder(m_quantity->editor(), m_used);
    setTabOrder(m_used, m_submit);
    applyMode();
    retranslate();
}

QLabel* ChecklistDetailsDialog::addTitle(QVBoxLayout* column, const char* objectName) {
    auto* title = new QLabel(column->parentWidget());
    title->setObjectName(QString::fromLatin1(objectName));
    TextStyles::apply(title, TextStyles::avenir16().withWeight(QFont::Black));
    column->addWidget(title);
    return title;
}

TextInputWidget* ChecklistDetailsDialog::addField(QVBoxLayout* column, TextEditingController* text,
                                                  const char* objectName) {
    auto* field = new TextInputWidget({.controller = text, .cornerRadius = 25, .fillColor = fieldFill,
                                       .textStyle = TextStyles::avenir16()},
                                      column->parentWidget());
    field->setObjectName(QString::fromLatin1(objectName));
    field->setFixedHeight(fieldHeight);
    column->addWidget(field);
    return field;
}

void ChecklistDetailsDialog::markField(TextInputWidget* field, bool refused) {
    field->setError(refused);
    // The field that Enter was pressed in keeps the focus; its mark must show there too.
    field->setBorder(refused ? std::optional(TextInputWidget::Border{TextInputWidget::errorColor, 2}) : std::nullopt);
}

ChecklistForm ChecklistDetailsDialog::form() const {
    ChecklistForm form;
    form.isLost = m_lostSwitch->isChecked();
    form.jobNumber = m_jobText->text();
    form.quantity = m_quantityText->text();
    form.serialNumber = m_serialText->text();
    form.isUsed = m_used->isChecked();
    return form;
}

ChecklistForm::Outcome ChecklistDetailsDialog::submit() {
    const ChecklistForm::Outcome outcome = form().submit();
    markField(m_job, outcome.jobError);
    markField(m_quantity, outcome.quantityError);
    markField(m_serial, outcome.serialError);
    m_quantityRefused = outcome.quantityError;
    m_quantityMessage->setText(m_quantityRefused ? ChecklistForm::quantityMessage() : QString());
    if (outcome.checklist)
        AppDialogs::close(this, QVariant::fromValue(*outcome.checklist));
    return outcome;
}

void ChecklistDetailsDialog::applyMode() {
    const bool lost = m_lostSwitch->isChecked();
    m_lostSection->setVisible(lost);
    m_jobSection->setVisible(!lost);
    adjustSize();
}

void ChecklistDetailsDialog::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    QWidget* first = m_lostSwitch->isChecked() ? m_serial->editor() : m_job->editor();
    if (first && !focusWidget())
        first->setFocus(Qt::OtherFocusReason);
}

void ChecklistDetailsDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        submit();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ChecklistDetailsDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void ChecklistDetailsDialog::retranslate() {
    m_title->setText(translate("please_complete_the_fields"));
    m_lostLabel->setText(translate("lost_checklist_question"));
    m_lostSwitch->setAccessibleName(translate("lost_checklist_question"));
    m_serialTitle->setText(translate("serial_number"));
    m_jobTitle->setText(translate("job_number"));
    m_quantityTitle->setText(translate("quantity"));
    m_quantityMessage->setText(m_quantityRefused ? ChecklistForm::quantityMessage() : QString());
    m_used->setText(translate("is_used_question"));
    m_submit->setLabel(translate("submit"));
}
