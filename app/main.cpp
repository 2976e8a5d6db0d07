// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>

#include <iostream>

#include "app/command_line.h"
#include "app/lifecycle.h"

int main(int argc, char** argv) {
    drovane::app::CatchSignalsFromTheStart();
    if (drovane::app::AnswerInfoOption(argc, argv, std::cout)) return 0;
    QApplication app(argc, argv);
    return drovane::app::RunProgram(app);
}
