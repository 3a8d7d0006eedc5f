// Day-count date-time conversions and the clock the match model reads.
#include "AerokickDateTime.h"

#include <cmath>

namespace AerokickTime {

namespace {
// Function-local static: empty until SetNowProvider fills it.
std::function<QDateTime()> &provider()
{
    static std::function<QDateTime()> p;
    return p;
}
} // namespace

// 1900-01-01 is day 2; earlier dates count negative.
QDate DayZero() { return QDate(1899, 12, 30); }

TDateTime DateToDays(const QDate &d)
{
    // An invalid date gives 0.0, day zero itself.
    return d.isValid() ? static_cast<double>(DayZero().daysTo(d)) : 0.0;
}

QDate DaysToDate(TDateTime v)
{
    // Whole days only, cut toward zero.
    return DayZero().addDays(static_cast<qint64>(std::trunc(v)));
}

TDateTime TimeToFraction(const QTime &t)
{
    // Milliseconds over a day's 86400000: 12:00 gives 0.5, and an invalid time gives midnight.
    return t.isValid() ? t.msecsSinceStartOfDay() / 86400000.0 : 0.0;
}

qint64 FractionToMillis(TDateTime v)
{
    // fabs makes a negative value's fraction read as a positive time: -1.25 gives 0.25, that is
    // 06:00.
    double frac = std::fabs(v - std::trunc(v));
    qint64 ms = std::llround(frac * 86400000.0);
    // A fraction that rounds to a whole day would be the next midnight, which a QTime cannot hold,
    // so it is held at 23:59:59.999.
    return ms >= 86400000 ? 86399999 : ms;
}

QTime FractionToTime(TDateTime v)
{
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(FractionToMillis(v)));
}

QDateTime ToDateTime(TDateTime v)
{
    return QDateTime(DaysToDate(v), FractionToTime(v));
}

QString DateText(TDateTime datum)
{
    QDate d = DaysToDate(datum);
    return QString("%1-%2-%3")
        .arg(d.year(), 4, 10, QChar('0'))
        .arg(d.month(), 2, 10, QChar('0'))
        .arg(d.day(), 2, 10, QChar('0'));
}

QString TimeText(TDateTime uhrzeit)
{
    return FractionToTime(uhrzeit).toString("HH:mm:ss.zzz");
}

namespace {
// Digits at the given positions of s, as a number; -1 when one is not an ASCII digit.
int DigitsAt(const QString &s, int from, int count)
{
    int v = 0;
    for (int i = from; i < from + count; ++i) {
        const char16_t c = s.at(i).unicode();
        if (c < u'0' || c > u'9')
            return -1;
        v = v * 10 + (c - u'0');
    }
    return v;
}
} // namespace

TDateTime ParseDateText(const QString &s)
{
    // The form this program stores, read without a format parser (a year of matches is read often).
    if (s.size() == 10 && s.at(4) == u'-' && s.at(7) == u'-') {
        // A -1 from DigitsAt rejects the fast path; an impossible date such as 2025-02-30 passes
        // it and gives 0.0 through DateToDays.
        const int y = DigitsAt(s, 0, 4), m = DigitsAt(s, 5, 2), d = DigitsAt(s, 8, 2);
        if (y >= 0 && m >= 0 && d >= 0)
            return DateToDays(QDate(y, m, d));
    }
    // Other texts are trimmed and cut to ten characters, so a date followed by a time is still
    // read.
    QDate d = QDate::fromString(s.trimmed().left(10), "yyyy-MM-dd");
    return DateToDays(d);
}

TDateTime ParseTimeText(const QString &s)
{
    if (s.size() == 12 && s.at(2) == u':' && s.at(5) == u':' && s.at(8) == u'.') {
        // A non-digit makes its part -1 and the QTime invalid, so the text falls through to the
        // parsers below.
        const QTime fast(DigitsAt(s, 0, 2), DigitsAt(s, 3, 2), DigitsAt(s, 6, 2), DigitsAt(s, 9, 3));
        if (fast.isValid())
            return TimeToFraction(fast);
    }
    const QString t = s.trimmed();
    for (const char *fmt : {"HH:mm:ss.zzz", "HH:mm:ss", "HH:mm"}) {
        QTime time = QTime::fromString(t, fmt);
        if (time.isValid())
            return TimeToFraction(time);
    }
    // Other writers may store fewer or more fraction digits ("09:05:03.5").
    int dot = t.indexOf('.');
    if (dot == 8) {
        QTime base = QTime::fromString(t.left(8), "HH:mm:ss");
        bool ok = false;
        // "09:05:03.5" gives "0.5" here, that is 500 milliseconds added to 09:05:03.
        double frac = ("0" + t.mid(dot)).toDouble(&ok);
        if (base.isValid() && ok)
            return TimeToFraction(base.addMSecs(static_cast<int>(std::lround(frac * 1000.0)) % 1000));
    }
    return 0.0;
}

QDateTime Now()
{
    // An installed provider wins; SetNowProvider with an empty function brings back the system's
    // local time.
    return provider() ? provider()() : QDateTime::currentDateTime();
}

void SetNowProvider(std::function<QDateTime()> p) { provider() = std::move(p); }

} // namespace AerokickTime
