#include "presentation/views/home/about_dialog.h"

#include "core/app_identity.h"
#include "core/controller_registry.h"
#include "core/log_sink.h"
#include "presentation/common_widgets/app_dialogs.h"
#include "presentation/common_widgets/simple_button_widget.h"
#include "presentation/constants/app_constants/app_colors.h"
#include "presentation/constants/app_constants/text_styles.h"
#include "presentation/localization/localization.h"
#include "presentation/permanent_controllers/app_controller.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {
constexpr int kPadding = 32;
constexpr int kButtonWidth = 140;
// Wide enough for the notices' lines (about 100 characters) without wrapping.
constexpr QSize kNaturalSize{860, 700};

QString noticesText(bool& found) {
    QFile file(AboutDialog::noticesFile);
    found = file.open(QIODevice::ReadOnly);
    return found ? QString::fromUtf8(file.readAll()) : QString();
}
} // namespace

QString AboutDialog::noticesFile = QStringLiteral(":/notices/NOTICES.txt");

AboutDialog::AboutDialog(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("aboutDialog"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(16);

    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("aboutTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    // The accents of capitals ("Über") reach above the faces' ascent, which is all a label is
    // high: room for them.
    m_title->setContentsMargins(0, 6, 0, 0);
    TextStyles::apply(m_title, TextStyles::avenir24());
    column->addWidget(m_title);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(6);
    grid->setColumnStretch(1, 1);
    m_version = addRow(grid);
    m_channel = addRow(grid);
    m_server = addRow(grid);
    m_logFile = addRow(grid);
    m_licence = addRow(grid);
    column->addLayout(grid);

    const AppIdentity identity = AppIdentity::current();
    m_version->setText(identity.version());
    // The address requests go to, also when it moves while the dialog is open.
    if (auto* app = ControllerRegistry::instance().find<AppController>())
        app->serverAddress.watch(m_server, [this](const QString& address) {
            m_server->setText(address.isEmpty() ? QStringLiteral("—") : address);
        });
    else
        m_server->setText(QStringLiteral("—"));

    m_noticesHeading = new QLabel(this);
    m_noticesHeading->setObjectName(QStringLiteral("aboutNoticesHeading"));
    TextStyles::apply(m_noticesHeading, TextStyles::avenir16().bold());
    column->addWidget(m_noticesHeading);

    m_notices = new QPlainTextEdit(this);
    m_notices->setObjectName(QStringLiteral("aboutNotices"));
    m_notices->setReadOnly(true);
    // Selectable from the keyboard too: arrows and page keys move through it, Ctrl+C copies.
    m_notices->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_notices->setTabChangesFocus(true);
    m_notices->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // The focus shows as a darker, wider border.
    m_notices->setStyleSheet(
        QStringLiteral("QPlainTextEdit { border: 1px solid #C6C6C6; padding: 4px; }"
                       "QPlainTextEdit:focus { border: 2px solid #656565; padding: 3px; }"));
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPixelSize(12);
    m_notices->setFont(fixed);
    m_notices->setPlainText(noticesText(m_hasNotices));
    m_noticesHeading->setBuddy(m_notices);
    column->addWidget(m_notices, 1);

    m_ok =
        new SimpleButtonWidget({.onTap = [this] { AppDialogs::close(this); }, .width = kButtonWidth}, this);
    m_ok->setObjectName(QStringLiteral("aboutOk"));
    column->addWidget(m_ok, 0, Qt::AlignHCenter);
    retranslate();
}

QLabel* AboutDialog::addRow(QGridLayout* grid) {
    const int row = grid->rowCount();
    auto* caption = new QLabel(this);
    TextStyles::apply(caption, TextStyles::avenir14().withColor(AppColors::darkGrey));
    auto* value = new QLabel(this);
    value->setTextFormat(Qt::PlainText);
    value->setWordWrap(true);
    // Support asks for the address and the path: they can be copied.
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    TextStyles::apply(value, TextStyles::avenir14().bold());
    // A screen reader names the value by its caption.
    caption->setBuddy(value);
    grid->addWidget(caption, row, 0, Qt::AlignTop);
    grid->addWidget(value, row, 1);
    m_captions.append(caption);
    return value;
}

QSize AboutDialog::sizeHint() const {
    return kNaturalSize;
}

void AboutDialog::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_notices->setFocus(Qt::OtherFocusReason);
}

void AboutDialog::retranslate() {
    m_title->setText(translate("about"));
    const QStringList captions{translate("about_version"), translate("about_channel"),
                               translate("about_server"), translate("about_log_file"),
                               translate("about_licence")};
    for (qsizetype i = 0; i < captions.size() && i < m_captions.size(); ++i)
        m_captions[i]->setText(captions[i]);
    m_channel->setText(AppIdentity::current().isRelease() ? translate("about_channel_release")
                                                          : translate("about_channel_test"));
    const QString logFile = LogSink::filePath();
    m_logFile->setText(logFile.isEmpty() ? translate("about_no_log_file")
                                         : QDir::toNativeSeparators(logFile));
    m_licence->setText(translate("about_licence_value"));
    m_noticesHeading->setText(translate("about_notices"));
    m_notices->setAccessibleName(translate("about_notices"));
    // A build without notices (Windows without its package tree) says so instead of an empty box.
    if (!m_hasNotices)
        m_notices->setPlainText(translate("about_notices_missing"));
    m_ok->setLabel(translate("ok"));
}

void AboutDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}
