/*
 * Swaps in a Qt message handler on construction and puts the previous one back on destruction; in
 * between, messages go to the list alone. The handler is a plain function pointer and can't carry
 * an object, so the lines are static: they outlive the object, and the next one clears them.
 */
#pragma once

#include <QStringList>
#include <QtGlobal>

// Collects the log lines written while it lives.
class Protokoll {
  public:
    Protokoll() {
        zeilen().clear();
        vorher_ = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&,
                                            const QString& text) { zeilen().append(text); });
    }
    ~Protokoll() { qInstallMessageHandler(vorher_); }
    Protokoll(const Protokoll&) = delete;
    Protokoll& operator=(const Protokoll&) = delete;
    static QStringList& zeilen() {
        static QStringList z;
        return z;
    }

  private:
    QtMessageHandler vorher_;
};
