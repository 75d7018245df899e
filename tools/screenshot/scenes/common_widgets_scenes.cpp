// The shared controls in their states on sheets, and the shared dialogs over a window.
#include "presentation/common_widgets/app_dialogs.h"
#include "presentation/common_widgets/appbar_with_search.h"
#include "presentation/common_widgets/check_box_filter.h"
#include "presentation/common_widgets/close_button_widget.h"
#include "presentation/common_widgets/delete_confirm_widget.h"
#include "presentation/common_widgets/drop_down_menu_widget.h"
#include "presentation/common_widgets/filter_menu.h"
#include "presentation/common_widgets/hovered_icon_widget.h"
#include "presentation/common_widgets/ignore_widget.h"
#include "presentation/common_widgets/no_elements_placeholder.h"
#include "presentation/common_widgets/no_search_placeholder.h"
#include "presentation/common_widgets/rename_dialog.h"
#include "presentation/common_widgets/round_icon_widget.h"
#include "presentation/common_widgets/simple_button_widget.h"
#include "presentation/common_widgets/text_input_widget.h"
#include "presentation/common_widgets/ui_utils.h"
#include "presentation/common_widgets/warning_dialog.h"
#include "presentation/common_widgets/window_tab_widget.h"
#include "presentation/common_widgets/window_widget.h"
#include "presentation/constants/app_constants/app_svg.h"
#include "presentation/localization/localization.h"
#include "presentation/utils/size_adapter.h"
#include "scene_registry.h"
#include "scene_window.h"

#include <QEnterEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {
const QColor kYellow = QColor::fromRgba(0xFFF3C644);
const QColor kGrey = QColor::fromRgba(0xFF656565);

void sendEnter(QWidget* widget) {
    QEnterEvent event(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QCoreApplication::sendEvent(widget, &event);
}

void sendLeave(QWidget* widget) {
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &event);
}

// A sheet of labelled cells on a light ground.
class Sheet {
public:
    explicit Sheet(QSize size) : m_root(new QWidget) {
        m_root->setFixedSize(size);
        m_root->setAutoFillBackground(true);
        QPalette ground = m_root->palette();
        ground.setColor(QPalette::Window, QColor(0xFA, 0xFA, 0xFA));
        m_root->setPalette(ground);
        m_grid = new QGridLayout(m_root);
        m_grid->setContentsMargins(24, 24, 24, 24);
        m_grid->setHorizontalSpacing(28);
        m_grid->setVerticalSpacing(14);
    }

    QWidget* root() const { return m_root; }

    // Adds `widget` under a caption at (row, column), spanning `span` columns.
    template <typename W> W* add(int row, int column, const QString& caption, W* widget, int span = 1) {
        auto* cell = new QWidget(m_root);
        auto* column_ = new QVBoxLayout(cell);
        column_->setContentsMargins(0, 0, 0, 0);
        column_->setSpacing(6);
        auto* label = new QLabel(caption, cell);
        QFont small = label->font();
        small.setPixelSize(11);
        label->setFont(small);
        label->setStyleSheet(QStringLiteral("color: #8a8a8a"));
        column_->addWidget(label);
        widget->setParent(cell);
        column_->addWidget(widget, 0, Qt::AlignLeft);
        column_->addStretch(1);
        m_grid->addWidget(cell, row, column, 1, span, Qt::AlignTop | Qt::AlignLeft);
        return widget;
    }

private:
    QWidget* m_root;
    QGridLayout* m_grid;
};

TextInputWidget* field(TextInputArgs args, const QString& text, QSize size = {260, 56}) {
    auto* input = new TextInputWidget(std::move(args));
    input->setText(text);
    input->setFixedSize(size);
    return input;
}

QWidget* inputsSheet() {
    SizeAdapter::instance().setWindowSize(QSize(1440, 1024));
    Sheet sheet(QSize(1180, 860));
    sheet.add(0, 0, QStringLiteral("TextInputWidget, hint"),
              field({.hintText = translate("enter_username")}, {}));
    sheet.add(0, 1, QStringLiteral("grey, text"), field({.grey = true}, QStringLiteral("ana.kovac")));
    sheet.add(0, 2, QStringLiteral("error"),
              field({.hintText = translate("enter_password"), .error = true}, {}));
    sheet.add(0, 3, QStringLiteral("obscured, trailing eye"),
              field({.obscure = true,
                     .trailing = new RoundIconWidget({AppSvg::eyeIcon(kGrey), {}, Qt::transparent}, 30, 4)},
                    QStringLiteral("secret")));
    sheet.add(1, 0, QStringLiteral("fill E3E3E3, black border"),
              field({.fillColor = QColor::fromRgba(0xFFE3E3E3), .border = TextInputBorder{}},
                    QStringLiteral("Bundle 7")));
    sheet.add(1, 1, QStringLiteral("read-only, F6F6F6, 347 x 56"),
              field({.fillColor = QColor::fromRgba(0xFFF6F6F6), .readOnly = true},
                    QStringLiteral("ana@zelmo.example"), QSize(347, 56)),
              2);
    sheet.add(
        1, 3, QStringLiteral("4 lines, radius 16"),
        field({.lines = 4, .cornerRadius = 16, .hintText = translate("enter_step_description"), .grey = true},
              {}, QSize(260, 110)));

    sheet.add(2, 0, QStringLiteral("SimpleButtonWidget black"),
              new SimpleButtonWidget({.label = translate("login"), .width = 200}));
    sheet.add(2, 1, QStringLiteral("yellow, border"),
              new SimpleButtonWidget({.label = translate("login"),
                                      .color = kYellow,
                                      .textColor = Qt::black,
                                      .width = 200,
                                      .border = true}));
    sheet.add(2, 2, QStringLiteral("grey, natural width"),
              new SimpleButtonWidget({.label = translate("cancel"), .color = kGrey}));
    sheet.add(2, 3, QStringLiteral("red, disabled"),
              new SimpleButtonWidget({.label = translate("delete_user"),
                                      .color = QColor::fromRgba(0xFFFF0000),
                                      .width = 200,
                                      .disabled = true}));

    auto* ignoredRow = new QWidget;
    auto* ignoredLayout = new QHBoxLayout(ignoredRow);
    ignoredLayout->addWidget(new SimpleButtonWidget(
        {.label = translate("delete_user"), .color = QColor::fromRgba(0xFFFF0000), .width = 200}));
    sheet.add(3, 0, QStringLiteral("IgnoreWidget disabled"), new IgnoreWidget(ignoredRow, true), 2);
    auto* activeRow = new QWidget;
    auto* activeLayout = new QHBoxLayout(activeRow);
    activeLayout->addWidget(new SimpleButtonWidget(
        {.label = translate("delete_user"), .color = QColor::fromRgba(0xFFFF0000), .width = 200}));
    sheet.add(3, 2, QStringLiteral("IgnoreWidget enabled"), new IgnoreWidget(activeRow, false), 2);

    sheet.add(4, 0, QStringLiteral("CheckBoxFilter"),
              new CheckBoxFilter(new QLabel(translate("completed_workflows")), {}, false));
    sheet.add(4, 1, QStringLiteral("checked"),
              new CheckBoxFilter(new QLabel(translate("completed_workflows")), {}, true));
    auto* hoveredBox = sheet.add(4, 2, QStringLiteral("hovered"),
                                 new CheckBoxFilter(new QLabel(translate("completed_workflows")), {}, true));
    hoveredBox->resize(200, 25);
    QMouseEvent move(QEvent::MouseMove, QPointF(12, 12), QPointF(12, 12), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(hoveredBox, &move);

    auto* icons = new QWidget;
    auto* iconRow = new QHBoxLayout(icons);
    iconRow->setSpacing(14);
    iconRow->addWidget(new RoundIconWidget({AppSvg::copy(), {}, std::nullopt}));
    QColor translucentYellow = kYellow;
    translucentYellow.setAlphaF(0.7);
    iconRow->addWidget(new RoundIconWidget({AppSvg::copy(), {}, translucentYellow}));
    iconRow->addWidget(new RoundIconWidget({AppSvg::refresh(), {}, kGrey}, 36, 9));
    auto* hoveredIcon = new RoundIconWidget({AppSvg::archive(), {}, std::nullopt});
    iconRow->addWidget(hoveredIcon);
    sendEnter(hoveredIcon);
    iconRow->addWidget(new CloseButtonWidget());
    iconRow->addWidget(new CloseButtonWidget(23));
    iconRow->addWidget(new DropDownMenuWidget({}));
    auto* turned = new DropDownMenuWidget({});
    turned->setFixedSize(33, 33);
    turned->setQuarterTurns(1);
    iconRow->addWidget(turned);
    sheet.add(
        5, 0,
        QStringLiteral("RoundIconWidget: white, copy on yellow 70 %, refresh 36, hovered; close 46 / 23; "
                       "drop-down 46 / 33 turned"),
        icons, 4);
    return sheet.root();
}

QWidget* panelsSheet() {
    SizeAdapter::instance().setWindowSize(QSize(1440, 1024));
    Sheet sheet(QSize(1180, 980));
    auto* closedBar = new AppbarWithSearch({.hintText = translate("search_bundles")});
    closedBar->setFixedWidth(1120);
    sheet.add(0, 0, QStringLiteral("AppbarWithSearch, filter closed"), closedBar, 3);
    auto* openBar = new AppbarWithSearch({.hintText = translate("search_bundles"), .filterOpen = true});
    openBar->setFixedWidth(1120);
    openBar->searchField()->setText(QStringLiteral("Bundle 7"));
    sheet.add(1, 0, QStringLiteral("filter open, with text"), openBar, 3);

    auto* withApply = new FilterMenu({new CheckBoxFilter(new QLabel(translate("broken")), {}, true),
                                      new CheckBoxFilter(new QLabel(translate("solved")), {}, false)},
                                     true, [] {});
    withApply->setFixedHeight(330);
    sheet.add(2, 0, QStringLiteral("FilterMenu with apply"), withApply);
    auto* withoutApply =
        new FilterMenu({new CheckBoxFilter(new QLabel(translate("admin")), {}, false)}, true);
    withoutApply->setFixedHeight(330);
    sheet.add(2, 1, QStringLiteral("FilterMenu without apply"), withoutApply);

    auto* menuButton = new DropDownMenuWidget({{translate("change_language"), {}, AppSvg::changeLanguage()},
                                               {translate("logout"), {}, AppSvg::logout()}});
    menuButton->openMenu();
    auto* menuPicture = new QLabel;
    if (QMenu* menu = menuButton->menu()) {
        menuPicture->setPixmap(menu->grab());
        menu->close();
    }
    delete menuButton;
    sheet.add(2, 2, QStringLiteral("DropDownMenuWidget, open menu"), menuPicture);

    auto* plainTab =
        new WindowTabWidget(QStringLiteral("ARBEITSABLAUF Montage Linie 3 — Schritt 12"), {}, nullptr);
    sheet.add(3, 0, QStringLiteral("WindowTabWidget, title only"), plainTab);
    static TextEditingController hoveredName;
    auto* hoveredTab = new WindowTabWidget(
        QStringLiteral("Bundle 7"), [] {}, &hoveredName);
    sendEnter(hoveredTab);
    sheet.add(3, 1, QStringLiteral("with controller, hovered"), hoveredTab);
    static TextEditingController editedName;
    auto* editingTab = new WindowTabWidget(
        QStringLiteral("Bundle 7"), [] {}, &editedName);
    editingTab->startEditing();
    sheet.add(4, 0, QStringLiteral("editing"), editingTab);

    auto* tags = new QWidget;
    tags->setFixedSize(420, 90);
    auto* tagLabel = new QLabel(translate("bundle_has_broken_pictures"));
    tagLabel->setAlignment(Qt::AlignCenter);
    tagLabel->setStyleSheet(
        QStringLiteral("background: #FF0000; color: white; border-radius: 25px; padding: 0 24px;"));
    tagLabel->setFixedHeight(50);
    auto* tag = new HoveredIconWidget(
        tagLabel, new RoundIconWidget({AppSvg::broken(), {}, QColor(Qt::red)}, 30, 6), {}, tags);
    tag->move(360, 30);
    sheet.add(4, 1, QStringLiteral("HoveredIconWidget, pointer over the pop-up"), tags);
    // Pointer onto the anchor, then onto the pop-up that now covers it.
    sendEnter(tag->anchor());
    sendLeave(tag->anchor());
    sendEnter(tag->popup());
    return sheet.root();
}

QWidget* placeholdersSheet() {
    SizeAdapter::instance().setWindowSize(QSize(1000, 700));
    Sheet sheet(QSize(1180, 620));
    auto* empty = new NoElementsPlaceholder(AppSvg::noBundles(), translate("no_bundles"));
    empty->setFixedSize(540, 520);
    sheet.add(0, 0, QStringLiteral("NoElementsPlaceholder"), empty);
    auto* none =
        new NoSearchPlaceholder(QStringLiteral("Linie <3>"), translate("something_must_be_wrong_user"),
                                translate("please_try_again_user"), AppSvg::noUserFilter());
    none->setFixedSize(540, 520);
    sheet.add(0, 1, QStringLiteral("NoSearchPlaceholder"), none);
    return sheet.root();
}

// A window of the sign-in size with some page below the dialogs.
QWidget* hostWindow() {
    QWidget* window = SceneWindow::plain();
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AppbarWithSearch({.hintText = translate("search_bundles")}));
    layout->addWidget(new NoElementsPlaceholder(AppSvg::noBundles(), translate("no_bundles")), 1);
    AppDialogs::setHost(window);
    return window;
}

QWidget* warningDialogScene() {
    QWidget* window = hostWindow();
    AppDialogs::present(new WarningDialog(translate("user_not_allowed")), {});
    AppDialogs::setHost(nullptr);
    return window;
}

QWidget* renameDialogScene() {
    QWidget* window = hostWindow();
    AppDialogs::present(new RenameDialog(QStringLiteral("Montage Linie 3")), {});
    AppDialogs::setHost(nullptr);
    return window;
}

QWidget* deleteConfirmScene() {
    QWidget* window = hostWindow();
    AppDialogs::present(new DeleteConfirmWidget({}, translate("are_you_sure_folder")),
                        {.sizing = DialogRoute::Sizing::Fixed, .fixedSize = AppDialogs::wrappedContentSize});
    AppDialogs::setHost(nullptr);
    return window;
}

QWidget* windowPopUpScene() {
    QWidget* window = hostWindow();
    static TextEditingController name;
    auto* content = new NoElementsPlaceholder(AppSvg::noImagePlaceholder(), translate("drop_media"));
    // Too long for the tab: it shows the name's start and "…".
    auto* frame = new WindowWidget(content, {.title = QStringLiteral("Bunde Morvale – Schaltschrank Süd – 1343"),
                                             .onAddedFiles = [](const QStringList&) {},
                                             .onNewNameApply = [] {},
                                             .textEditingController = &name});
    AppDialogs::present(frame, {.sizing = DialogRoute::Sizing::Fill, .framed = false});
    UiUtils::showSuccessSnackbar(content, translate("successfully_saved"));
    AppDialogs::setHost(nullptr);
    return window;
}

QWidget* untitledWindowScene() {
    QWidget* window = hostWindow();
    auto* content = new QLabel(QStringLiteral("content area"));
    content->setAlignment(Qt::AlignCenter);
    content->setStyleSheet(QStringLiteral("background: #F6F6F6; border: 1px dashed #A3A3A3;"));
    auto* frame = new WindowWidget(content, {.onAddedFiles = [](const QStringList&) {}});
    AppDialogs::present(frame, {.sizing = DialogRoute::Sizing::Fill, .framed = false});
    // Files being dragged over the window.
    frame->dropVeil()->show();
    frame->dropVeil()->raise();
    AppDialogs::setHost(nullptr);
    return window;
}

const bool registered = SceneRegistry::add({QStringLiteral("kit_inputs"), inputsSheet}) &&
                        SceneRegistry::add({QStringLiteral("kit_panels"), panelsSheet}) &&
                        SceneRegistry::add({QStringLiteral("kit_placeholders"), placeholdersSheet}) &&
                        SceneRegistry::add({QStringLiteral("kit_warning_dialog"), warningDialogScene}) &&
                        SceneRegistry::add({QStringLiteral("kit_rename_dialog"), renameDialogScene}) &&
                        SceneRegistry::add({QStringLiteral("kit_delete_confirm"), deleteConfirmScene}) &&
                        SceneRegistry::add({QStringLiteral("kit_window_popup"), windowPopUpScene}) &&
                        SceneRegistry::add({QStringLiteral("kit_window_drop"), untitledWindowScene});
} // namespace
