<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- A German catalogue with gaps: one text translated, one empty, one unfinished. -->
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>Row</name>
    <message>
        <source>Row %1 name</source>
        <translation>Name für Zeile %1</translation>
    </message>
    <message>
        <source>Reset row %1</source>
        <translation></translation>
    </message>
    <message>
        <source>Run row %1</source>
        <translation type="unfinished">Zeile %1 starten</translation>
    </message>
</context>
</TS>
