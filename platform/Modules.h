// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPluginLoader>
#include <QString>

// Libraries that would add to every start-up live in modules of the program's
// own, loaded once the drill window is up. They lie beside the executable.
QString ModuleBesideProgram(const QString& fileName);

// The module's object, loading the module if it is not yet loaded; null where
// it cannot be loaded. The object goes with the application, while the
// libraries under it still stand.
QObject* ModuleObject(QPluginLoader& module);

template <typename Interface> Interface* ModuleInterface(QPluginLoader& module)
{
    return qobject_cast<Interface*>(ModuleObject(module));
}
