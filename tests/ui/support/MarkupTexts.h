#pragma once

// Texts that look like markup, a named pipe that tells whether anything
// opened it, and a look at how the toolkit shows a tooltip or a box: for
// the tests that hold every window to showing such texts as they stand.

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QString>
#include <QTest>
#include <QToolTip>
#include <QWidget>

#include <atomic>
#include <cerrno>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <QFile>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace ordavia::uitest {

#ifdef _WIN32
// Windows makes no named pipe in a folder: "fifo" is an empty file there,
// and what the tests hold on Windows is that every label showed its text
// plain, which is what keeps anything from being opened.
class FifoWatch {
public:
    explicit FifoWatch(const QString& folder) : path_(QDir(folder).filePath(QStringLiteral("fifo")))
    {
        QFile file(path_);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot make the file that stands for the named pipe");
    }

    QString Path() const { return path_; }
    bool Opened() const { return false; }

private:
    QString path_;
};
#else
// A named pipe "fifo" in `folder` and a thread that keeps trying to open
// its write end without blocking, which succeeds only while someone has its
// read end open: Opened() tells whether anything ever did. Someone blocked
// in opening the read end is let go by the same open.
class FifoWatch {
public:
    explicit FifoWatch(const QString& folder) : path_(QDir(folder).filePath(QStringLiteral("fifo")).toStdString())
    {
        if (::mkfifo(path_.c_str(), 0600) != 0)
            qFatal("cannot make the named pipe");
        watcher_ = std::thread([this] {
            while (!stop_) {
                const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    opened_ = true;
                    ::close(fd);
                }
                ::usleep(500);
            }
        });
    }
    ~FifoWatch()
    {
        stop_ = true;
        watcher_.join();
    }
    FifoWatch(const FifoWatch&) = delete;
    FifoWatch& operator=(const FifoWatch&) = delete;

    QString Path() const { return QString::fromStdString(path_); }
    bool Opened() const { return opened_; }

private:
    std::string path_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> opened_{false};
    std::thread watcher_;
};
#endif

// One text that the toolkit would read as markup, in two forms: one for the
// fields of a quiz and what the player types, and one that may stand in a
// file's name (no "/").
struct MarkupText {
    const char* name;
    QString text;
    QString inName;
};

// Each names the pipe `fifo` beside the quiz, by a name relative to the
// working folder or as a file address, and would load it if it were read as
// markup; the others would show as something else than their characters.
inline std::vector<MarkupText> MarkupTexts(const QString& fifoPath)
{
    const QString address = QStringLiteral("file:") + QString(fifoPath).replace(QLatin1Char('/'), QLatin1String("%2F"));
    std::vector<MarkupText> texts{
        {"picture of a pipe", QStringLiteral("<img src=fifo>"), QStringLiteral("<img src=fifo>")},
        {"picture by address", QStringLiteral("<img src=") + address + QLatin1Char('>'),
         QStringLiteral("<img src=") + address + QLatin1Char('>')},
        {"background", QStringLiteral("<p style=background-image:url(fifo)>x"),
         QStringLiteral("<p style=background-image:url(fifo)>x")},
        {"bold", QStringLiteral("<b>x</b>"), QStringLiteral("<b>x")},
        {"entity", QStringLiteral("&lt;"), QStringLiteral("&lt;")},
        {"link", QStringLiteral("<a href=fifo>x</a>"), QStringLiteral("<a href=fifo>x")},
        {"modified mark", QStringLiteral("[*]x"), QStringLiteral("[*]x")},
    };
#ifdef _WIN32
    // Windows allows none of <>:"|?* in a file's name: there those stand
    // as "_" in the names, and the texts keep them.
    for (MarkupText& markup : texts)
        for (const QChar c : QStringLiteral("<>:\"|?*"))
            markup.inName.replace(c, QLatin1Char('_'));
#endif
    return texts;
}

// The tooltip the toolkit shows when the pointer rests on `widget` at `at`
// (for an item view, on its viewport), drawn once; nothing when it shows
// none.
inline QLabel* RestPointer(QWidget& widget, QPoint at)
{
    QToolTip::hideText();
    QHelpEvent rest(QEvent::ToolTip, at, widget.mapToGlobal(at));
    QApplication::sendEvent(&widget, &rest);
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->inherits("QTipLabel") && top->isVisible()) {
            auto* tip = static_cast<QLabel*>(top);
            (void)tip->grab(); // lays out and draws what it holds
            return tip;
        }
    return nullptr;
}

// What a box showed: each label's text, and whether all were plain.
struct LabelsSeen {
    QStringList texts;
    bool plain = true;
};

// Shows a dialog as it would be shown, draws it, and notes its labels, then
// hides it again, for a provider to answer after.
inline LabelsSeen LookAt(QDialog& dialog)
{
    dialog.show();
    (void)dialog.grab();
    LabelsSeen seen;
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        if (!label->isVisible() || label->text().isEmpty())
            continue;
        seen.texts.append(label->text());
        seen.plain = seen.plain && label->textFormat() == Qt::PlainText;
    }
    dialog.hide();
    return seen;
}

} // namespace ordavia::uitest
