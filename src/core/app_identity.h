#pragma once

#include <QString>

// Who this program is: its version text and the update channel it follows. Both are fixed when
// the program is built (the project version; the build setting ZELMO_RELEASE_CHANNEL); every
// place that needs either reads current(), and tests claim another identity with setCurrent().
class AppIdentity {
public:
    // The release channel follows the feed's "release" entry, every other build its "test" entry.
    enum class Channel { test, release };

    AppIdentity(QString version, Channel channel) : m_version(std::move(version)), m_channel(channel) {}

    // The version text ("1.4.2"); a development build may carry one that is no version.
    const QString& version() const { return m_version; }
    Channel channel() const { return m_channel; }
    bool isRelease() const { return m_channel == Channel::release; }
    // For logs: "release" or "test".
    QString channelName() const;

    bool operator==(const AppIdentity&) const = default;

    // What this build was made as.
    static AppIdentity ofThisBuild();
    // This build's identity, unless a test claimed another.
    static AppIdentity current();
    static void setCurrent(AppIdentity identity);
    // Back to this build's identity.
    static void reset();

private:
    QString m_version;
    Channel m_channel;
};
