#pragma once

#include "presentation/utils/connectivity_source.h"

#include <QNetworkInformation>

// Connectivity from Qt's network information backend of the platform (the one that knows
// about reachability). When the platform has no such backend nothing is ever reported, so
// the offline bar never shows.
class NetworkInformationConnectivity final : public ConnectivitySource {
    Q_OBJECT
public:
    using ConnectivitySource::ConnectivitySource;

    void subscribe() override;

    static ConnectivityState stateOf(QNetworkInformation::Reachability reachability,
                                     QNetworkInformation::TransportMedium medium);

private:
    void report();

    bool m_subscribed = false;
};
