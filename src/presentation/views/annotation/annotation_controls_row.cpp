#include "presentation/views/annotation/annotation_controls_row.h"

#include "presentation/constants/app_constants/app_colors.h"
#include "presentation/constants/app_constants/app_svg.h"
#include "presentation/localization/localization.h"
#include "presentation/views/annotation/color_swatch_button.h"
#include "presentation/views/annotation/controller.h"
#include "presentation/views/annotation/mode_data.h"

#include <QActionGroup>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QSlider>
#include <QToolButton>
#include <QWidgetAction>

namespace {
const QColor iconGrey = AppColors::darkGrey;
const QColor rimGrey = AppColors::midGrey;
constexpr QSize iconSize(22, 22);
constexpr int swatchColumns = 7;

QIcon iconOf(const SvgPicture& picture, const QColor& off, const QColor& on) {
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(SvgPicture(picture.resource(), off).render(iconSize, 2.0)),
                   QIcon::Normal, QIcon::Off);
    icon.addPixmap(QPixmap::fromImage(SvgPicture(picture.resource(), on).render(iconSize, 2.0)),
                   QIcon::Normal, QIcon::On);
    return icon;
}

QIcon colorDot(const QColor& color) {
    QPixmap pixmap(iconSize * 2);
    pixmap.setDevicePixelRatio(2.0);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(rimGrey, 2));
    painter.setBrush(color);
    painter.drawEllipse(QRectF(2, 2, iconSize.width() - 4, iconSize.height() - 4));
    return QIcon(pixmap);
}
} // namespace

const QList<QRgb>& AnnotationControlsRow::colors() {
    static const QList<QRgb> palette{0xFF000000, 0xFFFFFFFF, 0xFFF44336, 0xFF9E9E9E, 0xFF009688,
                                     0xFF00BCD4, 0xFF2196F3, 0xFF448AFF, 0xFF69F0AE, 0xFF4CAF50,
                                     0xFFE91E63, 0xFFFFEB3B, 0xFFFF9800, 0xFF795548};
    return palette;
}

AnnotationControlsRow::AnnotationControlsRow(annotation::Controller& controller, bool zoomable,
                                             QWidget* parent)
    : QWidget(parent), m_controller(controller) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addStretch();
    // Made in the order they stand, which is the order Tab walks them.
    if (zoomable) {
        m_zoomOutButton = makeButton(QStringLiteral("annotationZoomOut"));
        m_zoomLabel = new QLabel(this);
        m_zoomInButton = makeButton(QStringLiteral("annotationZoomIn"));
        m_zoomOutButton->setText(QStringLiteral("\u2212"));
        m_zoomInButton->setText(QStringLiteral("+"));
        m_zoomOutButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
        m_zoomInButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
        m_zoomLabel->setMinimumWidth(44);
        m_zoomLabel->setAlignment(Qt::AlignCenter);
        layout->addWidget(m_zoomOutButton);
        layout->addWidget(m_zoomLabel);
        layout->addWidget(m_zoomInButton);
        layout->addSpacing(12);
        connect(m_zoomOutButton, &QToolButton::clicked, this, &AnnotationControlsRow::zoomOutRequested);
        connect(m_zoomInButton, &QToolButton::clicked, this, &AnnotationControlsRow::zoomInRequested);
        showZoom(1.0);
    }
    m_modeButton = makeButton(QStringLiteral("annotationMode"));
    m_colorButton = makeButton(QStringLiteral("annotationColor"));
    m_brushButton = makeButton(QStringLiteral("annotationBrush"));
    m_undoButton = makeButton(QStringLiteral("annotationUndo"));
    m_redoButton = makeButton(QStringLiteral("annotationRedo"));
    m_clearButton = makeButton(QStringLiteral("annotationClear"));
    for (QToolButton* button :
         {m_modeButton, m_colorButton, m_brushButton, m_undoButton, m_redoButton, m_clearButton})
        layout->addWidget(button);

    m_undoButton->setIcon(iconOf(AppSvg::rotate2(), iconGrey, iconGrey));
    m_redoButton->setIcon(iconOf(AppSvg::redo(), iconGrey, iconGrey));
    m_clearButton->setIcon(iconOf(AppSvg::xIcon(), iconGrey, iconGrey));
    m_brushButton->setIcon(QIcon(QPixmap::fromImage(AppSvg::brushSize().render(iconSize, 2.0))));
    connect(m_undoButton, &QToolButton::clicked, &m_controller, &annotation::Controller::undo);
    connect(m_redoButton, &QToolButton::clicked, &m_controller, &annotation::Controller::redo);
    connect(m_clearButton, &QToolButton::clicked, &m_controller, &annotation::Controller::clear);

    buildModeMenu();
    buildColorMenu();
    buildBrushMenu();
    connect(&m_controller, &annotation::Controller::changed, this, &AnnotationControlsRow::refresh);
    retranslate();
    refresh();
}

QToolButton* AnnotationControlsRow::makeButton(const QString& objectName) {
    auto* button = new QToolButton(this);
    button->setObjectName(objectName);
    button->setAutoRaise(true);
    button->setIconSize(iconSize);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumSize(36, 36);
    return button;
}

void AnnotationControlsRow::buildModeMenu() {
    m_modeMenu = new QMenu(this);
    m_modeMenu->setStyleSheet(QStringLiteral("QMenu { background: white; padding: 4px; }"
                                             "QMenu::item { padding: 6px 16px 6px 8px; border-radius: 6px; }"
                                             "QMenu::item:selected { background: #E3E3E3; }"
                                             "QMenu::item:checked { background: #2196F3; color: white; }"
                                             "QMenu::indicator { width: 0px; }"));
    auto* group = new QActionGroup(m_modeMenu);
    QList<annotation::ModeData> entries = annotation::ModeData::paintModes();
    entries.append(annotation::ModeData::selectMode());
    for (const annotation::ModeData& entry : entries) {
        QAction* action = m_modeMenu->addAction(iconOf(entry.icon, iconGrey, Qt::white), entry.label);
        action->setCheckable(true);
        action->setData(int(entry.mode));
        action->setIconVisibleInMenu(true);
        group->addAction(action);
        m_modeActions.append(action);
        const annotation::PaintMode mode = entry.mode;
        connect(action, &QAction::triggered, this, [this, mode] { emit modeChosen(mode); });
    }
    m_modeButton->setMenu(m_modeMenu);
    m_modeButton->setPopupMode(QToolButton::InstantPopup);
}

void AnnotationControlsRow::buildColorMenu() {
    m_colorMenu = new QMenu(this);
    m_colorMenu->setStyleSheet(QStringLiteral("QMenu { background: white; }"));
    auto* grid = new QWidget(m_colorMenu);
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(4);
    int index = 0;
    for (QRgb rgba : colors()) {
        auto* swatch = new ColorSwatchButton(QColor::fromRgba(rgba), grid);
        layout->addWidget(swatch, index / swatchColumns, index % swatchColumns, Qt::AlignCenter);
        connect(swatch, &ColorSwatchButton::clicked, this, [this, swatch] {
            m_controller.setColor(swatch->color());
            m_colorMenu->close();
        });
        m_swatches.append(swatch);
        ++index;
    }
    auto* action = new QWidgetAction(m_colorMenu);
    action->setDefaultWidget(grid);
    m_colorMenu->addAction(action);
    connect(m_colorMenu, &QMenu::aboutToShow, this, [this] {
        for (ColorSwatchButton* swatch : std::as_const(m_swatches)) {
            if (swatch->isCurrent()) {
                swatch->setFocus(Qt::PopupFocusReason);
                return;
            }
        }
    });
    m_colorButton->setMenu(m_colorMenu);
    m_colorButton->setPopupMode(QToolButton::InstantPopup);
}

void AnnotationControlsRow::buildBrushMenu() {
    m_brushMenu = new QMenu(this);
    m_brushMenu->setStyleSheet(QStringLiteral("QMenu { background: white; }"));
    auto* panel = new QWidget(m_brushMenu);
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(14, 10, 14, 10);
    m_slider = new QSlider(Qt::Horizontal, panel);
    m_slider->setObjectName(QStringLiteral("annotationBrushSlider"));
    m_slider->setRange(minWidth, maxWidth);
    m_slider->setSingleStep(widthStep);
    m_slider->setPageStep(widthStep);
    m_slider->setTickInterval(widthStep);
    m_slider->setTickPosition(QSlider::TicksBelow);
    m_slider->setMinimumWidth(220);
    m_slider->setFocusPolicy(Qt::StrongFocus);
    m_widthLabel = new QLabel(panel);
    m_widthLabel->setMinimumWidth(28);
    layout->addWidget(m_slider);
    layout->addWidget(m_widthLabel);
    connect(m_slider, &QSlider::valueChanged, this, [this](int value) {
        // A mouse drag can stop between the divisions; the width always lands on one.
        const int snapped = minWidth + ((value - minWidth + widthStep / 2) / widthStep) * widthStep;
        if (snapped != value) {
            m_slider->setValue(snapped);
            return;
        }
        if (double(value) != m_controller.strokeWidth())
            m_controller.setStrokeWidth(value);
    });
    auto* action = new QWidgetAction(m_brushMenu);
    action->setDefaultWidget(panel);
    m_brushMenu->addAction(action);
    connect(m_brushMenu, &QMenu::aboutToShow, this, [this] { m_slider->setFocus(Qt::PopupFocusReason); });
    m_brushButton->setMenu(m_brushMenu);
    m_brushButton->setPopupMode(QToolButton::InstantPopup);
}

QAction* AnnotationControlsRow::modeAction(annotation::PaintMode mode) const {
    for (QAction* action : m_modeActions) {
        if (action->data().toInt() == int(mode))
            return action;
    }
    return nullptr;
}

void AnnotationControlsRow::refresh() {
    // Called on every pointer movement of a drag: icons are only remade when they change.
    if (m_shownMode != m_controller.mode()) {
        m_shownMode = m_controller.mode();
        m_modeButton->setIcon(iconOf(annotation::ModeData::of(*m_shownMode).icon, iconGrey, iconGrey));
        if (QAction* action = modeAction(*m_shownMode))
            action->setChecked(true);
    }
    if (m_shownColor != m_controller.color()) {
        m_shownColor = m_controller.color();
        m_colorButton->setIcon(colorDot(*m_shownColor));
        for (ColorSwatchButton* swatch : std::as_const(m_swatches))
            swatch->setCurrent(swatch->color() == *m_shownColor);
    }
    const int width = qRound(m_controller.strokeWidth());
    if (m_slider->value() != width) {
        const QSignalBlocker blocker(m_slider);
        m_slider->setValue(width);
    }
    m_widthLabel->setText(QString::number(width));
    m_undoButton->setEnabled(m_controller.canUndo());
    m_redoButton->setEnabled(m_controller.canRedo());
    m_clearButton->setEnabled(!m_controller.paintHistory().isEmpty());
}

void AnnotationControlsRow::showZoom(double zoom) {
    if (!m_zoomLabel)
        return;
    m_zoomLabel->setText(QStringLiteral("%1 %").arg(qRound(zoom * 100)));
    m_zoomOutButton->setEnabled(zoom > 1.0 + 1e-6);
    m_zoomInButton->setEnabled(zoom < 2.4 - 1e-6);
}

void AnnotationControlsRow::retranslate() {
    // The editor's own label texts are fixed; what this row adds follows the language.
    m_modeButton->setToolTip(QStringLiteral("Change Mode"));
    m_colorButton->setToolTip(QStringLiteral("Change Color"));
    m_brushButton->setToolTip(QStringLiteral("Change Brush Size"));
    m_modeButton->setAccessibleName(QStringLiteral("Change Mode"));
    m_colorButton->setAccessibleName(QStringLiteral("Change Color"));
    m_brushButton->setAccessibleName(QStringLiteral("Change Brush Size"));
    m_undoButton->setToolTip(translate("annotation_undo"));
    m_redoButton->setToolTip(translate("annotation_redo"));
    m_clearButton->setToolTip(translate("annotation_clear"));
    m_undoButton->setAccessibleName(m_undoButton->toolTip());
    m_redoButton->setAccessibleName(m_redoButton->toolTip());
    m_clearButton->setAccessibleName(m_clearButton->toolTip());
    if (m_zoomInButton) {
        m_zoomInButton->setToolTip(translate("annotation_zoom_in"));
        m_zoomOutButton->setToolTip(translate("annotation_zoom_out"));
        m_zoomInButton->setAccessibleName(m_zoomInButton->toolTip());
        m_zoomOutButton->setAccessibleName(m_zoomOutButton->toolTip());
    }
}

void AnnotationControlsRow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}
