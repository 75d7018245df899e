#include "presentation/views/bundles/filter_by_picture_count.h"

#include "presentation/common_widgets/text_input_widget.h"
#include "presentation/constants/app_constants/app_colors.h"
#include "presentation/constants/app_constants/text_styles.h"
#include "presentation/localization/localization.h"
#include "presentation/views/bundles/bundle_controller.h"
#include "presentation/views/bundles/filter_controller.h"
#include "presentation/views/users/filter_title_widget.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {
constexpr int kRowGap = 8;
const QColor kInputFill = QColor::fromRgba(0xFFFFFFFF);
const QColor kInputBorder = AppColors::lightGrey;
} // namespace

FilterByPictureCount::FilterByPictureCount(FilterController& filter, BundleController& bundles, QWidget* parent)
    : BundleFilterSection(filter, bundles, QStringLiteral("pictures_quantity"), &FilterController::resetCount,
                          parent) {
    setObjectName(QStringLiteral("filterByPictureCount"));

    auto* rows = new QGridLayout;
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setHorizontalSpacing(kRowGap);
    rows->setVerticalSpacing(kRowGap);
    m_fromLabel = new QLabel(this);
    m_toLabel = new QLabel(this);
    for (QLabel* label : {m_fromLabel, m_toLabel})
        TextStyles::apply(label, TextStyles::avenir14());
    m_from = makeInput(filter.countFromController());
    m_from->setObjectName(QStringLiteral("countFromInput"));
    m_to = makeInput(filter.countToController());
    m_to->setObjectName(QStringLiteral("countToInput"));
    rows->addWidget(m_fromLabel, 0, 0);
    rows->addWidget(m_from, 0, 1, Qt::AlignLeft);
    rows->addWidget(m_toLabel, 1, 0);
    rows->addWidget(m_to, 1, 1, Qt::AlignLeft);
    rows->setColumnStretch(1, 1);
    column()->addLayout(rows);

    filter.isCountFilterActive.watch(this, [this](bool active) { title()->setActive(active); });
    retranslate();
}

TextInputWidget* FilterByPictureCount::makeInput(TextEditingController* controller) {
    // Counts run from 0 to 99: anything but a digit, or a third one, never gets into the field.
    auto* digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,2}")), this);
    auto* input = new TextInputWidget({.controller = controller,
                                       .cornerRadius = 8,
                                       .fillColor = kInputFill,
                                       .border = TextInputBorder{kInputBorder, 1},
                                       .textStyle = TextStyles::avenir14(),
                                       .paddingLeft = 10,
                                       .paddingRight = 6,
                                       .validator = digits},
                                      this);
    input->setFixedSize(inputWidth, inputHeight);
    input->lineEdit()->setMaxLength(maxDigits);
    return input;
}

void FilterByPictureCount::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void FilterByPictureCount::retranslate() {
    m_fromLabel->setText(translate("from"));
    m_toLabel->setText(translate("to"));
}
