#include "presentation/views/users/users_page.h"

#include "core/controller_registry.h"
#include "core/service_registry.h"
#include "presentation/common_widgets/appbar_with_search.h"
#include "presentation/common_widgets/filter_menu.h"
#include "presentation/common_widgets/round_icon_widget.h"
#include "presentation/common_widgets/search_page_layout.h"
#include "presentation/common_widgets/text_editing_controller.h"
#include "presentation/common_widgets/text_input_widget.h"
#include "presentation/constants/app_constants/app_colors.h"
#include "presentation/constants/app_constants/app_svg.h"
#include "presentation/localization/localization.h"
#include "presentation/views/users/activity_filter.h"
#include "presentation/views/users/custom_slider_widget.h"
#include "presentation/views/users/filter_title_widget.h"
#include "presentation/views/users/roles_filter.h"
#include "presentation/views/users/roles_widget.h"
#include "presentation/views/users/users_controller.h"
#include "presentation/views/users/users_list_widget.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace {
// Black marks the open panel, grey the closed one. The colour is part of the picture, so a change
// of state needs a new picture.
SvgPicture filterIcon(bool open) {
    return SvgPicture(AppSvg::filter().resource(), open ? QColor(Qt::black) : UsersPage::closedFilterColor,
                      SvgPicture::Fit::Contain, UsersPage::filterIconSize);
}
} // namespace

const QColor UsersPage::closedFilterColor = AppColors::darkGrey;

UsersController& UsersPage::findController(QObject* owner) {
    auto& controllers = ControllerRegistry::instance();
    // A registered controller is taken as it is, which keeps its filters and loaded users when the
    // page is built anew.
    if (auto* controller = controllers.find<UsersController>())
        return *controller;
    // The home screen registers the controller when it opens; a page shown on its own brings
    // its own, which goes with it.
    return *controllers.put(std::make_unique<UsersController>(ServiceRegistry::instance()), owner);
}

UsersPage::UsersPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("UsersPage"));
    UsersController& controller = findController(this);
    m_controller = &controller;

    m_appbar = new AppbarWithSearch({.controller = controller.searchController(),
                                     .onSearch =
                                         [this](const QString& text) {
                                             if (m_controller)
                                                 m_controller->search(text);
                                         },
                                     .onRefresh = [this] { refreshList(); },
                                     .hintText = translate("search_name"),
                                     .filterOpen = controller.isFilterOpen.get()},
                                    this);
    m_list = new UsersListWidget(controller, this);
    m_activity = new ActivityFilter(controller);
    m_roles = new RolesFilter(controller);
    m_filterMenu = new FilterMenu({m_activity, m_roles}, controller.isFilterOpen.get(), {}, this);
    // White, so that the light grey cards stand out.
    SearchPageLayout::arrange(this, m_appbar, m_list, m_filterMenu);

    // Half of the width the icon leaves free is passed as padding, which centres the icon in the
    // button.
    m_filterButton =
        new RoundIconWidget({filterIcon(controller.isFilterOpen.get()),
                             [this] {
                                 if (m_controller)
                                     m_controller->toggleFilter();
                             },
                             std::nullopt},
                            filterButtonSize, (filterButtonSize - filterIconSize.width()) / 2, this);
    m_filterButton->setObjectName(QStringLiteral("filterButton"));
    // The button overlaps its siblings, so it has to be the topmost one to be seen and clicked.
    m_filterButton->raise();

    // Emptying the field after a search drops the search; the page listens while it is open.
    connect(controller.searchController(), &TextEditingController::textChanged, this,
            [this](const QString& text) {
                if (m_controller)
                    m_controller->onSearchFieldChanged(text);
            });
    // Set before watching, so a report of the value already shown counts as no change and is
    // applied without animation.
    m_filterShown = controller.isFilterOpen.get();
    controller.isFilterOpen.watch(this, [this](bool open) { applyFilterOpen(open, open != m_filterShown); });
    setUpKeyboard();
    retranslate();
}

UsersPage::~UsersPage() = default;

UsersController* UsersPage::controller() const {
    return m_controller;
}

void UsersPage::applyFilterOpen(bool open, bool animated) {
    m_filterShown = open;
    m_appbar->setFilterOpen(open, animated);
    m_filterMenu->setOpen(open, animated);
    // Changes a copy of the button's model, so that the tap handler and the other settings carry
    // over and just the icon is new.
    IconButtonViewModel model = m_filterButton->model();
    model.icon = filterIcon(open);
    m_filterButton->setModel(model);
    // A closed panel keeps its controls out of the Tab chain.
    for (QWidget* section : m_filterMenu->sections())
        section->setEnabled(open);
}

void UsersPage::setUpKeyboard() {
    QWidget* searchEditor = m_appbar->searchField()->editor();
    // Enter in the field searches; the magnifier needs no stop of its own.
    m_appbar->searchButton()->setFocusPolicy(Qt::NoFocus);
    // The stops in the order Tab visits them. setTabOrder joins two widgets at a time, so the
    // pairs have to be linked from front to back.
    QWidget* chain[] = {searchEditor,         m_appbar->refreshButton(),
                        m_filterButton,       m_activity->title()->resetButton(),
                        m_activity->slider(), m_roles->title()->resetButton(),
                        m_roles->roles()};
    for (std::size_t i = 1; i < std::size(chain); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
    // The list hangs itself behind the last filter control and remembers it, so that cards loaded
    // later join at the same point.
    m_list->chainAfter(m_roles->roles());
}


void UsersPage::focusSearch() { m_appbar->focusSearch(); }

// The returned task is dropped on purpose: QCoro coroutines start at once and run on without their
// handle. The list learns of the outcome by watching the loader.
void UsersPage::refreshList() {
    if (m_controller)
        m_controller->refresh();
}

// The position is counted from the right edge, so it depends on the current width and has to be
// worked out again after a resize.
void UsersPage::placeFilterButton() {
    m_filterButton->move(width() - filterButtonRight - filterButtonSize, filterButtonTop);
    m_filterButton->raise();
}

void UsersPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeFilterButton();
}

void UsersPage::changeEvent(QEvent* event) {
    // Texts set from code do not follow a new language by themselves. The event is still passed on
    // to the base class.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

// Covers the texts the page sets itself; the list handles its own change of language.
void UsersPage::retranslate() {
    m_appbar->setHintText(translate("search_name"));
    m_filterButton->setToolTip(translate("filters"));
}
