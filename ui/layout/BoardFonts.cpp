#include "BoardFonts.h"

#include <QFontDatabase>
#include <QtGlobal>

namespace ordavia::ui {

QStringList BoardFamilies()
{
    QStringList families{
        QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"),       QStringLiteral("IPAPGothic"),
        QStringLiteral("IPAGothic"),       QStringLiteral("Noto Sans CJK JP"),
    };
#ifdef _WIN32
    // Windows' own Japanese faces, where neither the board's nor the IPA
    // ones are installed: the system's fallback for kanji follows the
    // language of the installation, which may give them Chinese forms.
    families << QStringLiteral("Yu Gothic UI") << QStringLiteral("Meiryo UI") << QStringLiteral("MS UI Gothic");
#endif
    return families;
}

const QStringList& InstalledBoardFamilies()
{
    // The families that follow the first one found stay as they are: they
    // are the toolkit's fallbacks, in the order listed.
    static const QStringList installed = [] {
        const QStringList all = BoardFamilies();
        for (qsizetype i = 0; i < all.size(); ++i)
            if (QFontDatabase::hasFamily(all[i]))
                return all.mid(i);
        return all;
    }();
    return installed;
}

QFont BoardFont(double pointSize, bool bold, bool italic)
{
    QFont font;
    font.setFamilies(InstalledBoardFamilies());
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

QFont DefaultFont()
{
    return BoardFont(9);
}

void PreferJapaneseFallbackFonts()
{
    qputenv("FC_LANG", "ja");
}

} // namespace ordavia::ui
