<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="cs_CZ">
<context>
    <name>BoxPanel</name>
    <message>
        <source>Box sizes, cut list and checks</source>
        <translation>Rozměry skříně, seznam dílů a kontroly</translation>
    </message>
    <message>
        <source>Box drawing</source>
        <translation>Výkres skříně</translation>
    </message>
    <message>
        <source>No box</source>
        <translation>Žádná skříň</translation>
    </message>
    <message>
        <source>A driver in free air has no box to build.</source>
        <translation>Reproduktor ve volném prostoru nemá skříň ke stavbě.</translation>
    </message>
</context>
<context>
    <name>DesignEditor</name>
    <message>
        <source>Design name</source>
        <translation>Název návrhu</translation>
    </message>
    <message>
        <source>made from the box</source>
        <translation>podle skříně</translation>
    </message>
    <message>
        <source>&amp;Name:</source>
        <translation>Ná&amp;zev:</translation>
    </message>
    <message>
        <source>Closed box</source>
        <translation>Uzavřená skříň</translation>
    </message>
    <message>
        <source>Vented box</source>
        <translation>Basreflexová skříň</translation>
    </message>
    <message>
        <source>Box type</source>
        <translation>Druh skříně</translation>
    </message>
    <message>
        <source>&amp;Box:</source>
        <translation>&amp;Typ skříně:</translation>
    </message>
    <message>
        <source>Net volume in litres</source>
        <translation>Čistý objem v litrech</translation>
    </message>
    <message>
        <source> l</source>
        <translation> l</translation>
    </message>
    <message>
        <source>&amp;Volume Vb:</source>
        <translation>&amp;Objem Vb:</translation>
    </message>
    <message>
        <source>Tuning frequency in Hz</source>
        <translation>Ladicí kmitočet v Hz</translation>
    </message>
    <message>
        <source> Hz</source>
        <translation> Hz</translation>
    </message>
    <message>
        <source>&amp;Tuning fb:</source>
        <translation>&amp;Ladění fb:</translation>
    </message>
    <message>
        <source>not given</source>
        <translation>nezadán</translation>
    </message>
    <message>
        <source>area of each vent [cm²]</source>
        <translation>plocha každého nátrubku [cm²]</translation>
    </message>
    <message>
        <source>diameter of each vent [cm]</source>
        <translation>průměr každého nátrubku [cm]</translation>
    </message>
    <message>
        <source>Vent size given as</source>
        <translation>Velikost nátrubku zadaná jako</translation>
    </message>
    <message>
        <source>Vent size</source>
        <translation>Velikost nátrubku</translation>
    </message>
    <message>
        <source>Number of vents</source>
        <translation>Počet nátrubků</translation>
    </message>
    <message>
        <source>× </source>
        <translation>× </translation>
    </message>
    <message>
        <source>&amp;Leakage</source>
        <translation>N&amp;etěsnost</translation>
    </message>
    <message>
        <source>Leakage losses</source>
        <translation>Ztráty netěsností</translation>
    </message>
    <message>
        <source>Leakage Q</source>
        <translation>Činitel jakosti netěsnosti QL</translation>
    </message>
    <message>
        <source>QL </source>
        <translation>QL </translation>
    </message>
    <message>
        <source>Losses:</source>
        <translation>Ztráty:</translation>
    </message>
    <message>
        <source>Vent speed limit in m/s</source>
        <translation>Mez rychlosti vzduchu v nátrubku v m/s</translation>
    </message>
    <message>
        <source> m/s</source>
        <translation> m/s</translation>
    </message>
    <message>
        <source>power into Znom [W]</source>
        <translation>výkon do Znom [W]</translation>
    </message>
    <message>
        <source>voltage [V RMS]</source>
        <translation>napětí [V efektivní]</translation>
    </message>
    <message>
        <source>Drive given as</source>
        <translation>Buzení zadané jako</translation>
    </message>
    <message>
        <source>Drive</source>
        <translation>Buzení</translation>
    </message>
    <message>
        <source>First high-pass filter</source>
        <translation>První horní propust</translation>
    </message>
    <message>
        <source>First high-pass frequency in Hz</source>
        <translation>Kmitočet první horní propusti v Hz</translation>
    </message>
    <message>
        <source>First high-pass Q</source>
        <translation>Činitel jakosti první horní propusti</translation>
    </message>
    <message>
        <source>Q </source>
        <translation>Q </translation>
    </message>
    <message>
        <source>Filter 1:</source>
        <translation>Filtr 1:</translation>
    </message>
    <message>
        <source>Second high-pass filter</source>
        <translation>Druhá horní propust</translation>
    </message>
    <message>
        <source>Second high-pass frequency in Hz</source>
        <translation>Kmitočet druhé horní propusti v Hz</translation>
    </message>
    <message>
        <source>Second high-pass Q</source>
        <translation>Činitel jakosti druhé horní propusti</translation>
    </message>
    <message>
        <source>Filter 2:</source>
        <translation>Filtr 2:</translation>
    </message>
    <message>
        <source>Lin&amp;kwitz transform</source>
        <translation>Lin&amp;kwitzova transformace</translation>
    </message>
    <message>
        <source>Linkwitz transform</source>
        <translation>Linkwitzova transformace</translation>
    </message>
    <message>
        <source>Linkwitz transform f0 in Hz</source>
        <translation>Linkwitzova transformace f0 v Hz</translation>
    </message>
    <message>
        <source>Linkwitz transform Q0</source>
        <translation>Linkwitzova transformace Q0</translation>
    </message>
    <message>
        <source>Linkwitz transform fp in Hz</source>
        <translation>Linkwitzova transformace fp v Hz</translation>
    </message>
    <message>
        <source>Linkwitz transform Qp</source>
        <translation>Linkwitzova transformace Qp</translation>
    </message>
    <message>
        <source>f0 </source>
        <translation>f0 </translation>
    </message>
    <message>
        <source>Q0 </source>
        <translation>Q0 </translation>
    </message>
    <message>
        <source>fp </source>
        <translation>fp </translation>
    </message>
    <message>
        <source>Qp </source>
        <translation>Qp </translation>
    </message>
    <message>
        <source> cm</source>
        <translation> cm</translation>
    </message>
    <message>
        <source> cm²</source>
        <translation> cm²</translation>
    </message>
    <message>
        <source>Free air, no box</source>
        <translation>Volný prostor, bez skříně</translation>
    </message>
    <message>
        <source>More settings</source>
        <translation>Další nastavení</translation>
    </message>
    <message>
        <source>key=value, as zunda-plot&apos;s --design takes them</source>
        <translation>klíč=hodnota, jak je bere --design programu zunda-plot</translation>
    </message>
    <message>
        <source>Settings of the engine that no field above sets, as zunda-plot&apos;s --design takes them</source>
        <translation>Nastavení výpočtu, která nenastavuje žádné pole výše, jak je bere --design programu zunda-plot</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no setting of the engine that the fields above leave open.</source>
        <translation>„%1“ není nastavení výpočtu, které pole výše nechávají volné.</translation>
    </message>
    <message>
        <source>&amp;More:</source>
        <translation>&amp;Další:</translation>
    </message>
    <message>
        <source>Vent si&amp;ze:</source>
        <translation>Nátr&amp;ubek:</translation>
    </message>
    <message>
        <source>Vent &amp;speed limit:</source>
        <translation>&amp;Mez rychlosti v nátrubku:</translation>
    </message>
    <message>
        <source>D&amp;rive:</source>
        <translation>&amp;Buzení:</translation>
    </message>
    <message>
        <source>High-pass &amp;1</source>
        <translation>Horní propust &amp;1</translation>
    </message>
    <message>
        <source>High-pass &amp;2</source>
        <translation>Horní propust &amp;2</translation>
    </message>
    <message>
        <source>&amp;Absorption</source>
        <translation>&amp;Absorpce</translation>
    </message>
    <message>
        <source>Absorption losses of a closed box</source>
        <translation>Absorpční ztráty uzavřené skříně</translation>
    </message>
    <message>
        <source>Absorption Q</source>
        <translation>Činitel jakosti absorpce QA</translation>
    </message>
    <message>
        <source>QA </source>
        <translation>QA </translation>
    </message>
    <message>
        <source>power into Re [W]</source>
        <translation>výkon do Re [W]</translation>
    </message>
    <message>
        <source>Voice &amp;coil&apos;s inductance in the response</source>
        <translation>Indukčnost &amp;cívky v odezvě</translation>
    </message>
    <message>
        <source>Voice coil&apos;s inductance in the response</source>
        <translation>Indukčnost cívky v odezvě</translation>
    </message>
    <message>
        <source>half space, in a wall (as rated)</source>
        <translation>poloprostor, ve stěně (jak je udána citlivost)</translation>
    </message>
    <message>
        <source>full space, standing free</source>
        <translation>plný prostor, volně stojící</translation>
    </message>
    <message>
        <source>quarter space, wall and floor</source>
        <translation>čtvrtprostor, stěna a podlaha</translation>
    </message>
    <message>
        <source>eighth space, in a corner</source>
        <translation>osminový prostor, v rohu</translation>
    </message>
    <message>
        <source>Radiation space</source>
        <translation>Prostor vyzařování</translation>
    </message>
    <message>
        <source>S&amp;pace:</source>
        <translation>&amp;Prostor:</translation>
    </message>
    <message>
        <source>Passive radiator</source>
        <translation>Pasivní zářič</translation>
    </message>
    <message>
        <source>Bandpass, 4th order</source>
        <translation>Pásmová propust 4. řádu</translation>
    </message>
    <message>
        <source>Bandpass, 6th order</source>
        <translation>Pásmová propust 6. řádu</translation>
    </message>
</context>
<context>
    <name>DriverPanel</name>
    <message>
        <source>Search drivers</source>
        <translation>Hledat reproduktory</translation>
    </message>
    <message>
        <source>Drivers</source>
        <translation>Reproduktory</translation>
    </message>
    <message>
        <source>Driver values</source>
        <translation>Parametry reproduktoru</translation>
    </message>
    <message>
        <source>Extended values</source>
        <translation>Rozšířené parametry</translation>
    </message>
    <message>
        <source>Extended value %1</source>
        <translation>Rozšířený parametr %1</translation>
    </message>
    <message>
        <source>No driver chosen.</source>
        <translation>Není vybrán žádný reproduktor.</translation>
    </message>
    <message>
        <source>fs %1 Hz, Qts %2, Vas %3 l, Pmax %4 W, %5 dB/1W/1m, Rdc %6 ohm, Znom %7 ohm, Sd %8 cm², Xmax %9 mm</source>
        <translation>fs %1 Hz, Qts %2, Vas %3 l, Pmax %4 W, %5 dB/1W/1m, Rdc %6 ohm, Znom %7 ohm, Sd %8 cm², Xmax %9 mm</translation>
    </message>
    <message>
        <source>%1 takes a number, not &quot;%2&quot;.</source>
        <translation>%1 musí být číslo, ne „%2“.</translation>
    </message>
    <message>
        <source>Not saved: %1</source>
        <translation>Neuloženo: %1</translation>
    </message>
    <message>
        <source>%1 of %2 saved.</source>
        <translation>%1 reproduktoru %2 uloženo.</translation>
    </message>
</context>
<context>
    <name>PlotView</name>
    <message>
        <source>Graph</source>
        <translation>Graf</translation>
    </message>
    <message>
        <source>SPL at 1 m [dB]</source>
        <translation>Akustický tlak v 1 m [dB]</translation>
    </message>
    <message>
        <source>Cone excursion, peak [mm]</source>
        <translation>Výchylka membrány, špičková [mm]</translation>
    </message>
    <message>
        <source>Air speed in the vent, peak [m/s]</source>
        <translation>Rychlost vzduchu v nátrubku, špičková [m/s]</translation>
    </message>
    <message>
        <source>Maximum SPL at 1 m [dB]</source>
        <translation>Největší akustický tlak v 1 m [dB]</translation>
    </message>
    <message>
        <source>Drive at the first limit [W]</source>
        <translation>Buzení na první mezi [W]</translation>
    </message>
    <message>
        <source>Group delay [ms]</source>
        <translation>Skupinové zpoždění [ms]</translation>
    </message>
    <message>
        <source>Impedance |Z| [ohm], dashed: phase</source>
        <translation>Impedance |Z| [ohm], čárkovaně: fáze</translation>
    </message>
    <message>
        <source>f [Hz]</source>
        <translation>f [Hz]</translation>
    </message>
    <message>
        <source>f3 %1 Hz</source>
        <translation>f3 %1 Hz</translation>
    </message>
    <message>
        <source>f = %1 Hz</source>
        <translation>f = %1 Hz</translation>
    </message>
    <message>
        <source>none</source>
        <translation>není</translation>
    </message>
</context>
<context>
    <name>ProjectFiles</name>
    <message>
        <source>Open project</source>
        <translation>Otevřít projekt</translation>
    </message>
    <message>
        <source>No recent projects</source>
        <translation>Žádné nedávné projekty</translation>
    </message>
    <message>
        <source>Unsaved changes</source>
        <translation>Neuložené změny</translation>
    </message>
    <message>
        <source>The project has changes that are not saved. Save them?</source>
        <translation>Projekt má neuložené změny. Uložit je?</translation>
    </message>
    <message>
        <source>Zunda Studio projects (%1)</source>
        <translation>Projekty Zunda Studio (%1)</translation>
    </message>
    <message>
        <source>Save project</source>
        <translation>Uložit projekt</translation>
    </message>
</context>
<context>
    <name>StudioDocument</name>
    <message>
        <source>Edit design</source>
        <translation>Úprava návrhu</translation>
    </message>
    <message>
        <source>Remove design</source>
        <translation>Odebrání návrhu</translation>
    </message>
    <message>
        <source>Add design</source>
        <translation>Přidání návrhu</translation>
    </message>
    <message>
        <source> (copy)</source>
        <translation> (kopie)</translation>
    </message>
    <message>
        <source>Duplicate design</source>
        <translation>Zdvojení návrhu</translation>
    </message>
</context>
<context>
    <name>StudioWindow</name>
    <message>
        <source>&amp;Response</source>
        <translation>&amp;Kmitočtová charakteristika</translation>
    </message>
    <message>
        <source>E&amp;xcursion</source>
        <translation>&amp;Výchylka</translation>
    </message>
    <message>
        <source>&amp;Vent speed</source>
        <translation>Ry&amp;chlost v nátrubku</translation>
    </message>
    <message>
        <source>&amp;Max SPL</source>
        <translation>&amp;Největší tlak</translation>
    </message>
    <message>
        <source>Max &amp;power</source>
        <translation>&amp;Mezní buzení</translation>
    </message>
    <message>
        <source>&amp;Group delay</source>
        <translation>&amp;Skupinové zpoždění</translation>
    </message>
    <message>
        <source>&amp;Impedance</source>
        <translation>&amp;Impedance</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Červená</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Zelená</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Žlutá</translation>
    </message>
    <message>
        <source>Cyan</source>
        <translation>Azurová</translation>
    </message>
    <message>
        <source>Magenta</source>
        <translation>Purpurová</translation>
    </message>
    <message>
        <source>White</source>
        <translation>Bílá</translation>
    </message>
    <message>
        <source>Orange</source>
        <translation>Oranžová</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Modrá</translation>
    </message>
    <message>
        <source>Graphs</source>
        <translation>Grafy</translation>
    </message>
    <message>
        <source>Cursor readout</source>
        <translation>Hodnoty pod kurzorem</translation>
    </message>
    <message>
        <source>Notes on the designs</source>
        <translation>Poznámky k návrhům</translation>
    </message>
    <message>
        <source>Driver</source>
        <translation>Reproduktor</translation>
    </message>
    <message>
        <source>Designs</source>
        <translation>Návrhy</translation>
    </message>
    <message>
        <source>Design tools</source>
        <translation>Nástroje návrhů</translation>
    </message>
    <message>
        <source>Design</source>
        <translation>Návrh</translation>
    </message>
    <message>
        <source>Box</source>
        <translation>Skříň</translation>
    </message>
    <message>
        <source>&amp;New project</source>
        <translation>&amp;Nový projekt</translation>
    </message>
    <message>
        <source>&amp;Open project…</source>
        <translation>&amp;Otevřít projekt…</translation>
    </message>
    <message>
        <source>&amp;Save project</source>
        <translation>&amp;Uložit projekt</translation>
    </message>
    <message>
        <source>Save project &amp;as…</source>
        <translation>Uložit projekt &amp;jako…</translation>
    </message>
    <message>
        <source>Export &amp;picture…</source>
        <translation>Exportovat o&amp;brázek…</translation>
    </message>
    <message>
        <source>Export &amp;table (CSV)…</source>
        <translation>Exportovat &amp;tabulku (CSV)…</translation>
    </message>
    <message>
        <source>Export &amp;response (FRD)…</source>
        <translation>Exportovat &amp;charakteristiku (FRD)…</translation>
    </message>
    <message>
        <source>Export &amp;impedance (ZMA)…</source>
        <translation>Exportovat &amp;impedanci (ZMA)…</translation>
    </message>
    <message>
        <source>Export &amp;box…</source>
        <translation>Exportovat &amp;skříň…</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Konec</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Zpět</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>Zn&amp;ovu</translation>
    </message>
    <message>
        <source>&amp;Add design</source>
        <translation>&amp;Přidat návrh</translation>
    </message>
    <message>
        <source>At most %1 designs.</source>
        <translation>Nejvýše %1 návrhů.</translation>
    </message>
    <message>
        <source>&amp;Duplicate design</source>
        <translation>&amp;Zdvojit návrh</translation>
    </message>
    <message>
        <source>Re&amp;name design</source>
        <translation>Pře&amp;jmenovat návrh</translation>
    </message>
    <message>
        <source>Re&amp;move design</source>
        <translation>&amp;Odebrat návrh</translation>
    </message>
    <message>
        <source>The last design stays.</source>
        <translation>Poslední návrh zůstává.</translation>
    </message>
    <message>
        <source>Ne&amp;xt design</source>
        <translation>&amp;Další návrh</translation>
    </message>
    <message>
        <source>Pre&amp;vious design</source>
        <translation>Př&amp;edchozí návrh</translation>
    </message>
    <message>
        <source>&amp;Find driver</source>
        <translation>&amp;Hledat reproduktor</translation>
    </message>
    <message>
        <source>&amp;About Zunda Studio</source>
        <translation>&amp;O programu Zunda Studio</translation>
    </message>
    <message>
        <source>About Zunda Studio</source>
        <translation>O programu Zunda Studio</translation>
    </message>
    <message>
        <source>Zunda Studio %1: the design engine of Zunda in a window.</source>
        <translation>Zunda Studio %1: výpočetní jádro Zundy v okně.</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Soubor</translation>
    </message>
    <message>
        <source>Recent pro&amp;jects</source>
        <translation>Ne&amp;dávné projekty</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>Úp&amp;ravy</translation>
    </message>
    <message>
        <source>&amp;Design</source>
        <translation>&amp;Návrh</translation>
    </message>
    <message>
        <source>&amp;Colour</source>
        <translation>&amp;Barva</translation>
    </message>
    <message>
        <source>&amp;Other colour…</source>
        <translation>&amp;Jiná barva…</translation>
    </message>
    <message>
        <source>Design colour</source>
        <translation>Barva návrhu</translation>
    </message>
    <message>
        <source>&amp;Graph</source>
        <translation>&amp;Graf</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>Nápo&amp;věda</translation>
    </message>
    <message>
        <source>%1: choose its driver.</source>
        <translation>%1: vyberte reproduktor.</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>%1 (no driver)</source>
        <translation>%1 (bez reproduktoru)</translation>
    </message>
    <message>
        <source>New project</source>
        <translation>Nový projekt</translation>
    </message>
    <message>
        <source>%1[*] — Zunda Studio</source>
        <translation>%1[*] — Zunda Studio</translation>
    </message>
    <message>
        <source>Pictures (*.png *.svg *.pdf)</source>
        <translation>Obrázky (*.png *.svg *.pdf)</translation>
    </message>
    <message>
        <source>Tables (*.csv)</source>
        <translation>Tabulky (*.csv)</translation>
    </message>
    <message>
        <source>Response curves (*.frd)</source>
        <translation>Kmitočtové charakteristiky (*.frd)</translation>
    </message>
    <message>
        <source>Impedance curves (*.zma)</source>
        <translation>Impedanční křivky (*.zma)</translation>
    </message>
    <message>
        <source>Box files (*.csv *.svg *.pdf *.png *.dxf *.scad)</source>
        <translation>Soubory skříně (*.csv *.svg *.pdf *.png *.dxf *.scad)</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Written: %1</source>
        <translation>Zapsáno: %1</translation>
    </message>
    <message>
        <source>A driver in free air has no box to build.</source>
        <translation>Reproduktor ve volném prostoru nemá skříň ke stavbě.</translation>
    </message>
    <message>
        <source>%1: in free air, only the impedance is drawn.</source>
        <translation>%1: ve volném prostoru se kreslí jen impedance.</translation>
    </message>
    <message>
        <source>Read the &amp;database again</source>
        <translation>&amp;Znovu načíst databázi</translation>
    </message>
    <message>
        <source>Read the database again</source>
        <translation>Znovu načíst databázi</translation>
    </message>
    <message>
        <source>Read %1: %2 drivers.</source>
        <translation>Načteno %1: %2 reproduktorů.</translation>
    </message>
</context>
</TS>
