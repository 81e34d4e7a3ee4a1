#include "app/Sicherungswarten.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QVBoxLayout>
#include <chrono>

#include "store/Speicherwarteschlange.h"

namespace {

using namespace std::chrono_literals;

// Saves that land within this wait without a sign of it.
constexpr auto kUnbemerkt = 150ms;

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

}  // namespace

void Sicherungswarten::abwarten(QWidget* fenster) {
    Speicherwarteschlange& schlange = Speicherwarteschlange::zentrale();
    if (!schlange.aufDerPlatte(kUnbemerkt) && QApplication::instance()) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        {
            Hinweis hinweis(fenster && fenster->isVisible() ? fenster : nullptr);
            hinweis.show();
            // The loop turns between short waits for the writer.
            do {
                QCoreApplication::processEvents(QEventLoop::AllEvents);
            } while (!schlange.aufDerPlatte(15ms));
            hinweis.fertig = true;
        }
        QApplication::restoreOverrideCursor();
    }
    schlange.warten();
}
