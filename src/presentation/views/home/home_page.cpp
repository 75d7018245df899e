#include "presentation/views/home/home_page.h"

#include "core/controller_registry.h"
#include "core/service_registry.h"
#include "presentation/common_widgets/app_dialogs.h"
#include "presentation/constants/app_constants/app_colors.h"
#include "presentation/permanent_controllers/app_controller.h"
#include "presentation/permanent_controllers/auth_controller.h"
#include "presentation/permanent_controllers/language_controller.h"
#include "presentation/utils/keyboard_shortcuts.h"
#include "presentation/utils/sign_out.h"
#include "presentation/utils/window_utils.h"
#include "presentation/views/bundles/bundle_controller.h"
#include "presentation/views/bundles/filter_controller.h"
#include "presentation/views/home/home_section_page.h"
#include "presentation/views/home/home_sections.h"
#include "presentation/views/home/main_expanded_button_widget.h"
#include "presentation/views/home/my_profile_widget.h"
#include "presentation/views/home/shortcut_sheet.h"
#include "presentation/views/users/users_controller.h"

#include <QHBoxLayout>
#include <QShortcut>
#include <QVBoxLayout>

const QSize HomePage::maximumWindowSize{3840, 2160};
std::chrono::milliseconds HomePage::updateCheckDelay{2000};

namespace {
constexpr int kSidebarPadding = 20;
constexpr int kSectionGap = 10;
const QColor kSidebarGround = AppColors::groundGrey;

std::function<void()>& updateCheck() {
    static std::function<void()> check;
    return check;
}

std::optional<UserRole> signedInRole() {
    auto* auth = ControllerRegistry::instance().find<AuthController>();
    return auth && auth->currentUser.get() ? auth->currentUser.get()->role() : std::nullopt;
}
} // namespace

void HomePage::setUpdateCheck(std::function<void()> check) {
    updateCheck() = std::move(check);
}

HomePage::HomePage(QWidget* parent)
    : BasePage([](QWidget* page) { return new QWidget(page); }, parent) {
    setObjectName(QStringLiteral("HomePage"));
    buildContent(content());
    auto& controllers = ControllerRegistry::instance();
    auto* app = controllers.find<AppController>();
    auto* auth = controllers.find<AuthController>();
    // The sections' controllers live exactly as long as the workspace, so the users list and
    // its filters survive switching sections; the first page loads now. Tools that show the
    // workspace with invented data bring their own.
    if (!controllers.find<UsersController>())
        controllers.put(std::make_unique<UsersController>(ServiceRegistry::instance()), this);
    // Page 1 of the bundles loads now too, so the pictures section opens on a list.
    if (!controllers.find<BundleController>())
        controllers.put(std::make_unique<BundleController>(ServiceRegistry::instance()), this);
    if (!controllers.find<FilterController>())
        controllers.put(std::make_unique<FilterController>(), this);

    if (auth) {
        auth->getSession(); // nobody waits for it
        auth->currentUser.watch(this, [this](const std::optional<CurrentUser>& user) {
            m_profile->setUser(user);
            rebuildSections(); // the workflows rule follows the role
        });
    }
    if (app)
        app->sections.watch(this, [this](const QList<ExpandableButtonViewModel>& sections) { applySections(sections); });
    if (auto* language = controllers.find<LanguageController>())
        language->rebuildSections = [] {
            if (auto* controller = ControllerRegistry::instance().find<AppController>())
                controller->sections.set(HomeSections::build(signedInRole()));
        };
    rebuildSections();
    showPage(m_buttons.isEmpty() ? ExpandableButtonViewModel() : m_buttons.first()->model());
    installShortcuts();

    // Once the page sits in the window (and start-up has fixed the sign-in size), the
    // workspace may grow.
    QTimer::singleShot(0, this, [this] {
        QWidget* top = window();
        if (top == this)
            return;
        top->setMaximumSize(maximumWindowSize);
        WindowUtils::toggleMaximized(top);
        if (!m_buttons.isEmpty())
            m_buttons.first()->setFocus(Qt::OtherFocusReason);
    });
    // The timer is the page's: signing out before it fires checks nothing.
    m_updateTimer.setSingleShot(true);
    connect(&m_updateTimer, &QTimer::timeout, this, [] {
        if (updateCheck())
            updateCheck()();
    });
    m_updateTimer.start(updateCheckDelay);
}

HomePage::~HomePage() {
    if (auto* language = ControllerRegistry::instance().find<LanguageController>())
        language->rebuildSections = nullptr;
}

void HomePage::buildContent(QWidget* content) {
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    auto* sidebar = new QWidget(content);
    sidebar->setObjectName(QStringLiteral("homeSidebar"));
    sidebar->setAutoFillBackground(true);
    QPalette ground = sidebar->palette();
    ground.setColor(QPalette::Window, kSidebarGround);
    sidebar->setPalette(ground);
    auto* column = new QVBoxLayout(sidebar);
    column->setContentsMargins(kSidebarPadding, kSidebarPadding, kSidebarPadding, kSidebarPadding);
    column->setSpacing(30);
    m_profile = new MyProfileWidget({.onChangeLanguage = [] { AppDialogs::openLanguagePopUp(); },
                                     .onLogout = [this] { SignOut::now(window()); }},
                                    sidebar);
    column->addWidget(m_profile);
    m_buttonColumn = new QVBoxLayout;
    m_buttonColumn->setSpacing(kSectionGap);
    column->addLayout(m_buttonColumn);
    column->addStretch(1);

    auto* right = new QWidget(content);
    right->setObjectName(QStringLiteral("homeContent"));
    m_pageSlot = new QVBoxLayout(right);
    m_pageSlot->setContentsMargins(0, 0, 0, 0);

    row->addWidget(sidebar, 3);
    row->addWidget(right, 7);
}

void HomePage::rebuildSections() {
    if (auto* app = ControllerRegistry::instance().find<AppController>())
        app->sections.set(HomeSections::build(signedInRole()));
    else
        applySections(HomeSections::build(signedInRole()));
}

void HomePage::applySections(const QList<ExpandableButtonViewModel>& sections) {
    // Same sections in a new language, or with a new role rule: the buttons keep their
    // selection and the shown page stays.
    for (int i = 0; i < sections.size(); ++i) {
        if (i < m_buttons.size()) {
            m_buttons[i]->setModel(sections[i]);
            continue;
        }
        auto* button = new MainExpandedButtonWidget(
            {.model = sections[i],
             .isSelected = i == m_selectedIndex,
             .onTap = [this, i] { selectSection(i); },
             .onChildTap = [this, i](int child) { selectChild(i, child); }},
            m_buttonColumn->parentWidget());
        m_buttonColumn->addWidget(button);
        m_buttons.append(button);
    }
    while (m_buttons.size() > sections.size())
        delete m_buttons.takeLast();
}

void HomePage::selectSection(int index) {
    if (index < 0 || index >= m_buttons.size())
        return;
    m_selectedIndex = index;
    bool sidebarHadFocus = false;
    for (int i = 0; i < m_buttons.size(); ++i) {
        sidebarHadFocus = sidebarHadFocus || m_buttons[i]->hasFocus();
        m_buttons[i]->setSelected(i == index);
    }
    // The keyboard follows a choice made by a shortcut while it was in the sidebar.
    if (sidebarHadFocus)
        m_buttons[index]->setFocus(Qt::OtherFocusReason);
    m_buttons[index]->setSelectedChildIndex(0);
    showPage(m_buttons[index]->model());
}

void HomePage::selectChild(int index, int childIndex) {
    if (index < 0 || index >= m_buttons.size())
        return;
    const auto& children = m_buttons[index]->model().children();
    if (childIndex < 0 || childIndex >= children.size())
        return;
    if (m_selectedIndex != index)
        selectSection(index);
    m_buttons[index]->setSelectedChildIndex(childIndex);
    showPage(children[childIndex]);
}

void HomePage::showPage(const ExpandableButtonViewModel& model) {
    QWidget* parent = m_pageSlot->parentWidget();
    QWidget* next = model.buildPage(parent);
    if (m_page) {
        m_pageSlot->removeWidget(m_page);
        m_page->hide();
        m_page->deleteLater();
    }
    m_page = next;
    if (next) {
        m_pageSlot->addWidget(next);
        next->show();
    }
}

void HomePage::changeEvent(QEvent* event) {
    // The section titles follow the language however it was changed.
    if (event->type() == QEvent::LanguageChange)
        rebuildSections();
    BasePage::changeEvent(event);
}

bool HomePage::keysBelongHere() const {
    // A dialog over the workspace keeps the keys to itself.
    return isVisible() && AppDialogs::openDialogs().isEmpty();
}

void HomePage::installShortcuts() {
    const auto bind = [this](const QKeySequence& keys, std::function<void()> action) {
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, action = std::move(action)] {
            if (keysBelongHere())
                action();
        });
    };
    bind(KeyboardShortcuts::users, [this] { selectSection(HomeSections::users); });
    bind(KeyboardShortcuts::reports, [this] { selectChild(HomeSections::pictures, HomeSections::reports); });
    bind(KeyboardShortcuts::workflows, [this] { selectChild(HomeSections::pictures, HomeSections::workflows); });
    bind(KeyboardShortcuts::checklists, [this] { selectSection(HomeSections::checklists); });
    bind(KeyboardShortcuts::search, [this] {
        if (auto* page = dynamic_cast<HomeSectionPage*>(m_page.data()))
            page->focusSearch();
    });
    bind(KeyboardShortcuts::refresh, [this] {
        if (auto* page = dynamic_cast<HomeSectionPage*>(m_page.data()))
            page->refreshList();
    });
    bind(KeyboardShortcuts::help, [this] { openShortcutSheet(); });
}

void HomePage::openShortcutSheet() {
    AppDialogs::openSimpleDialog(new ShortcutSheet, {.wrapContent = false});
}
