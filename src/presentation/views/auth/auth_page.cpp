#include "presentation/views/auth/auth_page.h"

#include "presentation/constants/app_constants/text_styles.h"
#include "presentation/localization/localization.h"

#include <QLabel>
#include <QVBoxLayout>

AuthPage::AuthPage(QWidget* parent)
    : BasePage(
          [](QWidget* page) {
              auto* content = new QWidget(page);
              auto* layout = new QVBoxLayout(content);
              auto* title = new QLabel(translate("login"), content);
              title->setObjectName(QStringLiteral("signInTitle"));
              title->setAlignment(Qt::AlignCenter);
              TextStyles::apply(title, TextStyles::avenir30());
              layout->addWidget(title);
              return content;
          },
          parent) {
    setObjectName(QStringLiteral("AuthPage"));
}
