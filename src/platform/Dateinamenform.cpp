#include "platform/Dateinamenform.h"

QString Dateinamenform::bilden(const QString& name) {
    QString form = name;
    for (QChar& c : form) {
        const char16_t u = c.unicode();
        const bool erlaubt = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') ||
                             (u >= u'0' && u <= u'9') || u == u'-';
        if (!erlaubt) c = QLatin1Char('_');
    }
    return form;
}
