// Free functions of the program: the version text and the no-database panel.
#pragma once

#include <QString>
#include <functional>

enum class TOpenFailure;
class QMainWindow;
class QWidget;

// Reads a string value (e.g. "ProductVersion", "Comments") of the program's own version data; empty when absent.
QString GetVersionKeyValue(const QString &key);
// "Version: " + ProductVersion + " " + Comments.
QString GetAppVersion();
// The panel's text: why the database cannot be used (TAerokickDBManager::OpenFailure and its
// text); missing rights and an unknown cause keep the panel's old text.
QString NoConnectionText(TOpenFailure aCause, const QString &aCauseText);
// Covers the whole client area of aForm with the panel that says the database cannot be used,
// with the cause aForm's (the main window's) opening found.
QWidget *CreateControlsNoConnectionToDatabase(QMainWindow *aForm, std::function<void()> aOnClickEvent);
// The same with the panel's text given (NoConnectionText).
QWidget *CreateControlsNoConnectionToDatabase(QMainWindow *aForm, const QString &aText, std::function<void()> aOnClickEvent);
