#pragma once

#include "presentation/views/home/home_section_page.h"

#include <QWidget>

class QLabel;

// The page of a section whose screen is not part of this version yet: its title and a
// sentence saying so, both retranslated on a language change.
class SectionPlaceholderPage : public QWidget, public HomeSectionPage {
    Q_OBJECT
public:
    explicit SectionPlaceholderPage(QString titleKey, QWidget* parent = nullptr);

    QString titleKey() const { return m_titleKey; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QString m_titleKey;
    QLabel* m_title;
    QLabel* m_text;
};
