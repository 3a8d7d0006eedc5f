// The settings page's group for the live feed: on or off, port, sharing, the token and the address.
#include "AerokickMainFrm.h"

#include "AerokickLanguage.h"
#include "AerokickLiveFeed.h"
#include "AerokickSettings.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QSpinBox>

void TAerokickMainDlg::CreateLiveSettings()
{
    if (!fLive) {
        fOwnLive = std::make_unique<TLiveFeed>(*fMatch, *fSoccer);
        fLive = fOwnLive.get();
    }
    fLive->SetTournament(fTournament.get());
    gbLiveAnzeige = new QGroupBox(tr("Live-Anzeige:"), pnlEinstellung);
    gbLiveAnzeige->setObjectName("gbLiveAnzeige");
    auto *form = new QFormLayout(gbLiveAnzeige);
    SettingsGroupLayout(form);
    form->setHorizontalSpacing(12);
    // The names field takes the width; the port stays as wide as its number.
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    cbLiveAnzeige = new QCheckBox(tr("Live-Anzeige im Netzwerk"), gbLiveAnzeige);
    cbLiveAnzeige->setObjectName("cbLiveAnzeige");
    form->addRow(cbLiveAnzeige);
    auto *portLabel = new QLabel(tr("Port:"), gbLiveAnzeige);
    portLabel->setObjectName("lbLivePort");
    spinLivePort = new QSpinBox(gbLiveAnzeige);
    spinLivePort->setObjectName("spinLivePort");
    spinLivePort->setRange(1024, 65535);
    spinLivePort->setValue(Settings().LivePort());
    portLabel->setBuddy(spinLivePort);
    form->addRow(portLabel, spinLivePort);
    cbLiveFreigeben = new QCheckBox(tr("im lokalen Netzwerk freigeben"), gbLiveAnzeige);
    cbLiveFreigeben->setObjectName("cbLiveFreigeben");
    form->addRow(cbLiveFreigeben);
    auto *namesLabel = new QLabel(tr("Weitere Namen:"), gbLiveAnzeige);
    namesLabel->setObjectName("lbLiveNamen");
    // Indented: the names belong to sharing, the line above.
    namesLabel->setIndent(20);
    edLiveNamen = new QLineEdit(Settings().LiveHosts().join(", "), gbLiveAnzeige);
    edLiveNamen->setObjectName("edLiveNamen");
    edLiveNamen->setPlaceholderText(tr("z. B. anzeige.halle.local"));
    edLiveNamen->setToolTip(tr("Namen oder Adressen, unter denen die freigegebene Anzeige außer den eigenen "
                               "des Rechners erreichbar ist, durch Komma getrennt"));
    namesLabel->setBuddy(edLiveNamen);
    form->addRow(namesLabel, edLiveNamen);
    lbLiveToken = new QLabel(gbLiveAnzeige);
    lbLiveToken->setObjectName("lbLiveToken");
    lbLiveToken->setWordWrap(true);
    lbLiveToken->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form->addRow(lbLiveToken);
    lbLiveStatus = new QLabel(gbLiveAnzeige);
    lbLiveStatus->setObjectName("lbLiveStatus");
    lbLiveStatus->setWordWrap(true);
    lbLiveStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form->addRow(lbLiveStatus);
    cbLiveAnzeige->setChecked(Settings().LiveFeed());
    cbLiveFreigeben->setChecked(Settings().LiveShared());

    connect(cbLiveAnzeige, &QCheckBox::toggled, this, Guard(&TAerokickMainDlg::LiveSettingsChanged));
    connect(cbLiveFreigeben, &QCheckBox::toggled, this, Guard(&TAerokickMainDlg::LiveSettingsChanged));
    // The port applies when editing ends, not at every digit typed.
    connect(spinLivePort, &QSpinBox::editingFinished, this, Guard(&TAerokickMainDlg::LiveSettingsChanged));
    connect(edLiveNamen, &QLineEdit::editingFinished, this, Guard(&TAerokickMainDlg::LiveNamesChanged));
    connect(fLive, &TLiveFeed::RunningChanged, this, &TAerokickMainDlg::ShowLiveStatus);
    ShowLiveStatus();
}

void TAerokickMainDlg::LiveSettingsChanged()
{
    const bool on = cbLiveAnzeige->isChecked();
    const bool shared = cbLiveFreigeben->isChecked();
    const auto port = static_cast<quint16>(spinLivePort->value());
    Settings().SetLiveFeed(on, port, shared);
    if (!on)
        fLive->Stop();
    else if (!fLive->IsRunning() || fLive->Port() != port || fLive->Shared() != shared)
        fLive->Start(LiveOptions(port, shared));
    ShowLiveStatus();
}

TLiveOptions TAerokickMainDlg::LiveOptions(quint16 port, bool shared)
{
    // Shared, every request needs the token and may name the feed by the organiser's names.
    // The overlay's own words (its offline notice) in the interface's language.
    return {port, shared, shared ? Settings().LiveToken() : QString(), Settings().LiveHosts(),
            AerokickInterfaceLanguage(Settings().Language())};
}

void TAerokickMainDlg::LiveNamesChanged()
{
    static const QRegularExpression separators("[,;\\s]+");
    const QStringList before = Settings().LiveHosts();
    const QStringList refused = Settings().SetLiveHosts(edLiveNamen->text().split(separators, Qt::SkipEmptyParts));
    edLiveNamen->setText(Settings().LiveHosts().join(", "));
    if (Settings().LiveHosts() != before && fLive->IsRunning() && fLive->Shared())
        fLive->Start(LiveOptions(static_cast<quint16>(fLive->Port()), true));
    ShowLiveStatus();
    if (!refused.isEmpty())
        Dialogs().ShowMessage(tr("Diese Namen sind keine Rechnernamen oder Adressen und werden nicht verwendet: %1")
                                  .arg(refused.join(", ")));
}

QString TAerokickMainDlg::StartLiveAsSet()
{
    if (!Settings().LiveFeed())
        return {};
    // The feed serves the database and the pages' state: both are made first. A kept set is
    // asked about after, so the stream's overlay shows it while the operator decides.
    PrepareStart();
    const bool ok = fLive->Start(LiveOptions(static_cast<quint16>(Settings().LivePort()), Settings().LiveShared()));
    ShowLiveStatus();
    FinishStart();
    return ok ? QString() : fLive->ErrorText();
}

bool TAerokickMainDlg::StartLiveForThisRun(quint16 port)
{
    // Loopback only, whatever the settings page says; the page shows it running.
    PrepareStart();
    const bool ok = fLive->Start(LiveOptions(port, false));
    {
        const QSignalBlocker b1(cbLiveAnzeige), b2(cbLiveFreigeben), b3(spinLivePort);
        cbLiveAnzeige->setChecked(ok);
        cbLiveFreigeben->setChecked(false);
        spinLivePort->setValue(port);
    }
    ShowLiveStatus();
    FinishStart();
    return ok;
}

void TAerokickMainDlg::ShowLiveStatus()
{
    lbLiveToken->setText(cbLiveFreigeben->isChecked()
                             ? tr("Zugangsschlüssel: %1").arg(Settings().LiveToken())
                             : tr("Zugangsschlüssel: nur nötig, wenn die Anzeige freigegeben ist"));
    edLiveNamen->setEnabled(cbLiveFreigeben->isChecked());
    lbLiveStatus->setText(fLive->StatusText());
    lbLiveStatus->setStyleSheet(fLive->ErrorText().isEmpty() ? QString() : QStringLiteral("color: #B22222;"));
}
