#pragma once
// Base classes of XML-persisted objects and the program's own exception class.

#include <QString>
#include <stdexcept>

// The program's own error type; carries a message.
class ELynvaleException : public std::runtime_error {
public:
    explicit ELynvaleException(const QString& message)
        : std::runtime_error(message.toStdString()), FMessage(message) {}
    const QString& Message() const { return FMessage; }

private:
    QString FMessage;
};

// A text that cannot be read as the number, date or time it should hold.
class EConvertError : public ELynvaleException {
public:
    using ELynvaleException::ELynvaleException;
};
