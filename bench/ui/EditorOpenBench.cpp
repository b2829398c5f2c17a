// The quiz editor opening a quiz, by default the largest legal one (eighty
// texts of 32,767 kanji, 5.2 MB): how long the open keeps the window's
// thread, and, over the two seconds after, the longest the thread went
// without turning to its events, the slowest of nineteen keys that move
// through the table (each with what it paints), a point typed, and the
// moment the chart's count arrived.
// Prints figures; asserts nothing. Run by hand: ordavia_editor_open_bench
// [quiz].

#include "BoardFonts.h"
#include "DialogProvider.h"
#include "EditorProgram.h"
#include "FirstPaint.h"
#include "OutcomePanel.h"
#include "ProgramLook.h"
#include "QuestionFileMaker.h"
#include "QuizModel.h"
#include "QuizTableView.h"
#include "SheetCounter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <fstream>
#include <string>

using namespace ordavia;

namespace {

// Twenty questions whose four texts are each as long as a field may be.
std::string LargestQuiz(const QTemporaryDir& folder)
{
    std::string text;
    for (int i = 0; i < 32767; ++i)
        text += "漢";
    QuestionTable table;
    for (int record = 1; record <= QuestionRecords; ++record) {
        for (int column = 0; column < FirstPointsColumn; ++column)
            table(record, column) = text;
        for (int column = FirstPointsColumn; column < QuestionTable::Columns; ++column)
            table(record, column) = static_cast<double>(column - FirstPointsColumn) * 2.5;
    }
    const std::string path = folder.filePath(QStringLiteral("largest.dat")).toStdString();
    std::ofstream(path, std::ios::binary) << dat::QuestionFileBytes(table).value();
    return path;
}

double Milliseconds(long long nanoseconds)
{
    return static_cast<double>(nanoseconds) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    ui::PreferJapaneseFallbackFonts();
    QApplication application(argc, argv);
    ui::SetUpProgramLook(application);
    QTemporaryDir folder;
    const std::string quiz = argc > 1 ? std::string(argv[1]) : LargestQuiz(folder);

    ui::ModalDialogProvider provider;
    editor::EditorProgram editor({provider, QString()});
    editor.Start();
    long long start = 0;
    long long opened = 0;
    long long last = 0;
    long long longest = 0;
    long long counted = 0;
    int keys = 0;
    long long slowestKey = 0;
    long long typed = 0;
    QObject::connect(&editor.window.Counter(), &editor::SheetCounter::Counted, [&] {
        if (counted == 0)
            counted = bench::Now();
    });
    QTimer::singleShot(100, [&] {
        start = bench::Now();
        editor.window.Open(quiz);
        opened = bench::Now();
        counted = 0; // the empty quiz's count may have come before
        last = opened;
        auto* tick = new QTimer(&application);
        tick->setInterval(1);
        QObject::connect(tick, &QTimer::timeout, [&] {
            const long long now = bench::Now();
            longest = std::max(longest, now - last);
            last = now;
            // A key every tenth of a second, down the table and up again.
            if ((now - opened) / 100'000'000 > keys && keys < 19) {
                ++keys;
                QKeyEvent press(QEvent::KeyPress, keys < 10 ? Qt::Key_Down : Qt::Key_Up, Qt::NoModifier);
                const long long before = bench::Now();
                QApplication::sendEvent(&editor.window.Table(), &press);
                QApplication::processEvents();
                slowestKey = std::max(slowestKey, bench::Now() - before);
            }
            // Then a point typed, which checks its cell, lists the notes
            // again and starts a count.
            if (keys == 19 && typed == 0 && now - opened > 2'100'000'000LL / 2) {
                const long long before = bench::Now();
                editor::QuizModel& model = editor.window.Model();
                model.setData(model.index(0, FirstPointsColumn), QStringLiteral("7"), Qt::EditRole);
                QApplication::processEvents();
                typed = bench::Now() - before;
            }
            if (now - opened > 2'000'000'000LL) {
                std::printf("open: %.1f ms\nlongest wait of the window's thread after: %.1f ms\n"
                            "slowest of %d keys to the next cell, painted: %.1f ms\n"
                            "a point typed, painted: %.1f ms\n",
                            Milliseconds(opened - start), Milliseconds(longest), keys, Milliseconds(slowestKey),
                            Milliseconds(typed));
                if (counted > 0)
                    std::printf("count arrived: %.1f ms after the open\n", Milliseconds(counted - opened));
                editor.window.Undo().setClean(); // nothing to ask about at the end
                QApplication::quit();
            }
        });
        tick->start();
    });
    return application.exec();
}
