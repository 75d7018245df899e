#pragma once

#include "models/common/image_quality.h"
#include "presentation/common_widgets/authorized_image_loader.h"
#include "presentation/common_widgets/image_fit.h"

#include <QByteArray>
#include <QCoroTask>
#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <memory>

class ProgressSpinnerWidget;

// The one widget that shows a server picture: `url` at a quality, with the session's token,
// through the program's AuthorizedImageLoader (service registry). It loads when it is first
// shown and again when its picture changes while shown. While loading it is a grey box with a
// small spinner; a picture that cannot be had shows a picture-missing sign.
class AuthorizedImage : public QWidget {
    Q_OBJECT
public:
    enum class State {
        idle,    // nothing asked for yet (no address, or not shown yet)
        loading, // on its way, or waiting for a session
        loaded,
        failed,
    };
    Q_ENUM(State)

    explicit AuthorizedImage(QString url = {}, ImageFit fit = ImageFit::contain,
                             ImageQuality quality = ImageQuality::medium, QWidget* parent = nullptr);

    QString url() const { return m_url; }
    void setUrl(QString url);
    ImageQuality quality() const { return m_quality; }
    void setQuality(ImageQuality quality);
    ImageFit fit() const { return m_fit; }
    void setFit(ImageFit fit);
    // Clips the picture and the placeholders to the ellipse inscribed in the widget (a circle
    // when it is square), for avatars.
    bool isCircular() const { return m_circular; }
    void setCircular(bool circular);

    // What is fetched: the url with the quality text.
    QString address() const;
    State state() const { return m_state; }
    // The decoded picture (at most at the size shown, in device pixels); null unless loaded.
    QImage image() const { return m_image; }

    // Asks for the picture again (after the loader evicted it, say).
    void reload();

    QSize sizeHint() const override { return {96, 96}; }

Q_SIGNALS:
    void stateChanged(AuthorizedImage::State state);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    static QCoro::Task<> fetchInto(QPointer<AuthorizedImage> self, quint64 ticket,
                                   std::shared_ptr<AuthorizedImageLoader> loader, QString address);
    void restart();
    void onFetched(quint64 ticket, AuthorizedImageLoader::Fetched fetched);
    void decode();
    void onDecoded(quint64 ticket, quint64 decodeTicket, QSize target, QImage image);
    void setState(State state);
    QSize targetPixels() const;
    void placeSpinner();

    QString m_url;
    ImageFit m_fit;
    ImageQuality m_quality;
    bool m_circular = false;
    State m_state = State::idle;

    quint64 m_ticket = 0;       // the fetch in force; older ones are dropped
    quint64 m_decodeTicket = 0; // the decode in force
    std::shared_ptr<AuthorizedImageLoader> m_loader;
    QMetaObject::Connection m_sessionWait;
    QByteArray m_bytes;
    QImage m_image;
    QSize m_decodedFor;
    QTimer m_redecode; // settles a resize before decoding again at the new size
    ProgressSpinnerWidget* m_spinner = nullptr;
};
