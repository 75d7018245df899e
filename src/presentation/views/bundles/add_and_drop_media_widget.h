#pragma once

#include <QCoroTask>
#include <QStringList>
#include <QWidget>
#include <functional>

class QLabel;
class QStackedLayout;
class MediaFileListWidget;
class MediaIntakePromptWidget;
class RoundIconWidget;
class SimpleButtonWidget;

// The content of the window that gathers the pictures of a new bundle. Files are dropped on it
// or picked, reviewed as tiles and uploaded in one request. While files are dragged over it, it
// shows the release view and sets the application's drag-over flag (the window frame dims);
// with no file chosen it shows the add view, otherwise the list view.
//
// Only pictures are taken (decided by content): folders and other files are left out and named
// in a message line. A failed upload keeps the window open with its files and shows the
// server's message; a successful one closes the window and then runs `onDone`.
class AddAndDropMediaWidget : public QWidget {
    Q_OBJECT
public:
    enum class View { release, add, list };

    static constexpr int buttonWidth = 200;
    static const QColor cancelColor;

    AddAndDropMediaWidget(QString bundleName, std::function<void()> onDone, QWidget* parent = nullptr);
    ~AddAndDropMediaWidget() override;

    const QString& bundleName() const { return m_bundleName; }
    QStringList files() const;
    bool isDragging() const { return m_dragging; }
    bool isUploading() const { return m_uploading; }
    View view() const;

    MediaFileListWidget* fileList() const { return m_list; }
    MediaIntakePromptWidget* releasePrompt() const { return m_releasePrompt; }
    MediaIntakePromptWidget* addPrompt() const { return m_addPrompt; }
    QLabel* leftOutLine() const { return m_leftOut; }
    SimpleButtonWidget* addButton() const { return m_add; }
    SimpleButtonWidget* addCancelButton() const { return m_addCancel; }
    RoundIconWidget* moreButton() const { return m_more; }
    SimpleButtonWidget* listCancelButton() const { return m_listCancel; }
    SimpleButtonWidget* uploadButton() const { return m_upload; }

    // Takes the given local paths as dropped or picked: the pictures are appended in order, the
    // rest is named in the message line.
    void takeFiles(const QStringList& paths, QStringList leftOut = {});
    // Opens the picture picker and takes what was chosen.
    void pickFiles();
    QCoro::Task<> upload();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* buildAddView();
    QWidget* buildListView();
    void setDragging(bool dragging);
    void showCurrentView();
    void orderTabStops();
    void setUploading(bool uploading);
    void retranslate();
    void closeWindow();

    QString m_bundleName;
    std::function<void()> m_onDone;
    bool m_dragging = false;
    bool m_uploading = false;
    QStringList m_leftOutNames;

    QStackedLayout* m_stack;
    QLabel* m_leftOut;
    MediaIntakePromptWidget* m_releasePrompt;
    MediaIntakePromptWidget* m_addPrompt = nullptr;
    QWidget* m_addView = nullptr;
    QWidget* m_listView = nullptr;
    MediaFileListWidget* m_list = nullptr;
    SimpleButtonWidget* m_add = nullptr;
    SimpleButtonWidget* m_addCancel = nullptr;
    RoundIconWidget* m_more = nullptr;
    SimpleButtonWidget* m_listCancel = nullptr;
    SimpleButtonWidget* m_upload = nullptr;
};
