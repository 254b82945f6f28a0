// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// Points the user's configuration and data folders (XDG_CONFIG_HOME,
// XDG_DATA_HOME) at empty temporary ones for the lifetime of the object, so
// that no test reads or writes the user's own files.
class UserFolders {
public:
    UserFolders();
    ~UserFolders();
    UserFolders(const UserFolders&) = delete;
    UserFolders& operator=(const UserFolders&) = delete;

    QString filePath(const QString& name) const { return root_.filePath(name); }
    QString Config() const { return filePath("config"); }
    QString Data() const { return filePath("data"); }

private:
    QTemporaryDir root_;
    QByteArray previousConfig_;
    QByteArray previousData_;
};
