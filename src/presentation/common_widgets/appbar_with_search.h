#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

class QPropertyAnimation;
class QSpacerItem;
class RoundIconWidget;
class TextEditingController;
class TextInputWidget;

// The top bar of list screens: the logo, the refresh button and the search field. The
// search runs (from the search icon or Enter) only with a non-empty field; refresh always
// runs. The gap right of the field narrows while the filter panel is open, keeping the
// field clear of the panel. Callers translate the hint.
class AppbarWithSearch : public QWidget {
    Q_OBJECT
    Q_PROPERTY(qreal trailingGap READ trailingGap WRITE setTrailingGap)
public:
    static constexpr int barHeight = 90;
    static constexpr int openGap = 172;
    static constexpr qreal closedGap = 0.1;
    static constexpr int gapMillis = 200;
    static const QColor background;

    struct Args {
        TextEditingController* controller = nullptr;
        std::function<void(const QString& text)> onSearch{};
        std::function<void()> onRefresh{};
        QString hintText{};
        bool filterOpen = false;
    };

    explicit AppbarWithSearch(Args args, QWidget* parent = nullptr);

    TextInputWidget* searchField() const { return m_field; }
    // Puts the cursor into the search field with its text selected, for the search shortcut.
    void focusSearch();
    RoundIconWidget* refreshButton() const { return m_refresh; }
    RoundIconWidget* searchButton() const { return m_searchButton; }
    void setHintText(const QString& hint);
    void setFilterOpen(bool open, bool animated = true);
    bool isFilterOpen() const { return m_filterOpen; }

    qreal trailingGap() const { return m_gap; }
    void setTrailingGap(qreal gap);

private:
    void submit();

    Args m_args;
    TextInputWidget* m_field = nullptr;
    RoundIconWidget* m_refresh = nullptr;
    RoundIconWidget* m_searchButton = nullptr;
    QWidget* m_gapWidget = nullptr;
    bool m_filterOpen;
    qreal m_gap;
    QPointer<QPropertyAnimation> m_gapAnimation;
};
