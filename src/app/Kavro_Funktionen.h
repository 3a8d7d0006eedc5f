// Free functions of the program: the version text and the no-database panel.
#pragma once

#include <QString>
#include <functional>

class QMainWindow;
class QWidget;

// Reads a string value (e.g. "ProductVersion", "Comments") of the program's own version data; empty when absent.
QString GetVersionKeyValue(const QString &key);
// "Version: " + ProductVersion + " " + Comments.
QString GetAppVersion();
// Covers the whole client area of aForm with the panel that says the database cannot be used.
QWidget *CreateControlsNoConnectionToDatabase(QMainWindow *aForm, std::function<void()> aOnClickEvent);
