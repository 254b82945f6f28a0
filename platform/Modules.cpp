// SPDX-License-Identifier: GPL-3.0-or-later
#include "Modules.h"

#include <QCoreApplication>
#include <QDir>

QString ModuleBesideProgram(const QString& fileName)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(fileName);
}

QObject* ModuleObject(QPluginLoader& module)
{
    // Repeated calls give the same object, and it outlives the loader, whose destructor does not
    // unload the library.
    QObject* object = module.instance();
    if (object)
        object->setParent(QCoreApplication::instance());
    return object;
}
