// The floor every start-up stands on: a window that shows one label, built
// with the same toolkit as the game, and nothing else.

#include "FirstPaintWindows.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QLabel label(QStringLiteral("ordavia"));
    ordavia::bench::FirstPaint paint(label);
    label.show();
    return application.exec();
}
