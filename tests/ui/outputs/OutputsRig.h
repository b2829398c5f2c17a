#pragma once

// The result outputs with engine fakes for the boxes and the file dialog, a
// real held-file registry, real loaded windows, and a printer that prints
// to a PDF file.

#include "FakeDialogs.h"
#include "FakeFileDialog.h"
#include "FileBytes.h"
#include "FileWriter.h"
#include "GameState.h"
#include "HeldFiles.h"
#include "LoadedWindows.h"
#include "PdfPrinters.h"
#include "Printers.h"
#include "ResultOutputs.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QStringList>

#include <memory>
#include <string>

namespace ordavia::uitest {

// The game state after a finished quiz.
inline GameState Finished(std::string dataName, double score, std::string levelTitle)
{
    GameState state;
    state.screen = Screen::Result;
    state.quizLoaded = true;
    state.questionNumber = 21;
    state.dataName = std::move(dataName);
    state.score = score;
    state.levelTitle = std::move(levelTitle);
    return state;
}

struct OutputsRig {
    // The writer and the printers, when given, instead of the real writer
    // and PDF files.
    explicit OutputsRig(GameState finished, ui::FileWriter* writer = nullptr,
                        ui::PrinterSource* printerSource = nullptr)
        : state(std::move(finished)),
          outputs(state, {dialogs, dialog, files, windows, writer != nullptr ? *writer : saveFile,
                          printerSource != nullptr ? *printerSource : printers})
    {
    }

    GameState state;
    testing::FakeDialogs dialogs;
    testing::FakeFileDialog dialog;
    HeldFiles files;
    ui::LoadedWindows windows;
    ui::SaveFileWriter saveFile;
    PdfPrinters printers;
    ui::ResultOutputs outputs;
};

// Everything in a folder, hidden files too, so a left-over temporary file
// shows.
inline QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

inline std::string Str(const QString& text)
{
    return text.toStdString();
}

} // namespace ordavia::uitest
