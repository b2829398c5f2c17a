#pragma once

// The main window on its own: fakes for the boxes and the end of the
// program, with no game flow behind its buttons.

#include "FakeDialogs.h"
#include "FakeProgram.h"
#include "LoadedWindows.h"
#include "MainWindow.h"
#include "SettingsStore.h"

#include <QDateTime>

#include <functional>

namespace ordavia::uitest {

struct Board {
    explicit Board(std::function<QDateTime()> clock = &QDateTime::currentDateTime)
        : window({dialogs, program, settings, windows, std::move(clock)})
    {
    }

    testing::FakeDialogs dialogs;
    testing::FakeProgram program;
    ui::SettingsStore settings;
    ui::LoadedWindows windows;
    ui::MainWindow window;
};

} // namespace ordavia::uitest
