// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>

#include <iostream>

#include "app/command_line.h"
#include "app/lifecycle.h"

// Answers the information options before QApplication needs a display, and names the session files
// before RunProgram loads them. A missing option value exits with 2.
int main(int argc, char** argv) {
    drovane::app::CatchSignalsFromTheStart();
    if (drovane::app::AnswerInfoOption(argc, argv, std::cout)) return 0;
    drovane::SessionFiles files = drovane::SessionFiles::Default();
    if (!drovane::app::TakeFileOptions(argc, argv, files, std::cerr)) return 2;
    drovane::app::UseSessionFiles(files);
    QApplication app(argc, argv);
    return drovane::app::RunProgram(app);
}
