#pragma once

#include <QObject>

// What the platform says about the network connection. `none` means no network at all;
// the others are the kinds of link a connection can run over.
enum class ConnectivityState { none, wifi, ethernet, mobile, bluetooth, other };

// The platform's connectivity notifications, behind an interface so that tests can report
// whatever they like.
class ConnectivitySource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~ConnectivitySource() override = default;

    // Starts reporting: the current state soon after the call, then every change.
    virtual void subscribe() = 0;

Q_SIGNALS:
    void changed(ConnectivityState state);
};
