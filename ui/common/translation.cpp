// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/translation.h"

#include <QCoreApplication>
#include <QTranslator>

namespace drovane::ui {

// Supplies the program's title and installs Qt's translated texts once.
QString ProgramTitle() {
    return QStringLiteral("Máy tính bỏ túi Drovane");
}

void InstallQtTranslation() {
    static QTranslator* translator = nullptr;
    // Without an application nothing is stored, so a later call can still install it.
    if (translator || !QCoreApplication::instance()) return;
    translator = new QTranslator(QCoreApplication::instance());
    // After a failed load the pointer stays set, so it is not retried.
    if (translator->load(QStringLiteral(":/i18n/qt_vi.qm"))) QCoreApplication::installTranslator(translator);
}

} // namespace drovane::ui
