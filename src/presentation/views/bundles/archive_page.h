#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

class BundleController;
class OneRequestAtATime;
class PictureGridWidget;
class QLabel;
class RoundIconWidget;
class SimpleButtonWidget;

// The archive of one bundle, in a window of its own: the archived pictures as tiles that are
// marked by pressing them (or their mark, Space, Ctrl+A), and "restore_deleted_photos", which
// restores the marked ones in one request, in the order they were first marked.
class ArchivePage : public QWidget {
    Q_OBJECT
public:
    static constexpr int headerHeight = 86;
    static constexpr int restoreWidth = 347;

    ArchivePage(BundleController& controller, QString bundleName, QWidget* parent = nullptr);

    PictureGridWidget* grid() const { return m_grid; }
    SimpleButtonWidget* restoreButton() const { return m_restore; }
    QLabel* titleLabel() const { return m_title; }

    void restoreSelected();

protected:
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    static QCoro::Task<> restore(QPointer<ArchivePage> self, QStringList names);
    void showPictures();
    void updateButton();
    void retranslate();

    QPointer<BundleController> m_controller;
    QString m_bundleName;
    OneRequestAtATime* m_requests = nullptr;
    bool m_focusedOnce = false;
    RoundIconWidget* m_back = nullptr;
    QLabel* m_title = nullptr;
    PictureGridWidget* m_grid = nullptr;
    SimpleButtonWidget* m_restore = nullptr;
};
