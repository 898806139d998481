#!/usr/bin/env python3
"""Prints the benchmark ratios from Google Benchmark JSON files.

Each figure is the fastest of the repetitions (the least disturbed by other work
on the machine); every ratio divides two figures of the same run.
"""
import json
import sys
from pathlib import Path


def load(folder):
    runs = {}
    for path in sorted(Path(folder).glob("*.json")):
        for entry in json.loads(path.read_text()).get("benchmarks", []):
            if entry.get("run_type") != "iteration" or entry.get("error_occurred"):
                continue
            runs.setdefault(entry["run_name"].split("/")[0], []).append(entry)
    return runs


def to_ms(entry, key):
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[entry["time_unit"]]
    return entry[key] * scale


def fastest(runs, name, key):
    entries = runs.get(name)
    return min(to_ms(e, key) for e in entries) if entries else None


def fastest_counter(runs, name, counter):
    entries = [e for e in runs.get(name, []) if counter in e]
    return min(e[counter] for e in entries) if entries else None


def median_counter(runs, name, counter):
    values = sorted(e[counter] for e in runs.get(name, []) if counter in e)
    return values[len(values) // 2] if values else None


def median(runs, name, key):
    values = sorted(to_ms(e, key) for e in runs.get(name, []))
    return values[len(values) // 2] if values else None


def verdict(ratio, target):
    return "meets" if ratio <= target else "MISSES"


def ratio_line(title, mine, floor, target, unit, mine_label, floor_label):
    if mine is None or floor is None:
        print(f"{title}: not measured (benchmark not built or failed)")
        return
    ratio = mine / floor
    print(f"{title}: {ratio:.2f} (target <= {target}, {verdict(ratio, target)})")
    print(f"    {mine_label} {mine:.3f} {unit} / {floor_label} {floor:.3f} {unit}")


def store(runs):
    # A save fills the model's template, so the file format's own floor is bare
    # pugixml parsing the file and the template and saving one document.
    ratio_line("store load+save / the format's floor, pugixml parsing file and template and saving one (CPU time)",
               fastest(runs, "StoreLoadSave", "cpu_time"), fastest(runs, "PugixmlParseTemplateSave", "cpu_time"),
               1.1, "ms", "libCaspel.so", "pugixml")
    wall, floor = fastest(runs, "StoreLoadSave", "real_time"), fastest(runs, "PugixmlParseTemplateSave", "real_time")
    if wall and floor:
        print(f"    wall clock: {wall:.3f} ms / {floor:.3f} ms = {wall / floor:.2f} "
              "(the store's save also waits for fsync; the bare save does not)")
    store_cpu = fastest(runs, "StoreLoadSave", "cpu_time")
    single = fastest(runs, "PugixmlParseSave", "cpu_time")
    if store_cpu and single:
        print(f"    bare pugixml parsing the file alone and saving it: {single:.3f} ms; "
              f"store / that = {store_cpu / single:.2f}")


def popups(runs):
    names = sorted(n for n in runs if n.startswith("Popup"))
    if not names:
        print("popup builds: not measured")
    for name in names:
        cpu, wall = fastest(runs, name, "cpu_time"), fastest(runs, name, "real_time")
        share = median_counter(runs, name, "decode_share")
        pictures = median_counter(runs, name, "pictures_per_build")
        print(f"popup build {name[len('Popup'):]}: {cpu:.3f} ms CPU ({wall:.3f} ms wall) per build, "
              f"{share * 100:.0f}% decoding {pictures:.0f} pictures")


def pictures(runs):
    pack = fastest(runs, "PackMainPicture", "cpu_time")
    plain, packed = fastest(runs, "DrawMainPicturePlain", "cpu_time"), fastest(runs, "DrawMainPicturePacked", "cpu_time")
    if pack is None or plain is None or packed is None:
        print("main picture packed and drawn: not measured")
        return
    print(f"main picture 800 x 760: packed into runs in {pack:.3f} ms; drawn whole {packed:.3f} ms packed, "
          f"{plain:.3f} ms plain ({packed / plain:.2f})")


def firmware(runs):
    ratio_line("firmware ParseFirmwareFile / srec_cat to binary (wall)",
               fastest(runs, "ParseFirmwareFile", "real_time"), fastest(runs, "SrecCatToBinary", "real_time"), 0.5,
               "ms", "ParseFirmwareFile", "srec_cat")


def transfer(runs):
    record = fastest(runs, "RecordOneReport", "real_time")
    if record is not None:
        print(f"record one report: {record * 1000:.2f} us ({record * 1000 / 5000 * 100:.3f} % of the "
              "shortest pause between reports, 5 ms)")
    for name, title in (("ApplyOneButtonPage", "one button page"), ("ApplyWholeConfiguration", "whole configuration")):
        ratio = fastest_counter(runs, name, "ratio")
        pauses = fastest_counter(runs, name, "pause_ms_per_apply")
        if ratio is None:
            print(f"apply {title} to vmouse / protocol pauses: not measured")
            continue
        print(f"apply {title} to vmouse / protocol pauses: {ratio:.3f} (target <= 1.03, {verdict(ratio, 1.03)})")
        print(f"    wall {ratio * pauses:.1f} ms / pauses {pauses:.1f} ms per apply")
        ratio_line(f"apply {title}, recorded / not recorded (wall)", fastest(runs, name + "Recorded", "real_time"),
                   fastest(runs, name, "real_time"), 1.01, "ms", "recorded", "not recorded")


def startup(runs):
    ratio_line("start-up Orvane2 / bare Qt window, to first paint (wall)",
               fastest(runs, "StartupOrvane2", "real_time"), fastest(runs, "StartupBareWindow", "real_time"), 1.5,
               "ms", "Orvane2", "bare window")
    typical, typical_bare = median(runs, "StartupOrvane2", "real_time"), median(runs, "StartupBareWindow", "real_time")
    if typical and typical_bare:
        print(f"    medians: {typical:.3f} ms / {typical_bare:.3f} ms = {typical / typical_bare:.2f} "
              "(one lucky start of the short bare window moves the fastest)")
    bare = fastest(runs, "StartupBareWindow", "real_time")
    if bare is not None and fastest(runs, "StartupOrvane2", "real_time") is None:
        print(f"    bare Qt window alone: {bare:.1f} ms to first paint, "
              f"{median_counter(runs, 'StartupBareWindow', 'peak_rss_kib') / 1024:.1f} MiB peak RSS")
    orvane, skin = fastest(runs, "StartupOrvane2", "real_time"), fastest(runs, "StartupBareSkinWindow", "real_time")
    if orvane and skin:
        print(f"    against the second floor, a plain Qt window with the same background picture and as many "
              f"text controls: {orvane:.3f} ms / {skin:.3f} ms = {orvane / skin:.2f}")
    mine = median_counter(runs, "StartupOrvane2", "peak_rss_kib")
    floor = median_counter(runs, "StartupBareWindow", "peak_rss_kib")
    if mine and floor:
        ratio = mine / floor
        print(f"peak RSS Orvane2 / bare Qt window: {ratio:.2f} (target <= 1.3, {verdict(ratio, 1.3)})")
        print(f"    Orvane2 {mine / 1024:.1f} MiB / bare window {floor / 1024:.1f} MiB")
    skin_peak = median_counter(runs, "StartupBareSkinWindow", "peak_rss_kib")
    if mine and skin_peak:
        print(f"    against the second floor: {mine / 1024:.1f} MiB / {skin_peak / 1024:.1f} MiB = {mine / skin_peak:.2f}")


def follow_on(runs, desktop, latency, idle, timed_from, took_counter, took_what):
    """The follower's figures on one desktop: its switch latency and its idle CPU."""
    median_added = fastest_counter(runs, latency, "added_ms_median")
    if median_added is None:
        print(f"{desktop}focus change to SetActiveProfile at vmouse: not measured")
    else:
        mean = fastest_counter(runs, latency, "added_ms_mean")
        most = fastest_counter(runs, latency, "added_ms_max")
        print(f"{desktop}focus change to SetActiveProfile at vmouse, added to the 150 ms settle time: "
              f"mean {mean:.2f} ms, median {median_added:.2f} ms (target <= 10, {verdict(median_added, 10)}), "
              f"worst {most:.2f} ms")
        print(f"    timed from {timed_from} (best {fastest_counter(runs, latency, 'added_ms_min'):.2f} ms); "
              f"{took_what[0]} took {fastest_counter(runs, latency, took_counter):.2f} ms {took_what[1]}")
    cpu = fastest_counter(runs, idle, "cpu_ms")
    if cpu is None:
        print(f"{desktop}follower idle for 60 s: not measured")
        return
    switches = fastest_counter(runs, idle, "context_switches")
    print(f"{desktop}follower idle for 60 s: {cpu:.0f} ms CPU (target 0, {verdict(cpu, 0)}), "
          f"{switches:.0f} context switches")


def follow(runs):
    follow_on(runs, "", "FollowSwitchLatency", "FollowIdleCpu",
              "the X server's stamp on the window manager's change of _NET_ACTIVE_WINDOW", "window_manager_ms_mean",
              ("the window manager", "from the activation request to that change"))
    busy = fastest_counter(runs, "FollowSwitchLatencyBusyDesktop", "added_ms_median")
    if busy is None:
        print("the same on a busy desktop: not measured")
        return
    print(f"the same while both windows retitle themselves and a root property changes every 40 ms: "
          f"median {busy:.2f} ms "
          f"(target <= 10, {verdict(busy, 10)}), "
          f"mean {fastest_counter(runs, 'FollowSwitchLatencyBusyDesktop', 'added_ms_mean'):.2f} ms, "
          f"worst {fastest_counter(runs, 'FollowSwitchLatencyBusyDesktop', 'added_ms_max'):.2f} ms")


def follow_kwin(runs):
    follow_on(runs, "KWin: ", "FollowKWinSwitchLatency", "FollowKWinIdleCpu",
              "the KWin script's ReportFocus passing the session bus", "kwin_ms_mean",
              ("KWin", "from our activation script's load to that report"))


def follow_gnome(runs):
    follow_on(runs, "GNOME Shell: ", "FollowGnomeSwitchLatency", "FollowGnomeIdleCpu",
              "the shell's change of its focus window, on which the extension reports", "shell_ms_mean",
              ("the shell", "from our activation request to that change"))


def indicator_gnome(runs):
    name = "GnomeIndicatorIdleCost"
    added = fastest_counter(runs, name, "added_cpu_ms")
    if added is None:
        print("GNOME Shell: the indicator idle for 60 s: not measured")
        return

    def figure(counter):
        return fastest_counter(runs, name, counter)

    print(f"GNOME Shell: the indicator idle for 60 s adds {added:.0f} ms CPU (target 0, {verdict(added, 0)}), "
          f"{figure('added_context_switches'):.0f} context switches to the shell")
    print(f"    the shell with the indicator {figure('shown_cpu_ms'):.0f} ms, "
          f"{figure('shown_context_switches'):.0f} context switches; "
          f"with a StatusNotifier host instead {figure('hidden_cpu_ms'):.0f} ms, "
          f"{figure('hidden_context_switches'):.0f}; the follower {figure('follower_cpu_ms'):.0f} ms, "
          f"{figure('follower_context_switches'):.0f}")


def main():
    runs = load(sys.argv[1] if len(sys.argv) > 1 else ".")
    for section in (store, popups, pictures, firmware, transfer, startup, follow, follow_kwin, follow_gnome,
                    indicator_gnome):
        section(runs)


if __name__ == "__main__":
    main()
