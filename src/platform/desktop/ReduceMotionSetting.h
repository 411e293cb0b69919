#pragma once

#include <QDBusConnection>
#include <QDBusVariant>
#include <QObject>
#include <QString>
#include <QStringList>

class QProcess;

// The desktop's "reduce animations" choice, read once and kept up to date, so asking for it
// costs nothing: the desktop portal's Settings interface over the session bus when a portal
// answers, else GNOME's `org.gnome.desktop.interface enable-animations` through GSettings when
// that schema is installed, else not reduced. GSettings is read by the `dozel-gsettings`
// program, again whenever dconf, GSettings' store, announces a change of the key on the session
// bus. Nothing here ever waits for the bus or the program.
class ReduceMotionSetting final : public QObject {
    Q_OBJECT

public:
    enum class Source { none, gsettings, portal };

    // The process's one setting, made on first use on the GUI thread.
    static ReduceMotionSetting& system();

    // Asks the portal on `bus` without waiting for its answer, and reads GSettings once it
    // has none; without a connected bus starts reading GSettings at once (and hears of no
    // change).
    explicit ReduceMotionSetting(QDBusConnection bus, QObject* parent = nullptr);
    ~ReduceMotionSetting() override;

    // The cached value.
    bool reduced() const { return reduced_; }
    // Where it came from.
    Source source() const { return source_; }

signals:
    void changed(bool reduced);

private slots:
    void portalSettingChanged(const QString& group, const QString& key, const QDBusVariant& value);
    void dconfNotified(const QString& prefix, const QStringList& changes, const QString& tag);

private:
    void startPortal(QDBusConnection bus);
    void readGSettings();
    void startGSettingsRead();
    void gsettingsReadFinished();
    void applyPortalValue(const QVariant& value);
    void apply(bool reduced, Source source);

    QDBusConnection bus_;
    QString gsettingsProgram_;
    QProcess* gsettingsRead_ = nullptr;
    bool readAgain_ = false;
    bool reduced_ = false;
    Source source_ = Source::none;
};
