#include "presentation/views/annotation/image_painter.h"

#include "core/logging.h"
#include "presentation/common_widgets/app_dialogs.h"
#include "presentation/common_widgets/authorized_image_decoder.h"
#include "presentation/views/annotation/annotation_canvas.h"
#include "presentation/views/annotation/annotation_controls_row.h"
#include "presentation/views/annotation/controller.h"
#include "presentation/views/annotation/draw_image.h"
#include "presentation/views/annotation/paint_info_json.h"
#include "presentation/views/annotation/text_entry_widget.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr double zoomStep = 1.2;
constexpr int controlsGap = 12;

bool textInputHasFocus() {
    QWidget* focus = QApplication::focusWidget();
    return qobject_cast<QLineEdit*>(focus) || qobject_cast<QTextEdit*>(focus) ||
           qobject_cast<QPlainTextEdit*>(focus) || qobject_cast<QAbstractSpinBox*>(focus);
}
} // namespace

ImagePainter* ImagePainter::memory(QByteArray bytes, QWidget* parent) {
    return new ImagePainter(std::move(bytes), true, parent);
}

ImagePainter* ImagePainter::file(const QString& path, QWidget* parent) {
    QFile source(path);
    std::optional<QByteArray> bytes;
    if (source.open(QIODevice::ReadOnly))
        bytes = source.readAll();
    else
        qCWarning(lcApp) << "the picture to annotate could not be read:" << source.errorString();
    return new ImagePainter(std::move(bytes), false, parent);
}

ImagePainter::ImagePainter(std::optional<QByteArray> bytes, bool zoomable, QWidget* parent)
    : QWidget(parent), m_bytes(std::move(bytes)), m_zoomable(zoomable),
      m_controller(std::make_unique<annotation::Controller>()) {
    m_controls = new AnnotationControlsRow(*m_controller, zoomable, this);
    m_canvas = new AnnotationCanvas(*m_controller, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(controlsGap);
    layout->addWidget(m_controls);
    layout->addWidget(m_canvas, 1);
    m_controls->hide();
    m_canvas->hide();

    connect(m_controls, &AnnotationControlsRow::modeChosen, this, &ImagePainter::chooseMode);
    connect(m_controls, &AnnotationControlsRow::zoomInRequested, this,
            [this] { m_canvas->setZoom(m_canvas->zoom() * zoomStep); });
    connect(m_controls, &AnnotationControlsRow::zoomOutRequested, this,
            [this] { m_canvas->setZoom(m_canvas->zoom() / zoomStep); });
    connect(m_canvas, &AnnotationCanvas::zoomChanged, m_controls, &AnnotationControlsRow::showZoom);
    connect(m_controller.get(), &annotation::Controller::edited, this, &ImagePainter::annotationsChanged);

    // Decoded from the event loop, so that whoever built the editor has connected `loaded`.
    QTimer::singleShot(0, this, &ImagePainter::startDecoding);
}

ImagePainter::~ImagePainter() {
    // The keys were given to another widget; they must not outlive the editor they drive.
    for (const QPointer<QShortcut>& shortcut : std::as_const(m_shortcuts))
        delete shortcut.data();
    if (m_textEntry)
        AppDialogs::close(m_textEntry);
    // The canvas refers to the drawing and the controller: it goes first.
    delete m_canvas;
    delete m_controls;
}

void ImagePainter::startDecoding() {
    // Full size (an empty target), upright, with the same guards as every picture from outside.
    const QImage image =
        m_bytes ? AuthorizedImageDecoder::decode(*m_bytes, QSize(), ImageFit::contain) : QImage();
    if (image.isNull()) {
        m_failed = true;
        qCWarning(lcApp) << "the picture to annotate could not be decoded";
        emit loadFailed();
        return;
    }
    finishDecoding(image);
}

void ImagePainter::finishDecoding(const QImage& image) {
    m_drawImage = std::make_unique<annotation::DrawImage>(image, *m_controller);
    m_controller->update(annotation::Controller::strokeMultiplierFor(image.size()));
    m_canvas->setPicture(m_drawImage.get(), m_zoomable);
    m_controls->show();
    m_canvas->show();
    if (m_pendingRestore) {
        const QByteArray state = *std::exchange(m_pendingRestore, std::nullopt);
        restoreAnnotations(state);
    }
    emit loaded();
}

bool ImagePainter::isLoaded() const {
    return m_drawImage != nullptr;
}

bool ImagePainter::failedToLoad() const {
    return m_failed;
}

QSize ImagePainter::pictureSize() const {
    return m_drawImage ? m_drawImage->size() : QSize();
}

std::optional<QByteArray> ImagePainter::exportImage() const {
    if (!m_drawImage)
        return std::nullopt;
    if (!hasAnnotations())
        return m_bytes;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!m_drawImage->finished().save(&buffer, "PNG")) {
        qCWarning(lcApp) << "the annotated picture could not be encoded";
        return std::nullopt;
    }
    return png;
}

bool ImagePainter::hasAnnotations() const {
    return !m_controller->paintHistory().isEmpty();
}

QByteArray ImagePainter::annotationsState() const {
    return annotation::PaintInfoJson::encode(m_controller->paintHistory());
}

bool ImagePainter::restoreAnnotations(const QByteArray& state) {
    std::optional<QList<annotation::PaintInfo>> history = annotation::PaintInfoJson::decode(state);
    if (!history || m_failed)
        return false;
    if (!m_drawImage) {
        m_pendingRestore = state;
        return true;
    }
    m_controller->restore(std::move(*history));
    return true;
}

bool ImagePainter::cancelInteraction() {
    if (m_textEntry) {
        AppDialogs::close(m_textEntry);
        return true;
    }
    if (m_canvas->cancelInteraction())
        return true;
    if (m_controller->selectedIndex()) {
        m_controller->select(std::nullopt);
        return true;
    }
    return false;
}

void ImagePainter::installShortcuts(QWidget* scope) {
    const auto add = [this, scope](const QKeySequence& keys, bool textSafe, std::function<void()> action) {
        auto* shortcut = new QShortcut(keys, scope);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, textSafe, action = std::move(action)] {
            if (!isLoaded() || m_textEntry || (!textSafe && textInputHasFocus()))
                return;
            action();
        });
        m_shortcuts.append(shortcut);
    };
    const QList<std::pair<Qt::Key, annotation::PaintMode>> modeKeys{
        {Qt::Key_F, annotation::PaintMode::freeStyle}, {Qt::Key_R, annotation::PaintMode::rect},
        {Qt::Key_C, annotation::PaintMode::circle},    {Qt::Key_A, annotation::PaintMode::arrow},
        {Qt::Key_T, annotation::PaintMode::text},      {Qt::Key_S, annotation::PaintMode::select},
    };
    for (const auto& [key, mode] : modeKeys) {
        const annotation::PaintMode chosen = mode;
        add(QKeySequence(key), false, [this, chosen] { chooseMode(chosen); });
    }
    add(QKeySequence(Qt::CTRL | Qt::Key_Z), true, [this] { m_controller->undo(); });
    add(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), true, [this] { m_controller->redo(); });
    add(QKeySequence(Qt::CTRL | Qt::Key_Y), true, [this] { m_controller->redo(); });
    add(QKeySequence(Qt::Key_Delete), false, [this] {
        if (const std::optional<int> selected = m_controller->selectedIndex())
            m_controller->removePaintInfo(*selected);
    });
}

annotation::Controller& ImagePainter::controller() {
    return *m_controller;
}

void ImagePainter::chooseMode(annotation::PaintMode mode) {
    m_canvas->cancelInteraction();
    m_controller->setMode(mode);
    if (mode == annotation::PaintMode::text)
        openTextEntry();
}

void ImagePainter::openTextEntry() {
    if (m_textEntry || !isLoaded())
        return;
    auto* entry = new TextEntryWidget(m_controller->color(), 6 * m_controller->strokeWidth());
    connect(entry, &TextEntryWidget::submitted, this, [this, entry](const QString& text) {
        if (!text.isEmpty()) {
            m_controller->addPaintInfo({annotation::PaintMode::text,
                                        m_controller->color(),
                                        m_controller->scaledStrokeWidth(),
                                        {},
                                        text});
        }
        AppDialogs::close(entry);
    });
    m_textEntry = entry;
    if (!AppDialogs::present(
            entry, {.barrierDismissible = true, .sizing = DialogRoute::Sizing::Natural, .framed = false}))
        m_textEntry = nullptr;
}

void ImagePainter::submitTextEntry(const QString& text) {
    if (!m_textEntry)
        openTextEntry();
    if (auto* entry = qobject_cast<TextEntryWidget*>(m_textEntry.data()))
        emit entry->submitted(text);
}

bool ImagePainter::isTextEntryOpen() const {
    return !m_textEntry.isNull();
}
