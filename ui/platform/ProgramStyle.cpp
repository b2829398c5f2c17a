#include "ProgramStyle.h"

#include "DeferredIcon.h"

#include <QApplication>
#include <QPointer>
#include <QProxyStyle>

namespace ordavia::ui {

namespace {

class ProgramStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override
    {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override
    {
        // Every menu bar asks for the picture of the button that would show
        // the menus that no longer fit, and this program's always fit.
        // Without an option the picture depends on nothing the widget says.
        if (option == nullptr &&
            (which == SP_ToolBarHorizontalExtensionButton || which == SP_ToolBarVerticalExtensionButton)) {
            // A style replaced by then draws nothing any more.
            QPointer<const QStyle> base(baseStyle());
            return DeferredIcon([base, which] { return base ? base->standardIcon(which) : QIcon(); });
        }
        return QProxyStyle::standardIcon(which, option, widget);
    }
};

} // namespace

void UseProgramStyle(QStyle* base)
{
    // The application owns the style it is given.
    QApplication::setStyle(base != nullptr ? new ProgramStyle(base) : new ProgramStyle());
}

} // namespace ordavia::ui
