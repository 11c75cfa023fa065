#!/usr/bin/env python3
"""The companions' command lines and what each program answers them: the help, the version,
every usage error, and the first step of a command line that is taken (in a directory with
no database, so nothing is read and nothing written). usage_corpus.json holds the answers,
standard output, standard error and exit status byte for byte, as the programs gave them
when this corpus was recorded; a change to any of them fails here until it is recorded
again on purpose.

Usage: usage_corpus.py check|record CORPUS.json zunda-db zunda-plot zunda-box zunda-studio
"""
import json
import os
import subprocess
import sys
import tempfile

PROGRAMS = ["zunda-db", "zunda-plot", "zunda-box", "zunda-studio"]


def Db():
    lines = [[], ["-h"], ["--help"], ["-V"], ["--version"], ["-hV"], ["-Vh"], ["-hq"], ["--db"],
             ["--db", "x.z20"], ["--db=x.z20"], ["--db=", "list"], ["--db", "", "list"],
             ["--db", "a.z20", "--db", "b.z20", "list"], ["--db=a", "--db=b"], ["--frob"],
             ["--a", "--b"], ["-q"], ["-qr"], ["--help=1"], ["-V=1"], ["--version="], ["--", "list"],
             ["-", "list"], ["", "list"], ["list"], ["nosuch"], ["nosuch", "--frob"], ["-db", "x"],
             ["list", "--help"], ["list", "-h"], ["list", "-V"], ["list", "--version"], ["list", "--db", "x"],
             ["--db", "x", "list", "--db", "y"], ["list", "--frob", "-q"], ["list", "--", "--frob"],
             ["list", "-"], ["list", "extra"], ["list", "--where"], ["list", "--where="],
             ["list", "--where", "fs>1", "--where", "Qts<1"], ["list", "--where", "bad expr"],
             ["list", "--where", "fs>>1"], ["list", "--sort"], ["list", "--sort", "fs", "--sort", "Qts"],
             ["list", "--sort", "nosuch"], ["list", "--sort", "-fs"], ["list", "--sort=-"],
             ["list", "--format", "xml"], ["list", "--format=csv"], ["list", "--format", "table"],
             ["list", "--format", "csv", "--format", "csv"], ["list", "--format"],
             ["import"], ["import", "--new-file"], ["import", "--new-file=1", "a.xml"],
             ["import", "--new-file", "--new-file", "nosuch.xml"], ["import", "nosuch.xml"],
             ["import", "--frob", "a.xml"], ["import", "-h"],
             ["export"], ["export", "x"], ["export", "--format", "wdr"], ["export", "--format", "wdr", "-o", "-"],
             ["export", "--format", "xml"], ["export", "-o"], ["export", "-ofile.csv"], ["export", "-o=file.csv"],
             ["export", "-o", "a.csv", "-o", "b.csv"], ["export", "--output=a.csv", "-o", "b.csv"],
             ["export", "--output", "data.z20"], ["export", "-o", "-"], ["export", "--format=csv", "--format=wdr"],
             ["export", "-ho"],
             ["derive"], ["derive", "a"], ["derive", "a", "b"], ["derive", "a", "--count", "1"],
             ["derive", "a", "--count", "x"], ["derive", "a", "--count", "2.5"], ["derive", "a", "--count", "2"],
             ["derive", "a", "--count", "2", "--wiring", "x"], ["derive", "a", "--count", "2", "--wiring", "series"],
             ["derive", "a", "--count", "2", "--count", "3", "--wiring", "series"],
             ["derive", "a", "--count", "2", "--wiring", "parallel", "--as"],
             ["derive", "a", "--count", "2", "--wiring", "parallel", "--as", "b", "--new-file"],
             ["set"], ["set", "a"], ["set", "a", "fs=1"], ["set", "a", "bad"], ["set", "a", "fs="],
             ["set", "--frob", "a", "fs=1"], ["set", "a", "--", "-fs=1"],
             ["check"], ["check", "x"], ["check", "--tolerance"], ["check", "--tolerance", "x"],
             ["check", "--tolerance=-1"], ["check", "--tolerance", "5"], ["check", "--tolerance", "1,5"],
             ["check", "--tolerance", "1", "--tolerance", "2"],
             ["measure"], ["measure", "a.zma"], ["measure", "a.zma", "b.zma"],
             ["measure", "a.zma", "b.zma", "--added-mass", "10"],
             ["measure", "a.zma", "b.zma", "--added-mass", "10", "--box-volume", "5"],
             ["measure", "a.zma", "b.zma", "--added-mass", "-1", "--dry-run"],
             ["measure", "a.zma", "b.zma", "--added-mass", "x", "--dry-run"],
             ["measure", "a.zma", "b.zma", "--box-volume", "5", "--dry-run"],
             ["measure", "a.zma", "b.zma", "--box-volume", "5", "--dry-run", "--sd", "0"],
             ["measure", "a.zma", "b.zma", "--box-volume", "5", "--dry-run", "--sd", "100"],
             ["measure", "a.zma", "b.zma", "--box-volume", "5", "--dry-run", "--re", "x", "--sd", "100"],
             ["measure", "a.zma", "b.zma", "--box-volume", "5", "--name", "N", "--re", "6"],
             ["measure", "a.zma", "b.zma", "--added-mass", "5", "--name", "N", "--name", "M"],
             ["measure", "a.zma", "b.zma", "--added-mass", "5", "--dry-run=1"],
             ["orphans"], ["orphans", "--drop"], ["orphans", "--drop=1"], ["orphans", "--drop", "--drop"],
             ["orphans", "x"], ["orphans", "-d"]]
    return lines


PLOT_VALUED = ["db", "driver", "vb", "sb", "position", "output", "box", "fb", "vent-diameter", "vents", "ql",
               "power", "voltage", "highpass", "lt", "vent-limit", "label", "range", "points", "design",
               "temperature", "pressure", "humidity", "space", "room", "cabin", "baffle", "baffle-driver", "qa",
               "electrical", "drive-into", "vent-ends", "pr-sd", "pr-mms", "pr-cms", "pr-fs", "pr-qms",
               "pr-xmax", "prs", "pr-added-mass", "vr", "vf", "fr", "rear-sb", "rear-vent-diameter",
               "rear-vents", "drivers", "wiring", "dvc"]
PLOT_ENGINE_ONLY = PLOT_VALUED[6:]


def Plot():
    spl = ["spl", "--box", "closed", "--vb", "5", "-o", "a.png"]
    lines = [[], ["-h"], ["--help"], ["-help"], ["-V"], ["--version"], ["-version"], ["-hV"], ["-o"],
             ["spl"], ["spl", "-o", "a.png"], ["nosuch", "-o", "a.png"], ["closed"], ["closed", "reflex", "-o", "a.png"],
             ["closed", "-o", "a.xyz"], ["closed", "-o", ".png"], ["closed", "-o", "A.PNG"], ["closed", "-o", "-"],
             ["closed", "-ofile.png"], ["closed", "-o=a.png"], ["closed", "--output=a.csv"], ["closed", "-o", "a.frd"],
             ["--frob"], ["-frob"], ["--a", "-b"], ["--limits=1"], ["-limits="], ["--90db=x"], ["--isobaric=yes"],
             ["--help=1"], ["-h=1"], ["--", "closed", "-o", "a.png"], ["closed", "--", "-o", "a.png"],
             ["-", "-o", "a.png"], ["closed", "-o", "a.png", "--limits"], ["closed", "-o", "a.csv", "--limits"],
             ["alignment", "-o", "a.csv", "--limits"], ["closed", "-o", "a.png", "--position", "5"],
             ["reflex", "-o", "a.png", "--position", "101"], ["reflex", "-o", "a.png", "--position", "x"],
             ["reflex", "-o", "a.png", "--position", "50"], ["reflex", "-o", "a.png", "--vb", "5"],
             ["closed", "-o", "a.png", "--vb", "5", "--sb", "10", "--90db"],
             ["spl", "-o", "a.png", "--position", "5"], ["spl", "-o", "a.png", "--90db"], spl,
             spl + ["--range", "x"], spl + ["--range", "10:5"], spl + ["--points", "1"], spl + ["--points", "x"],
             spl + ["--design", "vb=3"], spl + ["--design", "bogus"], spl + ["--highpass", "20", "--highpass", "30:0.5"],
             spl + ["--highpass", "x"], spl + ["--power", "1", "--voltage", "2"], spl + ["--isobaric"],
             ["spl", "-o", "a.png", "--design", "vb=3"], ["spl", "-o", "a.frd", "--box", "closed", "--vb", "5",
                                                             "--design", "box=closed,vb=3"],
             ["impedance", "--box", "free-air", "-o", "a.zma"], ["spl", "--box", "nosuch", "--vb", "5", "-o", "a.png"]]
    for name in PLOT_VALUED:
        lines.append(["spl", "-o", "a.png", "--" + name])
        lines.append(["spl", "--" + name + "=", "-o", "a.png"])
        lines.append(["--" + name, "1", "--" + name, "2", "spl", "-o", "a.png"])
        lines.append(["spl", "-o", "a.png", "-" + name, "bogus"])
    for name in PLOT_ENGINE_ONLY:
        lines.append(["closed", "-o", "a.png", "--" + name, "1"])
        lines.append(spl + ["--" + name, "bogus"])
    return lines


BOX_VALUED = ["db", "driver", "box", "vb", "fb", "sb", "vent-diameter", "slot", "vents", "vent-wall", "wall",
              "ratio", "ratio-of", "width", "height", "depth", "cutout", "driver-displacement", "margin",
              "bracing", "joinery", "vent-ends", "vent-on", "front-wall", "drivers", "driver-offset",
              "driver-depth", "kerf", "sheet", "layout", "vr", "vf", "fr", "rear-sb", "rear-vent-diameter",
              "rear-vents", "pr-sd", "pr-cutout", "prs", "pr-on"]


def Box():
    vb = ["--vb", "20"]
    lines = [[], ["-h"], ["--help"], ["-help"], ["-V"], ["--version"], ["-version"], ["-hV"], ["-o"],
             ["--frob"], ["-frob"], ["--a", "-b"], ["--help=1"], ["x"], vb + ["x"], vb + ["--", "x"], vb + ["-"],
             vb, vb + ["-o"], vb + ["-o", "a.xyz"], vb + ["-o", ".csv"], vb + ["-ofile.csv"], vb + ["-o=a.csv"],
             vb + ["-o", "a.csv", "-o", "a.csv"], vb + ["-o", "a.csv", "--output", "b.CSV", "-o", "c.txt"],
             vb + ["--layout", "a.svg"], vb + ["--sheet", "2440x1220", "--layout", "a.csv"],
             vb + ["--sheet", "2440x1220", "--layout", "a.svg", "-o", "a.svg"],
             vb + ["--box", "vented", "--fb", "40"], vb + ["--box", "vented"], ["--box", "vented", "--fb", "40"],
             ["--box", "vented", "--fb", "40", "--vb", "30", "--slot", "50x20", "--vents", "2"],
             ["--box", "vented", "--fb", "40", "--vb", "30", "--sb", "10", "--vent-diameter", "5"],
             ["--box", "bandpass4", "--vr", "10", "--vf", "5", "--fb", "50"], ["--box", "bandpass4"],
             ["--box", "bandpass6", "--vr", "10", "--vf", "5", "--fb", "50"],
             ["--box", "bandpass6", "--vr", "10", "--vf", "5", "--fb", "50", "--fr", "40"],
             ["--box", "passive-radiator", "--vb", "20"], ["--box", "passive-radiator", "--vb", "20", "--pr-sd", "200"],
             vb + ["--vr", "5"], vb + ["--fr", "5"], vb + ["--pr-sd", "100"], vb + ["--fb", "40"],
             vb + ["--width", "300", "--height", "400", "--depth", "200"], vb + ["--width", "300", "--height", "400"],
             vb + ["--ratio", "1:2"], vb + ["--ratio", "1:2:3"], vb + ["--bracing", "5%"], vb + ["--bracing", "100%"],
             vb + ["--bracing", "1"], vb + ["--driver-offset", "10:-1"], vb + ["--driver-offset", "10"],
             vb + ["--slot", "10x"], vb + ["--sheet", "10\u00d720"], vb + ["--wall", "-0"], vb + ["--wall", "0"],
             vb + ["--kerf", "0"], vb + ["--vent-wall", "0"], vb + ["--joinery", "sides"], vb + ["--ratio-of", "outer"],
             vb + ["--drivers", "17"], vb + ["--prs", "2"], vb + ["--vent-ends", "free"]]
    for name in BOX_VALUED:
        lines.append(vb + ["--" + name])
        lines.append(["--" + name + "="] + vb)
        lines.append(["--" + name, "1", "--" + name, "2"] + vb)
        lines.append(vb + ["-" + name, "bogus"])
    return lines


def Studio():
    return [["-h"], ["--help"], ["-V"], ["--version"], ["--db", "a", "--db", "b"], ["--frob"], ["a", "b"],
            ["--db"], ["-hV"], ["--help=1"]]


def Invocations():
    for program, lines in (("zunda-db", Db()), ("zunda-plot", Plot()), ("zunda-box", Box()), ("zunda-studio", Studio())):
        for line in lines:
            yield program, line


def Run(path, arguments):
    with tempfile.TemporaryDirectory(prefix="zunda-usage-") as directory:
        done = subprocess.run([path] + arguments, cwd=directory, stdin=subprocess.DEVNULL, capture_output=True,
                              timeout=120)
        # A path in a message names the scratch directory, which differs from run to run.
        real = os.path.realpath(directory)
        text = [stream.decode("utf-8", "surrogateescape").replace(real, "DIR").replace(directory, "DIR")
                for stream in (done.stdout, done.stderr)]
        return {"code": done.returncode, "out": text[0], "err": text[1]}


def main():
    if len(sys.argv) != 3 + len(PROGRAMS) or sys.argv[1] not in ("check", "record"):
        sys.exit(__doc__)
    corpus = sys.argv[2]
    paths = dict(zip(PROGRAMS, (os.path.abspath(path) for path in sys.argv[3:])))
    if sys.argv[1] == "record":
        entries = [dict(program=program, arguments=line, **Run(paths[program], line))
                   for program, line in Invocations()]
        with open(corpus, "w", encoding="utf-8") as out:
            json.dump(entries, out, ensure_ascii=False, indent=1)
            out.write("\n")
        print(f"recorded {len(entries)} command lines")
        return
    with open(corpus, encoding="utf-8") as source:
        entries = json.load(source)
    differing = 0
    for entry in entries:
        got = Run(paths[entry["program"]], entry["arguments"])
        for key in ("code", "out", "err"):
            if got[key] != entry[key]:
                differing += 1
                print(f"{entry['program']} {entry['arguments']}: {key} differs\n"
                      f"  recorded: {entry[key]!r}\n  now:      {got[key]!r}")
                break
    print(f"{len(entries) - differing} of {len(entries)} command lines answered as recorded")
    sys.exit(1 if differing or not entries else 0)


if __name__ == "__main__":
    main()
