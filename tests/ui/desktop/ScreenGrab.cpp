// Saves what an X display shows in one of its windows, as PNG: what a
// Wayland compositor running in that window draws on its output, which its
// clients cannot look at themselves.
//
// Usage: ordavia_screen_grab <file.png> <window id>, with DISPLAY naming
// the display.

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <cstdio>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication application(argc, argv);
    bool number = false;
    const WId window = argc == 3 ? QString::fromLocal8Bit(argv[2]).toULongLong(&number) : 0;
    if (!number) {
        std::fputs("usage: ordavia_screen_grab <file.png> <window id>\n", stderr);
        return 2;
    }
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr && screen->grabWindow(window).save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
