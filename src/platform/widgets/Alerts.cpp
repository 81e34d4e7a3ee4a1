/*
 * Asks the user through application-modal message boxes and folder dialogs, and returns the index
 * of the chosen button or the chosen path. An installed answer function is asked instead of
 * opening a window. The alert variants all end in anzeigen, which settles the button list and the
 * escape button before either way is taken. A counter shared by all runs lets modalOffen report
 * them.
 */
#include "platform/widgets/Alerts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace {

Alerts::Beantworter& beantworter() {
    static Alerts::Beantworter b;
    return b;
}

Alerts::Verzeichnisbeantworter& verzeichnisbeantworter() {
    static Alerts::Verzeichnisbeantworter b;
    return b;
}

// Runs can nest, so this is a count and not a flag; it returns to 0 when the outermost Ruhe is
// gone.
int& offeneModale() {
    static int n = 0;
    return n;
}

}  // namespace

// Counts the program's own modal runs, also those answered by a test.
Alerts::Ruhe::Ruhe() { ++offeneModale(); }
Alerts::Ruhe::~Ruhe() { --offeneModale(); }

// A cancel title wins over the index passed in, and that wins over "Nein". For {"Ja", "Nein"} and
// -1 the result is 1; for {"OK"} and -1 the search gives -1, which is raised to 0.
int Alerts::escapeKnopf(const QStringList& knoepfe, int geringsteAenderung) {
    for (const char* abbruch : {"Abbruch", "Abbrechen"})
        if (const qsizetype i = knoepfe.indexOf(QLatin1String(abbruch)); i >= 0) return int(i);
    if (geringsteAenderung >= 0 && geringsteAenderung < knoepfe.size()) return geringsteAenderung;
    return std::max(0, int(knoepfe.indexOf(QLatin1String("Nein"))));
}

int Alerts::zeigen(QWidget* eltern, const QString& nachricht, const QString& text,
                   const QStringList& knoepfe, int geringsteAenderung) {
    return anzeigen(eltern, Alarm{nachricht, text, knoepfe}, geringsteAenderung);
}

int Alerts::anzeigen(QWidget* eltern, Alarm alarm, int geringsteAenderung) {
    // With at least one button, the clamp below has a valid range and buttons.first() exists.
    if (alarm.knoepfe.isEmpty()) alarm.knoepfe = QStringList{QStringLiteral("OK")};
    const QStringList& liste = alarm.knoepfe;
    const int abbruch = escapeKnopf(liste, geringsteAenderung);
    alarm.escape = abbruch;
    Ruhe lauf;
    if (beantworter()) {
        const int antwort = beantworter()(alarm);
        // The answer is held to the list: with three buttons, 7 becomes 2 and -1 becomes 0.
        return std::clamp(antwort, 0, int(liste.size() - 1));
    }
    QMessageBox box(eltern);
    box.setWindowModality(Qt::ApplicationModal);
    box.setIcon(alarm.information ? QMessageBox::Information : QMessageBox::Warning);
    box.setWindowTitle(QApplication::applicationDisplayName());
    // Alerts carry outside data (file names, server answers, update notes): never rich text.
    box.setTextFormat(Qt::PlainText);
    box.setText(alarm.nachricht);
    box.setInformativeText(alarm.text);
    // Must follow setInformativeText, which creates the label for that text; earlier the loop
    // would miss it.
    for (QLabel* label : box.findChildren<QLabel*>()) label->setTextFormat(Qt::PlainText);
    QList<QAbstractButton*> buttons;
    for (const QString& titel : liste) {
        // ActionRole keeps the buttons in the given order on every desktop style.
        buttons.append(box.addButton(titel, QMessageBox::ActionRole));
    }
    // Return takes the first button, whatever the escape button is.
    box.setDefaultButton(qobject_cast<QPushButton*>(buttons.first()));
    box.setEscapeButton(buttons.at(abbruch));
    box.exec();
    // The buttons were added in the order of the list, so this position is also the title's index.
    // With no clicked button it is -1, and the escape index is returned.
    const int index = int(buttons.indexOf(box.clickedButton()));
    return index < 0 ? abbruch : index;
}

void Alerts::hinweis(QWidget* eltern, const QString& nachricht, const QString& text) {
    zeigen(eltern, nachricht, text, {QStringLiteral("OK")});
}

void Alerts::information(QWidget* eltern, const QString& nachricht, const QString& text) {
    Alarm alarm{nachricht, text, {QStringLiteral("OK")}};
    alarm.information = true;
    // -1 names no button; the only one, "OK", becomes the escape button.
    anzeigen(eltern, std::move(alarm), -1);
}

void Alerts::setBeantworter(Beantworter b) { beantworter() = std::move(b); }

std::optional<QString> Alerts::verzeichnisWaehlen(QWidget* eltern, const QString& titel,
                                                  const QString& nachricht) {
    Ruhe lauf;
    if (verzeichnisbeantworter()) return verzeichnisbeantworter()(titel, nachricht);
    QFileDialog dialog(eltern, titel);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.setLabelText(QFileDialog::LookIn, nachricht);
    dialog.setToolTip(nachricht);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().first();
}

void Alerts::setVerzeichnisbeantworter(Verzeichnisbeantworter b) {
    verzeichnisbeantworter() = std::move(b);
}

// The counter also covers runs answered without a window. Other dialogs are found through the
// active modal widget, but one that is only window-modal does not count.
bool Alerts::modalOffen() {
    if (offeneModale() > 0) return true;
    const QWidget* modal = QApplication::activeModalWidget();
    return modal && modal->windowModality() == Qt::ApplicationModal;
}
