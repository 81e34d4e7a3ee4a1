#include "platform/widgets/Abbauschutz.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace {

// Swallows the focus events of the owner's parts while they are torn down. A child of the
// owner and made last, it goes with the owner's last child; a part taken out of the owner
// before that gets its focus events again.
class Fokussperre : public QObject {
  public:
    explicit Fokussperre(QWidget* besitzer) : QObject(besitzer), besitzer_(besitzer) {}

    bool eventFilter(QObject* objekt, QEvent* ereignis) override {
        switch (ereignis->type()) {
            case QEvent::FocusIn:
            case QEvent::FocusOut:
            case QEvent::FocusAboutToChange:
                // Windows of the owner (popovers, sheets) go with it too.
                for (const QObject* o = objekt; o; o = o->parent())
                    if (o == besitzer_) return true;
                return false;
            default:
                return false;
        }
    }

  private:
    QWidget* besitzer_;
};

}  // namespace

Abbauschutz::~Abbauschutz() {
    auto* sperre = new Fokussperre(besitzer_);
    besitzer_->installEventFilter(sperre);
    QList<QObject*> teile = besitzer_->findChildren<QObject*>();
    teile.removeOne(sperre);
    for (QObject* teil : std::as_const(teile))
        // Installed last, the filter is asked before the parts' own focus filters.
        if (teil->isWidgetType()) teil->installEventFilter(sperre);
    // qApp's focusChanged reaches the owner and its parts without a focus event.
    teile.append(besitzer_);
    if (qApp)
        for (QObject* teil : std::as_const(teile))
            QObject::disconnect(qApp, nullptr, teil, nullptr);
}
