// A team's logo for the audience window: chosen from a picture file, kept beside the team.
#include "AerokickMainFrm.h"

#include "AerokickAudience.h"
#include "AerokickTeamLogo.h"

#include <QBuffer>
#include <QImageReader>

namespace {
// Large enough for a 4K name row, small enough to keep the file lean.
constexpr int cLogoSide = 512;
} // namespace

void TAerokickMainDlg::ChooseTeamLogo(qint64 teamId, const QString &name)
{
    if (teamId < 0) {
        Dialogs().ShowMessage(tr("Bitte wählen oder speichern Sie das Team zuerst, dann sein Logo."));
        return;
    }
    const QString file =
        Dialogs().AskOpenFileName(tr("Logo für %1").arg(name), tr("Bilder (*.png *.jpg *.jpeg *.bmp *.gif *.svg)"));
    if (file.isEmpty())
        return;
    QImageReader reader(file);
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull()) {
        Dialogs().ShowMessage(tr("%1 ist kein lesbares Bild: %2").arg(file, reader.errorString()));
        return;
    }
    if (image.width() > cLogoSide || image.height() > cLogoSide)
        image = image.scaled(cLogoSide, cLogoSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // Kept as PNG whatever it came as: one format to read back, transparency kept.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    AerokickTeamLogo::Store(fSoccer->Connextion(), teamId, png);
    if (fAudience)
        fAudience->ReloadLogos();
}

void TAerokickMainDlg::RemoveTeamLogo(qint64 teamId)
{
    if (teamId < 0)
        return;
    AerokickTeamLogo::Store(fSoccer->Connextion(), teamId, QByteArray());
    if (fAudience)
        fAudience->ReloadLogos();
}
