#pragma once

#include <QAbstractItemView>
#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QString>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

#include "store/Zwischenablagedaten.h"

// What the table clipboard needs of the table and the pasteboard.
namespace zwischenablage {
// The rows with a selected cell, ascending.
QList<int> selektierteZeilen(const QAbstractItemView* tabelle);
// The data as the only type on the general pasteboard.
void setzen(const QString& typ, const QByteArray& daten);
// The general pasteboard's data of the type, none when it has no such type.
std::optional<QByteArray> lesen(const QString& typ);
bool hatTyp(const QString& typ);
}  // namespace zwischenablage

// Copy, cut, paste and delete of the items behind a table's selected rows through the general
// pasteboard. A page keeps one per table, sets the table view, its own list (changed in place),
// where the table shows its placeholder row for new entries, and how its table reloads; then it
// answers the Edit menu while its table has the focus:
//
//     validation: delete, copy, cut when kannDeleteCopyCut(); paste when
//                 Zwischenablage<T>::einfuegenMoeglich(typ)
//     delete: doDelete(); copy: doCopy(typ, scramble); cut: doCopy then doDelete;
//     paste: doPaste(typ, scramble)
//
// Items are std::shared_ptr<Taetigkeit>, std::shared_ptr<Material> or account rows
// (QStringList). Shared items are deleted by identity (every place of that very object);
// account rows, being values, by their place.
template <typename T>
class Zwischenablage {
  public:
    using Liste = QList<T>;

    void setTableView(QAbstractItemView* tabelle) { tableView_ = tabelle; }
    QAbstractItemView* tableView() const { return tableView_; }
    void setTabelle(std::shared_ptr<Liste> tabelle) { tabelle_ = std::move(tabelle); }
    std::shared_ptr<Liste> tabelle() const { return tabelle_; }
    // Zwischenablagedaten::Keine, Erste or NachLetztem.
    void setNeuanlage(int neuanlage) { neuanlage_ = neuanlage; }
    int neuanlage() const { return neuanlage_; }
    // Called after every change so the table shows the list again.
    void setNeuLaden(std::function<void()> neuLaden) { neuLaden_ = std::move(neuLaden); }

    // The items of the selected data rows in ascending row order (the items themselves).
    Liste selektierteEintraege() const {
        Liste eintraege;
        for (const qsizetype i : indizes()) eintraege.append(tabelle_->at(i));
        return eintraege;
    }

    bool kannDeleteCopyCut() const {
        return Zwischenablagedaten::kannDeleteCopyCut(zwischenablage::selektierteZeilen(tableView_),
                                                      neuanlage_, anzahl());
    }

    void doDelete() {
        if (!tabelle_) return;
        if constexpr (istGeteilt) {
            const Liste eintraege = selektierteEintraege();
            tabelle_->removeIf([&](const T& e) { return eintraege.contains(e); });
        } else {
            const QList<qsizetype> weg = indizes();
            for (auto it = weg.crbegin(); it != weg.crend(); ++it) tabelle_->removeAt(*it);
        }
        neuLaden();
    }

    void doCopy(const QString& typ, bool absicherung) const {
        QList<QCborValue> werte;
        for (const T& e : selektierteEintraege()) werte.append(Zwischenablagedaten::kodieren(e));
        zwischenablage::setzen(typ, Zwischenablagedaten::verpacken(werte, absicherung));
    }

    // Replaces the selected items by the pasted ones in order, appends the rest, and removes
    // selected items left over. Bad or missing data paste nothing (false).
    bool doPaste(const QString& typ, bool absicherung) {
        if (!tabelle_) return false;
        const std::optional<QByteArray> daten = zwischenablage::lesen(typ);
        if (!daten) return false;
        const auto werte = Zwischenablagedaten::entpacken(*daten, absicherung);
        if (!werte) return false;
        Liste neu;
        for (const QCborValue& wert : *werte) {
            T eintrag{};
            if (!Zwischenablagedaten::lesen(wert, eintrag)) return false;
            neu.append(std::move(eintrag));
        }
        QList<qsizetype> ziele = indizes();
        qsizetype n = 0;
        for (; n < neu.size() && n < ziele.size(); ++n) (*tabelle_)[ziele.at(n)] = neu.at(n);
        for (qsizetype i = n; i < neu.size(); ++i) tabelle_->append(neu.at(i));
        // Targets left over go, each by the place it had before any of them went.
        for (qsizetype i = ziele.size() - 1; i >= n; --i) tabelle_->removeAt(ziele.at(i));
        neuLaden();
        return true;
    }

    static bool einfuegenMoeglich(const QString& typ) { return zwischenablage::hatTyp(typ); }

  private:
    template <typename>
    struct Geteilt : std::false_type {};
    template <typename U>
    struct Geteilt<std::shared_ptr<U>> : std::true_type {};
    static constexpr bool istGeteilt = Geteilt<T>::value;

    qsizetype anzahl() const { return tabelle_ ? tabelle_->size() : 0; }
    QList<qsizetype> indizes() const {
        return Zwischenablagedaten::eintragsindizes(zwischenablage::selektierteZeilen(tableView_),
                                                    neuanlage_, anzahl());
    }
    void neuLaden() {
        if (neuLaden_) neuLaden_();
    }

    QPointer<QAbstractItemView> tableView_;
    std::shared_ptr<Liste> tabelle_;
    int neuanlage_ = Zwischenablagedaten::Keine;
    std::function<void()> neuLaden_;
};
