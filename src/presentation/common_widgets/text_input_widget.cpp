#include "presentation/common_widgets/text_input_widget.h"

#include "presentation/constants/app_constants/app_colors.h"

#include <QEnterEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QValidator>

namespace {
constexpr int kTrailingTop = 10;
constexpr int kTrailingRight = 15;
constexpr int kMultiLineTop = 12;
// A frameless QLineEdit still keeps this much room before its text.
constexpr int kLineEditTextMargin = 2;
const QString kEditorSheet = QStringLiteral(
    "QLineEdit, QPlainTextEdit { background: transparent; border: none; padding: 0px;"
    " selection-background-color: #A3A3A3; selection-color: white; lineedit-password-character: 8226; }");
} // namespace

const QColor TextInputWidget::hintColor = AppColors::lightGrey;
const QColor TextInputWidget::greyFill = AppColors::groundGrey;
const QColor TextInputWidget::errorColor = AppColors::brokenRed;

TextInputWidget::TextInputWidget(Args args, QWidget* parent) : QWidget(parent), m_args(std::move(args)) {
    m_controller = m_args.controller ? m_args.controller : new TextEditingController({}, this);
    setAttribute(Qt::WA_Hover);

    if (m_args.lines <= 1) {
        m_line = new QLineEdit(this);
        m_line->setFrame(false);
        m_line->setText(m_controller->text());
        if (m_args.validator)
            m_line->setValidator(m_args.validator);
        connect(m_line, &QLineEdit::textChanged, this, &TextInputWidget::onEdited);
        connect(m_line, &QLineEdit::returnPressed, this, [this] {
            Q_EMIT editingComplete();
            if (m_args.onEditingComplete)
                m_args.onEditingComplete();
        });
    } else {
        m_multi = new QPlainTextEdit(this);
        m_multi->setFrameShape(QFrame::NoFrame);
        m_multi->document()->setDocumentMargin(0);
        m_multi->viewport()->setAutoFillBackground(false);
        m_multi->setPlainText(m_controller->text());
        m_multi->setTabChangesFocus(true);
        connect(m_multi, &QPlainTextEdit::textChanged, this, [this] { onEdited(m_multi->toPlainText()); });
    }
    QWidget* edit = editor();
    edit->setStyleSheet(kEditorSheet);
    edit->setFont(m_args.textStyle.font);
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Text, m_args.textStyle.color);
    edit->setPalette(palette);
    edit->installEventFilter(this);
    setFocusProxy(edit);
    setFocusPolicy(edit->focusPolicy());

    connect(m_controller, &TextEditingController::textChanged, this, [this](const QString& text) {
        if (text != this->text())
            setText(text);
    });

    setReadOnly(m_args.readOnly);
    applyObscure();
    if (m_args.trailing) {
        QWidget* trailing = m_args.trailing;
        m_args.trailing = nullptr;
        setTrailing(trailing);
    }
}

QWidget* TextInputWidget::editor() const {
    return m_line ? static_cast<QWidget*>(m_line) : m_multi;
}

QString TextInputWidget::text() const {
    return m_line ? m_line->text() : m_multi->toPlainText();
}

void TextInputWidget::setText(const QString& text) {
    if (text == this->text())
        return;
    if (m_line)
        m_line->setText(text);
    else
        m_multi->setPlainText(text);
}

void TextInputWidget::onEdited(const QString& text) {
    if (m_controller)
        m_controller->setText(text);
    update();
    Q_EMIT textChanged(text);
}

void TextInputWidget::applyObscure() {
    const Qt::InputMethodHints secret =
        Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase;
    if (m_line) {
        m_line->setEchoMode(m_args.obscure ? QLineEdit::Password : QLineEdit::Normal);
        m_line->setInputMethodHints(m_args.obscure ? secret : Qt::ImhNone);
    }
}

void TextInputWidget::setObscure(bool obscure) {
    m_args.obscure = obscure;
    applyObscure();
}

void TextInputWidget::setError(bool error) {
    m_args.error = error;
    update();
}

void TextInputWidget::setReadOnly(bool readOnly) {
    m_args.readOnly = readOnly;
    if (m_line)
        m_line->setReadOnly(readOnly);
    else
        m_multi->setReadOnly(readOnly);
    update();
}

void TextInputWidget::setGrey(bool grey) {
    m_args.grey = grey;
    update();
}

void TextInputWidget::setFillColor(std::optional<QColor> fill) {
    m_args.fillColor = fill;
    update();
}

void TextInputWidget::setBorder(std::optional<Border> border) {
    m_args.border = border;
    update();
}

void TextInputWidget::setHintText(const QString& hint) {
    m_args.hintText = hint;
    update();
}

void TextInputWidget::setTrailing(QWidget* trailing) {
    if (m_args.trailing == trailing)
        return;
    delete m_args.trailing;
    m_args.trailing = trailing;
    if (trailing) {
        trailing->setParent(this);
        trailing->show();
    }
    layoutChildren();
}

QColor TextInputWidget::currentFill() const {
    if (m_hovered && m_args.hoverColor)
        return *m_args.hoverColor;
    if (m_args.fillColor)
        return *m_args.fillColor;
    return m_args.grey ? greyFill : QColor(Qt::white);
}

std::optional<TextInputWidget::Border> TextInputWidget::currentBorder() const {
    if (editor()->hasFocus())
        return m_args.border;
    if (m_args.error)
        return Border{errorColor, 2};
    return m_args.border;
}

QSize TextInputWidget::sizeHint() const {
    const int lineHeight = QFontMetrics(m_args.textStyle.font).lineSpacing();
    if (m_line)
        return {250, std::max(56, lineHeight + 16)};
    return {250, m_args.lines * lineHeight + 2 * kMultiLineTop + m_args.paddingTop};
}

void TextInputWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutChildren();
}

void TextInputWidget::layoutChildren() {
    const int editorWidth = std::max(0, width() - m_args.paddingLeft - m_args.paddingRight);
    if (m_line) {
        m_line->setGeometry(m_args.paddingLeft, m_args.paddingTop, editorWidth, height() - m_args.paddingTop);
    } else {
        const int top = m_args.paddingTop + kMultiLineTop;
        m_multi->setGeometry(m_args.paddingLeft, top, editorWidth,
                             std::max(0, height() - top - kMultiLineTop));
    }
    if (QWidget* trailing = m_args.trailing) {
        trailing->adjustSize();
        trailing->move(width() - kTrailingRight - trailing->width(), kTrailingTop);
        trailing->raise();
    }
}

void TextInputWidget::enterEvent(QEnterEvent* event) {
    m_hovered = true;
    update();
    QWidget::enterEvent(event);
}

void TextInputWidget::leaveEvent(QEvent* event) {
    m_hovered = false;
    update();
    QWidget::leaveEvent(event);
}

bool TextInputWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == editor() && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        update();
    return QWidget::eventFilter(watched, event);
}

void TextInputWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const std::optional<Border> border = currentBorder();
    const qreal inset = border ? border->width / 2.0 : 0.0;
    const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    const qreal radius = std::min({m_args.cornerRadius, box.height() / 2, box.width() / 2});
    QPainterPath path;
    path.addRoundedRect(box, radius, radius);
    painter.fillPath(path, currentFill());
    if (border && border->width > 0) {
        painter.setPen(QPen(border->color, border->width));
        painter.drawPath(path);
    }
    if (text().isEmpty() && !m_args.hintText.isEmpty()) {
        QFont hintFont = m_args.textStyle.font;
        hintFont.setPixelSize(m_args.hintSize);
        painter.setFont(hintFont);
        painter.setPen(hintColor);
        QRect area = editor()->geometry();
        if (m_line)
            area.adjust(kLineEditTextMargin, 0, 0, 0);
        const Qt::Alignment align = Qt::AlignLeft | (m_line ? Qt::AlignVCenter : Qt::AlignTop);
        painter.drawText(area, int(align) | Qt::TextSingleLine,
                         QFontMetrics(hintFont).elidedText(m_args.hintText, Qt::ElideRight, area.width()));
    }
}
