#include "presentation/views/base/base_page.h"

#include "core/controller_registry.h"
#include "presentation/constants/app_constants/text_styles.h"
#include "presentation/permanent_controllers/app_controller.h"

#include <QMouseEvent>
#include <QVBoxLayout>

namespace {
constexpr int kVersionMargin = 8;
}

BasePage::BasePage(const Builder& builder, QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    QPalette ground = palette();
    ground.setColor(QPalette::Window, Qt::white);
    setPalette(ground);
    // A click on empty space lands here; taking focus takes it from any text field.
    setFocusPolicy(Qt::ClickFocus);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_content = builder ? builder(this) : new QWidget(this);
    layout->addWidget(m_content);

    m_version = new QLabel(this);
    m_version->setObjectName(QStringLiteral("versionText"));
    m_version->setAttribute(Qt::WA_TransparentForMouseEvents);
    TextStyles::apply(m_version, TextStyles::avenir14());
    if (auto* app = ControllerRegistry::instance().find<AppController>()) {
        app->appVersion.watch(this, [this](const QString& version) {
            m_version->setText(version);
            placeVersion();
        });
    }
    placeVersion();
}

void BasePage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeVersion();
}

void BasePage::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    QWidget::mousePressEvent(event);
}

void BasePage::placeVersion() {
    m_version->adjustSize();
    m_version->move(kVersionMargin, height() - kVersionMargin - m_version->height());
    m_version->raise();
}
