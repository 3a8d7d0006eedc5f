// Error types raised by the match model and the database layer.
#pragma once

#include <QString>
#include <stdexcept>

// A failed SQLite statement: carries SQLite's own result code and message.
class EAerokickDBError : public std::runtime_error {
public:
    EAerokickDBError(int nativeCode, const QString &message)
        : std::runtime_error(message.toStdString()), fNativeCode(nativeCode), fMessage(message) {}
    int NativeCode() const { return fNativeCode; }
    QString Message() const { return fMessage; }

private:
    int fNativeCode;
    QString fMessage;
};

// Goal counts are 32-bit; wrapping silently would corrupt a result.
class EIntOverflow : public std::overflow_error {
public:
    EIntOverflow() : std::overflow_error("Integer-Überlauf") {}
};

class EArgumentOutOfRange : public std::out_of_range {
public:
    explicit EArgumentOutOfRange(int index)
        : std::out_of_range("Argument außerhalb des Bereichs: " + std::to_string(index)) {}
};

inline int CheckedAdd(int a, int b)
{
    int r = 0;
    if (__builtin_add_overflow(a, b, &r))
        throw EIntOverflow();
    return r;
}
