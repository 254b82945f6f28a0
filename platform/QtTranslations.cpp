// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

// Installs Qt's Russian translator in the application once and remembers it in a static pointer.
// Only success is remembered, so a call after a failure tries again.
bool LoadQtTranslations()
{
    static QTranslator* loaded = nullptr;
    if (loaded)
        return true;
    auto translator = std::make_unique<QTranslator>(QCoreApplication::instance());
    // qtbase_ru covers the widgets' dialogs and buttons.
    if (!translator->load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    // Installing takes no ownership: the application frees the translator as its parent.
    QCoreApplication::installTranslator(translator.get());
    loaded = translator.release();
    return true;
}
