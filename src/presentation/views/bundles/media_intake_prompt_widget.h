#pragma once

#include "presentation/constants/app_constants/svg_picture.h"

#include <QWidget>

class QLabel;
class SvgIconWidget;

// The centred prompt of the media intake: a picture, a heading in capitals and one paragraph
// naming the bundle in amber between double quotes. The texts are translation keys, so the
// prompt retranslates itself.
class MediaIntakePromptWidget : public QWidget {
    Q_OBJECT
public:
    static const QColor bundleNameColor;
    static constexpr QSize pictureSize{160, 160};

    struct Texts {
        const char* heading;
        const char* beforeName;
        const char* afterBreak;
        QColor headingColor;
    };

    MediaIntakePromptWidget(SvgPicture picture, Texts texts, QString bundleName, QWidget* parent = nullptr);

    QLabel* heading() const { return m_heading; }
    QLabel* paragraph() const { return m_paragraph; }
    // The paragraph as shown, without markup.
    QString paragraphText() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    Texts m_texts;
    QString m_bundleName;
    QLabel* m_heading;
    QLabel* m_paragraph;
};
