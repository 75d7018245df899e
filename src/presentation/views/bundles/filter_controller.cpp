#include "presentation/views/bundles/filter_controller.h"

#include "domain/modules/bundle/usecases/get_bundles_params.h"
#include "presentation/common_widgets/text_editing_controller.h"
#include "presentation/views/bundles/bundle_controller.h"

#include <utility>

namespace {

const QString kDateTextFormat = QStringLiteral("dd.MM.yyyy");

// A count input's text as a number; none when the input is empty or holds no number.
std::optional<int> countOf(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

QDateTime localMidnight(const QDate& day) { return QDateTime(day, QTime(0, 0)); }

} // namespace

FilterController::FilterController(QObject* parent)
    : Controller(parent), m_countFrom(new TextEditingController({}, this)),
      m_countTo(new TextEditingController({}, this)) {
    // Typing a count marks the section at once, before "apply"; emptying the inputs by typing
    // leaves the mark to the next apply or the section's reset.
    const auto markWhenTyped = [this] {
        if (!m_countFrom->text().isEmpty() || !m_countTo->text().isEmpty())
            isCountFilterActive.set(true);
    };
    connect(m_countFrom, &TextEditingController::textChanged, this, markWhenTyped);
    connect(m_countTo, &TextEditingController::textChanged, this, markWhenTyped);
}

FilterController::~FilterController() = default;

void FilterController::apply(BundleController& bundles) {
    // Taken from the inputs as they are now, so a section emptied by typing loses its mark.
    isCountFilterActive.set(!m_countFrom->text().isEmpty() || !m_countTo->text().isEmpty());
    hasActiveFilters.set(isCountFilterActive.get() || isDateFilterActive.get() || onlyBroken.get().value_or(false));
    std::optional<int> from = countOf(m_countFrom->text());
    std::optional<int> to = countOf(m_countTo->text());
    // "From 57 to 30" means the same as "from 30 to 57", as a range picked backwards in the
    // calendar does; the inputs show the order that is sent.
    if (from && to && *from > *to) {
        std::swap(from, to);
        m_countFrom->setText(QString::number(*from));
        m_countTo->setText(QString::number(*to));
    }
    GetBundlesParams conditions;
    conditions.startDate = startDate;
    conditions.endDate = endDate;
    conditions.countFrom = from;
    conditions.countTo = to;
    conditions.hasBroken = onlyBroken.get();
    bundles.filterBundles(std::move(conditions), true);
}

void FilterController::resetCount(BundleController& bundles) {
    m_countFrom->clear();
    m_countTo->clear();
    isCountFilterActive.set(false);
    apply(bundles);
}

void FilterController::resetOnlyBroken(BundleController& bundles) {
    onlyBroken.set(std::nullopt);
    apply(bundles);
}

void FilterController::resetDates(BundleController& bundles) {
    isDateFilterActive.set(false);
    startDate.reset();
    endDate.reset();
    startDateText.reset();
    endDateText.reset();
    Q_EMIT datesChanged();
    apply(bundles);
}

void FilterController::takePickedRange(const QList<QDate>& days) {
    if (days.isEmpty())
        return;
    const QDate first = days.first();
    const QDate last = days.size() > 1 ? days.at(1) : first;
    startDate = localMidnight(first);
    endDate = localMidnight(last);
    startDateText = first.toString(kDateTextFormat);
    endDateText = last.toString(kDateTextFormat);
    isDateFilterActive.set(true);
    Q_EMIT datesChanged();
}
