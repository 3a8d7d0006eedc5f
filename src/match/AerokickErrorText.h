// The message shown for an error that ends a command.
#pragma once

#include <QString>
#include <exception>

// A database error's own message, an exception's text, or "Unbekannter Fehler".
QString AerokickErrorText(std::exception_ptr error);
