#pragma once

// The program's objects wired as the program wires them, with the boxes
// answered by a script and an end of the program that only counts.

#include "UiTestSupport.h"

#include "FakeProgram.h"
#include "GameFlow.h"
#include "LoadedWindows.h"
#include "Module1.h"
#include "PosixInputFiles.h"
#include "QtCommonDialog.h"
#include "QtDialogs.h"
#include "QuestionLoader.h"
#include "QuizBytes.h"
#include "SettingsStore.h"
#include "frmMain.h"

#include <QFile>

namespace ordavia::uitest {

struct GameHarness {
    // Boxes go to `modal` and the end of the program to `end` when given.
    explicit GameHarness(QString sampleFolder = {}, ui::DialogProvider* modal = nullptr, ProgramInterface* end = nullptr)
        : provider(modal != nullptr ? *modal : scripted),
          dialogs(provider),
          recording(dialogs),
          commonDialog(provider, std::move(sampleFolder)),
          program(end != nullptr ? *end : fakeProgram),
          form({recording, program, settings, windows}),
          loader(state, form.QTable(), commonDialog, files, recording, program),
          flow(state, form.QTable(), form, recording, loader, {nullptr, [this] { form.Fin(); }})
    {
        dialogs.SetOwner(&form);
        commonDialog.SetOwner(&form);
        QObject::connect(&form, &ui::frmMain::FormLoad, &form, [this] { flow.Reset(); });
        QObject::connect(&form, &ui::frmMain::CBottunClick, &form, [this](int index) { flow.ButtonPressed(index); });
    }

    // Loads and shows the window, as start-up does.
    void Start()
    {
        form.Load();
        form.show();
    }

    void Press(int index)
    {
        static_cast<QAbstractButton*>(form.ElementWidget(Element::CBottun, index))->click();
    }

    ScriptedProvider scripted;
    testing::FakeProgram fakeProgram;
    ui::DialogProvider& provider;
    ui::QtDialogs dialogs;
    RecordingDialogs recording;
    ui::QtCommonDialog commonDialog;
    PosixInputFiles files;
    ProgramInterface& program;
    ui::SettingsStore settings;
    ui::LoadedWindows windows;
    Module1 state;
    ui::frmMain form;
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
