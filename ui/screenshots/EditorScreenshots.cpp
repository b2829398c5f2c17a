// Saves the quiz editor as an author sees it as PNGs: on a first run, with
// the sample quiz (or the quiz named by the second argument), its menus,
// with a quiz full of mistakes, and the boxes it opens. Output folder: the
// first argument, else ./screenshots.

#include "BoardFonts.h"
#include "EditorProgram.h"
#include "FindReplace.h"
#include "Photographs.h"
#include "ProgramLook.h"
#include "QuizFiles.h"
#include "QuizModel.h"
#include "QuizTableView.h"
#include "SampleFolder.h"
#include "TrialPanel.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <cstdio>
#include <string>
#include <vector>

using namespace ordavia;
using namespace ordavia::ui;

namespace {

// One mistake of each kind, and the warnings, on the sample's questions.
std::vector<editor::CellChange> Mistakes()
{
    std::string overLimit;
    for (int i = 0; i < 33000; ++i)
        overLimit += "長";
    std::string longQuestion;
    for (int i = 0; i < 12; ++i)
        longQuestion += "町内会の会計を任されていますが、会長が領収書のない支出を何度も求めてきます。";
    longQuestion += "あなたならどうしますか？";
    return {
        {1, 1, {}, "「はい\"と言う"},
        {2, 0, {}, "カフェ（café）で、隣の席の人が財布を忘れて帰りました。どうしますか？"},
        {3, 5, {}, "五"},
        {4, 0, {}, longQuestion},
        {5, 2, {}, "みんなの前ではっきりと理由を説明する"},
        {6, 3, {}, ""},
        {7, 6, {}, "0.12345678901234567"},
        {8, 1, {}, overLimit},
        {9, 4, {}, "５"},
        {10, 0, {}, "1行目\n2行目"},
    };
}

} // namespace

int main(int argc, char** argv)
{
    PreferJapaneseFallbackFonts();
    QApplication application(argc, argv);
    SetUpProgramLook(application);
    if (!StartAlbum(argc, argv))
        return 1;
    const std::string quiz =
        argc > 2 ? std::string(argv[2]) : QDir(SampleFolder()).filePath(QStringLiteral("公平な判断.dat")).toStdString();

    Photographer photographer;
    editor::EditorProgram editor({photographer, SampleFolder()});
    editor::EditorWindow& window = editor.window;
    editor.Start();

    bool ok = Save(window, QStringLiteral("editor-first-run"));
    // A source's lines that the table cannot hold are told in a box.
    photographer.next = QStringLiteral("editor-open-notice");
    if (!window.Open(quiz)) {
        std::fprintf(stderr, "問題ファイルを開けませんでした: %s\n", quiz.c_str());
        return 1;
    }
    window.Table().GoTo(0, 0);
    ok = Save(window, QStringLiteral("editor")) && ok;
    ok = SaveOpenMenus(window, {{"fileMenu", "editor-menu-file"},
                                {"editMenu", "editor-menu-edit"},
                                {"questionMenu", "editor-menu-question"},
                                {"viewMenu", "editor-menu-view"},
                                {"helpMenu", "editor-menu-help"}}) &&
         ok;
    // A sheet tried in the panel beside the chart.
    window.findChild<QDockWidget*>(QStringLiteral("trialDock"))->raise();
    window.Trial().SetAnswers(QStringLiteral("13213213213213213213"));
    window.Trial().SetHandleName(QStringLiteral("テスト"));
    ok = Save(window, QStringLiteral("editor-trial")) && ok;
    window.findChild<QDockWidget*>(QStringLiteral("outcomeDock"))->raise();
    photographer.next = QStringLiteral("editor-guide");
    window.findChild<QAction*>(QStringLiteral("guideAction"))->trigger();

    // Find and replace, beside the window.
    window.Finder().Open(true);
    window.Finder().FindField()->setText(QStringLiteral("公平"));
    ok = Save(window.Finder(), QStringLiteral("editor-find")) && ok;
    window.Finder().hide();
    // A second editor on the same file is told at once.
    {
        editor::EditorProgram second({photographer, SampleFolder()});
        photographer.next = QStringLiteral("editor-open-elsewhere");
        second.window.Open(quiz);
    }
    // What an editor that ended without saving left is offered back.
    {
        QTemporaryDir state;
        const std::string recovery = state.filePath(QStringLiteral("recovery")).toStdString();
        {
            editor::EditorProgram ended({photographer, SampleFolder(), recovery});
            ended.window.Model().Change({{0, 0, {}, "保存する前の問題"}}, editor::QuizModelTexts::EditStep);
            ended.KeepUnsavedChanges();
        }
        editor::EditorProgram next({photographer, SampleFolder(), recovery});
        photographer.next = QStringLiteral("editor-recovery");
        next.OfferRecovery();
    }

    window.Model().Change(Mistakes(), editor::QuizModelTexts::PasteStep);
    window.Table().GoTo(4, 0);
    ok = Save(window, QStringLiteral("editor-problems")) && ok;
    photographer.next = QStringLiteral("editor-save-refused");
    window.Save();
    photographer.next = QStringLiteral("editor-close");
    window.close();

    // A copy with one byte too many: its check record no longer matches.
    QTemporaryDir folder;
    const QString tampered = folder.filePath(QStringLiteral("改造.dat"));
    QFile original(QString::fromStdString(quiz));
    QFile copy(tampered);
    if (!editor::IsSourcePath(quiz) && original.open(QIODevice::ReadOnly) && copy.open(QIODevice::WriteOnly)) {
        copy.write(original.readAll() + "\r\n");
        copy.close();
        window.Undo().setClean(); // nothing to ask about before the open
        photographer.next = QStringLiteral("editor-tampered");
        ok = window.Open(tampered.toStdString()) && ok;
        ok = Save(window, QStringLiteral("editor-tampered-window")) && ok;
    }
    return ok && photographer.ok ? 0 : 1;
}
