#pragma once

#include <QWidget>
#include <functional>

class RoundIconWidget;
class TextEditingController;
class TextInputWidget;

// The row over the picture area: the step's title field and, while the step has no picture of
// its own, a round plus button that picks picture files for it.
class PictureTopWidgetsRow : public QWidget {
    Q_OBJECT
public:
    PictureTopWidgetsRow(TextEditingController* title, std::function<void()> onPick,
                         QWidget* parent = nullptr);

    TextInputWidget* titleField() const { return m_title; }
    RoundIconWidget* pickButton() const { return m_pick; }
    void setPickVisible(bool visible);
    void setTitleError(bool error);

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    TextInputWidget* m_title;
    RoundIconWidget* m_pick;
};
