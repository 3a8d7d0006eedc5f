// Day-count date-time values (day 0 = 30.12.1899) and their stored text forms.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <functional>

using TDateTime = double;
using TAlphaColor = quint32;

namespace AerokickTime {

QDate DayZero();
TDateTime DateToDays(const QDate &d);
QDate DaysToDate(TDateTime v);                 // integer part
TDateTime TimeToFraction(const QTime &t);
QTime FractionToTime(TDateTime v);             // fractional part, rounded to the millisecond
qint64 FractionToMillis(TDateTime v);          // fractional part in whole milliseconds (rounded)
QDateTime ToDateTime(TDateTime v);

QString DateText(TDateTime datum);             // 2025-02-03
QString TimeText(TDateTime uhrzeit);           // 09:05:03.007
// Unreadable texts give day zero / midnight: a foreign row must not stop a load.
TDateTime ParseDateText(const QString &s);
TDateTime ParseTimeText(const QString &s);

// Current local date-time; replaceable so tests can place matches on chosen days.
QDateTime Now();
void SetNowProvider(std::function<QDateTime()> provider);

} // namespace AerokickTime
