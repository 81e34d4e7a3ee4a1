#include "app/Sicherungswarten.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <chrono>
#include <optional>
#include <thread>

#include "platform/widgets/Alerts.h"
#include "store/Speicherwarteschlange.h"

namespace {

using namespace std::chrono_literals;

// Saves that land within this wait without a sign of it.
constexpr auto kUnbemerkt = 150ms;
// How long the loop rests between two turns while it waits.
constexpr auto kTakt = 5ms;

// The notice cannot be closed while the saves are written: it stays until they are.
class Hinweis : public QWidget {
  public:
    explicit Hinweis(QWidget* fenster)
        : QWidget(fenster, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
        setObjectName(QStringLiteral("sicherungswarten"));
        setWindowTitle(QStringLiteral("Velmora"));
        setWindowModality(Qt::ApplicationModal);
        auto* zeilen = new QVBoxLayout(this);
        auto* text = new QLabel(QStringLiteral("Die Daten werden gespeichert …"), this);
        text->setObjectName(QStringLiteral("text"));
        zeilen->addWidget(text);
    }
    bool fertig = false;

  protected:
    void closeEvent(QCloseEvent* ereignis) override {
        if (!fertig) ereignis->ignore();
    }
};

// The loop turns until fertig holds, for at most that long (none: no limit); whether it holds.
bool stillDrehen(const std::function<bool()>& fertig,
                 std::optional<std::chrono::milliseconds> hoechstens) {
    const Alerts::Ruhe ruhe;
    QElapsedTimer uhr;
    uhr.start();
    while (!fertig()) {
        if (hoechstens && uhr.elapsed() >= hoechstens->count()) return false;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    return true;
}

}  // namespace

void Sicherungswarten::stillWarten(const std::function<bool()>& fertig) {
    if (!QApplication::instance()) {
        while (!fertig()) std::this_thread::sleep_for(kTakt);
        return;
    }
    stillDrehen(
        [&fertig] {
            if (fertig()) return true;
            std::this_thread::sleep_for(kTakt);
            return fertig();
        },
        std::nullopt);
}

void Sicherungswarten::abwarten(QWidget* fenster) {
    Speicherwarteschlange& schlange = Speicherwarteschlange::zentrale();
    const bool still =
        QApplication::instance() &&
        stillDrehen([&schlange] { return schlange.aufDerPlatte(kTakt); }, kUnbemerkt);
    if (QApplication::instance() && !still) {
        // The notice takes the activation while it is shown; the window and the field the user
        // was typing in get it back, as not every window manager (nor offscreen) returns it.
        const QPointer<QWidget> aktiv = QApplication::activeWindow();
        const QPointer<QWidget> fokus = QApplication::focusWidget();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        {
            Hinweis hinweis(fenster && fenster->isVisible() ? fenster : nullptr);
            hinweis.show();
            // The loop turns between short waits for the writer. Keys and clicks keep waiting:
            // the notice would swallow them, and they belong to the field after the step.
            do {
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            } while (!schlange.aufDerPlatte(15ms));
            hinweis.fertig = true;
        }
        QApplication::restoreOverrideCursor();
        if (aktiv && aktiv->isVisible()) {
            aktiv->activateWindow();
            if (fokus && fokus->isVisible() && fokus->window() == aktiv)
                fokus->setFocus(Qt::ActiveWindowFocusReason);
        }
    }
    schlange.warten();
}
