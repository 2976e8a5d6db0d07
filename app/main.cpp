#include <QApplication>

#include "app/lifecycle.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    return drovane::app::RunProgram(app);
}
