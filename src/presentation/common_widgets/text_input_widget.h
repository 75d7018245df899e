#pragma once

#include "presentation/common_widgets/text_editing_controller.h"
#include "presentation/constants/app_constants/text_styles.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QLineEdit;
class QPlainTextEdit;
class QValidator;

struct TextInputBorder {
    QColor color = Qt::black;
    int width = 2;
    bool operator==(const TextInputBorder&) const = default;
};

struct TextInputArgs {
    TextEditingController* controller = nullptr;
    bool obscure = false;
    int lines = 1;
    qreal cornerRadius = 45;
    QString hintText{};
    int hintSize = 20;
    bool grey = false;
    std::optional<QColor> fillColor{};
    bool error = false;
    bool readOnly = false;
    // Drawn while focused, and while not focused when there is no error.
    std::optional<TextInputBorder> border{};
    // Placed over the right end, 10 from the top and 15 from the right; owned.
    QWidget* trailing = nullptr;
    TextStyle textStyle = TextStyles::avenir20();
    int paddingLeft = 26;
    int paddingTop = 0;
    int paddingRight = 40;
    std::optional<QColor> hoverColor{};
    std::function<void()> onEditingComplete{};
    // Filters what may be typed (the field keeps ownership with a parent of its own).
    QValidator* validator = nullptr;
};

// A single text field on a rounded fill, with an optional control over its right end.
// One line uses a line edit, more lines a plain-text editor. The hint is drawn while the
// field is empty. With the obscure flag the text shows as "•" characters and the input
// method is told not to predict, correct or remember it.
class TextInputWidget : public QWidget {
    Q_OBJECT
    // Readable by name so that checks over a whole screen find the hint among its texts.
    Q_PROPERTY(QString hintText READ hintText WRITE setHintText)
public:
    static const QColor hintColor;
    static const QColor greyFill;
    static const QColor errorColor;

    using Border = TextInputBorder;
    using Args = TextInputArgs;

    explicit TextInputWidget(Args args = {}, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    TextEditingController* controller() const { return m_controller; }

    // The editor inside: a QLineEdit for one line, otherwise nullptr.
    QLineEdit* lineEdit() const { return m_line; }
    QPlainTextEdit* textEdit() const { return m_multi; }
    QWidget* editor() const;

    bool isObscured() const { return m_args.obscure; }
    void setObscure(bool obscure);
    bool hasError() const { return m_args.error; }
    void setError(bool error);
    bool isReadOnly() const { return m_args.readOnly; }
    void setReadOnly(bool readOnly);
    void setGrey(bool grey);
    void setFillColor(std::optional<QColor> fill);
    void setBorder(std::optional<Border> border);
    void setHintText(const QString& hint);
    QString hintText() const { return m_args.hintText; }
    // Replaces the trailing control (deleting the old one); nullptr removes it.
    void setTrailing(QWidget* trailing);
    QWidget* trailing() const { return m_args.trailing; }
    void setOnEditingComplete(std::function<void()> handler) {
        m_args.onEditingComplete = std::move(handler);
    }

    // What the field draws now.
    QColor currentFill() const;
    std::optional<Border> currentBorder() const;

    QSize sizeHint() const override;

Q_SIGNALS:
    void textChanged(const QString& text);
    void editingComplete();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyObscure();
    void layoutChildren();
    void onEdited(const QString& text);

    Args m_args;
    QPointer<TextEditingController> m_controller;
    QLineEdit* m_line = nullptr;
    QPlainTextEdit* m_multi = nullptr;
    bool m_hovered = false;
};
