// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Opens a document with the desktop's application for its type. Where the
// desktop has no such application, its HTML copy opens in the browser instead.
// A missing document opens nothing, silently. Returns false only where the
// document is there and neither it nor its copy has an application to open it.
bool OpenDocumentOrHtmlCopy(const QString& document, const QString& htmlCopy);
