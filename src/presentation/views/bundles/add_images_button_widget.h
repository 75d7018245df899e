#pragma once

#include "presentation/common_widgets/round_icon_widget.h"

#include <QCoroTask>
#include <QPointer>
#include <QStringList>
#include <functional>

class BundleController;

// The round grey "+" of the bundle window: picks picture files and uploads them into the
// bundle at once, then reloads its pictures. Files that are no pictures are left out and named;
// a failed upload shows the server's message; while the upload runs the button is off and a
// panel shows the bytes sent, with a cancel.
class AddImagesButtonWidget : public RoundIconWidget {
    Q_OBJECT
public:
    // `bundleName` is asked at every press: the window's bundle may have been renamed.
    AddImagesButtonWidget(BundleController& controller, std::function<QString()> bundleName, QWidget* parent = nullptr);

    // Uploads `files` as if they had been picked (dropping files onto the window does this).
    void upload(QStringList files);
    bool isUploading() const { return m_uploading; }

protected:
    void activate() override;

private:
    static QCoro::Task<> send(QPointer<AddImagesButtonWidget> self, QStringList files);

    QPointer<BundleController> m_controller;
    std::function<QString()> m_bundleName;
    bool m_uploading = false;
};
