#pragma once

// The program's objects wired as the program wires them, with the boxes
// answered by a script and an end of the program that only counts.

#include "UiTestSupport.h"

#include "FakeProgram.h"
#include "GameFlow.h"
#include "GameState.h"
#include "LoadedWindows.h"
#include "MainWindow.h"
#include "PosixInputFiles.h"
#include "QtDialogs.h"
#include "QtFileDialog.h"
#include "QuestionLoader.h"
#include "QuizBytes.h"
#include "SettingsStore.h"

#include <QFile>

namespace ordavia::uitest {

struct GameHarness {
    // Boxes go to `modal` and the end of the program to `end` when given.
    explicit GameHarness(QString sampleFolder = {}, ui::DialogProvider* modal = nullptr,
                         ProgramInterface* end = nullptr)
        : provider(modal != nullptr ? *modal : scripted),
          dialogs(provider),
          recording(dialogs),
          fileDialog(provider, std::move(sampleFolder)),
          program(end != nullptr ? *end : fakeProgram),
          window({recording, program, settings, windows}),
          loader(state, window.Questions(), fileDialog, files, recording, program),
          flow(state, window.Questions(), window, recording, loader, {nullptr, [this] { window.ConfirmQuit(); }})
    {
        dialogs.SetOwner(&window);
        fileDialog.SetOwner(&window);
        QObject::connect(&window, &ui::MainWindow::Loaded, &window, [this] { flow.Reset(); });
        QObject::connect(&window, &ui::MainWindow::ButtonPressed, &window,
                         [this](BoardButton button) { flow.ButtonPressed(button); });
    }

    // Loads and shows the window, as start-up does.
    void Start()
    {
        window.Load();
        ui::ShowFirstWindow(window);
    }

    void Press(BoardButton button) { static_cast<QAbstractButton*>(window.Widget(ElementOf(button)))->click(); }

    ScriptedProvider scripted;
    testing::FakeProgram fakeProgram;
    ui::DialogProvider& provider;
    ui::QtDialogs dialogs;
    RecordingDialogs recording;
    ui::QtFileDialog fileDialog;
    PosixInputFiles files;
    ProgramInterface& program;
    ui::SettingsStore settings;
    ui::LoadedWindows windows;
    GameState state;
    ui::MainWindow window;
    QuestionLoader loader;
    GameFlow flow;
};

// Twenty questions that differ from one another, so a caption from the
// wrong question shows: question n reads "第n問", its answers "n-あ",
// "n-い", "n-う", worth 1, 3 and 5 points.
inline std::vector<testing::QuizQuestion> DistinctQuiz()
{
    std::vector<testing::QuizQuestion> quiz;
    for (int n = 1; n <= 20; ++n) {
        const std::string number = std::to_string(n);
        quiz.push_back({"第" + number + "問", {number + "-あ", number + "-い", number + "-う"}, {"1", "3", "5"}});
    }
    return quiz;
}

// A valid question file written to `folder`; its path.
inline QString WriteQuiz(const QString& folder, const QString& name,
                         const std::vector<testing::QuizQuestion>& quiz = DistinctQuiz())
{
    const QString path = QDir(folder).filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write the quiz file");
    const std::string bytes = testing::QuizBytes(quiz);
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    return path;
}

} // namespace ordavia::uitest
