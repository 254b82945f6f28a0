// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The base of every error the program reports in an error box.
class Exception {
public:
    explicit Exception(QString message)
        : message_(std::move(message))
    {
    }
    virtual ~Exception() = default;
    const QString& Message() const { return message_; }

private:
    QString message_;
};

// Text that should have been a whole number was not one.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};
