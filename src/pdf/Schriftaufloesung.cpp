/*
 * Translates configured font names into a family and style that Qt can use, with fontconfig doing
 * the search. aufloesen tries the name as an exact PostScript name, then as a family with style
 * words, and keeps the outcome in a cache. schrift builds the QFont from it, and
 * verfuegbareSchriftnamen lists the names on offer. One mutex covers both the cache and the
 * fontconfig calls.
 */
#include "pdf/Schriftaufloesung.h"

#include <fontconfig/fontconfig.h>

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace Schriftaufloesung {
namespace {

// The returned string belongs to the pattern, so it is copied into a QString before the caller
// destroys the pattern. A missing property gives an empty string.
QString fcText(FcPattern* muster, const char* objekt) {
    FcChar8* wert = nullptr;
    if (FcPatternGetString(muster, objekt, 0, &wert) == FcResultMatch && wert) {
        return QString::fromUtf8(reinterpret_cast<const char*>(wert));
    }
    return {};
}

// Exact PostScript name of an installed face.
Aufgeloest nachPostScriptName(const QString& name) {
    Aufgeloest ergebnis;
    FcPattern* muster = FcPatternCreate();
    const QByteArray utf8 = name.toUtf8();
    FcPatternAddString(muster, FC_POSTSCRIPT_NAME,
                       reinterpret_cast<const FcChar8*>(utf8.constData()));
    // Only the properties named here are present in the results, so reading another one requires
    // adding it to this set.
    FcObjectSet* objekte = FcObjectSetBuild(FC_FAMILY, FC_STYLE, nullptr);
    FcFontSet* treffer = FcFontList(nullptr, muster, objekte);
    if (treffer && treffer->nfont > 0) {
        ergebnis.familie = fcText(treffer->fonts[0], FC_FAMILY);
        ergebnis.stil = fcText(treffer->fonts[0], FC_STYLE);
    }
    if (treffer) FcFontSetDestroy(treffer);
    FcObjectSetDestroy(objekte);
    FcPatternDestroy(muster);
    return ergebnis;
}

// "Family-Style": the family through fontconfig's aliases, weight and slant from the style
// words; fontconfig falls back to its default face when the family is unknown.
Aufgeloest nachFamilieUndStil(const QString& name) {
    const int strich = name.indexOf(QLatin1Char('-'));
    // A dash at the very start does not split the name, as that would leave an empty family.
    const QString familie = strich > 0 ? name.left(strich) : name;
    const QString stil = strich > 0 ? name.mid(strich + 1).toLower() : QString();

    FcPattern* muster = FcPatternCreate();
    const QByteArray utf8 = familie.toUtf8();
    FcPatternAddString(muster, FC_FAMILY, reinterpret_cast<const FcChar8*>(utf8.constData()));
    int gewicht = FC_WEIGHT_REGULAR;
    // The order of these tests matters: "semibold" contains "bold" and would come out too heavy if
    // that were tested first. "BoldOblique" yields bold here and its slant below; a word such as
    // "Roman" matches nothing and stays regular.
    if (stil.contains(QLatin1String("semibold")) || stil.contains(QLatin1String("demi"))) {
        gewicht = FC_WEIGHT_DEMIBOLD;
    } else if (stil.contains(QLatin1String("bold"))) {
        gewicht = FC_WEIGHT_BOLD;
    } else if (stil.contains(QLatin1String("black")) || stil.contains(QLatin1String("heavy"))) {
        gewicht = FC_WEIGHT_BLACK;
    } else if (stil.contains(QLatin1String("light"))) {
        gewicht = FC_WEIGHT_LIGHT;
    } else if (stil.contains(QLatin1String("medium"))) {
        gewicht = FC_WEIGHT_MEDIUM;
    }
    FcPatternAddInteger(muster, FC_WEIGHT, gewicht);
    if (stil.contains(QLatin1String("italic"))) {
        FcPatternAddInteger(muster, FC_SLANT, FC_SLANT_ITALIC);
    } else if (stil.contains(QLatin1String("oblique"))) {
        FcPatternAddInteger(muster, FC_SLANT, FC_SLANT_OBLIQUE);
    }
    // FcFontMatch expects both substitutions to have been made: the first applies the configured
    // aliases, the second fills in properties still unset.
    FcConfigSubstitute(nullptr, muster, FcMatchPattern);
    FcDefaultSubstitute(muster);
    FcResult result = FcResultNoMatch;
    FcPattern* passend = FcFontMatch(nullptr, muster, &result);
    Aufgeloest ergebnis;
    if (passend) {
        ergebnis.familie = fcText(passend, FC_FAMILY);
        ergebnis.stil = fcText(passend, FC_STYLE);
        FcPatternDestroy(passend);
    }
    FcPatternDestroy(muster);
    return ergebnis;
}

// A function-local static, created on first use. The mutex is not recursive, so code running under
// it must not call aufloesen.
QMutex& sperre() {
    static QMutex m;
    return m;
}

QHash<QString, Aufgeloest>& zwischenspeicher() {
    static QHash<QString, Aufgeloest> z;
    return z;
}

}  // namespace

// Returns a copy, made while the lock is still held. The result is cached even when it comes from
// a fallback, so a font installed later is not noticed for a name already looked up.
Aufgeloest aufloesen(const QString& name) {
    QMutexLocker locker(&sperre());
    auto it = zwischenspeicher().constFind(name);
    if (it != zwischenspeicher().constEnd()) return *it;
    FcInit();
    Aufgeloest ergebnis = nachPostScriptName(name);
    // An empty family is the sign that no installed face bears this exact name.
    if (ergebnis.familie.isEmpty()) ergebnis = nachFamilieUndStil(name);
    zwischenspeicher().insert(name, ergebnis);
    return ergebnis;
}

// The list is built once, on the first call, and then stays the same for the life of the process.
// The fixed names lead in the given order, followed by the installed ones sorted without regard to
// case.
QStringList verfuegbareSchriftnamen() {
    static const QStringList namen = [] {
        QStringList liste = {QStringLiteral("Helvetica"),
                             QStringLiteral("Helvetica-Bold"),
                             QStringLiteral("Helvetica-Oblique"),
                             QStringLiteral("Helvetica-BoldOblique"),
                             QStringLiteral("Times-Roman"),
                             QStringLiteral("Times-Bold"),
                             QStringLiteral("Times-Italic"),
                             QStringLiteral("Times-BoldItalic"),
                             QStringLiteral("Courier"),
                             QStringLiteral("Courier-Bold"),
                             QStringLiteral("Courier-Oblique"),
                             QStringLiteral("Courier-BoldOblique"),
                             QStringLiteral("Symbol"),
                             QStringLiteral("ZapfDingbats")};
        // Collected inside a narrower scope so that the lock is released before sorting and
        // merging.
        QStringList installiert;
        {
            QMutexLocker locker(&sperre());
            FcInit();
            FcPattern* muster = FcPatternCreate();
            FcObjectSet* objekte = FcObjectSetBuild(FC_POSTSCRIPT_NAME, nullptr);
            FcFontSet* schriften = FcFontList(nullptr, muster, objekte);
            for (int i = 0; schriften && i < schriften->nfont; ++i) {
                const QString name = fcText(schriften->fonts[i], FC_POSTSCRIPT_NAME);
                if (!name.isEmpty()) installiert.append(name);
            }
            if (schriften) FcFontSetDestroy(schriften);
            FcObjectSetDestroy(objekte);
            FcPatternDestroy(muster);
        }
        installiert.sort(Qt::CaseInsensitive);
        installiert.removeDuplicates();
        for (const QString& name : std::as_const(installiert))
            if (!liste.contains(name)) liste.append(name);
        return liste;
    }();
    return namen;
}

QFont schrift(const QString& name, double groesse) {
    const Aufgeloest a = aufloesen(name);
    QFont font;
    // Without a resolved family the QFont keeps the application's default; a style name alone
    // would have nothing to refer to.
    if (!a.familie.isEmpty()) {
        font.setFamily(a.familie);
        if (!a.stil.isEmpty()) font.setStyleName(a.stil);
    }
    // Qt does not accept point sizes of 0 or below, so these become 1.
    font.setPointSizeF(groesse > 0 ? groesse : 1);
    // Outlines at their design metrics: the PDF is scaled, never hinted to a pixel grid.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

}  // namespace Schriftaufloesung
