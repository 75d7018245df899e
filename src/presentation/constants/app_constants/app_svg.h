#pragma once

#include "presentation/constants/app_constants/svg_picture.h"

#include <QList>

// Every icon of the application, with its colouring. Accessors that take a colour tint the
// picture with it; an optional colour tints only when given; the others are fixed.
// `delete` is a C++ keyword, so that accessor is `deleteIcon`.
class AppSvg {
public:
    struct Entry {
        const char* accessor;
        QString file;
        SvgPicture picture;
    };

    static QString path(const QString& file) { return QStringLiteral(":/res/assets/images/") + file; }

    // Every icon in its default colouring, for the icon sheet and the asset test.
    static QList<Entry> all();

    static SvgPicture dropMedia();
    static SvgPicture plus(std::optional<QColor> color = std::nullopt);
    static SvgPicture addMedia();
    static SvgPicture deleteIcon(const QColor& color);
    static SvgPicture searchIcon();
    static SvgPicture refresh();
    static SvgPicture zelmoLogoOriginal();
    static SvgPicture threeDotIcon();
    static SvgPicture zelmoLogoWhite();
    static SvgPicture eyeIcon(const QColor& color);
    static SvgPicture checkIcon(const QColor& color);
    static SvgPicture backIcon(std::optional<QColor> color = std::nullopt);
    static SvgPicture restoreTrash();
    static SvgPicture solve();
    static SvgPicture productDamageIcon();
    static SvgPicture filter();
    static SvgPicture noBundles();
    static SvgPicture right();
    static SvgPicture rotate();
    static SvgPicture copy(std::optional<QColor> color = std::nullopt);
    static SvgPicture info();
    static SvgPicture archive();
    static SvgPicture download();
    static SvgPicture createFolder();
    static SvgPicture calendar();
    static SvgPicture broken();
    static SvgPicture folderOuterBase();
    static SvgPicture folderBase();
    static SvgPicture noImagePlaceholder();
    static SvgPicture edit(std::optional<QColor> color = std::nullopt);
    static SvgPicture windowTab();
    static SvgPicture userAvatarPlaceholder(SvgPicture::Fit fit = SvgPicture::Fit::Contain);
    static SvgPicture upArrow();
    static SvgPicture logout();
    static SvgPicture changeLanguage();
    static SvgPicture adminWheel();
    static SvgPicture star();
    static SvgPicture noUserFilter();
    static SvgPicture xIcon();
    static SvgPicture takePhotoIcon();
    static SvgPicture clock();
    static SvgPicture rotate2();
    static SvgPicture brushSize();
    static SvgPicture addText();
    static SvgPicture line();
    static SvgPicture circle();
    static SvgPicture square();
    static SvgPicture pencil();
    static SvgPicture add();
    static SvgPicture documentIcon();
    static SvgPicture upload();
    static SvgPicture galleryIcon();
    static SvgPicture group();
    // Beyond the shared set: the offline bar's icon (white), the sign-in page's settings
    // button and the two client icons of the user cards.
    static SvgPicture wifiOff();
    static SvgPicture settings(std::optional<QColor> color = std::nullopt);
    // The client a user last worked with, on the user cards.
    static SvgPicture phone();
    static SvgPicture computer();
    // The annotation editor's select tool and its redo button (the mirror of rotate2).
    static SvgPicture selectShape();
    static SvgPicture redo();
};
