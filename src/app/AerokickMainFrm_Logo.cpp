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

void TAerokickMainDlg::ChooseTeamLogo(int side)
{
    TTeam *team = side == 1 ? fSoccer->GetTeam1() : fSoccer->GetTeam2();
    if (team->Id() < 0) {
        Dialogs().ShowMessage(tr("Bitte speichern Sie das Team zuerst, dann wählen Sie sein Logo."));
        return;
    }
    const QString file = Dialogs().AskOpenFileName(tr("Logo für %1").arg(team->TeamName()),
                                                   tr("Bilder (*.png *.jpg *.jpeg *.bmp *.gif *.svg)"));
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
    AerokickTeamLogo::Store(fSoccer->Connextion(), team->Id(), png);
    if (fAudience)
        fAudience->ReloadLogos();
}

void TAerokickMainDlg::RemoveTeamLogo(int side)
{
    TTeam *team = side == 1 ? fSoccer->GetTeam1() : fSoccer->GetTeam2();
    if (team->Id() < 0)
        return;
    AerokickTeamLogo::Store(fSoccer->Connextion(), team->Id(), QByteArray());
    if (fAudience)
        fAudience->ReloadLogos();
}
