// Plays one quiz on a real board, from a quiz kept in memory, and saves each
// screen and each box the board opens as a PNG: a look at what the player
// sees without playing by hand. Output folder: the first argument, else
// ./screenshots. Pictures of a scaled screen carry "@2x" and the like.

#include "DialogProvider.h"
#include "GameFlow.h"
#include "JapaneseUi.h"
#include "LoadedWindows.h"
#include "Module1.h"
#include "PosixInputFiles.h"
#include "ProgramIcon.h"
#include "QtCommonDialog.h"
#include "QtDialogs.h"
#include "QuestionLoader.h"
#include "SampleFolder.h"
#include "SettingsStore.h"
#include "frmMain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QPixmap>
#include <QThread>

#include <cstdio>
#include <string>

using namespace ordavia;
using namespace ordavia::ui;

namespace {

QString outputFolder;
QString suffix;

void Settle()
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 150) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}

bool Save(QWidget& widget, const QString& name)
{
    Settle();
    const QString path = QDir(outputFolder).filePath(name + suffix + QStringLiteral(".png"));
    if (!widget.grab().save(path)) {
        std::fprintf(stderr, "保存できませんでした: %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

// Shows each box without a modal loop, saves it, and dismisses it.
class Photographer : public DialogProvider {
public:
    QString next;
    bool ok = true;

    int Run(QDialog& dialog) override
    {
        dialog.show();
        ok = Save(dialog, next.isEmpty() ? QStringLiteral("dialog") : next) && ok;
        dialog.reject();
        return QDialog::Rejected;
    }
};

// The tool must see every box through to its end.
class KeepRunning : public ProgramInterface {
public:
    void End() override {}
};

// Twenty questions, the first long enough to wrap; the first answer of each
// is worth 5 points, so pressing it twenty times makes 100.
void FillQuiz(ordavia::QTable& table)
{
    const char* questions[] = {
        "電車の中で、お年寄りが立っています。あなたは座席に座っていて、とても疲れています。"
        "周りの人は誰も席を譲ろうとしません。あなたならどうしますか？",
        "友人が落とした財布を拾いました。どうしますか？",
        "テストの答えを隣の人が見せてくれると言います。どうしますか？",
        "店員がおつりを多く渡してきました。どうしますか？",
    };
    const char* answers[][3] = {
        {"席を譲る", "寝たふりをする", "他の人が譲るのを待つ"},
        {"すぐに返す", "しばらく預かる", "交番に届ける"},
        {"断る", "少しだけ見る", "全部見る"},
        {"その場で返す", "黙って受け取る", "次に来たとき返す"},
    };
    for (int row = 1; row <= 20; ++row) {
        const int n = (row - 1) % 4;
        table(row, 0) = Cell(std::string(questions[n]));
        for (int j = 0; j < 3; ++j)
            table(row, 1 + j) = Cell(std::string(answers[n][j]));
        table(row, 4) = Cell(5.0);
        table(row, 5) = Cell(3.0);
        table(row, 6) = Cell(0.0);
    }
}

} // namespace

int main(int argc, char** argv)
{
    PreferJapaneseFallbackFonts();
    QApplication application(argc, argv);
    QApplication::setWindowIcon(ProgramIcon());
    UseJapanese(application);
    outputFolder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
    if (!QDir().mkpath(outputFolder)) {
        std::fprintf(stderr, "フォルダを作れませんでした: %s\n", qPrintable(outputFolder));
        return 1;
    }
    const qreal ratio = application.devicePixelRatio();
    if (ratio != 1.0)
        suffix = QStringLiteral("@%1x").arg(ratio);

    Photographer photographer;
    QtDialogs dialogs(photographer);
    QtCommonDialog dlgCommonDialog(photographer, SampleFolder());
    PosixInputFiles files;
    KeepRunning program;
    SettingsStore settings;
    LoadedWindows windows;
    Module1 state;

    frmMain form({dialogs, program, settings, windows});
    dialogs.SetOwner(&form);
    dlgCommonDialog.SetOwner(&form);
    QuestionLoader loader(state, form.QTable(), dlgCommonDialog, files, dialogs, program);
    GameFlow flow(state, form.QTable(), form, dialogs, loader, {[] {}, [&form] { form.Fin(); }});
    QObject::connect(&form, &frmMain::FormLoad, &form, [&] { flow.Reset(); });
    QObject::connect(&form, &frmMain::CBottunClick, &form, [&](int index) { flow.ButtonPressed(index); });
    form.Load();
    form.show();
    form.activateWindow(); // so the focused button shows as the player sees it

    const auto press = [&form](int index) {
        static_cast<QAbstractButton*>(form.ElementWidget(Element::CBottun, index))->click();
    };

    bool ok = Save(form, QStringLiteral("title"));
    photographer.next = QStringLiteral("no-data");
    press(0);
    FillQuiz(form.QTable());
    state.DataLoaded = 1;
    press(0);
    ok = Save(form, QStringLiteral("question")) && ok;
    for (int i = 0; i < 20; ++i)
        press(0);
    ok = Save(form, QStringLiteral("result")) && ok;
    photographer.next = QStringLiteral("fin");
    press(2);
    press(1);
    ok = Save(form, QStringLiteral("title-after-new-start")) && ok;
    photographer.next = QStringLiteral("open");
    press(1);
    return ok && photographer.ok ? 0 : 1;
}
