#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;

// The text dialog's content: a borderless bold field in the annotation colour and size on the
// dialog's transparent ground, and "Done" at the bottom right.
class TextEntryWidget : public QWidget {
    Q_OBJECT
public:
    TextEntryWidget(const QColor& color, double pixelSize, QWidget* parent = nullptr);

    QLineEdit* field() const { return m_field; }
    QPushButton* doneButton() const { return m_done; }

signals:
    // "Done" was pressed (or Return in the field) with the field's text, empty or not.
    void submitted(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* m_field;
    QPushButton* m_done;
};
