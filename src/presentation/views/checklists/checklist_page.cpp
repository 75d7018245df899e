#include "presentation/views/checklists/checklist_page.h"

#include "core/controller_registry.h"
#include "core/service_registry.h"
#include "presentation/common_widgets/app_dialogs.h"
#include "presentation/common_widgets/appbar_with_search.h"
#include "presentation/common_widgets/no_search_placeholder.h"
#include "presentation/common_widgets/round_icon_widget.h"
#include "presentation/common_widgets/search_page_layout.h"
#include "presentation/common_widgets/text_editing_controller.h"
#include "presentation/common_widgets/text_input_widget.h"
#include "presentation/constants/app_constants/app_svg.h"
#include "presentation/localization/localization.h"
#include "presentation/views/bundles/flow_layout.h"
#include "presentation/views/checklists/checklist_controller.h"
#include "presentation/views/checklists/checklist_details_dialog.h"
#include "presentation/views/checklists/company_widget.h"
#include "presentation/views/checklists/document_opener.h"
#include "presentation/utils/failure_message.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QScrollArea>
#include <QStackedWidget>

ChecklistPage::ChecklistPage(QWidget* parent, ServiceRegistry* services) : QWidget(parent) {
    setObjectName(QStringLiteral("ChecklistPage"));
    ChecklistController& checklists = *ControllerRegistry::instance().put(
        std::make_unique<ChecklistController>(services ? *services : ServiceRegistry::instance()), this);
    m_controller = &checklists;

    m_appbar = new AppbarWithSearch({.controller = checklists.searchController(),
                                     .onSearch =
                                         [this](const QString& text) {
                                             if (m_controller)
                                                 m_controller->search(text);
                                         },
                                     .onRefresh = [this] { refreshList(); },
                                     .hintText = translate("search"),
                                     .filterOpen = false},
                                    this);

    m_body = new QStackedWidget(this);
    m_scroll = new QScrollArea(m_body);
    m_scroll->setObjectName(QStringLiteral("checklistTiles"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    // The tiles take the focus themselves; the area would only be an empty stop on the way.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_grid = new QWidget(m_scroll);
    auto* flow = new FlowLayout(tileGap, tileGap, m_grid);
    flow->setContentsMargins(gridMargin, gridMargin, gridMargin, gridMargin);
    m_scroll->setWidget(m_grid);
    m_body->addWidget(m_scroll);
    m_noSearch = new NoSearchPlaceholder(QString(), QString(), QString(), AppSvg::noBundles(), m_body);
    m_body->addWidget(m_noSearch);
    SearchPageLayout::arrange(this, m_appbar, m_body, nullptr);

    connect(checklists.searchController(), &TextEditingController::textChanged, this, [this](const QString& text) {
        if (m_controller)
            m_controller->onSearchFieldChanged(text);
    });
    checklists.isSearching.watch(this, [this](bool) { rebuild(); });
    checklists.searchedCompanies.watch(this, [this](const QList<SerialNumberCompany>&) { rebuild(); });

    m_appbar->searchButton()->setFocusPolicy(Qt::NoFocus);
    QWidget::setTabOrder(m_appbar->searchField()->editor(), m_appbar->refreshButton());
    retranslate();
}

ChecklistPage::~ChecklistPage() = default;

ChecklistController* ChecklistPage::controller() const { return m_controller; }

bool ChecklistPage::showsNoResult() const { return m_body->currentWidget() == m_noSearch; }

void ChecklistPage::rebuild() {
    if (!m_controller)
        return;
    const ChecklistController& checklists = *m_controller;
    const QList<SerialNumberCompany> shown =
        checklists.isSearching.get() ? checklists.searchedCompanies.get() : checklists.companies();
    const bool hadFocus = m_grid->isAncestorOf(QApplication::focusWidget());
    qDeleteAll(m_tiles);
    m_tiles.clear();
    QWidget* previous = m_appbar->refreshButton();
    for (const SerialNumberCompany& company : shown) {
        const int index = int(checklists.companies().indexOf(company));
        auto* tile = new CompanyWidget(company, m_grid);
        tile->setLoading(m_loadingIndexes.contains(index));
        connect(tile, &CompanyWidget::tapped, this, [this, index] { requestChecklist(index); });
        m_grid->layout()->addWidget(tile);
        QWidget::setTabOrder(previous, tile);
        previous = tile;
        m_tiles.append(tile);
    }
    if (hadFocus && !m_tiles.isEmpty())
        m_tiles.first()->setFocus(Qt::OtherFocusReason);
    const bool noResult = checklists.isSearching.get() && shown.isEmpty();
    m_body->setCurrentWidget(noResult ? static_cast<QWidget*>(m_noSearch) : m_scroll);
    retranslate();
}

void ChecklistPage::setLoading(int companyIndex, bool loading) {
    if (loading)
        m_loadingIndexes.append(companyIndex);
    else
        m_loadingIndexes.removeAll(companyIndex);
    if (!m_controller)
        return;
    for (CompanyWidget* tile : std::as_const(m_tiles))
        if (m_controller->companies().indexOf(tile->company()) == companyIndex)
            tile->setLoading(loading);
}

QCoro::Task<> ChecklistPage::requestChecklist(int companyIndex) {
    if (m_loadingIndexes.contains(companyIndex))
        co_return;
    QPointer<ChecklistPage> self(this);
    // A fresh dialog each time: empty inputs, the switch off, the box unticked.
    auto* dialog = new ChecklistDetailsDialog;
    const AppDialogs::SimpleDialogOptions options{.barrierDismissible = true, .wrapContent = false};
    const QVariant answer = co_await AppDialogs::openSimpleDialog(dialog, options);
    if (!self || !answer.canConvert<Checklist>())
        co_return;
    co_await download(companyIndex, answer.value<Checklist>());
}

QCoro::Task<> ChecklistPage::download(int companyIndex, Checklist checklist) {
    if (m_loadingIndexes.contains(companyIndex) || !m_controller)
        co_return;
    QPointer<ChecklistPage> self(this);
    setLoading(companyIndex, true);
    const Result<QString> file = co_await m_controller->getChecklistPdf(std::move(checklist));
    if (!self)
        co_return;
    setLoading(companyIndex, false);
    if (file.isFailure()) {
        AppDialogs::showServerError(FailureMessage::keyOf(*file.failure()));
        co_return;
    }
    // The PDF is there even when nothing could show it: say where, so it is not lost.
    if (!DocumentOpener::open(file.value()))
        AppDialogs::showServerError(translate("checklist_not_opened").arg(QDir::toNativeSeparators(file.value())));
}

void ChecklistPage::focusSearch() { m_appbar->focusSearch(); }

void ChecklistPage::refreshList() {
    if (m_controller)
        m_controller->refresh();
}

void ChecklistPage::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void ChecklistPage::retranslate() {
    m_appbar->setHintText(translate("search"));
    m_noSearch->setTexts(m_controller ? m_controller->searchText : QString(), translate("something_wrong_checklist"),
                         translate("please_try_again_checklist"));
}
