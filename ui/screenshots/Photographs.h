#pragma once

// What the screenshot programs share: where the pictures go, and a dialog
// provider that photographs each box instead of waiting for a press.

#include "DialogProvider.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QInputDialog>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QThread>

#include <cstdio>
#include <deque>
#include <initializer_list>
#include <utility>

namespace ordavia::ui {

// Where the pictures go, and what a scaled screen's pictures carry in
// their names ("@2x").
inline QString outputFolder;
inline QString suffix;

inline void Settle()
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 150) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}

inline bool SavePicture(const QPixmap& picture, const QString& name)
{
    const QString path = QDir(outputFolder).filePath(name + suffix + QStringLiteral(".png"));
    if (!picture.save(path)) {
        std::fprintf(stderr, "保存できませんでした: %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

// Active, as the player sees the window in front: a closed box gives the
// activation back to its owner on a desktop, but not on a bare X display.
inline bool Save(QWidget& widget, const QString& name)
{
    widget.activateWindow();
    Settle();
    return SavePicture(widget.grab(), name);
}

// Opens a menu of the window's menu bar and saves the window with the menu
// over it: the menu is a window of its own, so the two pictures are laid
// together where they lie on the screen.
inline bool SaveOpenMenu(QMainWindow& window, QMenu& menu, const QString& name)
{
    window.menuBar()->setActiveAction(menu.menuAction());
    Settle();
    const QPixmap board = window.grab();
    const QPixmap popup = menu.grab();
    const QRect windowPlace(window.mapToGlobal(QPoint(0, 0)), window.size());
    const QRect menuPlace(menu.mapToGlobal(QPoint(0, 0)), menu.size());
    const QRect area = windowPlace | menuPlace;
    const qreal ratio = board.devicePixelRatio();
    QPixmap picture(area.size() * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        painter.drawPixmap(windowPlace.topLeft() - area.topLeft(), board);
        painter.drawPixmap(menuPlace.topLeft() - area.topLeft(), popup);
    }
    menu.hide();
    Settle();
    return SavePicture(picture, name);
}

// Each named menu of the window, open, as its own picture.
inline bool SaveOpenMenus(QMainWindow& window, std::initializer_list<std::pair<const char*, const char*>> menus)
{
    bool ok = true;
    for (const auto& [menuName, pictureName] : menus) {
        QMenu* menu = window.findChild<QMenu*>(QLatin1String(menuName));
        ok = menu != nullptr && SaveOpenMenu(window, *menu, QLatin1String(pictureName)) && ok;
    }
    return ok;
}

// Shows each box without a modal loop and saves it, under `next`, then the
// names in `then`; an input box takes the next queued text, a file dialog
// the next queued file, any other box is dismissed.
class Photographer : public DialogProvider {
public:
    QString next;
    std::deque<QString> then;
    std::deque<QString> typed;
    std::deque<QString> chosen;
    bool ok = true;

    int Run(QDialog& dialog) override
    {
        dialog.show();
        auto* input = qobject_cast<QInputDialog*>(&dialog);
        if (input != nullptr && !typed.empty()) {
            input->setTextValue(typed.front());
            typed.pop_front();
        }
        auto* files = qobject_cast<QFileDialog*>(&dialog);
        QString file;
        if (files != nullptr && !chosen.empty()) {
            file = chosen.front();
            chosen.pop_front();
            files->selectFile(file);
        }
        ok = Save(dialog, next.isEmpty() ? QStringLiteral("dialog") : next) && ok;
        next.clear();
        if (!then.empty()) {
            next = then.front();
            then.pop_front();
        }
        if ((input != nullptr && !input->textValue().isEmpty()) || !file.isEmpty()) {
            dialog.accept();
            return QDialog::Accepted;
        }
        dialog.reject();
        return QDialog::Rejected;
    }
};

// The folder from the first argument, else ./screenshots, made when
// missing, and the suffix of this screen's density. False when the folder
// cannot be made.
inline bool StartAlbum(int argc, char** argv)
{
    outputFolder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
    if (!QDir().mkpath(outputFolder)) {
        std::fprintf(stderr, "フォルダを作れませんでした: %s\n", qPrintable(outputFolder));
        return false;
    }
    const qreal ratio = qApp->devicePixelRatio();
    if (ratio != 1.0)
        suffix = QStringLiteral("@%1x").arg(ratio);
    return true;
}

} // namespace ordavia::ui
