// SPDX-License-Identifier: GPL-3.0-or-later
#include "SystemMidiInput.h"

#include <QCoreApplication>
#include <QDir>
#include <QPluginLoader>

SystemMidiInput::SystemMidiInput(const QString& modulePath, QObject* parent)
    : MidiInput(parent)
{
    QPluginLoader module(modulePath);
    QObject* instance = module.instance();
    // Gone with the application, while the libraries under it still stand.
    if (instance)
        instance->setParent(QCoreApplication::instance());
    if (auto* midi = qobject_cast<MidiModule*>(instance))
        keyboards_ = midi->Listen([this](const std::vector<unsigned char>& message) { Deliver(message); });
}

// The keyboards go first: no MIDI thread may deliver to an input that is going away.
SystemMidiInput::~SystemMidiInput() = default;

QString DefaultMidiModulePath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("ladovik_midi.so"));
}
