// SPDX-License-Identifier: GPL-3.0-or-later
#include "UserFolders.h"

#include <QDir>

// Creates both temporary folders, then points the environment at them; the destructor writes the
// saved values back before the temporary root is removed.
UserFolders::UserFolders()
    : previousConfig_(qgetenv("XDG_CONFIG_HOME"))
    , previousData_(qgetenv("XDG_DATA_HOME"))
{
    QDir(root_.path()).mkpath("config");
    QDir(root_.path()).mkpath("data");
    qputenv("XDG_CONFIG_HOME", Config().toUtf8());
    qputenv("XDG_DATA_HOME", Data().toUtf8());
}

UserFolders::~UserFolders()
{
    qputenv("XDG_CONFIG_HOME", previousConfig_);
    qputenv("XDG_DATA_HOME", previousData_);
}
