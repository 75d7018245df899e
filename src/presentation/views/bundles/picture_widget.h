#pragma once

#include "models/modules/bundle/picture_entity.h"
#include "presentation/views/bundles/picture_tag.h"

#include <QList>
#include <QTimer>
#include <QWidget>
#include <functional>

class AuthorizedImage;
class CloseButtonWidget;
class ProgressSpinnerWidget;
class SelectionMarkWidget;

// One server picture as a tile: the picture (medium quality, filling a rounded area), its name
// under it and, as its owner asks, a close button that asks to archive it, state tags, a veil
// for archived pictures, a selection mark and an orange border while highlighted (marked).
// Pressing it reports the press with its keyboard modifiers; a white ring turns over the
// picture for a second after a press unless switched off.
class PictureWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize tileSize{165, 160};
    static constexpr int hiddenNameHeight = 128;
    static constexpr QSize pictureSize{153, 110};
    static constexpr int deleteButtonSize = 23;
    static constexpr int highlightWidth = 3;
    static constexpr int ringMillis = 1000;

    struct Options {
        bool showDelete = false;
        bool noProgressRing = false;
        bool hideName = false;
    };

    // An empty address shows the no-picture sign.
    PictureWidget(QString name, QString address, Options options, QWidget* parent = nullptr);

    const QString& name() const { return m_name; }
    AuthorizedImage* image() const { return m_image; }
    CloseButtonWidget* deleteButton() const { return m_delete; }
    SelectionMarkWidget* mark() const { return m_mark; }
    bool isRingShown() const;

    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted);
    // The state tags; `onRestore` runs when the archive tag is pressed.
    void setTags(const QList<PictureTag>& tags, std::function<void()> onRestore);
    const QList<BundleTagWidget*>& tagWidgets() const { return m_tags; }
    bool isVeiled() const;
    void setVeiled(bool veiled);
    // Shows the selection mark (marked or not); absent hides it.
    void setMarked(std::optional<bool> marked);

    QSize sizeHint() const override { return size(); }

Q_SIGNALS:
    void pressed(Qt::KeyboardModifiers modifiers);
    void deleteRequested();
    void markPressed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    QRect pictureRect() const;

    QString m_name;
    Options m_options;
    bool m_highlighted = false;
    AuthorizedImage* m_image = nullptr;
    QWidget* m_veil = nullptr;
    CloseButtonWidget* m_delete = nullptr;
    SelectionMarkWidget* m_mark = nullptr;
    ProgressSpinnerWidget* m_ring = nullptr;
    QTimer m_ringTimer;
    QList<BundleTagWidget*> m_tags;
};
