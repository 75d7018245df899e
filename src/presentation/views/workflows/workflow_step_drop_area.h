#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class ImagePainter;
class MediaIntakePromptWidget;
class ProgressSpinnerWidget;
class QLabel;
class QStackedLayout;

// The white picture panel of the steps editor. It shows one of: the hint to add pictures
// (naming the step), a spinner, a failure text or the annotation editor; while files are
// dragged over it (only when it accepts files), the hint to release them, and the window
// around it dims. Dropped local files are handed on in the order received.
class WorkflowStepDropArea : public QWidget {
    Q_OBJECT
public:
    enum class State { addHint, loading, failed, editor };

    explicit WorkflowStepDropArea(QWidget* parent = nullptr);
    ~WorkflowStepDropArea() override;

    State state() const { return m_state; }
    bool isDragging() const { return m_dragging; }
    bool acceptsFiles() const { return m_acceptFiles; }
    void setAcceptFiles(bool accept);

    void showAddHint(int stepNumber);
    void showLoading();
    // `message` is a translation key or a finished text.
    void showFailure(const QString& message);
    // Shows `painter`, which the area then owns; the editor shown before is deleted.
    void showEditor(ImagePainter* painter);
    // The annotation editor on a server picture (its original bytes, fetched with the session;
    // a spinner meanwhile, the failure text when it cannot be had) or on a local file. Showing
    // the same picture again keeps the editor as it is; `force` builds it anew.
    void showServerPicture(const QString& url, bool force = false);
    void showLocalFile(const QString& path, bool force = false);
    // What the editor shows: "url:" or "file:" and the address; empty for the other states.
    const QString& source() const { return m_source; }
    ImagePainter* editor() const { return m_editor; }
    // Gives the keyboard to the picture: the editor's canvas, or the panel itself until an
    // editor is there (the keys then reach the editor as soon as it comes). While the panel
    // holds the focus, every editor shown next takes it over.
    void focusPicture();

    MediaIntakePromptWidget* addHint() const { return m_addHint; }
    MediaIntakePromptWidget* releaseHint() const { return m_releaseHint; }
    QLabel* failureLabel() const { return m_failure; }


Q_SIGNALS:
    void filesDropped(const QStringList& files);
    // A new editor is shown.
    void editorShown(ImagePainter* painter);

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    static QCoro::Task<> fetch(QPointer<WorkflowStepDropArea> self, quint64 ticket, QString url);
    bool switchTo(const QString& source, bool force);
    void adopt(ImagePainter* painter);
    void setState(State state);
    void setDragging(bool dragging);
    void dropEditor();
    bool holdsFocus() const;
    void retranslate();

    State m_state = State::addHint;
    bool m_acceptFiles = false;
    bool m_dragging = false;
    QStackedLayout* m_stack;
    QWidget* m_addHintPage;
    MediaIntakePromptWidget* m_addHint = nullptr;
    MediaIntakePromptWidget* m_releaseHint;
    QWidget* m_loadingPage;
    QLabel* m_failure;
    QString m_failureMessage;
    QPointer<ImagePainter> m_editor;
    QString m_source;
    quint64 m_ticket = 0; // the picture in force; later answers for older ones are dropped
};
