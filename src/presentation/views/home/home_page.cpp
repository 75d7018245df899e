#include "presentation/views/home/home_page.h"

#include "core/controller_registry.h"
#include "presentation/common_widgets/app_dialogs.h"
#include "presentation/common_widgets/drop_down_menu_widget.h"
#include "presentation/constants/app_constants/app_svg.h"
#include "presentation/constants/app_constants/text_styles.h"
#include "presentation/localization/localization.h"
#include "presentation/permanent_controllers/auth_controller.h"
#include "presentation/utils/window_utils.h"
#include "presentation/zelmo_app.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

const QSize HomePage::maximumWindowSize{3840, 2160};

namespace {
constexpr int kMenuSize = 33;
constexpr int kMargin = 24;
} // namespace

HomePage::HomePage(QWidget* parent)
    : BasePage(
          [](QWidget* page) {
              auto* content = new QWidget(page);
              auto* layout = new QVBoxLayout(content);
              layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
              auto* bar = new QHBoxLayout;
              auto* name = new QLabel(content);
              name->setObjectName(QStringLiteral("homeUsername"));
              name->setTextFormat(Qt::PlainText);
              TextStyles::apply(name, TextStyles::avenir16().bold());
              bar->addStretch(1);
              bar->addWidget(name);
              auto* menu = new DropDownMenuWidget({}, std::nullopt, content);
              menu->setObjectName(QStringLiteral("profileMenu"));
              menu->setFixedSize(kMenuSize, kMenuSize);
              menu->setQuarterTurns(1);
              bar->addWidget(menu);
              layout->addLayout(bar);
              auto* title = new QLabel(content);
              title->setObjectName(QStringLiteral("homeTitle"));
              title->setAlignment(Qt::AlignCenter);
              TextStyles::apply(title, TextStyles::avenir30());
              layout->addWidget(title, 1);
              return content;
          },
          parent) {
    setObjectName(QStringLiteral("HomePage"));
    m_menu = content()->findChild<DropDownMenuWidget*>(QStringLiteral("profileMenu"));
    m_title = content()->findChild<QLabel*>(QStringLiteral("homeTitle"));
    m_username = content()->findChild<QLabel*>(QStringLiteral("homeUsername"));
    retranslate();

    if (auto* auth = ControllerRegistry::instance().find<AuthController>()) {
        auth->currentUser.watch(this, [this](const std::optional<CurrentUser>& user) {
            m_username->setText(user && user->username() ? *user->username() : QString());
        });
    }

    // Once the page sits in the window (and start-up has fixed the sign-in size), the
    // workspace may grow.
    QTimer::singleShot(0, this, [this] {
        QWidget* top = window();
        if (top == this)
            return;
        top->setMaximumSize(maximumWindowSize);
        WindowUtils::toggleMaximized(top);
    });
}

void HomePage::retranslate() {
    m_title->setText(translate("welcome"));
    QPointer<HomePage> self(this);
    m_menu->setElements({
        {.title = translate("change_language"),
         .action = [] { AppDialogs::openLanguagePopUp(); },
         .icon = AppSvg::changeLanguage()},
        {.title = translate("logout"),
         .action =
             [self] {
                 if (self)
                     logout(self->window());
             },
         .icon = AppSvg::logout()},
    });
}

void HomePage::logout(QWidget* window) {
    if (window) {
        window->setMinimumSize(ZelmoApp::signInSize);
        window->setMaximumSize(ZelmoApp::signInSize);
    }
    if (auto* auth = ControllerRegistry::instance().find<AuthController>())
        auth->logoutUser();
}

void HomePage::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    BasePage::changeEvent(event);
}
