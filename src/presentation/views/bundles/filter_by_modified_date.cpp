#include "presentation/views/bundles/filter_by_modified_date.h"

#include "core/clock.h"
#include "presentation/common_widgets/app_dialogs.h"
#include "presentation/constants/app_constants/text_styles.h"
#include "presentation/localization/localization.h"
#include "presentation/views/bundles/bundle_controller.h"
#include "presentation/views/bundles/calendar_range_dialog.h"
#include "presentation/views/bundles/date_select_button.h"
#include "presentation/views/bundles/filter_controller.h"
#include "presentation/views/users/filter_title_widget.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int kLineGap = 4;
} // namespace

// A fixed text in every language.
const QString FilterByModifiedDate::buttonText = QStringLiteral("Select the date");

FilterByModifiedDate::FilterByModifiedDate(FilterController& filter, BundleController& bundles, QWidget* parent)
    : BundleFilterSection(filter, bundles, QStringLiteral("modified_date"), &FilterController::resetDates, parent) {
    setObjectName(QStringLiteral("filterByModifiedDate"));
    const QDateTime created = Clock::now();
    m_lastRange = {created.addSecs(-defaultRangeSeconds).date(), created.date()};

    m_button = new DateSelectButton(buttonText, this);
    connect(m_button, &QAbstractButton::clicked, this, [this] { openCalendar(); });
    column()->addWidget(m_button);

    auto* days = new QVBoxLayout;
    days->setSpacing(kLineGap);
    m_start = new QLabel(this);
    m_start->setObjectName(QStringLiteral("startDateText"));
    m_to = new QLabel(this);
    m_to->setObjectName(QStringLiteral("dateToText"));
    m_end = new QLabel(this);
    m_end->setObjectName(QStringLiteral("endDateText"));
    for (QLabel* label : {m_start, m_to, m_end}) {
        TextStyles::apply(label, TextStyles::avenir14());
        days->addWidget(label);
    }
    column()->addLayout(days);

    connect(&filter, &FilterController::datesChanged, this, &FilterByModifiedDate::refresh);
    filter.isDateFilterActive.watch(this, [this](bool active) { title()->setActive(active); });
    retranslate();
    refresh();
}

QCoro::Task<> FilterByModifiedDate::openCalendar() {
    QPointer<FilterByModifiedDate> self(this);
    const QList<QDate> initial = m_lastRange;
    auto* dialog = new CalendarRangeDialog(initial.first(), initial.last(), Clock::now().date());
    SimpleDialogOptions options{.wrapContent = false};
    const QVariant result = co_await AppDialogs::openSimpleDialog(dialog, options);
    if (!self || !m_filter || !result.canConvert<QList<QDate>>())
        co_return;
    const QList<QDate> days = result.value<QList<QDate>>();
    if (days.isEmpty())
        co_return;
    m_lastRange = {days.first(), days.last()};
    m_filter->takePickedRange(days);
}

void FilterByModifiedDate::refresh() {
    if (!m_filter)
        return;
    m_start->setText(m_filter->startDateText.value_or(QString()));
    m_end->setText(m_filter->endDateText.value_or(QString()));
    const bool hasEnd = m_filter->endDateText.has_value();
    m_to->setVisible(hasEnd);
    m_start->setVisible(m_filter->startDateText.has_value());
    m_end->setVisible(hasEnd);
}

void FilterByModifiedDate::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void FilterByModifiedDate::retranslate() { m_to->setText(translate("to")); }
