#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <ctime>

// The local time zone of the process set for the lifetime of the object ("Europe/Berlin"), and
// the one before restored.
class Zeitzone {
  public:
    explicit Zeitzone(const char* tz)
        : vorher_(qgetenv("TZ")), hatteWert_(qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", tz);
        tzset();
    }
    ~Zeitzone() {
        if (hatteWert_)
            qputenv("TZ", vorher_);
        else
            qunsetenv("TZ");
        tzset();
    }
    Zeitzone(const Zeitzone&) = delete;
    Zeitzone& operator=(const Zeitzone&) = delete;

  private:
    QByteArray vorher_;
    bool hatteWert_;
};
