// Plays one quiz on a real board, from a quiz kept in memory, and saves each
// screen, each open menu, and each box and window the board opens as a PNG:
// a look at what the player sees without playing by hand. Output folder:
// the first argument, else ./screenshots; the second may name a question file
// to play instead. Pictures of a scaled screen carry "@2x" and the like.

#include "BoardFonts.h"
#include "FileWriter.h"
#include "GameProgram.h"
#include "Photographs.h"
#include "PreviewWindow.h"
#include "Printers.h"
#include "ProgramLook.h"
#include "SampleFolder.h"
#include "SystemProgramStarter.h"
#include "SystemRegistry.h"
#include "ToolBar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>

#include <cstdio>
#include <string>
#include <utility>

using namespace ordavia;
using namespace ordavia::ui;

namespace {

// The tool must see every box through to its end.
class KeepRunning : public ProgramInterface {
public:
    void End() override {}
};

// Twenty questions, the first long enough to wrap; the first answer of each
// is worth 5 points, so pressing it twenty times makes 100.
void FillQuiz(ordavia::QuestionTable& table)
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

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The boxes that quote a file: the save over a quiz source, a save into a
// folder that is not there, and a quiz source and a broken question file
// opened in the game.
bool PhotographRefusals(GameProgram& game, Photographer& photographer)
{
    QTemporaryDir folder;
    const QString source = folder.filePath(QStringLiteral("公平な判断.txt"));
    QByteArray lines = "# 問題集\n";
    for (int n = 1; n <= 20; ++n)
        lines += "第" + QByteArray::number(n) + "問\t答えA\t答えB\t答えC\t5\t3\t0\n";
    QByteArray broken;
    for (int n = 1; n <= 20; ++n)
        broken +=
            "\"\x96\xe2\x91\xe8\",\"A\",\"B\",\"C\"," + QByteArray(n == 3 ? "\x81\x20\x95\x5c\xfd" : "5") + ",3,0\r\n";
    const QString brokenPath = folder.filePath(QStringLiteral("壊れた問題.dat"));
    if (!WriteFile(source, lines) || !WriteFile(brokenPath, broken))
        return false;

    photographer.next = QStringLiteral("save-over-source-dialog");
    photographer.then = {QStringLiteral("save-over-source")};
    photographer.chosen.push_back(source);
    game.outputs.Save();
    photographer.next = QStringLiteral("save-into-nowhere-dialog");
    photographer.then = {QStringLiteral("save-into-nowhere")};
    photographer.chosen.push_back(folder.filePath(QStringLiteral("ないフォルダ/結果.txt")));
    game.outputs.Save();
    photographer.next = QStringLiteral("open-source");
    game.loader.LoadPath(source.toStdString());
    photographer.next = QStringLiteral("open-broken");
    game.loader.LoadPath(brokenPath.toStdString());
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    PreferJapaneseFallbackFonts();
    QApplication application(argc, argv);
    SetUpProgramLook(application);
    // A question file of one's own, else a quiz in memory.
    const std::string quiz = argc > 2 ? std::string(argv[2]) : std::string();
    if (!StartAlbum(argc, argv))
        return 1;

    Photographer photographer;
    KeepRunning end;
    SystemPrinters printers;
    SaveFileWriter writer;
    about::SystemRegistry registry;
    about::SystemProgramStarter starter;
    // A fixed moment, so the status bar reads the same in every picture.
    const auto clock = [] { return QDateTime(QDate(2026, 12, 22), QTime(9, 30)); };
    GameProgram game({photographer, end, printers, writer, registry, starter, SampleFolder(), clock});
    MainWindow& window = game.window;
    game.Start();

    const auto press = [&window](BoardButton button) {
        static_cast<QAbstractButton*>(window.Widget(ElementOf(button)))->click();
    };

    bool ok = Save(window, QStringLiteral("title"));
    ok = SaveOpenMenus(window, {{"fileMenu", "menu-file"}, {"viewMenu", "menu-view"}, {"helpMenu", "menu-help"}}) && ok;
    // Both bars off: the board stays where it was.
    const auto toggleBars = [&window] {
        for (const char* name : {"toolBarToggle", "statusBarToggle"})
            window.findChild<QAction*>(QLatin1String(name))->trigger();
    };
    toggleBars();
    ok = Save(window, QStringLiteral("bars-hidden")) && ok;
    toggleBars();
    photographer.next = QStringLiteral("about");
    window.findChild<QAction*>(QStringLiteral("aboutAction"))->trigger();
    photographer.next = QStringLiteral("toolbar-save");
    window.ToolBarControl()
        ->Button(QString::fromUtf8(MainWindowTexts::SaveButton.data(), MainWindowTexts::SaveButton.size()))
        ->click();
    photographer.next = QStringLiteral("no-data");
    press(BoardButton::Left);
    // The first three questions, then the left answer to the end.
    if (quiz.empty()) {
        FillQuiz(window.Questions());
        game.state.dataName = Cell(std::string("公平な判断"));
        game.state.quizLoaded = true;
    } else if (game.loader.LoadPath(quiz) != QuestionLoader::Outcome::Loaded) {
        std::fprintf(stderr, "問題ファイルを読み込めませんでした: %s\n", quiz.c_str());
        return 1;
    }
    press(BoardButton::Left);
    ok = Save(window, QStringLiteral("question")) && ok;
    for (int i = 1; i <= 20; ++i) {
        press(BoardButton::Left);
        if (i < 3)
            ok = Save(window, QStringLiteral("question-%1").arg(i + 1)) && ok;
    }
    ok = Save(window, QStringLiteral("result")) && ok;
    photographer.next = QStringLiteral("handle-name");
    photographer.typed.push_back(QStringLiteral("ゲスト"));
    ok = game.outputs.ShowPreview() == ResultOutputs::Outcome::Done && ok;
    if (PreviewWindow* preview = game.outputs.LoadedPreview()) {
        ok = Save(*preview, QStringLiteral("preview")) && ok;
        preview->hide();
    }
    // A handle name longer than the screen is wide.
    if (PreviewWindow* preview = game.outputs.LoadedPreview())
        preview->close();
    photographer.next = QStringLiteral("handle-name-long");
    photographer.typed.push_back(QStringLiteral("とても長いハンドル名を付けました").repeated(8));
    ok = game.outputs.ShowPreview() == ResultOutputs::Outcome::Done && ok;
    if (PreviewWindow* preview = game.outputs.LoadedPreview()) {
        ok = Save(*preview, QStringLiteral("preview-long-name")) && ok;
        preview->close();
    }
    ok = PhotographRefusals(game, photographer) && ok;

    photographer.next = QStringLiteral("quit");
    press(BoardButton::Right);
    press(BoardButton::Middle);
    ok = Save(window, QStringLiteral("title-after-new-start")) && ok;
    photographer.next = QStringLiteral("open");
    press(BoardButton::Middle);
    return ok && photographer.ok ? 0 : 1;
}
