#pragma once

#include "models/modules/bundle/picture_entity.h"

#include <QWidget>

class QLabel;

// Who added a picture and when: "Date:" over the local date and time (nothing when the picture
// has no date), "Employee:" over the user name (empty when none), on light grey, 300 wide.
class PictureInfoPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int panelWidth = 300;

    explicit PictureInfoPanel(QWidget* parent = nullptr);

    void setPicture(const PictureEntity& picture);

    QLabel* dateTitle() const { return m_dateTitle; }
    QLabel* dateValue() const { return m_dateValue; }
    QLabel* employeeTitle() const { return m_employeeTitle; }
    QLabel* employeeValue() const { return m_employeeValue; }

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void retranslate();

    QLabel* m_dateTitle;
    QLabel* m_dateValue;
    QLabel* m_employeeTitle;
    QLabel* m_employeeValue;
};
