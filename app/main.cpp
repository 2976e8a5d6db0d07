#include <QApplication>

#include "app/lifecycle.h"

int main(int argc, char** argv) {
    drovane::app::CatchSignalsFromTheStart();
    QApplication app(argc, argv);
    return drovane::app::RunProgram(app);
}
