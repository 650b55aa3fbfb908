<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>Display</name>
    <message>
        <source>cannot open display: DISPLAY is not set</source>
        <extracomment>Why the program could not start: no X display is named.</extracomment>
        <translation>Anzeige kann nicht geöffnet werden: DISPLAY ist nicht gesetzt</translation>
    </message>
    <message>
        <source>cannot open display &apos;%1&apos;</source>
        <extracomment>Why the program could not start; %1 is the X display&apos;s name (&quot;:0&quot;).</extracomment>
        <translation>Anzeige „%1“ kann nicht geöffnet werden</translation>
    </message>
    <message>
        <source>the Qt platform plugin &apos;%1&apos; is not installed (Debian package %2)</source>
        <extracomment>%1 is a Qt platform&apos;s name (&quot;wayland&quot;), %2 the Debian package that holds it.</extracomment>
        <translation>das Qt-Plattform-Plugin „%1“ ist nicht installiert (Debian-Paket %2)</translation>
    </message>
    <message>
        <source>the Qt platform plugin &apos;%1&apos; is not installed</source>
        <extracomment>%1 is a Qt platform&apos;s name (&quot;xcb&quot;).</extracomment>
        <translation>das Qt-Plattform-Plugin „%1“ ist nicht installiert</translation>
    </message>
    <message>
        <source>cannot open the Wayland display &apos;%1&apos;</source>
        <extracomment>%1 is the Wayland display&apos;s name (&quot;wayland-0&quot;).</extracomment>
        <translation>Wayland-Anzeige „%1“ kann nicht geöffnet werden</translation>
    </message>
    <message>
        <source>no platform in QT_QPA_PLATFORM=&apos;%1&apos; can be opened: %2</source>
        <extracomment>%1 is the user&apos;s list of Qt platforms (&quot;wayland;xcb&quot;), %2 why each one cannot be opened.</extracomment>
        <translation>keine Plattform in QT_QPA_PLATFORM=&apos;%1&apos; lässt sich öffnen: %2</translation>
    </message>
    <message>
        <source>a Wayland display is there, but %1</source>
        <extracomment>%1 says which Qt platform plugin is not installed.</extracomment>
        <translation>eine Wayland-Anzeige ist vorhanden, aber %1</translation>
    </message>
    <message>
        <source>%1, and no Wayland display answers on &apos;%2&apos;</source>
        <extracomment>%1 says why no X display could be opened, %2 is the Wayland display&apos;s name (&quot;wayland-0&quot;).</extracomment>
        <translation>%1, und keine Wayland-Anzeige antwortet auf „%2“</translation>
    </message>
</context>
<context>
    <name>Errors</name>
    <message>
        <source>An unknown exception occurred</source>
        <extracomment>An error box&apos;s message for a failure that says nothing of itself.</extracomment>
        <translation>Ein unbekannter Fehler ist aufgetreten</translation>
    </message>
    <message>
        <source>Cannot make a visible window modal</source>
        <extracomment>A fault of the program, shown in an error box.</extracomment>
        <translation>Ein sichtbares Fenster kann nicht modal werden</translation>
    </message>
    <message>
        <source>List index out of bounds (%1)</source>
        <extracomment>A fault of the program, shown in an error box; %1 is the index asked for.</extracomment>
        <translation>Listenindex außerhalb des gültigen Bereichs (%1)</translation>
    </message>
    <message>
        <source>Cannot make a timer: %1</source>
        <extracomment>An error box&apos;s message when the system gives the program no timer (it is out of open files or memory); %1 is the system&apos;s reason.</extracomment>
        <translation>Es lässt sich kein Zeitgeber anlegen: %1</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>About Vantrel</source>
        <extracomment>What a screen reader calls the &quot;?&quot; button, which opens the About window. The About window&apos;s own title stays &quot;About Vantrel&quot;.</extracomment>
        <translation>Über Vantrel</translation>
    </message>
</context>
<context>
    <name>Row</name>
    <message>
        <source>Row %1 name</source>
        <extracomment>What a screen reader calls a row&apos;s name box; %1 is the row&apos;s number (1 to 11).</extracomment>
        <translation>Name für Zeile %1</translation>
    </message>
    <message>
        <source>Reset row %1</source>
        <extracomment>What a screen reader calls a row&apos;s &quot;R&quot; button, which sets its time back to zero; %1 is the row&apos;s number.</extracomment>
        <translation>Zeile %1 zurücksetzen</translation>
    </message>
    <message>
        <source>Run row %1</source>
        <extracomment>What a screen reader calls a row&apos;s check box, which runs and stops its stopwatch; %1 is the row&apos;s number.</extracomment>
        <translation>Zeile %1 starten</translation>
    </message>
</context>
<context>
    <name>Start-up</name>
    <message>
        <source>start-up failed with an unknown error</source>
        <extracomment>The one line the program prints when it could not start, for a failure that says nothing of itself.</extracomment>
        <translation>Start mit einem unbekannten Fehler gescheitert</translation>
    </message>
</context>
</TS>
