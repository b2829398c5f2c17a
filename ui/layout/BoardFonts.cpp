#include "BoardFonts.h"

#include <QtGlobal>

namespace ordavia::ui {

QStringList BoardFamilies()
{
    return {
        QStringLiteral("ＭＳ Ｐゴシック"),
        QStringLiteral("MS PGothic"),
        QStringLiteral("IPAPGothic"),
        QStringLiteral("IPAGothic"),
        QStringLiteral("Noto Sans CJK JP"),
    };
}

QFont BoardFont(double pointSize, bool bold, bool italic)
{
    QFont font;
    font.setFamilies(BoardFamilies());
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
