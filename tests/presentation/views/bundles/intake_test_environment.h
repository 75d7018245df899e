/*
 * Supplies tests of picture intake with a bundle controller over a fake repository, real files in
 * a temporary folder, hand-made drag events and a picker with prepared answers. Install the module
 * and the picker before the widget under test is used, since both work through global
 * registrations. The drag helpers use sendEvent(), so the target has handled each step when the
 * call returns.
 */
#pragma once

#include "core/controller_registry.h"
#include "core/service_registry.h"
#include "presentation/common_widgets/kit_test_environment.h"
#include "presentation/utils/file_utils.h"
#include "presentation/views/bundles/bundle_controller.h"
#include "support/fake_bundle_repository.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

namespace intake_test {

// The bundle module over an in-memory repository, as the home screen sets it up.
struct BundleModule {
    std::shared_ptr<FakeBundleRepository> repository;
    // Owned by the controller registry; valid between install() and uninstall().
    BundleController* controller = nullptr;

    void install() {
        // The order matters: the old controller goes before the services it was built on are
        // reset, and the fake must be registered before the new controller is built from the
        // registry.
        ControllerRegistry::instance().remove<BundleController>();
        ServiceRegistry::instance().reset();
        repository = FakeBundleRepository::install(ServiceRegistry::instance());
        controller = ControllerRegistry::instance().put(
            std::make_unique<BundleController>(ServiceRegistry::instance()));
    }
    void uninstall() {
        ControllerRegistry::instance().remove<BundleController>();
        controller = nullptr;
        repository.reset();
    }
    QStringList uploadCalls() const { return repository->calls.filter(QStringLiteral("saveBundle")); }
};

// Small real files: pictures by content, and things that are none.
class Files {
public:
    Files() { QDir(m_dir.path()).mkdir(QStringLiteral("holiday")); }

    // The format argument decides the content, whatever the name says: "scan" with "BMP" is a real
    // picture without an extension.
    QString picture(const QString& name, const char* format = "PNG", QSize size = {40, 30}) const {
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor(0x33, 0x99, 0xCC));
        const QString path = m_dir.filePath(name);
        image.save(path, format);
        return path;
    }
    // Writes plain text under any name, so text("x.png") gives a file that only looks like a
    // picture.
    QString text(const QString& name) const {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write("shopping list: milk, bread\n");
        return path;
    }
    QString folder() const { return m_dir.filePath(QStringLiteral("holiday")); }
    bool isValid() const { return m_dir.isValid(); }

private:
    QTemporaryDir m_dir;
};

// The caller owns the result. Drag events merely point to it, so it must outlive them.
inline QMimeData* dropped(const QStringList& paths) {
    auto* mime = new QMimeData;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls.append(QUrl::fromLocalFile(path));
    mime->setUrls(urls);
    return mime;
}

// The three steps of dragging files from the desktop over `target`, as the window system sends them.
inline void dragEnter(QWidget* target, const QMimeData* mime) {
    QDragEnterEvent event(target->rect().center(), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}
inline void dragLeave(QWidget* target) {
    QDragLeaveEvent event;
    QCoreApplication::sendEvent(target, &event);
}
inline void drop(QWidget* target, const QMimeData* mime) {
    QDropEvent event(QPointF(target->rect().center()), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}
// Drags `paths` over `target` and drops them there.
inline void dropFiles(QWidget* target, const QStringList& paths) {
    std::unique_ptr<QMimeData> mime(dropped(paths));
    dragEnter(target, mime.get());
    drop(target, mime.get());
}

// The picker answers with `files` and counts how often it was opened.
struct ScriptedPicker {
    // Used up from the front, one list per opening. When none is left the picker returns an empty
    // list, as if cancelled.
    QList<QStringList> answers;
    int opened = 0;
    void install() {
        FileUtils::setImagePicker([this](QWidget*) {
            ++opened;
            return answers.isEmpty() ? QStringList() : answers.takeFirst();
        });
    }
    // The installed picker captures this object, so it has to be taken out before the object goes.
    ~ScriptedPicker() { FileUtils::setImagePicker({}); }
};

} // namespace intake_test
