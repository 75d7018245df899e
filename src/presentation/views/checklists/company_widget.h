#pragma once

#include "models/modules/checklist/serial_number_company.h"

#include <QPixmap>
#include <QWidget>

class QLabel;
class ProgressSpinnerWidget;

// One product tile: the product picture with rounded corners and its label below, bold and
// centred. While its checklist is being fetched a spinner lies over the picture and taps are
// ignored. A click, or Enter or Space with the keyboard focus (shown by a ring), taps it.
class CompanyWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int pictureSize = 200;
    static constexpr int cornerRadius = 16;
    static constexpr int labelGap = 10;
    static const QColor focusColor;

    explicit CompanyWidget(SerialNumberCompany company, QWidget* parent = nullptr);

    const SerialNumberCompany& company() const { return m_company; }
    bool isLoading() const { return m_loading; }
    void setLoading(bool loading);
    ProgressSpinnerWidget* spinner() const { return m_spinner; }
    QLabel* label() const { return m_label; }

Q_SIGNALS:
    void tapped();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void tap();
    QRect pictureRect() const;

    SerialNumberCompany m_company;
    QPixmap m_picture;
    bool m_loading = false;
    QLabel* m_label;
    ProgressSpinnerWidget* m_spinner;
};
