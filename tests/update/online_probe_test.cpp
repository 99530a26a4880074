/*
 * Checks that OnlineProbe emits answered with true and "LAN" when a local listener accepts, and
 * false with an empty string for a refused port or an unresolvable name. It also checks that a
 * second IsOnline call supersedes a pending first one.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTcpServer>

#include "update/FTPRoutines.h"

// Online when the site takes a connection; offline when nobody listens or the name is unknown.
// A later probe's answer replaces an earlier one that has not come yet.
TEST(OnlineProbe, AnswersOncePerAskAfterTryingTheSite) {
    QTcpServer site;
    ASSERT_TRUE(site.listen(QHostAddress::LocalHost, 0));
    const int open = site.serverPort();
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const int refused = closed.serverPort();
    // Port 0 lets the system pick a free port; closing this server leaves a known port where
    // connections are refused.
    closed.close();

    const struct {
        QString host;
        int port;
        bool online;
    } cases[] = {
        {QStringLiteral("127.0.0.1"), open, true},
        {QStringLiteral("localhost"), open, true},
        {QStringLiteral("127.0.0.1"), refused, false},
        {QStringLiteral("no-such-host.invalid"), open, false},
    };
    for (const auto& c : cases) {
        OnlineProbe probe;
        QSignalSpy answered(&probe, &OnlineProbe::answered);
        probe.IsOnline(c.host, c.port, 10'000);
        // The spy waits twice the probe's third argument, so a probe that never answers fails
        // here.
        ASSERT_TRUE(answered.wait(20'000)) << c.host.toStdString();
        EXPECT_EQ(answered.at(0).at(0).toBool(), c.online) << c.host.toStdString() << c.port;
        EXPECT_EQ(answered.at(0).at(1).toString(), c.online ? QStringLiteral("LAN") : QString());
    }

    OnlineProbe probe;
    QSignalSpy answered(&probe, &OnlineProbe::answered);
    probe.IsOnline(QStringLiteral("127.0.0.1"), refused, 10'000);
    probe.IsOnline(QStringLiteral("127.0.0.1"), open, 10'000);
    // The refused ask comes first, so a true first answer means only the later ask was reported.
    ASSERT_TRUE(answered.wait(20'000));
    EXPECT_TRUE(answered.at(0).at(0).toBool()) << "the refused attempt was dropped";
}
