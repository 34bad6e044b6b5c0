<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>Varnel::HelpClient::THelpClient</name>
    <message>
        <source>Unknown error</source>
        <translation>Unbekannter Fehler</translation>
    </message>
    <message>
        <source>&amp;Help Contents</source>
        <translation>&amp;Hilfeinhalt</translation>
    </message>
    <message>
        <source>Shows the table of contents of the help</source>
        <translation>Zeigt das Inhaltsverzeichnis der Hilfe</translation>
    </message>
</context>
</TS>
