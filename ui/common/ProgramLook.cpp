/*
 * Sets style and language before any window exists, leaving the caller to warn when the set-up
 * returns false, then shows the first window.
 */
#include "ProgramLook.h"

#include "Filled.h"
#include "JapaneseUi.h"
#include "ProgramIcon.h"
#include "ProgramStyle.h"

#include <QApplication>
#include <QWidget>

#include <cstdio>
#include <string>

namespace ordavia::ui {

bool SetUpProgramLook(QApplication& application)
{
    UseProgramStyle();
    return UseJapanese(application);
}

namespace {

// %1 the program's name.
constexpr std::string_view MissingTranslations =
    "%1: Qt の日本語訳 (qtbase_ja.qm) が見つからないため、ダイアログのボタンは英語で表示されます。\n";

} // namespace

void WarnOfMissingTranslations(std::string_view program)
{
    const std::string line = Filled(MissingTranslations, {program});
    // The message ends in its own newline, since fputs adds none.
    std::fputs(line.c_str(), stderr);
}

void ShowFirstWindow(QWidget& window)
{
    window.setWindowIcon(ProgramIcon());
    window.show();
    // Read back from the window, so both share one icon instead of building a second.
    QApplication::setWindowIcon(window.windowIcon());
}

} // namespace ordavia::ui
