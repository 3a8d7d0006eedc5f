<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de">
<context>
    <name>AerokickColors</name>
    <message>
        <source>Team %1</source>
        <translation>Team %1</translation>
    </message>
    <message>
        <source>Rot</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>Dunkelrot</source>
        <translation>Dark red</translation>
    </message>
    <message>
        <source>Lachs</source>
        <translation>Salmon</translation>
    </message>
    <message>
        <source>Rosa</source>
        <translation>Light pink</translation>
    </message>
    <message>
        <source>Pink</source>
        <translation>Pink</translation>
    </message>
    <message>
        <source>Magenta</source>
        <translation>Magenta</translation>
    </message>
    <message>
        <source>Purpur</source>
        <translation>Purple</translation>
    </message>
    <message>
        <source>Violett</source>
        <translation>Violet</translation>
    </message>
    <message>
        <source>Flieder</source>
        <translation>Lilac</translation>
    </message>
    <message>
        <source>Orange</source>
        <translation>Orange</translation>
    </message>
    <message>
        <source>Kupfer</source>
        <translation>Copper</translation>
    </message>
    <message>
        <source>Braun</source>
        <translation>Brown</translation>
    </message>
    <message>
        <source>Sand</source>
        <translation>Sand</translation>
    </message>
    <message>
        <source>Gold</source>
        <translation>Gold</translation>
    </message>
    <message>
        <source>Gelb</source>
        <translation>Yellow</translation>
    </message>
    <message>
        <source>Oliv</source>
        <translation>Olive</translation>
    </message>
    <message>
        <source>Hellgrün</source>
        <translation>Light green</translation>
    </message>
    <message>
        <source>Grün</source>
        <translation>Green</translation>
    </message>
    <message>
        <source>Dunkelgrün</source>
        <translation>Dark green</translation>
    </message>
    <message>
        <source>Mint</source>
        <translation>Mint</translation>
    </message>
    <message>
        <source>Türkis</source>
        <translation>Turquoise</translation>
    </message>
    <message>
        <source>Petrol</source>
        <translation>Teal</translation>
    </message>
    <message>
        <source>Hellblau</source>
        <translation>Light blue</translation>
    </message>
    <message>
        <source>Azurblau</source>
        <translation>Azure</translation>
    </message>
    <message>
        <source>Blau</source>
        <translation>Blue</translation>
    </message>
    <message>
        <source>Dunkelblau</source>
        <translation>Dark blue</translation>
    </message>
    <message>
        <source>Weiß</source>
        <translation>White</translation>
    </message>
    <message>
        <source>Silber</source>
        <translation>Silver</translation>
    </message>
    <message>
        <source>Grau</source>
        <translation>Grey</translation>
    </message>
    <message>
        <source>Dunkelgrau</source>
        <translation>Dark grey</translation>
    </message>
    <message>
        <source>Schwarz</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>Keine Farbe</source>
        <translation>No colour</translation>
    </message>
    <message>
        <source>Eigene Farbe (#%1)</source>
        <translation>Own colour (#%1)</translation>
    </message>
    <message>
        <source>Die Farben von %1 (%2) und %3 (%4) sind auf der Zuschauer-Anzeige kaum zu sehen: die Rahmen verschwinden vor den weißen Torfeldern.</source>
        <translation>The colours of %1 (%2) and %3 (%4) can hardly be seen on the audience display: the frames vanish against the white goal boxes.</translation>
    </message>
    <message>
        <source>Die Farbe von %1 (%2) ist auf der Zuschauer-Anzeige kaum zu sehen: der Rahmen verschwindet vor dem weißen Torfeld.</source>
        <translation>The colour of %1 (%2) can hardly be seen on the audience display: the frame vanishes against the white goal box.</translation>
    </message>
    <message>
        <source>%1 und %2 haben dieselbe Farbe (%3): auf der Zuschauer-Anzeige nicht zu unterscheiden.</source>
        <translation>%1 and %2 have the same colour (%3): they cannot be told apart on the audience display.</translation>
    </message>
    <message>
        <source>%1 (%2) und %3 (%4) haben fast die gleiche Farbe: auf der Zuschauer-Anzeige kaum zu unterscheiden.</source>
        <translation>%1 (%2) and %3 (%4) have nearly the same colour: they can hardly be told apart on the audience display.</translation>
    </message>
</context>
<context>
    <name>AerokickDB</name>
    <message>
        <source>unbekannter Fehler</source>
        <translation>unknown error</translation>
    </message>
    <message>
        <source>%1 (SQLite-Code %2) bei: %3</source>
        <translation>%1 (SQLite code %2) in: %3</translation>
    </message>
    <message>
        <source>Keine Verbindung zur Datenbank (SQLite-Code -1) bei: %1</source>
        <translation>No connection to the database (SQLite code -1) in: %1</translation>
    </message>
    <message>
        <source>Die Änderung wurde nicht gespeichert: sie betraf %1 statt einer Zeile (ein Trigger oder eine fehlende Zeile in der Datenbank) bei: %2</source>
        <translation>The change was not saved: it affected %1 rows instead of one (a trigger or a missing row in the database) in: %2</translation>
    </message>
    <message>
        <source>Die Datenbank vergibt keine neuen IDs mehr: die Tabelle %1 hat die höchste mögliche ID erreicht (SQLite-Code %2)</source>
        <translation>The database gives out no more new IDs: the table %1 has reached the highest possible ID (SQLite code %2)</translation>
    </message>
    <message>
        <source>Die neue Zeile in %1 wurde nicht gespeichert (ein Trigger in der Datenbank hat sie verworfen)</source>
        <translation>The new row in %1 was not saved (a trigger in the database discarded it)</translation>
    </message>
    <message>
        <source>Die neue Zeilen-ID konnte nicht gelesen werden</source>
        <translation>The new row ID could not be read</translation>
    </message>
    <message>
        <source>Die neue Zeile in %1 wurde nicht gespeichert (ein Trigger in der Datenbank hat sie entfernt)</source>
        <translation>The new row in %1 was not saved (a trigger in the database removed it)</translation>
    </message>
    <message>
        <source>%1 ist keine reguläre Datei: %2</source>
        <translation>%1 is not a regular file: %2</translation>
    </message>
    <message>
        <source>Die Datenbank</source>
        <translation>The database</translation>
    </message>
    <message>
        <source>Das Journal der Datenbank</source>
        <translation>The database journal</translation>
    </message>
    <message>
        <source>Die Löschung wurde nicht ausgeführt: %1 Zeile(n) blieben stehen (ein Trigger in der Datenbank) bei: %2</source>
        <translation>The delete was not done: %1 row(s) remained (a trigger in the database) at: %2</translation>
    </message>
    <message>
        <source>An der Stelle von %1 liegt keine gewöhnliche Datei, sondern z. B. ein Ordner, eine Pipe oder ein Verweis auf ein Gerät.<byte value="xd"/>
Entfernen Sie es, dann legt die App beim nächsten Start eine neue Datenbank an.</source>
        <translation>In place of %1 there is no ordinary file but, for example, a folder, a pipe or a link to a device.</translation>
    </message>
    <message>
        <source>Achten Sie darauf das die App in einem Verzeichnis abgelegt wird wo Lese- und Schreibrechte zugelassen sind.</source>
        <translation>Make sure the app is placed in a folder where reading and writing are allowed.</translation>
    </message>
    <message>
        <source>Die Datei %1 ist keine Datenbank der App.<byte value="xd"/>
Verschieben oder benennen Sie die Datei um, dann legt die App beim nächsten Start eine neue Datenbank an.</source>
        <translation>The file %1 is not a database of the app.</translation>
    </message>
    <message>
        <source>Die Datenbank %1 ist beschädigt.<byte value="xd"/>
Bewahren Sie die Datei auf und legen Sie eine Sicherungskopie der Datenbank an ihre Stelle.</source>
        <translation>The database %1 is damaged.</translation>
    </message>
    <message>
        <source>Auf dem Datenträger von %1 ist kein Platz mehr frei.<byte value="xd"/>
Schaffen Sie Platz und starten Sie die App dann neu.</source>
        <translation>The disk of %1 has no space left.</translation>
    </message>
    <message>
        <source>Die Datenbank %1 wird schon von einem anderen Programm benutzt (läuft die App bereits?).<byte value="xd"/>
Schließen Sie das andere Programm und starten Sie die App dann neu.</source>
        <translation>The database %1 is already in use by another program (is the app running already?).</translation>
    </message>
    <message>
        <source>Die Datenbank %1 konnte nicht geöffnet werden: %2</source>
        <translation>The database %1 could not be opened: %2</translation>
    </message>
    <message>
        <source>Die Zeile in %1 wurde nicht gespeichert (sie fehlt oder ein Trigger hat sie verworfen)</source>
        <translation>The row in %1 was not saved (it is missing or a trigger discarded it)</translation>
    </message>
    <message>
        <source>Das Turnier %1 ist nicht in der Datenbank</source>
        <translation>Tournament %1 is not in the database</translation>
    </message>
</context>
<context>
    <name>AerokickErrorText</name>
    <message>
        <source>Unbekannter Fehler</source>
        <translation>Unknown error</translation>
    </message>
</context>
<context>
    <name>AerokickExport</name>
    <message>
        <source>Die Datei %1 konnte nicht geschrieben werden: %2</source>
        <translation>The file %1 could not be written: %2</translation>
    </message>
</context>
<context>
    <name>AerokickTexts</name>
    <message>
        <source>Bitte zuerst die Teams zuweisen!</source>
        <translation>Please assign the teams first!</translation>
    </message>
    <message>
        <source>Es wurden noch keine 3 Runden gespielt!</source>
        <translation>3 rounds have not been played yet!</translation>
    </message>
    <message>
        <source>Das Match wurde noch nicht begonnen!</source>
        <translation>The match has not been started yet!</translation>
    </message>
    <message>
        <source>Match ist aktuell beendet! Ein neues Match starten?</source>
        <translation>The match is finished! Start a new match?</translation>
    </message>
    <message>
        <source>Soll das aktuelle Match wirklich beendet werden weil der Sieger feststeht?</source>
        <translation>Do you really want to end the current match because the winner is decided?</translation>
    </message>
    <message>
        <source> Strafstoß </source>
        <translation> Penalty </translation>
    </message>
    <message>
        <source>Geben Sie mindestens einen Teamnamen an!</source>
        <translation>Enter at least one team name!</translation>
    </message>
    <message>
        <source>Teamdaten wurden gespeichert.</source>
        <translation>Team data saved.</translation>
    </message>
    <message>
        <source>Team(name) 1 und Team(name) 2 sind identisch, bitte wählen Sie zwei unterschiedliche Teams!</source>
        <translation>Team (name) 1 and team (name) 2 are the same, please choose two different teams!</translation>
    </message>
    <message>
        <source>Screenshot gespeichert!</source>
        <translation>Screenshot saved!</translation>
    </message>
    <message>
        <source>%v von %m Matches</source>
        <translation>%v of %m matches</translation>
    </message>
    <message>
        <source>Rückgängig</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Wiederholen</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>Ein Satz läuft noch. Soll das Programm wirklich beendet werden? Der Satz kann beim nächsten Start fortgesetzt werden.</source>
        <translation>A set is still running. Do you really want to quit? The set can be continued at the next start.</translation>
    </message>
    <message>
        <source>Tor Team %1</source>
        <translation>Goal team %1</translation>
    </message>
    <message>
        <source>Satzende</source>
        <translation>End of set</translation>
    </message>
    <message>
        <source>Abbruch</source>
        <translation>Abort</translation>
    </message>
    <message>
        <source>Match beenden</source>
        <translation>End match</translation>
    </message>
    <message>
        <source>Ein unterbrochener Satz wurde gefunden: %1 – %2, Set %3, %4:%5, noch %6. Fortsetzen?</source>
        <translation>An interrupted set was found: %1 – %2, set %3, %4:%5, %6 left. Continue?</translation>
    </message>
    <message>
        <source>Kein Audiogerät – Startsignal nur optisch</source>
        <translation>No audio device – start signal by lights only</translation>
    </message>
    <message>
        <source>Ton aus</source>
        <translation>Sound off</translation>
    </message>
    <message>
        <source>Ergebnisse exportieren</source>
        <translation>Export results</translation>
    </message>
    <message>
        <source>CSV-Dateien (*.csv)</source>
        <translation>CSV files (*.csv)</translation>
    </message>
    <message>
        <source>%1 Match aus %2 wurde exportiert nach:
%3</source>
        <translation>%1 match from %2 was exported to:
%3</translation>
    </message>
    <message>
        <source>%1 Matches aus %2 wurden exportiert nach:
%3</source>
        <translation>%1 matches from %2 were exported to:
%3</translation>
    </message>
    <message>
        <source>Soll das Team &quot;%1&quot; gelöscht werden?</source>
        <translation>Delete the team &quot;%1&quot;?</translation>
    </message>
    <message>
        <source>Das Match ist bereits entschieden (Sets %1:%2). Trotzdem ein Goldenes Tor spielen?</source>
        <translation>The match is already decided (sets %1:%2). Play a golden goal anyway?</translation>
    </message>
    <message>
        <source>Torkorrektur</source>
        <translation>goal correction</translation>
    </message>
    <message>
        <source>Das laufende Match %1 – %2 wird beendet und ein neues Match mit %3 begonnen. Fortfahren?</source>
        <translation>The running match %1 – %2 ends and a new match with %3 begins. Continue?</translation>
    </message>
    <message>
        <source>Das aktuelle Match kann nicht korrigiert werden, solange ein Satz läuft.</source>
        <translation>The current match cannot be corrected while a set is under way.</translation>
    </message>
    <message>
        <source>Das korrigierte Match ist nicht mehr geladen.</source>
        <translation>The corrected match is no longer loaded.</translation>
    </message>
</context>
<context>
    <name>Kavro_Funktionen</name>
    <message>
        <source>Anwendung schließen</source>
        <translation>Close application</translation>
    </message>
    <message>
        <source>Die App kann nicht auf die Datenbank zugreifen oder sie erstellen!<byte value="xd"/>
Achten Sie darauf das die App in einem Verzeichnis abgelegt wird wo Lese- und Schreibrechte zugelassen sind.<byte value="xd"/>
Beenden Sie bitte nun die App!</source>
        <translation>The app cannot access or create its database!<byte value="xd"/>
Make sure the app is placed in a folder where reading and writing are allowed.<byte value="xd"/>
Please close the app now!</translation>
    </message>
    <message>
        <source>Die App kann nicht auf die Datenbank zugreifen oder sie erstellen!</source>
        <translation>The app cannot access or create the database!</translation>
    </message>
    <message>
        <source>Beenden Sie bitte nun die App!</source>
        <translation>Please close the app now!</translation>
    </message>
</context>
<context>
    <name>TAerokickMainDlg</name>
    <message>
        <source>Main</source>
        <translation>Main</translation>
    </message>
    <message>
        <source>Teams</source>
        <translation>Teams</translation>
    </message>
    <message>
        <source>Hilfe</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>&amp;Einstellung</source>
        <translation>&amp;Settings</translation>
    </message>
    <message>
        <source>&amp;Teams</source>
        <translation>&amp;Teams</translation>
    </message>
    <message>
        <source>&amp;Match</source>
        <translation>&amp;Match</translation>
    </message>
    <message>
        <source>&amp;Neues Match starten</source>
        <translation>&amp;New match</translation>
    </message>
    <message>
        <source>&amp;Goldenes Tor starten</source>
        <translation>Start &amp;golden goal</translation>
    </message>
    <message>
        <source>&amp;Strafstoß starten</source>
        <translation>Start &amp;penalty shot</translation>
    </message>
    <message>
        <source>Tor Ü&amp;bersicht</source>
        <translation>Goal &amp;overview</translation>
    </message>
    <message>
        <source>Match b&amp;eenden</source>
        <translation>&amp;End match</translation>
    </message>
    <message>
        <source>Tor &amp;Archiv</source>
        <translation>Goal &amp;archive</translation>
    </message>
    <message>
        <source>Rückgängig</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Wiederholen</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>&amp;Ansicht</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>&amp;Zuschauer-Anzeige</source>
        <translation>&amp;Audience display</translation>
    </message>
    <message>
        <source>&amp;Vollbild</source>
        <translation>&amp;Full screen</translation>
    </message>
    <message>
        <source>&amp;Ton aus</source>
        <translation>&amp;Sound off</translation>
    </message>
    <message>
        <source>&amp;Hilfe</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>&amp;Info</source>
        <translation>&amp;Info</translation>
    </message>
    <message>
        <source>zurück</source>
        <translation>back</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Team %1</source>
        <translation>Team %1</translation>
    </message>
    <message>
        <source>Gespeichertes Team für %1</source>
        <translation>Stored team for %1</translation>
    </message>
    <message>
        <source>Name %1</source>
        <translation>Name %1</translation>
    </message>
    <message>
        <source>Farbe %1</source>
        <translation>Colour %1</translation>
    </message>
    <message>
        <source>Eingabefelder %1 leeren</source>
        <translation>Clear the fields of %1</translation>
    </message>
    <message>
        <source>%1 als neues Team speichern</source>
        <translation>Save %1 as a new team</translation>
    </message>
    <message>
        <source>Ausgewähltes %1 löschen</source>
        <translation>Delete the chosen %1</translation>
    </message>
    <message>
        <source>%1, Spieler %2</source>
        <translation>%1, player %2</translation>
    </message>
    <message>
        <source>%1, Spieler %2 spielt</source>
        <translation>%1, player %2 plays</translation>
    </message>
    <message>
        <source>Tore %1, Set %2</source>
        <translation>Goals %1, set %2</translation>
    </message>
    <message>
        <source>Jahr</source>
        <translation>Year</translation>
    </message>
    <message>
        <source>Matches des Jahres</source>
        <translation>Matches of the year</translation>
    </message>
    <message>
        <source>Lizenzinformationen</source>
        <translation>Licence information</translation>
    </message>
    <message>
        <source>Taste für %1</source>
        <translation>Key for %1</translation>
    </message>
    <message>
        <source>Lautstärke</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>Sprache</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Team %1: %2</source>
        <translation>Team %1: %2</translation>
    </message>
    <message>
        <source>Screenshot</source>
        <translation>Screenshot</translation>
    </message>
    <message>
        <source>Exportieren…</source>
        <translation>Export…</translation>
    </message>
    <message>
        <source>Speichern</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Achiv Jahr:</source>
        <translation>Archive year:</translation>
    </message>
    <message>
        <source>Laden</source>
        <translation>Load</translation>
    </message>
    <message>
        <source>Match Ergebnisse</source>
        <translation>Match results</translation>
    </message>
    <message>
        <source>Match vom %1<byte value="xd"/>
Team 1: %2<byte value="xd"/>
Team 2: %3</source>
        <translation>Match of %1<byte value="xd"/>
Team 1: %2<byte value="xd"/>
Team 2: %3</translation>
    </message>
    <message>
        <source>aktuelles Match vom %1<byte value="xd"/>
Team 1: %2<byte value="xd"/>
Team 2: %3</source>
        <translation>current match of %1<byte value="xd"/>
Team 1: %2<byte value="xd"/>
Team 2: %3</translation>
    </message>
    <message>
        <source>Es wurde noch kein Match angezeigt: der Screenshot kann nicht gespeichert werden.</source>
        <translation>No match has been shown yet: the screenshot cannot be saved.</translation>
    </message>
    <message>
        <source>Der Screenshot konnte nicht gespeichert werden: %1 (%2)</source>
        <translation>The screenshot could not be saved: %1 (%2)</translation>
    </message>
    <message>
        <source>App-Version:</source>
        <translation>App version:</translation>
    </message>
    <message>
        <source>Verwendete Komponenten und ihre Lizenzen:</source>
        <translation>Components used and their licences:</translation>
    </message>
    <message>
        <source>  - SQLite 3: gemeinfrei (Public Domain)</source>
        <translation>  - SQLite 3: public domain</translation>
    </message>
    <message>
        <source>  - PulseAudio-Client-Bibliothek: GNU LGPL Version 2.1</source>
        <translation>  - PulseAudio client library: GNU LGPL version 2.1</translation>
    </message>
    <message>
        <source>  - DejaVu-Schriften: freie Lizenz der Bitstream-Vera-Schriften</source>
        <translation>  - DejaVu fonts: free licence of the Bitstream Vera fonts</translation>
    </message>
    <message>
        <source>Es werden keinerlei persönliche Daten gespeichert, eine Datenschutzerklärung ist daher nicht erforderlich.</source>
        <translation>No personal data of any kind is stored, so no privacy statement is needed.</translation>
    </message>
    <message>
        <source>Tastaturbefehle:</source>
        <translation>Keyboard commands:</translation>
    </message>
    <message>
        <source>s oder S     : Starte eine neue Matchrunde</source>
        <translation>s or S     : start a new round of the match</translation>
    </message>
    <message>
        <source>x oder X     : ein Tor für Team 1 erfassen</source>
        <translation>x or X     : record a goal for team 1</translation>
    </message>
    <message>
        <source>m oder M   : ein Tor für Team 2 erfassen</source>
        <translation>m or M   : record a goal for team 2</translation>
    </message>
    <message>
        <source>p oder P     : Runde pausieren</source>
        <translation>p or P     : pause the round</translation>
    </message>
    <message>
        <source>Strg+Z oder Rücktaste : letzte Eingabe rückgängig machen</source>
        <translation>Ctrl+Z or Backspace : undo the last entry</translation>
    </message>
    <message>
        <source>Strg+Y oder Strg+Umschalt+Z : rückgängig Gemachtes wiederholen</source>
        <translation>Ctrl+Y or Ctrl+Shift+Z : redo what was undone</translation>
    </message>
    <message>
        <source>Count-Down Zeit:</source>
        <translation>Countdown time:</translation>
    </message>
    <message>
        <source>3 Minuten</source>
        <translation>3 minutes</translation>
    </message>
    <message>
        <source>2 Minuten</source>
        <translation>2 minutes</translation>
    </message>
    <message>
        <source>1 Minute</source>
        <translation>1 minute</translation>
    </message>
    <message>
        <source>10 Sekunden</source>
        <translation>10 seconds</translation>
    </message>
    <message>
        <source>Live-Anzeige:</source>
        <translation>Live scoreboard:</translation>
    </message>
    <message>
        <source>Live-Anzeige im Netzwerk</source>
        <translation>Live scoreboard on the network</translation>
    </message>
    <message>
        <source>Port:</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>im lokalen Netzwerk freigeben</source>
        <translation>share on the local network</translation>
    </message>
    <message>
        <source>Zugangsschlüssel: %1</source>
        <translation>Access token: %1</translation>
    </message>
    <message>
        <source>Zugangsschlüssel: nur nötig, wenn die Anzeige freigegeben ist</source>
        <translation>Access token: only needed when the scoreboard is shared</translation>
    </message>
    <message>
        <source>Start Match</source>
        <translation>Start Match</translation>
    </message>
    <message>
        <source>Starte eine neue Matchrunde</source>
        <translation>start a new round of the match</translation>
    </message>
    <message>
        <source>ein Tor für Team 1 erfassen</source>
        <translation>record a goal for team 1</translation>
    </message>
    <message>
        <source>ein Tor für Team 2 erfassen</source>
        <translation>record a goal for team 2</translation>
    </message>
    <message>
        <source>Runde pausieren</source>
        <translation>pause the round</translation>
    </message>
    <message>
        <source>letzte Eingabe rückgängig machen</source>
        <translation>undo the last entry</translation>
    </message>
    <message>
        <source>%1 oder %2</source>
        <translation>%1 or %2</translation>
    </message>
    <message>
        <source>Tasten:</source>
        <translation>Keys:</translation>
    </message>
    <message>
        <source>Ton:</source>
        <translation>Sound:</translation>
    </message>
    <message>
        <source>Ton testen</source>
        <translation>Test sound</translation>
    </message>
    <message>
        <source>Sprache:</source>
        <translation>Language:</translation>
    </message>
    <message>
        <source>Wie das System</source>
        <translation>As the system</translation>
    </message>
    <message>
        <source>Gilt ab dem nächsten Start.</source>
        <translation>Applies from the next start.</translation>
    </message>
    <message>
        <source>Lautstärke: %1 %</source>
        <translation>Volume: %1 %</translation>
    </message>
    <message>
        <source>Strg+Z oder %1 : %2</source>
        <translation>Ctrl+Z or %1 : %2</translation>
    </message>
    <message>
        <source>F8 : Ton aus- und wieder einschalten</source>
        <translation>F8 : turn the sound off and on again</translation>
    </message>
    <message>
        <source>Team Name:</source>
        <translation>Team name:</translation>
    </message>
    <message>
        <source>Team Farbe:</source>
        <translation>Team colour:</translation>
    </message>
    <message>
        <source>Spieler</source>
        <translation>Players</translation>
    </message>
    <message>
        <source>Spieler %1:</source>
        <translation>Player %1:</translation>
    </message>
    <message>
        <source>spielt</source>
        <translation>plays</translation>
    </message>
    <message>
        <source>tabEinstellung</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>tabTorkorrektur</source>
        <translation>Goal archive</translation>
    </message>
    <message>
        <source>Fortschritt beim Laden des Jahres</source>
        <translation>Progress loading the year</translation>
    </message>
    <message>
        <source>Fortschritt beim Exportieren</source>
        <translation>Progress of the export</translation>
    </message>
    <message>
        <source>Abbruch</source>
        <translation>Abort</translation>
    </message>
    <message>
        <source>Strafstöße: %1</source>
        <translation>Penalty shots: %1</translation>
    </message>
    <message>
        <source>Weitere Namen:</source>
        <translation>Further names:</translation>
    </message>
    <message>
        <source>z. B. anzeige.halle.local</source>
        <translation>e.g. display.hall.local</translation>
    </message>
    <message>
        <source>Namen oder Adressen, unter denen die freigegebene Anzeige außer den eigenen des Rechners erreichbar ist, durch Komma getrennt</source>
        <translation>Names or addresses, besides the computer&apos;s own, by which the shared display can be reached, separated by commas</translation>
    </message>
    <message>
        <source>Diese Namen sind keine Rechnernamen oder Adressen und werden nicht verwendet: %1</source>
        <translation>These names are no host names or addresses and are not used: %1</translation>
    </message>
    <message>
        <source>Startsignal</source>
        <translation>Start signal</translation>
    </message>
    <message>
        <source>Sets %1:%2</source>
        <translation>Sets %1:%2</translation>
    </message>
    <message>
        <source>Zuschauer-Anzeige an</source>
        <translation>Audience display on</translation>
    </message>
    <message>
        <source>Zuschauer-Anzeige aus</source>
        <translation>Audience display off</translation>
    </message>
    <message>
        <source>Esc          : laufenden Satz, Goldenes Tor oder Strafstoß abbrechen</source>
        <translation>Esc          : abort the running set, golden goal or penalty</translation>
    </message>
    <message>
        <source>laufenden Satz, Goldenes Tor oder Strafstoß abbrechen</source>
        <translation>abort the running set, golden goal or penalty</translation>
    </message>
    <message>
        <source>F2 : Zuschauer-Anzeige öffnen und schließen</source>
        <translation>F2 : open and close the audience display</translation>
    </message>
    <message>
        <source>F11 : Vollbild ein- und ausschalten</source>
        <translation>F11 : full screen on and off</translation>
    </message>
    <message>
        <source>%1 in der Pause: die Runde geht mit einem neuen Startsignal weiter.</source>
        <translation>%1 during a pause: the round goes on with a new start signal.</translation>
    </message>
    <message>
        <source>Match &gt; Goldenes Tor starten: nach drei Sätzen ein weiterer Satz; sein erstes Tor entscheidet das Match.</source>
        <translation>Match &gt; Start golden goal: one more set after three; its first goal decides the match.</translation>
    </message>
    <message>
        <source>Match &gt; Strafstoß starten: ein kurzer Satz, dessen Tore zum letzten Satz zählen; das erste Tor beendet ihn.</source>
        <translation>Match &gt; Start penalty: a short set whose goals count to the last set; the first goal ends it.</translation>
    </message>
    <message>
        <source>noch nicht beendet</source>
        <translation>not finished yet</translation>
    </message>
    <message>
        <source>Korrektur gespeichert: %1 – %2, %3 %4, %5</source>
        <translation>Correction saved: %1 – %2, %3 %4, %5</translation>
    </message>
    <message>
        <source>Logo für %1</source>
        <translation>Logo for %1</translation>
    </message>
    <message>
        <source>Bilder (*.png *.jpg *.jpeg *.bmp *.gif *.svg)</source>
        <translation>Pictures (*.png *.jpg *.jpeg *.bmp *.gif *.svg)</translation>
    </message>
    <message>
        <source>%1 ist kein lesbares Bild: %2</source>
        <translation>%1 is not a readable picture: %2</translation>
    </message>
    <message>
        <source>Leeren</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Auswahl, Name und Spieler dieser Seite leeren; die Farbe und die gespeicherten Teams bleiben</source>
        <translation>Clear this side&apos;s choice, name and players; the colour and the stored teams stay</translation>
    </message>
    <message>
        <source>Als neues Team speichern</source>
        <translation>Save as new team</translation>
    </message>
    <message>
        <source>Name und Farbe als neues Team speichern und für diese Seite nehmen; das oben gewählte Team bleibt, wie es ist</source>
        <translation>Save name and colour as a new team and use it for this side; the team chosen above stays as it is</translation>
    </message>
    <message>
        <source>Löschen</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Das oben gewählte Team aus den gespeicherten Teams löschen (mit Rückfrage)</source>
        <translation>Delete the team chosen above from the stored teams (asks first)</translation>
    </message>
    <message>
        <source>Bitte wählen oder speichern Sie das Team zuerst, dann sein Logo.</source>
        <translation>Please choose or save the team first, then its logo.</translation>
    </message>
    <message>
        <source>Logo wählen …</source>
        <translation>Choose logo …</translation>
    </message>
    <message>
        <source>Ein Bild für das oben gewählte Team, neben seinem Namen auf der Zuschauer-Anzeige</source>
        <translation>A picture for the team chosen above, beside its name on the audience display</translation>
    </message>
    <message>
        <source>Ohne Logo</source>
        <translation>No logo</translation>
    </message>
    <message>
        <source>Das Logo des oben gewählten Teams entfernen</source>
        <translation>Remove the logo of the team chosen above</translation>
    </message>
    <message>
        <source>Turnier</source>
        <translation>Tournament</translation>
    </message>
    <message>
        <source>T&amp;urnier</source>
        <translation>T&amp;ournament</translation>
    </message>
    <message>
        <source>Turnier&amp;seite</source>
        <translation>Tournament &amp;page</translation>
    </message>
    <message>
        <source>&amp;Nächstes Spiel</source>
        <translation>&amp;Next match</translation>
    </message>
    <message>
        <source>Neues &amp;Turnier…</source>
        <translation>New &amp;tournament…</translation>
    </message>
    <message>
        <source>Turnier ö&amp;ffnen…</source>
        <translation>&amp;Open tournament…</translation>
    </message>
    <message>
        <source>Ta&amp;belle zeigen</source>
        <translation>Show s&amp;tandings</translation>
    </message>
    <message>
        <source>&amp;Nächste Spiele zeigen</source>
        <translation>Show &amp;next matches</translation>
    </message>
    <message>
        <source>Tabelle und Spiele im &amp;Wechsel</source>
        <translation>&amp;Rotate standings and matches</translation>
    </message>
    <message>
        <source>Strg+N : nächstes Spiel des Turniers laden</source>
        <translation>Ctrl+N : load the next match of the tournament</translation>
    </message>
    <message>
        <source>Strg+T / Strg+L : Turniertabelle / nächste Spiele auf der Zuschauer-Anzeige (noch einmal: zurück)</source>
        <translation>Ctrl+T / Ctrl+L : tournament standings / next matches on the audience display (again: back)</translation>
    </message>
    <message>
        <source>&amp;Spielplan</source>
        <translation>S&amp;chedule</translation>
    </message>
    <message>
        <source>Nächstes Spiel</source>
        <translation>Next match</translation>
    </message>
    <message>
        <source>Seiten tauschen</source>
        <translation>Swap sides</translation>
    </message>
    <message>
        <source>Verschieben…</source>
        <translation>Move…</translation>
    </message>
    <message>
        <source>Kampflos werten…</source>
        <translation>Award by forfeit…</translation>
    </message>
    <message>
        <source>Kampflos zurücknehmen</source>
        <translation>Undo forfeit</translation>
    </message>
    <message>
        <source>Team zurückziehen…</source>
        <translation>Withdraw team…</translation>
    </message>
    <message>
        <source>Kein Turnier geöffnet</source>
        <translation>No tournament open</translation>
    </message>
    <message>
        <source>Gruppe %1</source>
        <translation>Group %1</translation>
    </message>
    <message>
        <source>Tabelle</source>
        <translation>Standings</translation>
    </message>
    <message>
        <source>Tabelle Gruppe %1</source>
        <translation>Standings group %1</translation>
    </message>
    <message>
        <source>Turnier: %1, %2</source>
        <translation>Tournament: %1, %2</translation>
    </message>
    <message>
        <source>Bitte zuerst ein Spiel im Spielplan wählen.</source>
        <translation>Please choose a match in the schedule first.</translation>
    </message>
    <message>
        <source>Kein Turnier geöffnet.</source>
        <translation>No tournament open.</translation>
    </message>
    <message>
        <source>Es läuft noch ein Satz. Nächstes Spiel erst nach dem Satz.</source>
        <translation>A set is still running. The next match only after the set.</translation>
    </message>
    <message>
        <source>Kein Spiel ist bereit: die Teams der offenen Spiele stehen noch nicht fest.</source>
        <translation>No match is ready: the teams of the open matches are not known yet.</translation>
    </message>
    <message>
        <source>Nur das laufende Spiel ist noch offen.</source>
        <translation>Only the running match is still open.</translation>
    </message>
    <message>
        <source>Alle Spiele des Turniers sind gespielt.</source>
        <translation>All matches of the tournament have been played.</translation>
    </message>
    <message>
        <source>Für ein Turnier braucht es mindestens zwei gespeicherte Teams. Teams werden auf der Seite „Teams“ angelegt.</source>
        <translation>A tournament needs at least two stored teams. Teams are created on the “Teams” page.</translation>
    </message>
    <message>
        <source>Es ist noch kein Turnier gespeichert.</source>
        <translation>No tournament has been saved yet.</translation>
    </message>
    <message>
        <source>Turnier öffnen</source>
        <translation>Open tournament</translation>
    </message>
    <message>
        <source>&amp;Turniere, das neueste zuerst:</source>
        <translation>&amp;Tournaments, newest first:</translation>
    </message>
    <message>
        <source>Gespeicherte Turniere</source>
        <translation>Stored tournaments</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>Bei Spiel %1 stehen die Teams noch nicht fest.</source>
        <translation>The teams of match %1 are not known yet.</translation>
    </message>
    <message>
        <source>Kampflos werten</source>
        <translation>Award by forfeit</translation>
    </message>
    <message>
        <source>Spiel %1: %2 gegen %3</source>
        <translation>Match %1: %2 against %3</translation>
    </message>
    <message>
        <source>&amp;Sieger:</source>
        <translation>&amp;Winner:</translation>
    </message>
    <message>
        <source>Sätze des S&amp;iegers:</source>
        <translation>Winner&apos;s &amp;sets:</translation>
    </message>
    <message>
        <source>Sätze des &amp;Verlierers:</source>
        <translation>&amp;Loser&apos;s sets:</translation>
    </message>
    <message>
        <source>&amp;Tore des Siegers:</source>
        <translation>Winner&apos;s &amp;goals:</translation>
    </message>
    <message>
        <source>T&amp;ore des Verlierers:</source>
        <translation>Loser&apos;s g&amp;oals:</translation>
    </message>
    <message>
        <source>Spiel %1 lässt sich nicht mehr kampflos werten: es hat schon begonnen.</source>
        <translation>Match %1 can no longer be awarded by forfeit: it has already begun.</translation>
    </message>
    <message>
        <source>Spiel %1 kampflos gewertet: %2 gewinnt.</source>
        <translation>Match %1 awarded by forfeit: %2 wins.</translation>
    </message>
    <message>
        <source>Spiel %1 ist nicht kampflos gewertet.</source>
        <translation>Match %1 is not awarded by forfeit.</translation>
    </message>
    <message>
        <source>Kampflose Wertung von Spiel %1 zurückgenommen.</source>
        <translation>Forfeit of match %1 taken back.</translation>
    </message>
    <message>
        <source>Bei Spiel %1 lassen sich die Seiten nicht mehr tauschen: es hat begonnen oder ist gewertet.</source>
        <translation>The sides of match %1 can no longer be swapped: it has begun or already has a result.</translation>
    </message>
    <message>
        <source>Spiel %1: Seiten getauscht.</source>
        <translation>Match %1: sides swapped.</translation>
    </message>
    <message>
        <source>Spiel verschieben</source>
        <translation>Move match</translation>
    </message>
    <message>
        <source>&amp;Feld:</source>
        <translation>&amp;Field:</translation>
    </message>
    <message>
        <source>&amp;Beginn:</source>
        <translation>&amp;Start:</translation>
    </message>
    <message>
        <source>Spiel %1 lässt sich nicht dorthin verschieben: es hat begonnen oder ist gewertet, ein Team hätte zwei Spiele zur selben Zeit, oder ein K.-o.-Spiel käme vor die Spiele, von denen es abhängt.</source>
        <translation>Match %1 cannot be moved there: it has begun or already has a result, a team would have two matches at the same time, or a knockout match would come before the matches it depends on.</translation>
    </message>
    <message>
        <source>Spiel verschoben: jetzt Nr. %1 auf Feld %2 um %3 Uhr.</source>
        <translation>Match moved: now no. %1 on field %2 at %3.</translation>
    </message>
    <message>
        <source>Team zurückziehen</source>
        <translation>Withdraw team</translation>
    </message>
    <message>
        <source>&amp;Team:</source>
        <translation>&amp;Team:</translation>
    </message>
    <message>
        <source>gespielte Spiele &amp;werten</source>
        <translation>&amp;count played matches</translation>
    </message>
    <message>
        <source>gespielte Spiele &amp;streichen</source>
        <translation>&amp;void played matches</translation>
    </message>
    <message>
        <source>Die noch offenen Spiele des Teams werden kampflos für den Gegner gewertet.</source>
        <translation>The team&apos;s open matches are awarded to the opponent by forfeit.</translation>
    </message>
    <message>
        <source>%1 zurückgezogen.</source>
        <translation>%1 withdrawn.</translation>
    </message>
    <message>
        <source>Zuschauer-Anzeige zwischen den Spielen:</source>
        <translation>Audience display between matches:</translation>
    </message>
    <message>
        <source>Tabelle und nächste Spiele im Wechsel</source>
        <translation>Rotate standings and next matches</translation>
    </message>
    <message>
        <source>Sekunden je Ansicht:</source>
        <translation>Seconds per view:</translation>
    </message>
    <message>
        <source>Team festlegen…</source>
        <translation>Set team…</translation>
    </message>
    <message>
        <source>Teams festlegen lassen sich nur bei K.-o.-Spielen, die noch nicht begonnen haben.</source>
        <translation>Teams can only be set for knockout matches that have not begun.</translation>
    </message>
    <message>
        <source>Team festlegen</source>
        <translation>Set team</translation>
    </message>
    <message>
        <source>Team %1 (%2)</source>
        <translation>Team %1 (%2)</translation>
    </message>
    <message>
        <source>&amp;Seite:</source>
        <translation>&amp;Side:</translation>
    </message>
    <message>
        <source>Dieses Team lässt sich hier nicht festlegen.</source>
        <translation>This team cannot be set here.</translation>
    </message>
    <message>
        <source>Spiel %1: %2 festgelegt.</source>
        <translation>Match %1: %2 set.</translation>
    </message>
    <message>
        <source>Turnier als &amp;PDF…</source>
        <translation>Tournament as P&amp;DF…</translation>
    </message>
    <message>
        <source>Tabelle als &amp;CSV…</source>
        <translation>Standings as &amp;CSV…</translation>
    </message>
    <message>
        <source>Spielbericht…</source>
        <translation>Match report…</translation>
    </message>
    <message>
        <source>Bitte zuerst ein Match im Archiv auswählen.</source>
        <translation>Please choose a match in the archive first.</translation>
    </message>
    <message>
        <source>Spielbericht %1.pdf</source>
        <translation>Match report %1.pdf</translation>
    </message>
    <message>
        <source>Spielbericht speichern</source>
        <translation>Save match report</translation>
    </message>
    <message>
        <source>PDF-Dateien (*.pdf)</source>
        <translation>PDF files (*.pdf)</translation>
    </message>
    <message>
        <source>Spielbericht gespeichert: %1</source>
        <translation>Match report saved: %1</translation>
    </message>
    <message>
        <source>Turnier %1.pdf</source>
        <translation>Tournament %1.pdf</translation>
    </message>
    <message>
        <source>Turnier als PDF speichern</source>
        <translation>Save tournament as PDF</translation>
    </message>
    <message>
        <source>PDF gespeichert: %1</source>
        <translation>PDF saved: %1</translation>
    </message>
    <message>
        <source>Tabelle %1.csv</source>
        <translation>Standings %1.csv</translation>
    </message>
    <message>
        <source>Tabelle als CSV speichern</source>
        <translation>Save standings as CSV</translation>
    </message>
    <message>
        <source>CSV gespeichert: %1</source>
        <translation>CSV saved: %1</translation>
    </message>
</context>
<context>
    <name>TAerokickSettings</name>
    <message>
        <source>Start/Abbruch</source>
        <translation>Start/Abort</translation>
    </message>
    <message>
        <source>Tor Team 1</source>
        <translation>Goal team 1</translation>
    </message>
    <message>
        <source>Tor Team 2</source>
        <translation>Goal team 2</translation>
    </message>
    <message>
        <source>Pause/Weiter</source>
        <translation>Pause/Resume</translation>
    </message>
    <message>
        <source>Rückgängig</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Zuschauer-Anzeige</source>
        <translation>Audience display</translation>
    </message>
    <message>
        <source>Vollbild</source>
        <translation>Full screen</translation>
    </message>
    <message>
        <source>Ton aus</source>
        <translation>Sound off</translation>
    </message>
    <message>
        <source>Wiederholen</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>Anwendung schließen</source>
        <translation>Close application</translation>
    </message>
    <message>
        <source>Wechsel zwischen den Feldern</source>
        <translation>Moving between fields</translation>
    </message>
    <message>
        <source>Für „%1“ muss genau eine Taste gewählt werden.</source>
        <translation>Exactly one key must be chosen for “%1”.</translation>
    </message>
    <message>
        <source>Die Taste „%1“ gehört schon zu „%2“. Bitte eine andere Taste wählen.</source>
        <translation>The key “%1” already belongs to “%2”. Please choose another key.</translation>
    </message>
    <message>
        <source>Die Taste „%1“ ist schon „%2“ zugeordnet. Bitte eine andere Taste wählen.</source>
        <translation>The key “%1” is already assigned to “%2”. Please choose another key.</translation>
    </message>
    <message>
        <source>keine reguläre Datei</source>
        <translation>not a regular file</translation>
    </message>
    <message>
        <source>zu groß</source>
        <translation>too large</translation>
    </message>
    <message>
        <source>Die Einstellungen in %1 werden nicht gelesen (%2); es gelten die Voreinstellungen.</source>
        <translation>The settings in %1 are not read (%2); the defaults apply.</translation>
    </message>
    <message>
        <source>Abbruch</source>
        <translation>Abort</translation>
    </message>
    <message>
        <source>Nächstes Spiel</source>
        <translation>Next match</translation>
    </message>
    <message>
        <source>Tabelle zeigen</source>
        <translation>Show standings</translation>
    </message>
    <message>
        <source>Nächste Spiele zeigen</source>
        <translation>Show next matches</translation>
    </message>
</context>
<context>
    <name>TAudienceWindow</name>
    <message>
        <source>Zuschauer-Anzeige</source>
        <translation>Audience display</translation>
    </message>
    <message>
        <source>Tabelle</source>
        <translation>Standings</translation>
    </message>
    <message>
        <source>Nächste Spiele</source>
        <translation>Next matches</translation>
    </message>
    <message>
        <source>Alle Spiele sind gespielt.</source>
        <translation>All matches have been played.</translation>
    </message>
    <message>
        <source>Sp</source>
        <comment>Spiele</comment>
        <translation>P</translation>
    </message>
    <message>
        <source>S</source>
        <comment>Siege</comment>
        <translation>W</translation>
    </message>
    <message>
        <source>U</source>
        <comment>Unentschieden</comment>
        <translation>D</translation>
    </message>
    <message>
        <source>N</source>
        <comment>Niederlagen</comment>
        <translation>L</translation>
    </message>
    <message>
        <source>Sätze</source>
        <translation>Sets</translation>
    </message>
    <message>
        <source>Tore</source>
        <translation>Goals</translation>
    </message>
    <message>
        <source>Pkt</source>
        <comment>Punkte</comment>
        <translation>Pts</translation>
    </message>
    <message>
        <source>Seite %1 von %2</source>
        <translation>Page %1 of %2</translation>
    </message>
    <message>
        <source>Gruppe %1</source>
        <translation>Group %1</translation>
    </message>
    <message>
        <source>Jetzt</source>
        <translation>Now</translation>
    </message>
    <message>
        <source>Spiel %1</source>
        <translation>Match %1</translation>
    </message>
    <message>
        <source>Feld %1</source>
        <translation>Field %1</translation>
    </message>
</context>
<context>
    <name>TFixtureTableModel</name>
    <message>
        <source>%1 (zurückgezogen)</source>
        <translation>%1 (withdrawn)</translation>
    </message>
    <message>
        <source>Gruppe %1, Runde %2</source>
        <translation>Group %1, round %2</translation>
    </message>
    <message>
        <source>Runde %1</source>
        <translation>Round %1</translation>
    </message>
    <message>
        <source>kampflos %1</source>
        <translation>forfeit %1</translation>
    </message>
    <message>
        <source>kampflos %1, %2 Tore</source>
        <translation>forfeit %1, %2 goals</translation>
    </message>
    <message>
        <source>%1 Sätze, %2 Tore</source>
        <translation>%1 sets, %2 goals</translation>
    </message>
    <message>
        <source>unentschieden, Entscheidung fehlt</source>
        <translation>draw, decision missing</translation>
    </message>
    <message>
        <source>läuft</source>
        <translation>running</translation>
    </message>
    <message>
        <source>beendet</source>
        <translation>finished</translation>
    </message>
    <message>
        <source>als Nächstes</source>
        <translation>next</translation>
    </message>
    <message>
        <source>offen</source>
        <translation>open</translation>
    </message>
    <message>
        <source>Nr.</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>Runde</source>
        <translation>Round</translation>
    </message>
    <message>
        <source>Feld</source>
        <translation>Field</translation>
    </message>
    <message>
        <source>Beginn</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Team 1</source>
        <translation>Team 1</translation>
    </message>
    <message>
        <source>Team 2</source>
        <translation>Team 2</translation>
    </message>
    <message>
        <source>Ergebnis</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
</context>
<context>
    <name>TLiveFeed</name>
    <message>
        <source>Ohne Zugangsschlüssel wird die Live-Anzeige nicht im Netzwerk freigegeben.</source>
        <translation>Without an access token the live scoreboard is not shared on the network.</translation>
    </message>
    <message>
        <source>Port %1 ist schon belegt: die Live-Anzeige bleibt aus. Bitte einen anderen Port wählen.</source>
        <translation>Port %1 is already in use: the live scoreboard stays off. Please choose another port.</translation>
    </message>
    <message>
        <source>Die Live-Anzeige konnte Port %1 nicht öffnen: %2</source>
        <translation>The live scoreboard could not open port %1: %2</translation>
    </message>
    <message>
        <source>Live-Anzeige läuft: %1</source>
        <translation>Live scoreboard running: %1</translation>
    </message>
    <message>
        <source>Live-Anzeige aus</source>
        <translation>Live scoreboard off</translation>
    </message>
    <message>
        <source>Die Anfrage kam nicht rechtzeitig an.</source>
        <translation>The request did not arrive in time.</translation>
    </message>
    <message>
        <source>Die Anfrage ist zu groß.</source>
        <translation>The request is too large.</translation>
    </message>
    <message>
        <source>Die Anfrage ist fehlerhaft.</source>
        <translation>The request is malformed.</translation>
    </message>
    <message>
        <source>Die Live-Anzeige kann nur gelesen werden.</source>
        <translation>The live scoreboard can only be read.</translation>
    </message>
    <message>
        <source>Eine Anfrage an die Live-Anzeige hat keinen Inhalt.</source>
        <translation>A request to the live scoreboard has no body.</translation>
    </message>
    <message>
        <source>Zugangsschlüssel fehlt oder ist falsch.</source>
        <translation>The access token is missing or wrong.</translation>
    </message>
    <message>
        <source>Bitte das Jahr angeben: /api/matches?year=JJJJ</source>
        <translation>Please give the year: /api/matches?year=YYYY</translation>
    </message>
    <message>
        <source>Gerade werden schon andere Jahre geladen. Bitte gleich noch einmal.</source>
        <translation>Other years are being loaded right now. Please try again in a moment.</translation>
    </message>
    <message>
        <source>Diese Adresse gehört nicht zur Live-Anzeige.</source>
        <translation>This address does not belong to the live display.</translation>
    </message>
    <message>
        <source>Gruppe %1</source>
        <translation>Group %1</translation>
    </message>
    <message>
        <source>Es ist kein Turnier geöffnet.</source>
        <translation>No tournament is open.</translation>
    </message>
    <message>
        <source>Unbekannte Adresse. Es gibt /overlay, /overlay/standings, /api/state, /api/events, /api/tournament und /api/matches?year=JJJJ.</source>
        <translation>Unknown address. There are /overlay, /overlay/standings, /api/state, /api/events, /api/tournament and /api/matches?year=YYYY.</translation>
    </message>
</context>
<context>
    <name>TNewTournamentDialog</name>
    <message>
        <source>Mit diesen Einstellungen lässt sich kein Plan erstellen: jede Gruppe braucht mindestens 2 Teams (gewählt sind %1 Teams für %2 Gruppen).</source>
        <translation>No schedule can be made with these settings: every group needs at least 2 teams (%1 teams chosen for %2 groups).</translation>
    </message>
    <message>
        <source>Mit diesen Einstellungen lässt sich kein Plan erstellen: jede Gruppe braucht mindestens 2 Teams und mindestens so viele, wie aus ihr weiterkommen; die K.-o.-Runde braucht 2, 4, 8, 16 oder 32 Teams (gewählt sind %1 Teams für %2 Gruppen und %3 Teams für die K.-o.-Runde).</source>
        <translation>No schedule can be made with these settings: every group needs at least 2 teams and at least as many as go through from it; the knockout round needs 2, 4, 8, 16 or 32 teams (%1 teams chosen for %2 groups and %3 teams for the knockout round).</translation>
    </message>
    <message>
        <source>Hoch</source>
        <translation>Up</translation>
    </message>
    <message>
        <source>%1: nach oben</source>
        <translation>%1: move up</translation>
    </message>
    <message>
        <source>Runter</source>
        <translation>Down</translation>
    </message>
    <message>
        <source>%1: nach unten</source>
        <translation>%1: move down</translation>
    </message>
    <message>
        <source>Satzdifferenz</source>
        <translation>Set difference</translation>
    </message>
    <message>
        <source>Tordifferenz</source>
        <translation>Goal difference</translation>
    </message>
    <message>
        <source>Direkter Vergleich</source>
        <translation>Head-to-head</translation>
    </message>
    <message>
        <source>Erzielte Tore</source>
        <translation>Goals scored</translation>
    </message>
    <message>
        <source>Neues Turnier</source>
        <translation>New tournament</translation>
    </message>
    <message>
        <source>&amp;Name:</source>
        <translation>&amp;Name:</translation>
    </message>
    <message>
        <source>&amp;Datum:</source>
        <translation>&amp;Date:</translation>
    </message>
    <message>
        <source>Turnier %1</source>
        <translation>Tournament %1</translation>
    </message>
    <message>
        <source>&amp;Beginn:</source>
        <translation>&amp;Start:</translation>
    </message>
    <message>
        <source>Teams des Turniers: Leertaste wählt, die Reihenfolge setzt die Gruppen</source>
        <translation>Teams of the tournament: Space selects, the order sets the groups</translation>
    </message>
    <message>
        <source>&amp;Teams:</source>
        <translation>&amp;Teams:</translation>
    </message>
    <message>
        <source>Team</source>
        <translation>Team</translation>
    </message>
    <message>
        <source>&amp;Gruppen:</source>
        <translation>&amp;Groups:</translation>
    </message>
    <message>
        <source>&amp;Felder:</source>
        <translation>&amp;Fields:</translation>
    </message>
    <message>
        <source>&amp;Spielminuten:</source>
        <translation>&amp;Minutes per match:</translation>
    </message>
    <message>
        <source>&amp;Pausenminuten:</source>
        <translation>&amp;Break minutes:</translation>
    </message>
    <message>
        <source>keine</source>
        <translation>none</translation>
    </message>
    <message>
        <source>beste %1 je Gruppe</source>
        <translation>best %1 of each group</translation>
    </message>
    <message>
        <source>&amp;K.-o.-Runde:</source>
        <translation>&amp;Knockout round:</translation>
    </message>
    <message>
        <source>zusätzlich beste Nä&amp;chstplatzierte:</source>
        <translation>plus best &amp;runners-up:</translation>
    </message>
    <message>
        <source>Spiel um Platz &amp;3</source>
        <translation>Match for &amp;3rd place</translation>
    </message>
    <message>
        <source>Punkte für S&amp;ieg:</source>
        <translation>Points for &amp;win:</translation>
    </message>
    <message>
        <source>Punkte für &amp;Unentschieden:</source>
        <translation>Points for dr&amp;aw:</translation>
    </message>
    <message>
        <source>Punkte für Niede&amp;rlage:</source>
        <translation>Points for &amp;loss:</translation>
    </message>
    <message>
        <source>Wertung bei Punktgleichheit, in dieser Reihenfolge</source>
        <translation>Tie-breaks on equal points, in this order</translation>
    </message>
    <message>
        <source>&amp;Wertung:</source>
        <translation>T&amp;ie-breaks:</translation>
    </message>
    <message>
        <source>Wertung</source>
        <translation>Tie-break</translation>
    </message>
</context>
<context>
    <name>TScoreboardState</name>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Goldenes Tor</source>
        <translation>Golden goal</translation>
    </message>
    <message>
        <source>Strafstoß</source>
        <translation>Penalty shot</translation>
    </message>
    <message>
        <source>Unentschieden</source>
        <translation>Draw</translation>
    </message>
    <message>
        <source>Sieger: %1 – Sets %2:%3</source>
        <translation>Winner: %1 – sets %2:%3</translation>
    </message>
    <message>
        <source>rot</source>
        <translation>red</translation>
    </message>
    <message>
        <source>grün</source>
        <translation>green</translation>
    </message>
    <message>
        <source>gelb</source>
        <translation>yellow</translation>
    </message>
    <message>
        <source>aus</source>
        <translation>off</translation>
    </message>
    <message>
        <source>Tore Team %1: %2</source>
        <translation>Goals team %1: %2</translation>
    </message>
    <message>
        <source>Zeit: %1</source>
        <translation>Time: %1</translation>
    </message>
    <message>
        <source>Set %1</source>
        <translation>Set %1</translation>
    </message>
    <message>
        <source>Ampel: %1</source>
        <translation>Lights: %1</translation>
    </message>
    <message>
        <source>%1, Set %2: %3</source>
        <translation>%1, set %2: %3</translation>
    </message>
    <message>
        <source>, gewonnen</source>
        <translation>, won</translation>
    </message>
    <message>
        <source>, verloren</source>
        <translation>, lost</translation>
    </message>
    <message>
        <source>, unentschieden</source>
        <translation>, draw</translation>
    </message>
    <message>
        <source>Sieger: %1 durch Goldenes Tor – Sets %2:%3</source>
        <translation>Winner: %1 by golden goal – sets %2:%3</translation>
    </message>
    <message>
        <source>%1, Goldenes Tor: %2</source>
        <translation>%1, golden goal: %2</translation>
    </message>
    <message>
        <source>Sieger</source>
        <translation>Winner</translation>
    </message>
    <message>
        <source>durch Goldenes Tor – Sets %1:%2</source>
        <translation>by golden goal – sets %1:%2</translation>
    </message>
    <message>
        <source>Sets %1:%2</source>
        <translation>Sets %1:%2</translation>
    </message>
    <message>
        <source>GG</source>
        <translation>GG</translation>
    </message>
</context>
<context>
    <name>TSoccerManager</name>
    <message>
        <source>(gelöschtes Team)</source>
        <translation>(deleted team)</translation>
    </message>
    <message>
        <source>(kein Team)</source>
        <translation>(no team)</translation>
    </message>
    <message>
        <source>Set %1 gibt es nicht</source>
        <translation>there is no set %1</translation>
    </message>
    <message>
        <source>unbekannte Spielphase %1</source>
        <translation>unknown phase %1</translation>
    </message>
    <message>
        <source>Restzeit %1 ms</source>
        <translation>time left %1 ms</translation>
    </message>
    <message>
        <source>%1 Tore</source>
        <translation>%1 goals</translation>
    </message>
    <message>
        <source>Strafstoß in Set %1</source>
        <translation>penalty in set %1</translation>
    </message>
    <message>
        <source>Match %1 gibt es nicht</source>
        <translation>there is no match %1</translation>
    </message>
    <message>
        <source>das Ergebnis %1 gehört nicht zu Match %2</source>
        <translation>result %1 does not belong to match %2</translation>
    </message>
    <message>
        <source>Match %1 ist schon beendet</source>
        <translation>match %1 is finished already</translation>
    </message>
    <message>
        <source>Der unterbrochene Satz in der Datenbank ist ungültig (%1) und wird nicht fortgesetzt; er ließ sich nicht löschen: %2</source>
        <translation>The interrupted set in the database is invalid (%1) and is not continued; it could not be deleted: %2</translation>
    </message>
    <message>
        <source>Der unterbrochene Satz in der Datenbank ist ungültig (%1) und wurde verworfen.</source>
        <translation>The interrupted set in the database is invalid (%1) and was dropped.</translation>
    </message>
    <message>
        <source>das Ergebnis %1 gehört nicht zu Team %2</source>
        <translation>result %1 does not belong to team %2</translation>
    </message>
</context>
<context>
    <name>TStandings</name>
    <message>
        <source>Platz %1 geteilt: %2 – nach allen Kriterien gleich</source>
        <translation>Place %1 shared: %2 – equal on all criteria</translation>
    </message>
</context>
<context>
    <name>TStandingsTableModel</name>
    <message>
        <source>Platz</source>
        <translation>Pos.</translation>
    </message>
    <message>
        <source>Team</source>
        <translation>Team</translation>
    </message>
    <message>
        <source>Sp.</source>
        <translation>P</translation>
    </message>
    <message>
        <source>Spiele</source>
        <translation>Played</translation>
    </message>
    <message>
        <source>S</source>
        <translation>W</translation>
    </message>
    <message>
        <source>Siege</source>
        <translation>Wins</translation>
    </message>
    <message>
        <source>U</source>
        <translation>D</translation>
    </message>
    <message>
        <source>Unentschieden</source>
        <translation>Draws</translation>
    </message>
    <message>
        <source>N</source>
        <translation>L</translation>
    </message>
    <message>
        <source>Niederlagen</source>
        <translation>Losses</translation>
    </message>
    <message>
        <source>Sätze</source>
        <translation>Sets</translation>
    </message>
    <message>
        <source>Tore</source>
        <translation>Goals</translation>
    </message>
    <message>
        <source>Diff.</source>
        <translation>Diff.</translation>
    </message>
    <message>
        <source>Tordifferenz</source>
        <translation>Goal difference</translation>
    </message>
    <message>
        <source>Pkt.</source>
        <translation>Pts.</translation>
    </message>
    <message>
        <source>Punkte</source>
        <translation>Points</translation>
    </message>
</context>
<context>
    <name>TTournament</name>
    <message>
        <source>Gruppe %1: %2</source>
        <translation>Group %1: %2</translation>
    </message>
    <message>
        <source>%1 zurückgezogen: gespielte Spiele gestrichen, restliche nicht gewertet</source>
        <translation>%1 withdrawn: played matches voided, the rest not counted</translation>
    </message>
    <message>
        <source>%1 zurückgezogen: gespielte Spiele gewertet, restliche kampflos verloren</source>
        <translation>%1 withdrawn: played matches counted, the rest lost by forfeit</translation>
    </message>
    <message>
        <source>%1. Platz in Gruppe %2 geteilt: das K.-o.-Spiel wartet auf die Entscheidung der Turnierleitung</source>
        <translation>Place %1 in group %2 is shared: the knockout match waits for the organisers&apos; decision</translation>
    </message>
</context>
<context>
    <name>TTournamentController</name>
    <message>
        <source>Das laufende Match ist nicht beendet. Trotzdem das nächste Spiel laden?</source>
        <translation>The current match is not finished. Load the next match anyway?</translation>
    </message>
    <message>
        <source>Das K.-o.-Spiel steht nach Sätzen unentschieden und braucht einen Sieger. Jetzt das Goldene Tor spielen?</source>
        <translation>The knockout match is level in sets and needs a winner. Play the golden goal now?</translation>
    </message>
    <message>
        <source>Das Goldene Tor brachte keinen Sieger. Jetzt einen Strafstoß spielen?</source>
        <translation>The golden goal brought no winner. Play a penalty shot now?</translation>
    </message>
</context>
<context>
    <name>TTournamentPlan</name>
    <message>
        <source>%1. Platz</source>
        <translation>Place %1</translation>
    </message>
    <message>
        <source>%1. Gruppe %2</source>
        <translation>Group %2, place %1</translation>
    </message>
    <message>
        <source>%1. Platz, Nr. %2 der Besten</source>
        <translation>Place %1, no. %2 of the best</translation>
    </message>
    <message>
        <source>Sieger Spiel %1</source>
        <translation>Winner match %1</translation>
    </message>
    <message>
        <source>Verlierer Spiel %1</source>
        <translation>Loser match %1</translation>
    </message>
    <message>
        <source>Gruppe</source>
        <translation>Group</translation>
    </message>
    <message>
        <source>Sechzehntelfinale</source>
        <translation>Round of 32</translation>
    </message>
    <message>
        <source>Achtelfinale</source>
        <translation>Round of 16</translation>
    </message>
    <message>
        <source>Viertelfinale</source>
        <translation>Quarter-final</translation>
    </message>
    <message>
        <source>Halbfinale</source>
        <translation>Semi-final</translation>
    </message>
    <message>
        <source>Spiel um Platz 3</source>
        <translation>Third-place match</translation>
    </message>
    <message>
        <source>Finale</source>
        <translation>Final</translation>
    </message>
</context>
<context>
    <name>TTournamentSheets</name>
    <message>
        <source>Kein Turnier mit der Nummer %1 in der Datenbank.</source>
        <translation>No tournament with the number %1 in the database.</translation>
    </message>
    <message>
        <source>Turnier %1</source>
        <translation>Tournament %1</translation>
    </message>
    <message>
        <source>%1, Beginn %2 Uhr</source>
        <translation>%1, start %2</translation>
    </message>
    <message>
        <source>Gruppe %1</source>
        <translation>Group %1</translation>
    </message>
    <message>
        <source>Tabelle</source>
        <translation>Standings</translation>
    </message>
    <message>
        <source>Platz</source>
        <translation>Pos.</translation>
    </message>
    <message>
        <source>Team</source>
        <translation>Team</translation>
    </message>
    <message>
        <source>Sp.</source>
        <translation>P</translation>
    </message>
    <message>
        <source>S</source>
        <translation>W</translation>
    </message>
    <message>
        <source>U</source>
        <translation>D</translation>
    </message>
    <message>
        <source>N</source>
        <translation>L</translation>
    </message>
    <message>
        <source>Sätze</source>
        <translation>Sets</translation>
    </message>
    <message>
        <source>Tore</source>
        <translation>Goals</translation>
    </message>
    <message>
        <source>Diff.</source>
        <translation>Diff.</translation>
    </message>
    <message>
        <source>Pkt.</source>
        <translation>Pts.</translation>
    </message>
    <message>
        <source>Gruppe %1, Runde %2</source>
        <translation>Group %1, round %2</translation>
    </message>
    <message>
        <source>Runde %1</source>
        <translation>Round %1</translation>
    </message>
    <message>
        <source>kampflos</source>
        <translation>forfeit</translation>
    </message>
    <message>
        <source>Entscheidung offen</source>
        <translation>decision pending</translation>
    </message>
    <message>
        <source>offen</source>
        <translation>open</translation>
    </message>
    <message>
        <source>läuft</source>
        <translation>running</translation>
    </message>
    <message>
        <source>beendet</source>
        <translation>finished</translation>
    </message>
    <message>
        <source>Spielplan</source>
        <translation>Schedule</translation>
    </message>
    <message>
        <source>Nr</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Runde</source>
        <translation>Round</translation>
    </message>
    <message>
        <source>Feld</source>
        <translation>Field</translation>
    </message>
    <message>
        <source>Beginn</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Team 1</source>
        <translation>Team 1</translation>
    </message>
    <message>
        <source>Team 2</source>
        <translation>Team 2</translation>
    </message>
    <message>
        <source>Ergebnis</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Ergebnis: Sätze (Tore); GG: durch Goldenes Tor entschieden.</source>
        <translation>Result: sets (goals); GG: decided by golden goal.</translation>
    </message>
    <message>
        <source>Spielbericht</source>
        <translation>Match report</translation>
    </message>
    <message>
        <source>%1, %2 Uhr</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>Turnier %1, Spiel %2, Feld %3</source>
        <translation>Tournament %1, match %2, field %3</translation>
    </message>
    <message>
        <source>Das Match ist noch nicht beendet.</source>
        <translation>The match is not finished yet.</translation>
    </message>
    <message>
        <source>Strafstöße: %1</source>
        <translation>Penalty shots: %1</translation>
    </message>
    <message>
        <source>keine</source>
        <translation>none</translation>
    </message>
    <message>
        <source>Stand: %1</source>
        <translation>As of: %1</translation>
    </message>
    <message>
        <source>Seite %1 von %2</source>
        <translation>Page %1 of %2</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Zuschauer-Anzeige beim Start auf Bildschirm N öffnen (ab 1).</source>
        <translation>Open the audience display on screen N at start (from 1).</translation>
    </message>
    <message>
        <source>Live-Anzeige für diesen Lauf auf Port N einschalten (nur auf diesem Rechner).</source>
        <translation>Switch the live scoreboard on for this run on port N (this computer only).</translation>
    </message>
    <message>
        <source>--live-port braucht eine Portnummer von 1 bis 65535; die Live-Anzeige bleibt aus.</source>
        <translation>--live-port needs a port number from 1 to 65535; the live scoreboard stays off.</translation>
    </message>
    <message>
        <source>--export-csv JAHR DATEI: die fertigen Matches eines Jahres als CSV-Datei schreiben, ohne Fenster.</source>
        <translation>--export-csv YEAR FILE: write the finished matches of a year as a CSV file, without a window.</translation>
    </message>
    <message>
        <source>Aufruf: Kavro_Aerokick %1 TURNIER-ID DATEI</source>
        <translation>Usage: Kavro_Aerokick %1 TOURNAMENT-ID FILE</translation>
    </message>
    <message>
        <source>--tournament-pdf TURNIER-ID DATEI: Tabellen und Spielplan eines Turniers als PDF-Datei schreiben, ohne Fenster.</source>
        <translation>--tournament-pdf TOURNAMENT-ID FILE: write the standings and schedule of a tournament as a PDF file, without a window.</translation>
    </message>
    <message>
        <source>--standings-csv TURNIER-ID DATEI: die Tabellen eines Turniers als CSV-Datei schreiben, ohne Fenster.</source>
        <translation>--standings-csv TOURNAMENT-ID FILE: write the standings of a tournament as a CSV file, without a window.</translation>
    </message>
</context>
</TS>
