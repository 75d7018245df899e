#include "presentation/constants/app_constants/app_svg.h"

#include "presentation/constants/app_constants/app_colors.h"

namespace {
SvgPicture icon(const char* file, std::optional<QColor> tint = std::nullopt) {
    return SvgPicture(AppSvg::path(QString::fromLatin1(file)), std::move(tint));
}
} // namespace

SvgPicture AppSvg::dropMedia() {
    return icon("dropMedia.svg");
}
SvgPicture AppSvg::plus(std::optional<QColor> color) {
    return icon("plus.svg", std::move(color));
}
SvgPicture AppSvg::addMedia() {
    return icon("addMedia.svg");
}
SvgPicture AppSvg::deleteIcon(const QColor& color) {
    return icon("delete.svg", color);
}
SvgPicture AppSvg::searchIcon() {
    return icon("search_icon.svg");
}
SvgPicture AppSvg::refresh() {
    return icon("refresh_one.svg");
}
SvgPicture AppSvg::zelmoLogoOriginal() {
    return icon("zelmo_logo_icon.svg");
}
SvgPicture AppSvg::threeDotIcon() {
    return icon("3_dot_icon.svg", AppColors::darkGrey);
}
SvgPicture AppSvg::zelmoLogoWhite() {
    return icon("zelmo_only_white_logo.svg");
}
SvgPicture AppSvg::eyeIcon(const QColor& color) {
    return icon("eye_icon.svg", color);
}
SvgPicture AppSvg::checkIcon(const QColor& color) {
    return icon("check_icon.svg", color);
}
SvgPicture AppSvg::backIcon(std::optional<QColor> color) {
    return icon("back_icon.svg", std::move(color));
}
SvgPicture AppSvg::restoreTrash() {
    return icon("restore_trash.svg");
}
SvgPicture AppSvg::solve() {
    return icon("solve.svg", QColor::fromRgba(0xFFFFFFFF));
}
SvgPicture AppSvg::productDamageIcon() {
    return icon("product_damage_icon.svg", QColor::fromRgba(0xFFFFFFFF));
}
SvgPicture AppSvg::filter() {
    return icon("filter.svg");
}
SvgPicture AppSvg::noBundles() {
    return icon("no_bundles.svg");
}
SvgPicture AppSvg::right() {
    return icon("right.svg", QColor::fromRgba(0xFF000000));
}
SvgPicture AppSvg::rotate() {
    return icon("refresh_two.svg", QColor::fromRgba(0xFF000000));
}
SvgPicture AppSvg::copy(std::optional<QColor> color) {
    return icon("copy.svg", std::move(color));
}
SvgPicture AppSvg::info() {
    return icon("info.svg");
}
SvgPicture AppSvg::archive() {
    return icon("archive.svg", AppColors::darkGrey);
}
SvgPicture AppSvg::download() {
    return icon("download.svg", AppColors::darkGrey);
}
SvgPicture AppSvg::createFolder() {
    return icon("create_folder.svg");
}
SvgPicture AppSvg::calendar() {
    return icon("calendar.svg", AppColors::midGrey);
}
SvgPicture AppSvg::broken() {
    return icon("broken.svg");
}
SvgPicture AppSvg::folderOuterBase() {
    return icon("folderOuterBase.svg");
}
SvgPicture AppSvg::folderBase() {
    return icon("folderBase.svg");
}
SvgPicture AppSvg::noImagePlaceholder() {
    return icon("noImagePlaceholder.svg");
}
SvgPicture AppSvg::edit(std::optional<QColor> color) {
    return icon("edit.svg", std::move(color));
}
SvgPicture AppSvg::windowTab() {
    return icon("window_tab.svg");
}
SvgPicture AppSvg::userAvatarPlaceholder(SvgPicture::Fit fit) {
    return SvgPicture(path(QStringLiteral("user_avatar_placeholder.svg")), std::nullopt, fit);
}
SvgPicture AppSvg::upArrow() {
    return icon("upArrow.svg");
}
SvgPicture AppSvg::logout() {
    return icon("logout_icon.svg");
}
SvgPicture AppSvg::changeLanguage() {
    return icon("language_icon.svg");
}
SvgPicture AppSvg::adminWheel() {
    return icon("admin_wheel.svg");
}
SvgPicture AppSvg::star() {
    return icon("star.svg");
}
SvgPicture AppSvg::noUserFilter() {
    return icon("no_user_filter.svg");
}
SvgPicture AppSvg::xIcon() {
    return icon("x_icon.svg", QColor::fromRgba(0xFF000000));
}
SvgPicture AppSvg::takePhotoIcon() {
    return icon("take_photo_icon.svg", AppColors::darkGrey);
}
SvgPicture AppSvg::clock() {
    return icon("clock.svg");
}
SvgPicture AppSvg::rotate2() {
    return icon("rotate2.svg", AppColors::darkGrey);
}
SvgPicture AppSvg::brushSize() {
    return icon("brushSize.svg");
}
SvgPicture AppSvg::addText() {
    return icon("add_text.svg", QColor::fromRgba(0xFFFFFFFF));
}
SvgPicture AppSvg::line() {
    return icon("line.svg", QColor::fromRgba(0xFFFFFFFF));
}
SvgPicture AppSvg::circle() {
    return icon("circle.svg", QColor::fromRgba(0xFFFFFFFF));
}
SvgPicture AppSvg::square() {
    return icon("square.svg", QColor::fromRgba(0xFFFFFFFF));
}
SvgPicture AppSvg::pencil() {
    return icon("pencil.svg", QColor::fromRgba(0xFFFFFFFF));
}
SvgPicture AppSvg::add() {
    return icon("add.svg", QColor::fromRgba(0xFFFFFFFF));
}
SvgPicture AppSvg::documentIcon() {
    return icon("document.svg");
}
SvgPicture AppSvg::upload() {
    return icon("upload.svg");
}
SvgPicture AppSvg::galleryIcon() {
    return SvgPicture(path(QStringLiteral("gallery_icon.svg")), std::nullopt, SvgPicture::Fit::Cover,
                      QSize(22, 22));
}
SvgPicture AppSvg::group() {
    return icon("group.svg");
}
SvgPicture AppSvg::wifiOff() {
    return icon("wifi_off.svg", QColor(Qt::white));
}
SvgPicture AppSvg::settings(std::optional<QColor> color) {
    return icon("settings.svg", std::move(color));
}
SvgPicture AppSvg::phone() {
    return icon("phone.svg");
}
SvgPicture AppSvg::computer() {
    return icon("computer.svg");
}
SvgPicture AppSvg::selectShape() {
    return icon("select_shape.svg", QColor::fromRgba(0xFFFFFFFF));
}
SvgPicture AppSvg::redo() {
    return icon("redo.svg", AppColors::darkGrey);
}

QList<AppSvg::Entry> AppSvg::all() {
    return {
        {"dropMedia", QStringLiteral("dropMedia.svg"), dropMedia()},
        {"plus", QStringLiteral("plus.svg"), plus()},
        {"addMedia", QStringLiteral("addMedia.svg"), addMedia()},
        {"delete", QStringLiteral("delete.svg"), deleteIcon(Qt::black)},
        {"searchIcon", QStringLiteral("search_icon.svg"), searchIcon()},
        {"refresh", QStringLiteral("refresh_one.svg"), refresh()},
        {"zelmoLogoOriginal", QStringLiteral("zelmo_logo_icon.svg"), zelmoLogoOriginal()},
        {"threeDotIcon", QStringLiteral("3_dot_icon.svg"), threeDotIcon()},
        {"zelmoLogoWhite", QStringLiteral("zelmo_only_white_logo.svg"), zelmoLogoWhite()},
        {"eyeIcon", QStringLiteral("eye_icon.svg"), eyeIcon(Qt::black)},
        {"checkIcon", QStringLiteral("check_icon.svg"), checkIcon(Qt::black)},
        {"backIcon", QStringLiteral("back_icon.svg"), backIcon()},
        {"restoreTrash", QStringLiteral("restore_trash.svg"), restoreTrash()},
        {"solve", QStringLiteral("solve.svg"), solve()},
        {"productDamageIcon", QStringLiteral("product_damage_icon.svg"), productDamageIcon()},
        {"filter", QStringLiteral("filter.svg"), filter()},
        {"noBundles", QStringLiteral("no_bundles.svg"), noBundles()},
        {"right", QStringLiteral("right.svg"), right()},
        {"rotate", QStringLiteral("refresh_two.svg"), rotate()},
        {"copy", QStringLiteral("copy.svg"), copy()},
        {"info", QStringLiteral("info.svg"), info()},
        {"archive", QStringLiteral("archive.svg"), archive()},
        {"download", QStringLiteral("download.svg"), download()},
        {"createFolder", QStringLiteral("create_folder.svg"), createFolder()},
        {"calendar", QStringLiteral("calendar.svg"), calendar()},
        {"broken", QStringLiteral("broken.svg"), broken()},
        {"folderOuterBase", QStringLiteral("folderOuterBase.svg"), folderOuterBase()},
        {"folderBase", QStringLiteral("folderBase.svg"), folderBase()},
        {"noImagePlaceholder", QStringLiteral("noImagePlaceholder.svg"), noImagePlaceholder()},
        {"edit", QStringLiteral("edit.svg"), edit()},
        {"windowTab", QStringLiteral("window_tab.svg"), windowTab()},
        {"userAvatarPlaceholder", QStringLiteral("user_avatar_placeholder.svg"), userAvatarPlaceholder()},
        {"upArrow", QStringLiteral("upArrow.svg"), upArrow()},
        {"logout", QStringLiteral("logout_icon.svg"), logout()},
        {"changeLanguage", QStringLiteral("language_icon.svg"), changeLanguage()},
        {"adminWheel", QStringLiteral("admin_wheel.svg"), adminWheel()},
        {"star", QStringLiteral("star.svg"), star()},
        {"noUserFilter", QStringLiteral("no_user_filter.svg"), noUserFilter()},
        {"xIcon", QStringLiteral("x_icon.svg"), xIcon()},
        {"takePhotoIcon", QStringLiteral("take_photo_icon.svg"), takePhotoIcon()},
        {"clock", QStringLiteral("clock.svg"), clock()},
        {"rotate2", QStringLiteral("rotate2.svg"), rotate2()},
        {"brushSize", QStringLiteral("brushSize.svg"), brushSize()},
        {"addText", QStringLiteral("add_text.svg"), addText()},
        {"line", QStringLiteral("line.svg"), line()},
        {"circle", QStringLiteral("circle.svg"), circle()},
        {"square", QStringLiteral("square.svg"), square()},
        {"pencil", QStringLiteral("pencil.svg"), pencil()},
        {"add", QStringLiteral("add.svg"), add()},
        {"documentIcon", QStringLiteral("document.svg"), documentIcon()},
        {"upload", QStringLiteral("upload.svg"), upload()},
        {"galleryIcon", QStringLiteral("gallery_icon.svg"), galleryIcon()},
        {"group", QStringLiteral("group.svg"), group()},
        {"wifiOff", QStringLiteral("wifi_off.svg"), wifiOff()},
        {"settings", QStringLiteral("settings.svg"), settings()},
        {"phone", QStringLiteral("phone.svg"), phone()},
        {"computer", QStringLiteral("computer.svg"), computer()},
        {"selectShape", QStringLiteral("select_shape.svg"), selectShape()},
        {"redo", QStringLiteral("redo.svg"), redo()},
    };
}
