#pragma once

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

namespace annotation {
class Controller;
class DrawImage;
enum class PaintMode;
} // namespace annotation

class AnnotationCanvas;
class AnnotationControlsRow;
class QImage;
class QShortcut;

// The annotation editor: shows a picture with its annotations, turns drags into shapes, and
// exports the annotated picture.
class ImagePainter : public QWidget {
    Q_OBJECT
public:
    // A picture fetched from the server (zoomable up to 2.4x).
    static ImagePainter* memory(QByteArray bytes, QWidget* parent = nullptr);
    // A local file, read entirely when the editor is built.
    static ImagePainter* file(const QString& path, QWidget* parent = nullptr);
    ~ImagePainter() override;

    bool isLoaded() const;     // decoded and shown
    bool failedToLoad() const; // unreadable or undecodable: the area stays empty
    QSize pictureSize() const; // valid once loaded

    // The picture to upload: the original bytes untouched when nothing is drawn (server
    // picture or local file alike), else a full-size rendering encoded as PNG; nullopt when
    // the picture never decoded.
    std::optional<QByteArray> exportImage() const;
    // Something is drawn (exportImage would be a new rendering).
    bool hasAnnotations() const;

    // Drafts: the finished annotations as a self-contained JSON document, and back. A restore
    // given before the picture is decoded is applied once it is; false for a malformed document
    // (nothing changes then). A restore is one undoable step.
    QByteArray annotationsState() const;
    bool restoreAnnotations(const QByteArray& state);

    // Escape: cancels a drag in progress, ends a text edit or drops the shape selection; false
    // when there was nothing to cancel (the caller may then close its window).
    bool cancelInteraction();

    // The editor's keys, active anywhere inside `scope` (the steps editor passes itself):
    // F R C A T choose the modes, S the select tool, Ctrl+Z undo, Ctrl+Shift+Z and Ctrl+Y redo,
    // Delete removes the selected shape. The mode keys and Delete do nothing while a text input
    // (QLineEdit, QTextEdit, QPlainTextEdit, QAbstractSpinBox) has focus.
    void installShortcuts(QWidget* scope);

    annotation::Controller& controller();

    // Beyond the steps editor's needs: the picture area (zoom, pan, pointer mapping), the
    // controls row and the text entry, for tests and the screenshot scenes.
    AnnotationCanvas* canvas() const { return m_canvas; }
    AnnotationControlsRow* controlsRow() const { return m_controls; }
    bool isZoomable() const { return m_zoomable; }
    // Opens the text entry (what choosing "Text" does); `submit` adds `text` at once, as
    // pressing "Done" would, and closes it.
    void openTextEntry();
    void submitTextEntry(const QString& text);
    bool isTextEntryOpen() const;

signals:
    void loaded();
    void loadFailed();
    // Any change of the finished annotations (add, move, resize, recolour, delete, clear,
    // undo, redo, restore) — for drafts and "unsaved changes".
    void annotationsChanged();

private:
    ImagePainter(std::optional<QByteArray> bytes, bool zoomable, QWidget* parent);
    void startDecoding();
    void finishDecoding(const QImage& image);
    void chooseMode(annotation::PaintMode mode);

    std::optional<QByteArray> m_bytes;
    bool m_zoomable = false;
    bool m_failed = false;
    std::unique_ptr<annotation::Controller> m_controller;
    std::unique_ptr<annotation::DrawImage> m_drawImage;
    std::optional<QByteArray> m_pendingRestore;
    AnnotationControlsRow* m_controls = nullptr;
    AnnotationCanvas* m_canvas = nullptr;
    QPointer<QWidget> m_textEntry;
    QList<QPointer<QShortcut>> m_shortcuts;
};
