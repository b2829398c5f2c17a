#include "PlainDialogButtons.h"

#include <QApplication>
#include <QProxyStyle>

namespace ordavia::ui {

namespace {

class NoDialogButtonIcons : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override
    {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

} // namespace

void UsePlainDialogButtons(QStyle* base)
{
    // The application owns the style it is given.
    QApplication::setStyle(base != nullptr ? new NoDialogButtonIcons(base) : new NoDialogButtonIcons());
}

} // namespace ordavia::ui
