/*
 * Sets the default locale and the font before looking for Qt's translation, so both hold even when
 * that is missing.
 */
#include "JapaneseUi.h"

#include "BoardFonts.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QtGlobal>

namespace ordavia::ui {

bool UseJapanese(QApplication& application)
{
    const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    QLocale::setDefault(japanese);
    QApplication::setFont(DefaultFont());
    // The application owns it as parent, since installTranslator takes no ownership and uses it
    // later.
    auto* translator = new QTranslator(&application);
    if (!translator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QApplication::installTranslator(translator);
    return true;
}

} // namespace ordavia::ui
