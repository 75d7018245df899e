#include "presentation/utils/network_information_connectivity.h"

#include "core/logging.h"

#include <QTimer>

void NetworkInformationConnectivity::subscribe() {
    if (m_subscribed)
        return;
    m_subscribed = true;
    if (!QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability)) {
        qCInfo(lcApp) << "no network information backend; connectivity is not watched";
        return;
    }
    QNetworkInformation* information = QNetworkInformation::instance();
    connect(information, &QNetworkInformation::reachabilityChanged, this,
            &NetworkInformationConnectivity::report);
    connect(information, &QNetworkInformation::transportMediumChanged, this,
            &NetworkInformationConnectivity::report);
    // The current state counts as the first report, as a change would.
    QTimer::singleShot(0, this, &NetworkInformationConnectivity::report);
}

void NetworkInformationConnectivity::report() {
    const QNetworkInformation* information = QNetworkInformation::instance();
    if (!information)
        return;
    Q_EMIT changed(stateOf(information->reachability(), information->transportMedium()));
}

ConnectivityState NetworkInformationConnectivity::stateOf(QNetworkInformation::Reachability reachability,
                                                          QNetworkInformation::TransportMedium medium) {
    // Only a backend that is sure there is no network says "none"; an unknown state is
    // not reason enough to tell the user to connect.
    if (reachability == QNetworkInformation::Reachability::Disconnected)
        return ConnectivityState::none;
    switch (medium) {
    case QNetworkInformation::TransportMedium::Ethernet:
        return ConnectivityState::ethernet;
    case QNetworkInformation::TransportMedium::Cellular:
        return ConnectivityState::mobile;
    case QNetworkInformation::TransportMedium::WiFi:
        return ConnectivityState::wifi;
    case QNetworkInformation::TransportMedium::Bluetooth:
        return ConnectivityState::bluetooth;
    case QNetworkInformation::TransportMedium::Unknown:
        break;
    }
    return ConnectivityState::other;
}
