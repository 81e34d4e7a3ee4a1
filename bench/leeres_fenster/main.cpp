// The bare Qt programs the start-up benchmark compares Velmora with, announced on stdout once
// painted, as Velmora announces its own window. Without arguments: an empty main window.
// With --mit-text: a main window with a menu bar of a few menus and a tab widget of a few
// tabs with text, the least a window that shows text pays (fonts, text layout).
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QTabWidget>
#include <cstring>

#include "app/Startmeldung.h"

namespace {

void textEinsetzen(QMainWindow& fenster) {
    for (const char* titel : {"&Datei", "&Bearbeiten", "&Ansicht", "&Hilfe"}) {
        QMenu* menue = fenster.menuBar()->addMenu(QString::fromUtf8(titel));
        menue->addAction(QStringLiteral("Öffnen …"), QKeySequence::Open);
        menue->addAction(QStringLiteral("Speichern"), QKeySequence::Save);
        menue->addSeparator();
        menue->addAction(QStringLiteral("Beenden"), QKeySequence::Quit);
    }
    auto* reiter = new QTabWidget(&fenster);
    reiter->setDocumentMode(true);
    for (int i = 1; i <= 4; ++i)
        reiter->addTab(new QLabel(QStringLiteral("Inhalt des Reiters %1").arg(i)),
                       QStringLiteral("Reiter %1").arg(i));
    fenster.setCentralWidget(reiter);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow fenster;
    if (argc > 1 && std::strcmp(argv[1], "--mit-text") == 0) textEinsetzen(fenster);
    fenster.resize(700, 600);
    if (Startmeldung::erwuenscht()) Startmeldung::nachErstemMalen(&fenster);
    fenster.show();
    return QApplication::exec();
}
