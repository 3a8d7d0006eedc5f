// The message shown for an error that ends a command.
#include "AerokickErrorText.h"

#include "AerokickErrors.h"

#include <QCoreApplication>

QString AerokickErrorText(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const EAerokickDBError &e) {
        return e.Message();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QCoreApplication::translate("AerokickErrorText", "Unbekannter Fehler");
    }
}
