<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>Brivex::ArchiveNavigation</name>
    <message>
        <source>The search index of this help file is damaged, so search is not available: %1</source>
        <translation>Der Suchindex dieser Hilfedatei ist beschädigt, daher ist die Suche nicht verfügbar: %1</translation>
    </message>
    <message>
        <source>This help file has no search index.</source>
        <translation>Diese Hilfedatei hat keinen Suchindex.</translation>
    </message>
    <message>
        <source>This search is too long: %1 bytes, of at most %2.</source>
        <translation>Diese Suche ist zu lang: %1 Bytes, höchstens %2 sind möglich.</translation>
    </message>
    <message>
        <source>This search has %1 different words and phrases; search for at most %2.</source>
        <translation>Diese Suche hat %1 verschiedene Wörter und Wortfolgen; suchen Sie nach höchstens %2.</translation>
    </message>
    <message>
        <source>A phrase in this search has %1 words; a phrase may have at most %2.</source>
        <translation>Eine Wortfolge dieser Suche hat %1 Wörter; eine Wortfolge darf höchstens %2 haben.</translation>
    </message>
</context>
<context>
    <name>Brivex::DocumentationSet</name>
    <message>
        <source>The help file &quot;%1&quot; is in the documentation set already</source>
        <translation>Die Hilfedatei „%1“ ist schon in der Dokumentationssammlung</translation>
    </message>
    <message>
        <source>The help file &quot;%1&quot; is not in the documentation set</source>
        <translation>Die Hilfedatei „%1“ ist nicht in der Dokumentationssammlung</translation>
    </message>
    <message>
        <source>The documentation set holds %1 help files, as many as it can: &quot;%2&quot; was not added</source>
        <translation>Die Dokumentationssammlung enthält %1 Hilfedateien, so viele sie fassen kann: „%2“ wurde nicht hinzugefügt</translation>
    </message>
    <message>
        <source>Unable to add &quot;%1&quot; to the documentation set: it is not a help file that can be read</source>
        <translation>„%1“ kann nicht zur Dokumentationssammlung hinzugefügt werden: Es ist keine lesbare Hilfedatei</translation>
    </message>
</context>
<context>
    <name>Brivex::PagePrinting</name>
    <message>
        <source>Unable to write the PDF file &quot;%1&quot;: %2</source>
        <translation>Die PDF-Datei „%1“ kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>it is a symbolic link; choose a file name of its own</source>
        <translation>sie ist ein symbolischer Verweis; wählen Sie einen eigenen Dateinamen</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>sie ist keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>the file is read-only</source>
        <translation>die Datei ist schreibgeschützt</translation>
    </message>
</context>
<context>
    <name>Brivex::ParameterString</name>
    <message>
        <source>The context number is not a 32-bit whole number: &quot;%1&quot;</source>
        <translation>Die Kontextnummer ist keine ganze 32-Bit-Zahl: „%1“</translation>
    </message>
    <message>
        <source>the window position is not a 32-bit whole number: &quot;%1&quot;</source>
        <translation>Die Fensterposition ist keine ganze 32-Bit-Zahl: „%1“</translation>
    </message>
    <message>
        <source>the window size is not a 32-bit whole number: &quot;%1&quot;</source>
        <translation>Die Fenstergröße ist keine ganze 32-Bit-Zahl: „%1“</translation>
    </message>
    <message>
        <source>The help file name is empty: &quot;%1&quot;</source>
        <translation>Der Name der Hilfedatei ist leer: „%1“</translation>
    </message>
    <message>
        <source>The parameter string has no closing quote after the help file: &quot;%1&quot;</source>
        <translation>Der Parameterstring hat nach der Hilfedatei kein schließendes Anführungszeichen: „%1“</translation>
    </message>
    <message>
        <source>Expected a context number, a quoted page, &quot;close&quot; or &quot;/defpos:&quot; after the help file: &quot;%1&quot;</source>
        <translation>Nach der Hilfedatei wurde eine Kontextnummer, eine Seite in Anführungszeichen, „close“ oder „/defpos:“ erwartet: „%1“</translation>
    </message>
    <message>
        <source>The window placement is not X,Y[,W,H[,stayontop]]: &quot;%1&quot;</source>
        <translation>Die Fensterlage ist nicht X,Y[,W,H[,stayontop]]: „%1“</translation>
    </message>
    <message>
        <source>Too many arguments; expected a help file and at most one of a context number, a page or &quot;close&quot;: &quot;%1&quot;</source>
        <translation>Zu viele Argumente; erwartet werden eine Hilfedatei und höchstens eines von Kontextnummer, Seite oder „close“: „%1“</translation>
    </message>
    <message>
        <source>No help file given; expected &quot;FILE&quot; [close | CONTEXT | &quot;PAGE&quot;] [/defpos:X,Y[,W,H[,stayontop]]]</source>
        <translation>Keine Hilfedatei angegeben; erwartet wird &quot;DATEI&quot; [close | KONTEXT | &quot;SEITE&quot;] [/defpos:X,Y[,B,H[,stayontop]]]</translation>
    </message>
    <message>
        <source>Unknown option: &quot;%1&quot;</source>
        <translation>Unbekannte Option: „%1“</translation>
    </message>
    <message>
        <source>The option &quot;%1&quot; needs a help file</source>
        <translation>Die Option „%1“ braucht eine Hilfedatei</translation>
    </message>
    <message>
        <source>Nothing may follow the documentation set&apos;s option: &quot;%1&quot;</source>
        <translation>Nach der Option der Dokumentationssammlung darf nichts folgen: „%1“</translation>
    </message>
    <message>
        <source>Usage: %1 FILE [close | CONTEXT | PAGE] [/defpos:X,Y[,W,H[,stayontop]]]
       %1 &apos;&quot;FILE&quot; [close | CONTEXT | &quot;PAGE&quot;] [/defpos:X,Y[,W,H[,stayontop]]]&apos;
       %1 --add-to-set FILE | --remove-from-set FILE | --list-set
       %1 --help | --version
Shows the Varnel help file FILE in a window: its contents, the page of the help context CONTEXT, or
the page PAGE (such as index.html?topic1.html#anchor1); &quot;close&quot; closes its window. /defpos: puts
the window&apos;s outer frame at X,Y, W by H device pixels in size, kept above other windows with
stayontop. The second form, one argument with the names in quotes, is the one applications use.
--add-to-set and --remove-from-set change your documentation set, the help files shown together in
one window; --list-set lists them. Use -- before a FILE whose name begins with &apos;-&apos;.
</source>
        <translation>Aufruf: %1 DATEI [close | KONTEXT | SEITE] [/defpos:X,Y[,B,H[,stayontop]]]
        %1 &apos;&quot;DATEI&quot; [close | KONTEXT | &quot;SEITE&quot;] [/defpos:X,Y[,B,H[,stayontop]]]&apos;
        %1 --add-to-set DATEI | --remove-from-set DATEI | --list-set
        %1 --help | --version
Zeigt die Varnel-Hilfedatei DATEI in einem Fenster: ihren Inhalt, die Seite des Hilfekontexts
KONTEXT oder die Seite SEITE (etwa index.html?topic1.html#anchor1); „close“ schließt ihr Fenster.
/defpos: legt den äußeren Rahmen des Fensters an X,Y, B mal H Gerätepixel groß, mit stayontop
über den anderen Fenstern. Die zweite Form, ein Argument mit den Namen in Anführungszeichen,
ist die, die Anwendungen verwenden. --add-to-set und --remove-from-set ändern Ihre
Dokumentationssammlung, die Hilfedateien, die zusammen in einem Fenster stehen; --list-set listet
sie auf. Vor einer DATEI, deren Name mit „-“ beginnt, steht --.
</translation>
    </message>
</context>
<context>
    <name>Brivex::Protocol</name>
    <message>
        <source>The request is cut off</source>
        <translation>Die Anfrage ist abgeschnitten</translation>
    </message>
    <message>
        <source>Unable to create a local socket: %1</source>
        <translation>Ein lokaler Socket kann nicht angelegt werden: %1</translation>
    </message>
    <message>
        <source>The socket path &quot;%1&quot; is longer than a local socket address can hold</source>
        <translation>Der Socket-Pfad „%1“ ist länger, als eine lokale Socket-Adresse fassen kann</translation>
    </message>
    <message>
        <source>Unable to send the request to the running viewer: %1</source>
        <translation>Die Anfrage kann nicht an den laufenden Viewer gesendet werden: %1</translation>
    </message>
    <message>
        <source>Unable to open the socket&apos;s directory &quot;%1&quot;: %2</source>
        <translation>Das Verzeichnis des Sockets „%1“ kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>Unable to keep the socket&apos;s directory &quot;%1&quot; to this user: %2</source>
        <translation>Das Verzeichnis des Sockets „%1“ kann nicht diesem Benutzer allein vorbehalten werden: %2</translation>
    </message>
    <message>
        <source>Unable to keep the socket&apos;s directory &quot;%1&quot; to this user: owned by another user</source>
        <translation>Das Verzeichnis des Sockets „%1“ kann nicht diesem Benutzer allein vorbehalten werden: es gehört einem anderen Benutzer</translation>
    </message>
    <message>
        <source>Unable to keep the socket&apos;s directory &quot;%1&quot; to this user: others may enter it, and it cannot be closed to them: %2</source>
        <translation>Das Verzeichnis des Sockets „%1“ kann nicht diesem Benutzer allein vorbehalten werden: andere dürfen es betreten, und es lässt sich ihnen nicht verschließen: %2</translation>
    </message>
    <message>
        <source>Unable to remove the old socket &quot;%1&quot;: %2</source>
        <translation>Der alte Socket „%1“ kann nicht entfernt werden: %2</translation>
    </message>
    <message>
        <source>Unable to bind the socket &quot;%1&quot;: %2</source>
        <translation>Der Socket „%1“ kann nicht gebunden werden: %2</translation>
    </message>
    <message>
        <source>Unable to make the socket &quot;%1&quot; the user&apos;s alone: %2</source>
        <translation>Der Socket „%1“ kann nicht dem Benutzer allein vorbehalten werden: %2</translation>
    </message>
    <message>
        <source>Unable to listen on the socket &quot;%1&quot;: %2</source>
        <translation>Am Socket „%1“ kann nicht gelauscht werden: %2</translation>
    </message>
    <message>
        <source>Unable to tell who sent a request: %1</source>
        <translation>Es ist nicht festzustellen, wer eine Anfrage gesendet hat: %1</translation>
    </message>
    <message>
        <source>Unable to reach the running viewer at &quot;%1&quot;: %2</source>
        <translation>Der laufende Viewer ist unter „%1“ nicht zu erreichen: %2</translation>
    </message>
    <message>
        <source>The running viewer did not answer within %1 ms</source>
        <translation>Der laufende Viewer hat nicht innerhalb von %1 ms geantwortet</translation>
    </message>
    <message>
        <source>Unable to wait for the running viewer&apos;s answer: %1</source>
        <translation>Auf die Antwort des laufenden Viewers kann nicht gewartet werden: %1</translation>
    </message>
    <message>
        <source>Unknown request action &quot;%1&quot;</source>
        <translation>Unbekannte Anfrageaktion „%1“</translation>
    </message>
    <message>
        <source>Expected a number in the request, got &quot;%1&quot;</source>
        <translation>In der Anfrage wurde eine Zahl erwartet, doch sie enthält „%1“</translation>
    </message>
    <message>
        <source>The message is %1 bytes long, more than the %2 a frame carries</source>
        <translation>Die Nachricht ist %1 Bytes lang, mehr als die %2, die ein Rahmen trägt</translation>
    </message>
    <message>
        <source>The message does not start with &quot;%1&quot;</source>
        <translation>Die Nachricht beginnt nicht mit „%1“</translation>
    </message>
    <message>
        <source>The message announces %1 bytes, more than the %2 a frame carries</source>
        <translation>Die Nachricht kündigt %1 Bytes an, mehr als die %2, die ein Rahmen trägt</translation>
    </message>
    <message>
        <source>A field&apos;s length is cut off</source>
        <translation>Die Länge eines Feldes ist abgeschnitten</translation>
    </message>
    <message>
        <source>A field announces %1 bytes, but only %2 follow</source>
        <translation>Ein Feld kündigt %1 Bytes an, doch nur %2 folgen</translation>
    </message>
    <message>
        <source>A request has %1 fields, this one %2</source>
        <translation>Eine Anfrage hat %1 Felder, diese %2</translation>
    </message>
    <message>
        <source>The running viewer&apos;s answer is not one it gives</source>
        <translation>Die Antwort des laufenden Viewers ist keine, die er gibt</translation>
    </message>
</context>
<context>
    <name>Brivex::SetNavigation</name>
    <message>
        <source>%1 — %2</source>
        <translation>%1 — %2</translation>
    </message>
</context>
<context>
    <name>Brivex::Start</name>
    <message>
        <source>The program was started without a program name to hold its presence under</source>
        <translation>Das Programm wurde ohne einen Programmnamen gestartet, unter dem es seine Anwesenheit halten kann</translation>
    </message>
    <message>
        <source>Unable to find the working directory to locate &quot;%1&quot;</source>
        <translation>Das Arbeitsverzeichnis, in dem „%1“ zu finden wäre, ist nicht zu ermitteln</translation>
    </message>
    <message>
        <source>Unable to find the program&apos;s own file to load its window module beside it</source>
        <translation>Die eigene Datei des Programms, neben der sein Fenstermodul liegt, ist nicht zu finden</translation>
    </message>
    <message>
        <source>Unable to load the window module &quot;%1&quot;: %2</source>
        <translation>Das Fenstermodul „%1“ kann nicht geladen werden: %2</translation>
    </message>
    <message>
        <source>The window module &quot;%1&quot; has no entry %2</source>
        <translation>Dem Fenstermodul „%1“ fehlt der Einsprungpunkt %2</translation>
    </message>
    <message>
        <source>Unable to note the close of &quot;%1&quot; for a show still on its way</source>
        <translation>Das Schließen von „%1“ kann für ein noch unterwegs befindliches Anzeigen nicht vermerkt werden</translation>
    </message>
    <message>
        <source>Unable to reach the running viewer or to become it within %1 s</source>
        <translation>Der laufende Viewer ist innerhalb von %1 s weder zu erreichen, noch kann dieser Start zum Viewer werden</translation>
    </message>
</context>
<context>
    <name>Brivex::TBookmarksDialog</name>
    <message>
        <source>Bookmarks</source>
        <translation>Lesezeichen</translation>
    </message>
    <message>
        <source>&amp;Bookmarks in this help file:</source>
        <translation>&amp;Lesezeichen in dieser Hilfedatei:</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>&amp;Öffnen</translation>
    </message>
    <message>
        <source>&amp;Rename</source>
        <translation>&amp;Umbenennen</translation>
    </message>
    <message>
        <source>Re&amp;move</source>
        <translation>&amp;Entfernen</translation>
    </message>
    <message>
        <source>Shows the bookmarked page (Enter)</source>
        <translation>Zeigt die Seite des Lesezeichens (Eingabetaste)</translation>
    </message>
    <message>
        <source>Gives the bookmark another name (F2)</source>
        <translation>Gibt dem Lesezeichen einen anderen Namen (F2)</translation>
    </message>
    <message>
        <source>Deletes the bookmark (Delete)</source>
        <translation>Löscht das Lesezeichen (Entf)</translation>
    </message>
</context>
<context>
    <name>Brivex::TContentsTab</name>
    <message>
        <source>Contents</source>
        <translation>Inhalt</translation>
    </message>
</context>
<context>
    <name>Brivex::TFindBar</name>
    <message>
        <source>Find in page</source>
        <translation>Auf der Seite suchen</translation>
    </message>
    <message>
        <source>Enter: next match, Shift+Enter: previous match, Escape: close</source>
        <translation>Eingabetaste: nächster Treffer, Umschalt+Eingabetaste: vorheriger Treffer, Esc: schließen</translation>
    </message>
    <message>
        <source>Matches</source>
        <translation>Treffer</translation>
    </message>
    <message>
        <source>Previous match</source>
        <translation>Vorheriger Treffer</translation>
    </message>
    <message>
        <source>Previous match (Shift+F3)</source>
        <translation>Vorheriger Treffer (Umschalt+F3)</translation>
    </message>
    <message>
        <source>Next match</source>
        <translation>Nächster Treffer</translation>
    </message>
    <message>
        <source>Next match (F3)</source>
        <translation>Nächster Treffer (F3)</translation>
    </message>
    <message>
        <source>&amp;Whole words</source>
        <translation>Ganze &amp;Wörter</translation>
    </message>
    <message>
        <source>Close the find bar</source>
        <translation>Suchleiste schließen</translation>
    </message>
    <message>
        <source>Close (Escape)</source>
        <translation>Schließen (Esc)</translation>
    </message>
    <message>
        <source>Not found</source>
        <translation>Nicht gefunden</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 von %2</translation>
    </message>
    <message numerus="yes">
        <source>%n match(es)</source>
        <translation>
            <numerusform>%n Treffer</numerusform>
            <numerusform>%n Treffer</numerusform>
        </translation>
    </message>
    <message>
        <source>&amp;Match case</source>
        <translation>Groß-/&amp;Kleinschreibung</translation>
    </message>
</context>
<context>
    <name>Brivex::THelpWindow</name>
    <message>
        <source>The page &quot;%1&quot; is not in this help file; showing the contents instead.</source>
        <translation>Die Seite „%1“ ist nicht in dieser Hilfedatei; stattdessen wird der Inhalt gezeigt.</translation>
    </message>
    <message>
        <source>The help context %1 is not in this help file; showing the contents instead.</source>
        <translation>Der Hilfekontext %1 ist nicht in dieser Hilfedatei; stattdessen wird der Inhalt gezeigt.</translation>
    </message>
    <message>
        <source>No program on this desktop opens the link %1</source>
        <translation>Kein Programm auf diesem Desktop öffnet den Verweis %1</translation>
    </message>
    <message>
        <source>Links that lead outside the help file are not followed: %1</source>
        <translation>Verweisen aus der Hilfedatei hinaus wird nicht gefolgt: %1</translation>
    </message>
    <message>
        <source>&amp;Print…</source>
        <translation>&amp;Drucken …</translation>
    </message>
    <message>
        <source>Print Pre&amp;view…</source>
        <translation>Druck&amp;vorschau …</translation>
    </message>
    <message>
        <source>&amp;Export as PDF…</source>
        <translation>Als PDF &amp;exportieren …</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>&amp;Alles auswählen</translation>
    </message>
    <message>
        <source>&amp;Find in Page…</source>
        <translation>Auf der Seite &amp;suchen …</translation>
    </message>
    <message>
        <source>Find &amp;Next</source>
        <translation>&amp;Weitersuchen</translation>
    </message>
    <message>
        <source>Find Pre&amp;vious</source>
        <translation>&amp;Rückwärts suchen</translation>
    </message>
    <message>
        <source>Pr&amp;eferences…</source>
        <translation>&amp;Einstellungen …</translation>
    </message>
    <message>
        <source>&amp;Contents, Index and Search</source>
        <translation>&amp;Inhalt, Index und Suche</translation>
    </message>
    <message>
        <source>Zoom &amp;In</source>
        <translation>&amp;Vergrößern</translation>
    </message>
    <message>
        <source>Zoom &amp;Out</source>
        <translation>Ver&amp;kleinern</translation>
    </message>
    <message>
        <source>&amp;Normal Size</source>
        <translation>&amp;Normalgröße</translation>
    </message>
    <message>
        <source>&amp;Back</source>
        <translation>&amp;Zurück</translation>
    </message>
    <message>
        <source>&amp;Forward</source>
        <translation>&amp;Vor</translation>
    </message>
    <message>
        <source>&amp;Start Page</source>
        <translation>&amp;Startseite</translation>
    </message>
    <message>
        <source>&amp;Previous Page</source>
        <translation>V&amp;orherige Seite</translation>
    </message>
    <message>
        <source>&amp;Next Page</source>
        <translation>&amp;Nächste Seite</translation>
    </message>
    <message>
        <source>&amp;Add Bookmark</source>
        <translation>Lesezeichen &amp;hinzufügen</translation>
    </message>
    <message>
        <source>&amp;Manage Bookmarks…</source>
        <translation>Lesezeichen &amp;verwalten …</translation>
    </message>
    <message>
        <source>&amp;About Brivex</source>
        <translation>&amp;Über Brivex</translation>
    </message>
    <message>
        <source>Menu bar</source>
        <translation>Menüleiste</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>&amp;Go</source>
        <translation>&amp;Gehe zu</translation>
    </message>
    <message>
        <source>&amp;Earlier Pages</source>
        <translation>&amp;Frühere Seiten</translation>
    </message>
    <message>
        <source>&amp;Later Pages</source>
        <translation>S&amp;pätere Seiten</translation>
    </message>
    <message>
        <source>&amp;Bookmarks</source>
        <translation>&amp;Lesezeichen</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>About &amp;Qt</source>
        <translation>Über &amp;Qt</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>Werkzeuge</translation>
    </message>
    <message>
        <source>Goes back one page; its menu lists the earlier pages</source>
        <translation>Geht eine Seite zurück; sein Menü listet die früheren Seiten</translation>
    </message>
    <message>
        <source>Goes forward one page; its menu lists the later pages</source>
        <translation>Geht eine Seite vor; sein Menü listet die späteren Seiten</translation>
    </message>
    <message>
        <source>No earlier pages</source>
        <translation>Keine früheren Seiten</translation>
    </message>
    <message>
        <source>No later pages</source>
        <translation>Keine späteren Seiten</translation>
    </message>
    <message>
        <source>Status bar</source>
        <translation>Statusleiste</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>The page&apos;s size against the normal one; Ctrl+0 goes back to it</source>
        <translation>Die Größe der Seite gegenüber der normalen; Strg+0 stellt sie wieder her</translation>
    </message>
    <message>
        <source>Zoom %1%</source>
        <translation>Zoom %1 %</translation>
    </message>
    <message>
        <source>Copy &amp;Link</source>
        <translation>&amp;Verweis kopieren</translation>
    </message>
    <message>
        <source>About Brivex</source>
        <translation>Über Brivex</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;b&gt;Brivex %1&lt;/b&gt;&lt;/p&gt;&lt;p&gt;Shows Varnel help files: their pages, contents, keyword index and full-text search.&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;b&gt;Brivex %1&lt;/b&gt;&lt;/p&gt;&lt;p&gt;Zeigt Varnel-Hilfedateien: ihre Seiten, ihren Inhalt, ihren Stichwortindex und ihre Volltextsuche.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Bookmarked &quot;%1&quot;</source>
        <translation>Lesezeichen für „%1“ gesetzt</translation>
    </message>
    <message>
        <source>This page is among the bookmarks already</source>
        <translation>Diese Seite ist bereits unter den Lesezeichen</translation>
    </message>
    <message>
        <source>Export as PDF</source>
        <translation>Als PDF exportieren</translation>
    </message>
    <message>
        <source>PDF files (*.pdf)</source>
        <translation>PDF-Dateien (*.pdf)</translation>
    </message>
    <message>
        <source>Exported to %1</source>
        <translation>Exportiert nach %1</translation>
    </message>
    <message>
        <source>The help file changed on disk and cannot be read as it is now: %1</source>
        <translation>Die Hilfedatei wurde auf der Festplatte geändert und kann so, wie sie jetzt ist, nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>The help file changed on disk; it is shown as it is now.</source>
        <translation>Die Hilfedatei wurde auf der Festplatte geändert; sie wird so gezeigt, wie sie jetzt ist.</translation>
    </message>
    <message>
        <source>Show Con&amp;tents</source>
        <translation>Inhal&amp;t zeigen</translation>
    </message>
    <message>
        <source>Show In&amp;dex</source>
        <translation>In&amp;dex zeigen</translation>
    </message>
    <message>
        <source>Show &amp;Search</source>
        <translation>&amp;Suche zeigen</translation>
    </message>
    <message>
        <source>S&amp;ync with Contents</source>
        <translation>Mit Inhalt &amp;abgleichen</translation>
    </message>
    <message>
        <source>The contents does not list this page</source>
        <translation>Das Inhaltsverzeichnis führt diese Seite nicht auf</translation>
    </message>
    <message>
        <source>Help files of the documentation set that cannot be read are left out: %1</source>
        <translation>Hilfedateien der Dokumentationssammlung, die sich nicht lesen lassen, fehlen: %1</translation>
    </message>
    <message>
        <source>The link leads into the help file &quot;%1&quot;, which is not in your documentation set: %2</source>
        <translation>Der Verweis führt in die Hilfedatei „%1“, die nicht in Ihrer Dokumentationssammlung ist: %2</translation>
    </message>
    <message>
        <source>&amp;New Tab</source>
        <translation>&amp;Neuer Tab</translation>
    </message>
    <message>
        <source>Close &amp;Tab</source>
        <translation>Tab &amp;schließen</translation>
    </message>
    <message>
        <source>&amp;Close Window</source>
        <translation>&amp;Fenster schließen</translation>
    </message>
    <message>
        <source>Ne&amp;xt Tab</source>
        <translation>Nächster Ta&amp;b</translation>
    </message>
    <message>
        <source>Pre&amp;vious Tab</source>
        <translation>Vorheri&amp;ger Tab</translation>
    </message>
    <message>
        <source>Open Link in New &amp;Tab</source>
        <translation>Verweis in neuem &amp;Tab öffnen</translation>
    </message>
</context>
<context>
    <name>Brivex::TIndexTab</name>
    <message>
        <source>Type a keyword</source>
        <translation>Stichwort eingeben</translation>
    </message>
    <message>
        <source>Keyword</source>
        <translation>Stichwort</translation>
    </message>
    <message>
        <source>Narrows the index to the keywords that start with what is typed; Enter shows the selected keyword&apos;s page</source>
        <translation>Beschränkt den Index auf die Stichwörter, die mit der Eingabe beginnen; die Eingabetaste zeigt die Seite des gewählten Stichworts</translation>
    </message>
    <message>
        <source>Keywords</source>
        <translation>Stichwörter</translation>
    </message>
    <message>
        <source>This help file has no keyword index</source>
        <translation>Diese Hilfedatei hat keinen Stichwortindex</translation>
    </message>
</context>
<context>
    <name>Brivex::TNavigationPane</name>
    <message>
        <source>Contents</source>
        <translation>Inhalt</translation>
    </message>
    <message>
        <source>Index</source>
        <translation>Index</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Suche</translation>
    </message>
    <message>
        <source>Contents, index and search</source>
        <translation>Inhalt, Index und Suche</translation>
    </message>
</context>
<context>
    <name>Brivex::TNoticeLine</name>
    <message>
        <source>Notice</source>
        <translation>Hinweis</translation>
    </message>
    <message>
        <source>Close the notice</source>
        <translation>Hinweis schließen</translation>
    </message>
</context>
<context>
    <name>Brivex::TPageResources</name>
    <message>
        <source>The page &quot;%1&quot; is not shown: %2.</source>
        <translation>Die Seite „%1“ wird nicht gezeigt: %2.</translation>
    </message>
    <message>
        <source>the style sheet &quot;%1&quot; is not used: %2</source>
        <translation>das Stylesheet „%1“ wird nicht verwendet: %2</translation>
    </message>
    <message>
        <source>style sheets beyond what a page may load are not used</source>
        <translation>Stylesheets über das hinaus, was eine Seite laden darf, werden nicht verwendet</translation>
    </message>
    <message>
        <source>pictures larger than %1 by %2 pixels are not shown</source>
        <translation>Bilder größer als %1 × %2 Pixel werden nicht gezeigt</translation>
    </message>
    <message>
        <source>pictures beyond the memory a page may use are not shown</source>
        <translation>Bilder über den Speicher hinaus, den eine Seite belegen darf, werden nicht gezeigt</translation>
    </message>
    <message>
        <source>Parts of this page are left out: %1.</source>
        <translation>Teile dieser Seite werden ausgelassen: %1.</translation>
    </message>
</context>
<context>
    <name>Brivex::TPageTabs</name>
    <message>
        <source>Open pages</source>
        <translation>Geöffnete Seiten</translation>
    </message>
    <message>
        <source>Close %1</source>
        <translation>%1 schließen</translation>
    </message>
    <message>
        <source>Close this page&apos;s tab</source>
        <translation>Den Tab dieser Seite schließen</translation>
    </message>
</context>
<context>
    <name>Brivex::TPageView</name>
    <message>
        <source>Page</source>
        <translation>Seite</translation>
    </message>
    <message>
        <source>This page is too long to be shown whole at this text size and width: it ends early. Make the text smaller or the window wider to see more of it.</source>
        <translation>Diese Seite ist zu lang, um in dieser Schriftgröße und Breite ganz gezeigt zu werden: Sie endet vorzeitig. Verkleinern Sie die Schrift oder verbreitern Sie das Fenster, um mehr von ihr zu sehen.</translation>
    </message>
</context>
<context>
    <name>Brivex::TPreferencesDialog</name>
    <message>
        <source>Preferences</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Page</source>
        <translation>Seite</translation>
    </message>
    <message>
        <source>The font the pages are shown in, where a page does not choose its own</source>
        <translation>Die Schriftart der Seiten, wo eine Seite keine eigene wählt</translation>
    </message>
    <message>
        <source> pt</source>
        <translation> pt</translation>
    </message>
    <message>
        <source>Font size</source>
        <translation>Schriftgröße</translation>
    </message>
    <message>
        <source>In points, at the normal zoom</source>
        <translation>In Punkt, beim normalen Zoom</translation>
    </message>
    <message>
        <source>Font &amp;size:</source>
        <translation>Schrift&amp;größe:</translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation>Erscheinungsbild</translation>
    </message>
    <message>
        <source>Follow the system</source>
        <translation>Wie das System</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Hell</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>Dunkel</translation>
    </message>
    <message>
        <source>Light or dark windows; in a dark appearance pages are recoloured to stay readable</source>
        <translation>Helle oder dunkle Fenster; bei dunklem Erscheinungsbild werden Seiten umgefärbt, damit sie lesbar bleiben</translation>
    </message>
    <message>
        <source>&amp;Colours:</source>
        <translation>&amp;Farben:</translation>
    </message>
    <message>
        <source>Sans-serif font</source>
        <translation>Serifenlose Schrift</translation>
    </message>
    <message>
        <source>Serif font</source>
        <translation>Serifenschrift</translation>
    </message>
    <message>
        <source>Shown wherever a page asks for a serif font</source>
        <translation>Überall dort, wo eine Seite eine Serifenschrift verlangt</translation>
    </message>
    <message>
        <source>Monospace font</source>
        <translation>Monospace-Schrift</translation>
    </message>
    <message>
        <source>Shown wherever a page asks for a monospace font, as for code</source>
        <translation>Überall dort, wo eine Seite eine Monospace-Schrift verlangt, etwa für Code</translation>
    </message>
    <message>
        <source>Smallest font size</source>
        <translation>Kleinste Schriftgröße</translation>
    </message>
    <message>
        <source>No text of a page is shown smaller, whatever size the page asks for</source>
        <translation>Kein Text einer Seite wird kleiner gezeigt, welche Größe die Seite auch verlangt</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keine</translation>
    </message>
    <message>
        <source>Sans-serif &amp;font:</source>
        <translation>&amp;Serifenlose Schrift:</translation>
    </message>
    <message>
        <source>S&amp;erif font:</source>
        <translation>S&amp;erifenschrift:</translation>
    </message>
    <message>
        <source>&amp;Monospace font:</source>
        <translation>&amp;Monospace-Schrift:</translation>
    </message>
    <message>
        <source>Smalles&amp;t size:</source>
        <translation>&amp;Kleinste Größe:</translation>
    </message>
    <message>
        <source>&amp;Restore Defaults</source>
        <translation>&amp;Voreinstellungen</translation>
    </message>
    <message>
        <source>Preferences pages</source>
        <translation>Seiten der Einstellungen</translation>
    </message>
    <message>
        <source>&amp;Page</source>
        <translation>Sei&amp;te</translation>
    </message>
    <message>
        <source>&amp;Documentation</source>
        <translation>&amp;Dokumentation</translation>
    </message>
    <message>
        <source>&amp;Help files shown together in one window:</source>
        <translation>&amp;Hilfedateien, zusammen in einem Fenster gezeigt:</translation>
    </message>
    <message>
        <source>Documentation set</source>
        <translation>Dokumentationssammlung</translation>
    </message>
    <message>
        <source>Their contents side by side, their index and search as one, and links between them followed</source>
        <translation>Ihre Inhalte nebeneinander, ihr Index und ihre Suche in einem, und Verweise zwischen ihnen verfolgt</translation>
    </message>
    <message>
        <source>&amp;Add…</source>
        <translation>Hin&amp;zufügen…</translation>
    </message>
    <message>
        <source>Adds help files to the documentation set</source>
        <translation>Fügt der Dokumentationssammlung Hilfedateien hinzu</translation>
    </message>
    <message>
        <source>Remo&amp;ve</source>
        <translation>Entfe&amp;rnen</translation>
    </message>
    <message>
        <source>Takes the selected help files out of the documentation set</source>
        <translation>Nimmt die gewählten Hilfedateien aus der Dokumentationssammlung</translation>
    </message>
    <message>
        <source>Documentation set notice</source>
        <translation>Hinweis zur Dokumentationssammlung</translation>
    </message>
    <message>
        <source>Add Help Files</source>
        <translation>Hilfedateien hinzufügen</translation>
    </message>
    <message>
        <source>Varnel help files (*.varnel);;All files (*)</source>
        <translation>Varnel-Hilfedateien (*.varnel);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Not added, as no help file that can be read: %1</source>
        <translation>Nicht hinzugefügt, da keine lesbare Hilfedatei: %1</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Tabs</source>
        <translation>Tabs</translation>
    </message>
    <message>
        <source>Re&amp;open the pages left open, at the next start</source>
        <translation>&amp;Zuletzt offene Seiten beim nächsten Start wieder öffnen</translation>
    </message>
    <message>
        <source>Reopen the pages left open</source>
        <translation>Zuletzt offene Seiten wieder öffnen</translation>
    </message>
    <message>
        <source>A help file shows again, in tabs, the pages that were open when its window closed</source>
        <translation>Eine Hilfedatei zeigt in Tabs wieder die Seiten, die offen waren, als ihr Fenster geschlossen wurde</translation>
    </message>
</context>
<context>
    <name>Brivex::TRequestListener</name>
    <message>
        <source>Refused a request from user %1 (process %2): only the user running the viewer may send it requests</source>
        <translation>Anfrage von Benutzer %1 (Prozess %2) abgewiesen: nur der Benutzer, unter dem der Viewer läuft, darf ihm Anfragen senden</translation>
    </message>
    <message>
        <source>The request could not be read: %1</source>
        <translation>Die Anfrage konnte nicht gelesen werden: %1</translation>
    </message>
</context>
<context>
    <name>Brivex::TSearchTab</name>
    <message>
        <source>Search words</source>
        <translation>Suchwörter</translation>
    </message>
    <message>
        <source>Searches the pages as you type; Enter shows the selected result</source>
        <translation>Durchsucht die Seiten während der Eingabe; die Eingabetaste zeigt das gewählte Ergebnis</translation>
    </message>
    <message>
        <source>Search status</source>
        <translation>Suchstatus</translation>
    </message>
    <message>
        <source>Search results</source>
        <translation>Suchergebnisse</translation>
    </message>
    <message>
        <source>This help file has no search index.</source>
        <translation>Diese Hilfedatei hat keinen Suchindex.</translation>
    </message>
    <message>
        <source>Nothing found.</source>
        <translation>Nichts gefunden.</translation>
    </message>
    <message>
        <source>Clear the search</source>
        <translation>Suche leeren</translation>
    </message>
    <message numerus="yes">
        <source>More than %n page(s) found.</source>
        <translation>
            <numerusform>Mehr als %n Seite gefunden.</numerusform>
            <numerusform>Mehr als %n Seiten gefunden.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n page(s) found.</source>
        <translation>
            <numerusform>%n Seite gefunden.</numerusform>
            <numerusform>%n Seiten gefunden.</numerusform>
        </translation>
    </message>
    <message>
        <source>Words, &quot;a phrase&quot;, OR, -word, title:word, word*</source>
        <translation>Wörter, „eine Wortfolge“, OR, -Wort, title:Wort, Wort*</translation>
    </message>
    <message>
        <source>&lt;p&gt;Pages that hold every word are found, other forms of a word too; the word being typed matches the words it begins.&lt;/p&gt;&lt;p&gt;&lt;b&gt;&quot;a phrase&quot;&lt;/b&gt; the words in this order&lt;br&gt;&lt;b&gt;one OR other&lt;/b&gt; either of them&lt;br&gt;&lt;b&gt;-word&lt;/b&gt; pages without the word&lt;br&gt;&lt;b&gt;title:word&lt;/b&gt; the word in the page&apos;s title&lt;br&gt;&lt;b&gt;word*&lt;/b&gt; the words it begins&lt;/p&gt;&lt;p&gt;Pages whose titles begin with what is typed come first.&lt;/p&gt;</source>
        <translation>&lt;p&gt;Gefunden werden Seiten, die jedes Wort enthalten, auch in anderen Formen; das Wort, das gerade getippt wird, findet auch die Wörter, die mit ihm beginnen.&lt;/p&gt;&lt;p&gt;&lt;b&gt;&quot;eine Wortfolge&quot;&lt;/b&gt; die Wörter in dieser Reihenfolge&lt;br&gt;&lt;b&gt;eins OR anderes&lt;/b&gt; eines von beiden&lt;br&gt;&lt;b&gt;-Wort&lt;/b&gt; Seiten ohne das Wort&lt;br&gt;&lt;b&gt;title:Wort&lt;/b&gt; das Wort im Titel der Seite&lt;br&gt;&lt;b&gt;Wort*&lt;/b&gt; die Wörter, die mit ihm beginnen&lt;/p&gt;&lt;p&gt;Seiten, deren Titel mit dem Getippten beginnt, stehen vorn.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Search failed: %1</source>
        <translation>Die Suche ist fehlgeschlagen: %1</translation>
    </message>
</context>
<context>
    <name>Brivex::TTopicChooser</name>
    <message>
        <source>Choose a Topic</source>
        <translation>Thema wählen</translation>
    </message>
    <message>
        <source>The keyword “%1” is on several pages. &amp;Choose one to show:</source>
        <translation>Das Stichwort „%1“ steht auf mehreren Seiten. &amp;Wählen Sie eine:</translation>
    </message>
    <message>
        <source>Topics</source>
        <translation>Themen</translation>
    </message>
    <message>
        <source>The pages the keyword “%1” leads to</source>
        <translation>Die Seiten, zu denen das Stichwort „%1“ führt</translation>
    </message>
    <message>
        <source>&amp;Show</source>
        <translation>&amp;Zeigen</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>Narrows the list to the topics whose titles hold what is typed</source>
        <translation>Zeigt nur die Themen, deren Titel das Eingegebene enthalten</translation>
    </message>
    <message>
        <source>&amp;Filter:</source>
        <translation>&amp;Filtern:</translation>
    </message>
</context>
<context>
    <name>Brivex::TViewerInstance</name>
    <message>
        <source>%1 - Error</source>
        <translation>%1 – Fehler</translation>
    </message>
</context>
<context>
    <name>QPrintDialog</name>
    <message>
        <source>Print</source>
        <translation>Drucken</translation>
    </message>
</context>
<context>
    <name>Varnel::HelpFile</name>
    <message>
        <source>The manifest of the help file %1 is unusable: %2</source>
        <translation>Das Manifest der Hilfedatei %1 ist unbrauchbar: %2</translation>
    </message>
    <message>
        <source>Unable to open the help file %1: %2</source>
        <translation>Die Hilfedatei %1 kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>The help file %1 is not a regular file</source>
        <translation>Die Hilfedatei %1 ist keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>The help file %1 is not a readable help archive: %2</source>
        <translation>Die Hilfedatei %1 ist kein lesbares Hilfearchiv: %2</translation>
    </message>
    <message>
        <source>The help file %1 holds more than one entry named %2</source>
        <translation>Die Hilfedatei %1 enthält mehr als einen Eintrag namens %2</translation>
    </message>
    <message>
        <source>The page table of the help file %1 is damaged: %2</source>
        <translation>Die Seitentabelle der Hilfedatei %1 ist beschädigt: %2</translation>
    </message>
    <message>
        <source>The help file %1 lacks the group of pages %2</source>
        <translation>Der Hilfedatei %1 fehlt die Seitengruppe %2</translation>
    </message>
    <message>
        <source>Unable to read %1 from the help file %2: %3</source>
        <translation>%1 kann nicht aus der Hilfedatei %2 gelesen werden: %3</translation>
    </message>
    <message>
        <source>The help file %1 has no manifest %2</source>
        <translation>Die Hilfedatei %1 hat kein Manifest %2</translation>
    </message>
    <message>
        <source>The manifest of the help file %1 has no &quot;start&quot; naming a page in the file</source>
        <translation>Das Manifest der Hilfedatei %1 hat kein „start“, das eine Seite der Datei nennt</translation>
    </message>
    <message>
        <source>The help file %1 would unpack to %2 bytes, more than the %3 a file of its size may unpack to</source>
        <translation>Die Hilfedatei %1 würde sich auf %2 Bytes entpacken, mehr als die %3, die eine Datei ihrer Größe haben darf</translation>
    </message>
</context>
</TS>
