// A team's logo: an image of its own in a table beside Teams, so the Teams table stays as it is.
#pragma once

#include <QByteArray>
#include <QSqlDatabase>

namespace AerokickTeamLogo {
// The stored image (as its file's bytes), empty when the team has none.
QByteArray Load(const QSqlDatabase &db, qint64 teamId);
// Replaces the team's logo; an empty image removes it. The table is made at the first logo.
void Store(const QSqlDatabase &db, qint64 teamId, const QByteArray &image);
} // namespace AerokickTeamLogo
