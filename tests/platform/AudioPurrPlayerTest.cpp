// The purr really plays: on a sound server of the test's own, whose one output is a null sink,
// the player's samples reach that output (read back from the sink's monitor, as a recorder
// would).

#include "platform/audio/AudioPurrPlayer.h"

#include "core/cat/PurrAudio.h"
#include "support/WaitFor.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

using TestWait::waitFor;

// The loudest of the 16-bit samples read so far.
int loudest(const QByteArray& pcm) {
    int peak = 0;
    for (qsizetype i = 0; i + 1 < pcm.size(); i += 2)
        peak = std::max(peak, std::abs(int(qFromLittleEndian<qint16>(pcm.constData() + i))));
    return peak;
}

// A PulseAudio server in a folder of its own with one null sink, stopped with the test.
class NullSinkServer {
public:
    explicit NullSinkServer(const QString& folder)
        : socket(QDir(folder).filePath(QStringLiteral("native"))) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name :
             {"HOME", "XDG_RUNTIME_DIR", "PULSE_RUNTIME_PATH", "PULSE_STATE_PATH"})
            environment.insert(QString::fromLatin1(name), folder);
        server.setProcessEnvironment(environment);
        server.setProcessChannelMode(QProcess::MergedChannels);
        server.start(
            QStringLiteral("pulseaudio"),
            {QStringLiteral("-n"), QStringLiteral("--daemonize=no"),
             QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--use-pid-file=no"),
             QStringLiteral("--disable-shm=yes"),
             QStringLiteral("--load=module-null-sink sink_name=dozel_test"),
             QStringLiteral("--load=module-native-protocol-unix auth-anonymous=1 socket=") +
                 socket});
    }
    ~NullSinkServer() {
        server.terminate();
        if (!server.waitForFinished(5000))
            server.kill();
    }

    bool ready() {
        return waitFor([&] {
                   return QFileInfo::exists(socket) || server.state() == QProcess::NotRunning;
               }) &&
               server.state() == QProcess::Running;
    }
    QString address() const { return QStringLiteral("unix:") + socket; }
    QString log() { return QString::fromLocal8Bit(server.readAll()); }

private:
    QString socket;
    QProcess server;
};

TEST(AudioPurrPlayer, ItsSamplesReachTheOutput) {
    if (QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("parec")).isEmpty())
        GTEST_SKIP() << "no PulseAudio server to play to (scripts/bootstrap installs it)";
    QTemporaryDir folder;
    NullSinkServer sound(folder.path());
    ASSERT_TRUE(sound.ready()) << sound.log().toStdString();
    // Qt's audio connects to the server named here when it is first used, in this test.
    ::setenv("PULSE_SERVER", sound.address().toLocal8Bit().constData(), 1);

    QProcess recorder;
    recorder.start(QStringLiteral("parec"),
                   {QStringLiteral("--server=") + sound.address(),
                    QStringLiteral("--device=dozel_test.monitor"), QStringLiteral("--raw"),
                    QStringLiteral("--format=s16le"), QStringLiteral("--channels=1"),
                    QStringLiteral("--rate=22050"), QStringLiteral("--latency-msec=20")});
    ASSERT_TRUE(recorder.waitForStarted(30'000));
    QByteArray heard;
    const auto listen = [&] { heard += recorder.readAllStandardOutput(); };
    // The monitor of an idle sink gives silence: the recorder is running once it does.
    ASSERT_TRUE(waitFor([&] {
        listen();
        return heard.size() > 2000;
    })) << recorder.readAllStandardError().toStdString();
    EXPECT_EQ(loudest(heard), 0) << "nothing plays yet";

    const std::unique_ptr<PurrPlayer> player = AudioPurrPlayer::make(PurrAudio::wavData());
    ASSERT_NE(player, nullptr) << "no audio output on the server";
    player->play();
    EXPECT_TRUE(waitFor([&] { return player->isPlaying(); }));
    heard.clear();
    EXPECT_TRUE(waitFor([&] {
        listen();
        return loudest(heard) > 1000;
    })) << "the purr never reached the output ("
        << heard.size() << " bytes, peak " << loudest(heard) << ")";

    player->stop();
    EXPECT_FALSE(player->isPlaying());
    recorder.kill();
    recorder.waitForFinished();
}

} // namespace
