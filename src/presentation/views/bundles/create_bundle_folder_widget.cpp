#include "presentation/views/bundles/create_bundle_folder_widget.h"

#include "presentation/constants/app_constants/app_svg.h"
#include "presentation/constants/app_constants/text_styles.h"
#include "presentation/localization/localization.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>

namespace {
constexpr int kPlusMargin = 8;
constexpr int kCaptionGap = 6;
constexpr int kCaptionHeight = 20;
} // namespace

CreateBundleFolderWidget::CreateBundleFolderWidget(std::function<void()> action, QWidget* parent)
    : FolderTileBase(parent), m_action(std::move(action)) {
    setObjectName(QStringLiteral("createBundleFolder"));
    const QRect folder = folderRect();
    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("createBundleCaption"));
    m_caption->setAlignment(Qt::AlignCenter);
    m_caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    TextStyles::apply(m_caption, TextStyles::avenir12());
    m_caption->setGeometry(folder.left(), folder.top() + plusTop + plusDiameter + kCaptionGap, folder.width(),
                           kCaptionHeight);
    retranslate();
}

void CreateBundleFolderWidget::activate() {
    if (m_action)
        m_action();
}

void CreateBundleFolderWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect folder = folderRect();
    AppSvg::createFolder().paint(painter, folder);
    const QRectF circle(folder.center().x() - plusDiameter / 2.0, folder.top() + plusTop, plusDiameter,
                        plusDiameter);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawEllipse(circle);
    AppSvg::plus(QColor(Qt::white)).paint(painter, circle.adjusted(kPlusMargin, kPlusMargin, -kPlusMargin, -kPlusMargin));
    paintFocusFrame(painter);
}

void CreateBundleFolderWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    FolderTileBase::changeEvent(event);
}

void CreateBundleFolderWidget::retranslate() {
    m_caption->setText(translate("create_new_bundle"));
    setAccessibleName(m_caption->text());
}
