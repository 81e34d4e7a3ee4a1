#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <memory>
#include <optional>

#include "app/Einzelinstanz.h"

namespace {

// A later start as a second process runs it: on a thread of its own, blocking, while the
// running instance answers from the test's event loop.
class SpaetererStart {
  public:
    SpaetererStart(const QString& name, const QStringList& pfade)
        : thread_(QThread::create([this, name, pfade] {
              Einzelinstanz spaeter(name);
              uebergeben_ = spaeter.anAndereInstanzSenden(pfade);
              lauscht_ = spaeter.lauscht();
          })) {
        thread_->start();
    }
    ~SpaetererStart() { thread_->wait(); }
    bool fertig() const { return thread_->isFinished(); }
    // Runs the event loop until the start has decided (generous cap).
    bool abwarten() const {
        return QTest::qWaitFor([this] { return fertig(); }, 90000);
    }
    bool uebergeben() const { return uebergeben_; }
    bool lauscht() const { return lauscht_; }

  private:
    std::unique_ptr<QThread> thread_;
    bool uebergeben_ = false;
    bool lauscht_ = false;
};

class EinzelinstanzTest : public ::testing::Test {
  protected:
    // A socket name of this test alone.
    static QString socketname() {
        static int n = 0;
        return QStringLiteral("velmora-test-%1-%2")
            .arg(QCoreApplication::applicationPid())
            .arg(++n);
    }
    QString datei() {
        const QString pfad = ordner.filePath("bericht.xml");
        QFile f(pfad);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<stundenbericht/>");
        return pfad;
    }
    QTemporaryDir ordner;
};

// A later start hands its files to the running instance only while that shows its window.
// One without a window is ending: the later start does not hand over to it (the files would
// go nowhere and nothing would show), it waits until that instance has gone and then runs
// itself, never beside it on the same data.
TEST_F(EinzelinstanzTest, UebergabeNurAnEineInstanzMitFenster) {
    const struct {
        const char* fall;
        std::optional<bool> fenster;  // none: no rule set
    } faelle[] = {{"ohne Regel", std::nullopt}, {"mit Fenster", true}, {"ohne Fenster", false}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.fall);
        const QString name = socketname();
        const QString pfad = datei();
        auto laufend = std::make_unique<Einzelinstanz>(name);
        ASSERT_FALSE(laufend->anAndereInstanzSenden({}));
        ASSERT_TRUE(laufend->lauscht());
        if (f.fenster) laufend->setAnnahme([fenster = *f.fenster] { return fenster; });
        QSignalSpy geoeffnet(laufend.get(), &Einzelinstanz::dateienOeffnen);
        QSignalSpy abgelehnt(laufend.get(), &Einzelinstanz::anfrageAbgelehnt);

        SpaetererStart spaeter(name, {pfad});
        if (f.fenster.value_or(true)) {
            ASSERT_TRUE(spaeter.abwarten());
            EXPECT_TRUE(spaeter.uebergeben());
            EXPECT_FALSE(spaeter.lauscht());
            ASSERT_EQ(geoeffnet.count(), 1);
            EXPECT_EQ(geoeffnet.first().first().toStringList(), QStringList{pfad});
            EXPECT_EQ(abgelehnt.count(), 0);
            continue;
        }
        // Refused, the later start waits for as long as the ending instance is there.
        ASSERT_TRUE(QTest::qWaitFor([&] { return abgelehnt.count() > 0; }, 30000));
        EXPECT_FALSE(spaeter.fertig());
        laufend.reset();
        ASSERT_TRUE(spaeter.abwarten());
        EXPECT_FALSE(spaeter.uebergeben());
        EXPECT_TRUE(spaeter.lauscht());
        EXPECT_EQ(geoeffnet.count(), 0);
    }
}

}  // namespace
