// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Opens a document with the desktop's application for its type. Where the
// desktop has no such application, its HTML copy opens in the browser instead;
// where it has neither, a message says where the two lie, without holding up
// the program. A missing document opens nothing, silently.
void OpenDocumentOrHtmlCopy(const QString& document, const QString& htmlCopy);
