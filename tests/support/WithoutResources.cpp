// SPDX-License-Identifier: GPL-3.0-or-later
#include "WithoutResources.h"

#include <QtCore/qglobal.h>

// The macros name the resources' registration functions, which live in the
// global namespace.
static void RemoveResources()
{
    Q_CLEANUP_RESOURCE(ladovik_resources);
}

static void RestoreResources()
{
    Q_INIT_RESOURCE(ladovik_resources);
}

WithoutResources::WithoutResources()
{
    RemoveResources();
}

WithoutResources::~WithoutResources()
{
    RestoreResources();
}
